#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "content/Content.h"
#include "engine/render/Camera.h"
#include "engine/store/MemoryBackend.h"
#include "engine/store/PreferenceStore.h"
#include "engine/store/SaveStore.h"
#include "home/Room.h"
#include "home/UIManager.h"
#include "rules/SaveStart.h"
#include "scenario/content/RenderedFixture.h"
#include "state/Clock.h"

namespace sn {
namespace {

// Every room drawn empty, half and fully furnished. The pictures are kept in <build>/shots/ to be
// looked at.
struct HomeShots : test::RenderedFixture {
    std::filesystem::path dir = test::BuildTree() / "shots";

    void SetUp() override {
        RenderedFixture::SetUp();
        std::filesystem::create_directories(dir);
    }

    // Fresh stores with the first `count` pieces of every room placed, all rooms unlocked.
    void Furnish(int share) {
        engine.SetStores(std::make_unique<PreferenceStore>(std::make_unique<MemoryBackend>()),
                         std::make_unique<SaveStore>(std::make_unique<MemoryBackend>()));
        engine.Prefs().SetInt("Novice", 1);
        engine.Prefs().SetInt("Illustrations", 4);
        engine.Prefs().SetInt("Coin", 2400);
        // Signed in for the day, so no sign-in panel covers the rooms.
        engine.Prefs().SetString("signInTime", Clock::FormatUtcDate(Clock::System().Now()));
        const char* names[] = {"One", "Two", "Three", "Four", "Five"};
        for (int r = 0; r < rules::kRoomCount; ++r) {
            const int n = rules::kRoomPieces[size_t(r)], placed = n * share / 2;
            std::vector<int> pool, offer, room;
            for (int f = 1; f <= n; ++f) (f <= placed ? room : f <= placed + 2 ? offer : pool).push_back(f);
            engine.Saves().WriteIntList(names[r], pool);
            engine.Saves().WriteIntList(std::string("Random") + names[r], offer);
            engine.Saves().WriteIntList(std::string(names[r]) + "Room", room);
            engine.Saves().WriteBoolArray("IsBuild", std::vector<bool>(5, share == 2));
        }
    }
    void Settle(double seconds) {
        for (int i = 0; i < int(seconds * 60.0); ++i) frames.Advance();
    }
    Bitmap Shot(const std::string& name) { return RenderedFixture::Shot(dir / name); }
    static int Differing(const Bitmap& a, const Bitmap& b) {
        int n = 0;
        for (int y = 0; y < a.height; ++y)
            for (int x = 0; x < a.width; ++x) {
                const glm::ivec4 d = glm::ivec4(a.At(x, y)) - glm::ivec4(b.At(x, y));
                n += std::abs(d.r) + std::abs(d.g) + std::abs(d.b) > 60;
            }
        return n;
    }
};

TEST_F(HomeShots, EveryRoomShowsMorePiecesAsItIsFurnished) {
    ASSERT_NO_FATAL_FAILURE(Start());
    content::Register(engine, {});
    const char* states[] = {"empty", "half", "full"};
    std::vector<std::vector<Bitmap>> rooms(rules::kRoomCount);
    for (int share = 0; share <= 2; ++share) {
        Furnish(share);
        ASSERT_TRUE(engine.scenes.LoadNow("Build"));
        Settle(0.5);
        Shot(fmt::format("home-{}.png", states[share]));
        for (int r = 0; r < rules::kRoomCount; ++r) {
            ASSERT_TRUE(engine.scenes.LoadNow("Build"));
            // The tap is taken where no interface element lies (the banner covers the bottom).
            engine.input.QueueMove({270.0f, 800.0f});
            Settle(0.2);
            UIManager::instance->room[size_t(r)]->GetComponent<Room>()->OnTapped();
            Settle(2.0);
            rooms[size_t(r)].push_back(Shot(fmt::format("home-room{}-{}.png", r, states[share])));
        }
    }
    // Each step of furnishing changes a good part of the room's picture.
    for (int r = 0; r < rules::kRoomCount; ++r) {
        EXPECT_GT(Differing(rooms[size_t(r)][0], rooms[size_t(r)][1]), 4000) << "room " << r;
        EXPECT_GT(Differing(rooms[size_t(r)][1], rooms[size_t(r)][2]), 4000) << "room " << r;
    }
}

}  // namespace
}  // namespace sn
