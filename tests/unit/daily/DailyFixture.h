/*
 * Builds a headless home scene for tests of the sign-in cards and daily tasks, with a fake
 * standing in for the home interface. SetUp opens the stores, registers the scene builder and
 * publishes the fake; a test then calls Start, which loads the scene and so fills the card, task
 * and button pointers. Restart does the same over the stored rows already there, so saved state
 * carries over while scene objects do not. Time comes from a variable that the test sets.
 */
#pragma once
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "TestPaths.h"
#include "daily/DailyInterface.h"
#include "daily/DailyTasks.h"
#include "daily/SignInManager.h"
#include "engine/Engine.h"
#include "engine/core/Log.h"
#include "engine/platform/headless/HeadlessPlatform.h"
#include "engine/scene/Node.h"
#include "engine/store/MemoryBackend.h"
#include "engine/store/PreferenceStore.h"
#include "engine/store/SaveStore.h"
#include "engine/ui/Button.h"
#include "engine/ui/Graphic.h"
#include "services/DataManager.h"
#include "state/Clock.h"
#include "state/OfflineTimeManager.h"
#include "state/Save.h"

namespace sn::test {

// The home interface as the daily features see it, counting what they ask of it.
struct FakeHome : DailyInterface {
    int opened = 0, closed = 0, coinShows = 0, bursts = 0, taskRecounts = 0;
    Node* point = nullptr;
    Node* hand = nullptr;
    Text* handText = nullptr;
    DailyTasks* ad = nullptr;
    void OpenSignPanel() override { ++opened; }
    void CloseSignPanel() override { ++closed; }
    void CoinShow() override { ++coinShows; }
    void CoinBurst() override { ++bursts; }
    Node* TaskPoint() override { return point; }
    void Task() override { ++taskRecounts; }
    DailyTasks* AdTask() override { return ad; }
    Node* Hand() override { return hand; }
    Text* HandText() override { return handText; }
};

// A small home scene "Build" with the catalogue holder, the save holder, three sign-in cards and the
// four task entries, on in-memory stores that survive Restart(); the universal time is `now`.
struct DailyTest : ::testing::Test {
    std::vector<std::string> warnings;
    // Each backend made by OpenStores gets these same shared rows, so the data outlives the store
    // objects that Restart replaces.
    std::shared_ptr<MemoryBackend::Rows> prefRows = std::make_shared<MemoryBackend::Rows>();
    std::shared_ptr<MemoryBackend::Rows> saveRows = std::make_shared<MemoryBackend::Rows>();
    // The managers' clocks hold the address of this variable: a test moves time by assigning to
    // it, and Restart keeps the moved time.
    std::int64_t now = Clock::FromCivil(2026, 12, 24, 10, 0, 0);
    FakeHome home;
    Engine engine;
    HeadlessRunner run{engine};

    SignInManager* sign = nullptr;
    std::vector<Node*> cards;
    Node* content = nullptr;
    std::vector<DailyTasks*> tasks;  // by task index

    void SetUp() override {
        SetLogSink([this](LogLevel level, std::string_view m) {
            if (level != LogLevel::Info) warnings.emplace_back(m);
        });
        engine.app.assetsDir = test::SourcePath("assets");
        engine.random.Seed(11);
        OpenStores();
        engine.scenes.Register(1, "Build", [this](Scene& s) { BuildHome(s); });
        DailyInterface::instance = &home;
    }
    void TearDown() override {
        // Shutdown comes first, while the fake home and the log sink are still in place for
        // components being torn down. The sink captures this fixture, so it has to be replaced
        // before the fixture goes.
        engine.Shutdown();
        DailyInterface::instance = nullptr;
        SetLogSink({});
    }
    void OpenStores() {
        engine.SetStores(std::make_unique<PreferenceStore>(std::make_unique<MemoryBackend>(prefRows)),
                         std::make_unique<SaveStore>(std::make_unique<MemoryBackend>(saveRows)));
    }
    // Loads the home and runs its first frame.
    void Start() {
        // A failed ASSERT returns from Start alone, not from the test that called it.
        ASSERT_TRUE(engine.scenes.LoadNow("Build"));
        run.Frame();
    }
    // As after a kill or a quit: fresh store objects over the same rows, the home built anew.
    void Restart() {
        engine.Shutdown();
        // Assigning in place zeroes the counters but keeps the object's address, so
        // DailyInterface::instance still points at it. BuildHome then sets point and ad again.
        home = FakeHome{};
        OpenStores();
        Start();
    }

    void BuildHome(Scene& s) {
        Node* managers = s.CreateNode("Managers");
        managers->AddComponent<OfflineTimeManager>(Clock::Manual(&now));
        managers->AddComponent<DataManager>();
        managers->AddComponent<Save>();
        Node* signNode = s.CreateNode("Sign");
        content = signNode->CreateChild("Content");
        // Both claim buttons begin disabled and at scale zero, so a later true from Interactable()
        // is the work of the code under test.
        for (const char* name : {"Double", "Receive"}) {
            Node* b = content->CreateChild(name);
            b->AddComponent<Button>()->interactable = false;
            b->SetLocalScale(0.0f);
        }
        // The builder runs again on Restart, and pointers to the former scene's nodes must not
        // stay in the list.
        cards.clear();
        for (int i = 0; i < 3; ++i) {
            Node* card = signNode->CreateChild("Card" + std::to_string(i));
            card->AddComponent<Button>();
            card->AddComponent<Image>()->sprite.texture = "Card_Back";
            Node* face = card->CreateChild("GameObject");
            face->CreateChild("CoinText")->AddComponent<Text>();
            face->SetActive(false);
            cards.push_back(card);
        }
        sign = signNode->AddComponent<SignInManager>(Clock::Manual(&now));
        sign->signBtn = cards;
        sign->content = content;
        sign->cardUnknown.texture = "Card_Front";

        Node* list = s.CreateNode("Tasks");
        tasks.clear();
        // Nodes are named from "1" but the vector counts from 0: entry "3" is tasks[2], the one
        // handed to the home as its ad task.
        for (int i = 1; i <= 4; ++i) {
            Node* entry = list->CreateChild(std::to_string(i));
            auto* t = entry->AddComponent<DailyTasks>();
            t->taskText = entry->CreateChild("Title")->AddComponent<Text>();
            t->rewardNum = entry->CreateChild("Reward")->AddComponent<Text>();
            t->progress = entry->CreateChild("Count")->AddComponent<Text>();
            t->progressImg = entry->CreateChild("Bar")->AddComponent<Image>();
            t->get = entry->CreateChild("Get");
            t->skip = entry->CreateChild("Skip");
            t->mask = entry->CreateChild("Mask");
            tasks.push_back(t);
        }
        home.point = s.CreateNode("TaskPoint");
        home.point->SetActive(false);
        home.ad = tasks[2];
    }

    PreferenceStore& prefs() { return engine.Prefs(); }
    Node* Claim(const char* name) { return content->Find(name); }
    bool Interactable(const char* name) { return Claim(name)->GetComponent<Button>()->interactable; }
    int Coins() { return prefs().GetInt("Coin", 0); }
    void TapCard(int i) { cards[size_t(i)]->GetComponent<Button>()->Click(); }
    // Shows the task panel again, as opening it does.
    void ReopenTasks() {
        // Switching the shared parent off and on hides and shows all four entries together. The
        // tasks exist only after Start.
        Node* list = tasks[0]->GetNode().Parent();
        list->SetActive(false);
        list->SetActive(true);
    }
};

}  // namespace sn::test
