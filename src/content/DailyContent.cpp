/*
 * Builds the daily panels from a layout onto a canvas, attaches their behaviours and hands the
 * found elements to the home's UIManager. AddDailyPanels does the building and gathers nodes,
 * pictures and components in a DailyPanels; AddHomeDaily calls it and copies the result into those
 * UIManager fields that are still empty. Elements are found by name, and a missing one is reported
 * and left null or out of its list, so the rest is still built. The sign-in and credits clicks are
 * bound while building, the ButtonControl clicks last, once the home's UIManager has its fields.
 */
#include "content/DailyContent.h"

#include <string>

#include "content/Effects.h"
#include "content/Layout.h"
#include "content/LayoutBinding.h"
#include "daily/DailyTasks.h"
#include "daily/SignInManager.h"
#include "effects/Rotate.h"
#include "engine/Engine.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/VerticalStack.h"
#include "home/ButtonControl.h"
#include "home/CreditsPanel.h"
#include "home/Illustrations.h"
#include "home/UIManager.h"

namespace sn::content {
namespace {

// Gives the same report whether the path leads nowhere or the node there lacks a T, and returns
// null in both cases. Callers either test the result or store the null in the field.
template <class T>
T* Part(const Layout& layout, Node& root, const std::string& path) {
    Node* n = root.Find(path);
    T* found = n ? detail::Part<T>(*n) : nullptr;
    if (!found) layout.Report("the daily panels find no element \"" + root.name + "/" + path + "\"");
    return found;
}

Sprite Picture(const char* texture) {
    Sprite s;
    s.texture = texture;
    s.size = {110.0f, 110.0f};
    return s;
}

// Takes a null button, so a caller can pass GetComponent's result straight in; the click is then
// left unbound.
void Wire(Button* button, std::function<void()> fn) {
    if (button) button->AddListener(std::move(fn));
}

const ClickBinding<SignInManager> kSignInClicks[] = {
    {"ReceiveReward", &SignInManager::ReceiveReward},
    {"ReceiveRewardDouble", &SignInManager::ReceiveRewardDouble},
};

const ClickBinding<CreditsPanel> kCreditsClicks[] = {
    {"Next", &CreditsPanel::Next},
    {"Previous", &CreditsPanel::Previous},
};

const ClickBinding<ButtonControl> kButtonClicks[] = {
    {"Set", &ButtonControl::Set},
    {"Music", &ButtonControl::Music},
    {"Sound", &ButtonControl::Sound},
    {"Vibrations", &ButtonControl::Vibrations},
    {"Languages", &ButtonControl::Languages},
    {"LanguageSwitch", &ButtonControl::LanguageSwitch},
    {"Task", &ButtonControl::Task},
    {"Illustrations", &ButtonControl::Illustrations},
    {"Credits", &ButtonControl::Credits},
    {"Return", &ButtonControl::Return},
    {"Game", &ButtonControl::Game},
};

// Fills a field only while it is null, so whatever the home set up itself wins over the daily
// layout's element.
template <class T>
void Keep(T*& field, T* value) {
    if (!field) field = value;
}
// A list is taken whole or not at all: one that already holds a single item gets nothing added.
template <class T>
void Keep(std::vector<T>& field, const std::vector<T>& value) {
    if (field.empty()) field = value;
}

}  // namespace

std::span<const ClickBinding<ButtonControl>> ButtonControlClicks() {
    return kButtonClicks;
}

std::shared_ptr<const Layout> LoadDailyLayout(Engine& engine) {
    return Layout::Load(engine.app.assetsDir + "/ui/daily.json");
}

DailyPanels AddDailyPanels(const Layout& layout, Node& canvas, const Clock& clock) {
    DailyPanels p;
    // Building comes first: the lookups below search the canvas for the nodes this creates, and
    // BindClicks later needs the returned record of them.
    p.built = layout.Build(canvas);
    auto root = [&](const char* name) {
        Node* n = canvas.Find(name);
        if (!n) layout.Report(std::string("the daily panels find no element \"") + name + "\"");
        return n;
    };
    p.sign = root("Sign");
    p.task = root("Task");
    p.illustrations = root("Illustrations");
    p.set = root("Set");
    p.selectLanguage = root("SelectLanguage");
    p.panel = root("Panel");
    if (Node* bar = root("DailyBar")) {
        p.taskPoint = Part<Node>(layout, *bar, "Tasks/RedPoint");
        p.illPoint = Part<Node>(layout, *bar, "Collection/RedPoint");
        // The gear rocks gently to and fro.
        if (Node* gear = Part<Node>(layout, *bar, "Settings/Icon"))
            gear->AddComponent<Rotate>()->endv = {0.0f, 0.0f, -25.0f};
    }

    if (p.sign) {
        // On the canvas, not on the panel: a hidden node's behaviours do not start.
        p.signIn = canvas.AddComponent<SignInManager>(clock);
        // The list holds only the cards that were found, in this order, so without Card2 the third
        // card sits at index 1.
        for (const char* card : {"Cards/Card1", "Cards/Card2", "Cards/Card3"}) {
            Node* n = Part<Node>(layout, *p.sign, card);
            if (!n) continue;
            p.signIn->signBtn.push_back(n);
            // The glory behind a revealed prize sways once the card shows its face.
            if (Node* rays = Part<Node>(layout, *n, "GameObject/Rays"))
                rays->AddComponent<Rotate>()->endv = {0.0f, 0.0f, 30.0f};
        }
        p.signIn->content = Part<Node>(layout, *p.sign, "Content");
        // A turned card keeps its golden rim; its face (the shown "GameObject") covers the back.
        if (Image* rim = Part<Image>(layout, *p.sign, "Cards/Card1")) p.signIn->cardUnknown = rim->sprite;
        BindClicks<SignInManager>(layout, p.built, *p.signIn, kSignInClicks, "SignInManager");
    }

    if (p.task) {
        if (Node* list = Part<Node>(layout, *p.task, "List")) {
            list->AddComponent<VerticalStack>()->spacing = 30.0f;
            // Rows are named by number from 1, while the tasks list counts from 0: row "1" is
            // tasks[0] when no row is missing.
            for (int i = 1; i <= DailyTasks::kCount; ++i) {
                Node* row = Part<Node>(layout, *list, std::to_string(i));
                if (!row) continue;
                auto* t = row->AddComponent<DailyTasks>();
                t->taskText = Part<Text>(layout, *row, "Title");
                t->rewardNum = Part<Text>(layout, *row, "Reward");
                t->progress = Part<Text>(layout, *row, "Count");
                t->progressImg = Part<Image>(layout, *row, "Track/Bar");
                t->get = Part<Node>(layout, *row, "Get");
                t->skip = Part<Node>(layout, *row, "Skip");
                t->mask = Part<Node>(layout, *row, "Mask");
                // The listeners hold a weak handle rather than the pointer, so a click that comes
                // after the task component is gone does nothing.
                Weak<DailyTasks> weak(t);
                if (t->get)
                    Wire(t->get->GetComponent<Button>(), [weak] {
                        if (DailyTasks* d = weak.get()) d->GetCoin();
                    });
                if (t->skip)
                    Wire(t->skip->GetComponent<Button>(), [weak] {
                        if (DailyTasks* d = weak.get()) d->Skip();
                    });
                p.tasks.push_back(t);
            }
        }
    }

    if (p.illustrations) {
        if (Node* grid = Part<Node>(layout, *p.illustrations, "Grid")) {
            // The entries follow the same naming as the task rows, "1" to "4", and a missing one
            // is skipped.
            for (int i = 1; i <= 4; ++i) {
                Node* entry = Part<Node>(layout, *grid, std::to_string(i));
                if (!entry) continue;
                auto* ill = entry->AddComponent<Illustrations>();
                ill->silhouette = Part<Image>(layout, *entry, "Picture");
                ill->unlock = Part<Node>(layout, *entry, "Lock");
                p.entries.push_back(ill);
            }
        }
    }

    if (p.set) {
        p.continueBtn = Part<Node>(layout, *p.set, "Continue");
        // Members and faces are listed in the same order, so one index means the same setting in
        // both lists as long as every element is found.
        for (const char* member : {"Sound", "Music", "Vibration", "Language"})
            if (Node* n = Part<Node>(layout, *p.set, member)) p.setMember.push_back(n);
        for (const char* face : {"Sound/Face", "Music/Face", "Vibration/Face", "Language/Face"})
            if (Image* img = Part<Image>(layout, *p.set, face)) p.setImg.push_back(img);
    }
    // Pairs of on and off in the order of the first three settings: setting i has its on picture
    // at 2 * i and its off picture at 2 * i + 1. Music is i = 1, so it uses 2 and 3. Language has
    // no pair here.
    p.setSp = {Picture("Icon_SoundOn"),  Picture("Icon_SoundOff"),    Picture("Icon_MusicOn"),
               Picture("Icon_MusicOff"), Picture("Icon_VibrationOn"), Picture("Icon_VibrationOff")};

    if (p.selectLanguage) {
        // The flags and hooks are filled in step, Cn at index 0 and En at 1, and the flag pictures
        // below rely on that order.
        for (const char* option : {"Cn", "En"}) {
            const std::string o = option;
            if (Image* flag = Part<Image>(layout, *p.selectLanguage, o + "/Flag"))
                p.countryIcon.push_back(flag);
            if (Node* hook = Part<Node>(layout, *p.selectLanguage, o + "/Hook")) p.hook.push_back(hook);
        }
    }
    // Again two for each option, the dim flag first and then the full one: En is option 1, so its
    // pictures are at 2 and 3.
    p.countryIconSp = {Picture("Flag_Chinese_Dim"), Picture("Flag_Chinese"), Picture("Flag_English_Dim"),
                       Picture("Flag_English")};

    if (Node* panel = root("CreditsPanel")) {
        // Like the sign-in, this sits on the canvas and not on the panel it controls, so it can
        // start while that panel is hidden.
        p.credits = canvas.AddComponent<CreditsPanel>();
        p.credits->panel = panel;
        p.credits->body = Part<Text>(layout, *panel, "Body");
        p.credits->pageText = Part<Text>(layout, *panel, "Page");
        p.credits->previous = Part<Node>(layout, *panel, "Previous");
        p.credits->next = Part<Node>(layout, *panel, "Next");
        p.credits->noticePath = canvas.GetEngine().app.assetsDir + "/NOTICE";
        BindClicks<CreditsPanel>(layout, p.built, *p.credits, kCreditsClicks, "CreditsPanel");
    }
    return p;
}

// Needs the scene's "Canvas" to exist already; without it the problem is reported and nothing is
// added. A UIManager or ButtonControl already on the canvas is reused, so there is no second one.
void AddHomeDaily(Scene& scene, const Layout& layout, const Clock& clock) {
    Node* canvas = scene.Find("Canvas");
    if (!canvas) {
        layout.Report("the home scene has no \"Canvas\" for the daily panels");
        return;
    }
    // The interface first: it builds the panel animations when the scene starts, which a first
    // run's sign-in opens at that same moment.
    UIManager* ui = canvas->GetComponent<UIManager>();
    if (!ui) ui = canvas->AddComponent<UIManager>();
    DailyPanels p = AddDailyPanels(layout, *canvas, clock);
    Keep(ui->canvas, canvas);
    Keep(ui->set, p.set);
    Keep(ui->task, p.task);
    Keep(ui->sign, p.sign);
    Keep(ui->continueBtn, p.continueBtn);
    Keep(ui->illustrations, p.illustrations);
    Keep(ui->selectLanguage, p.selectLanguage);
    Keep(ui->taskPoint, p.taskPoint);
    Keep(ui->illPoint, p.illPoint);
    // Not a case for Keep, since the field wants the Image on the panel node rather than the node
    // itself. The overlay below is read from the field, so it may be the home's own panel instead
    // of the daily one.
    if (!ui->panel && p.panel) ui->panel = p.panel->GetComponent<Image>();
    // The daily buttons sit under the dimming overlay with the home's own, so an open panel
    // covers them too.
    Node* overlay = ui->panel ? &ui->panel->GetNode() : nullptr;
    // Sibling indexes only compare between children of one parent, so the bar is moved only when
    // the overlay lies directly on the canvas.
    if (Node* bar = canvas->Find("DailyBar"); bar && overlay && overlay->Parent() == canvas)
        bar->SetSiblingIndex(overlay->SiblingIndex());
    Keep(ui->setMember, p.setMember);
    Keep(ui->setImg, p.setImg);
    Keep(ui->setSp, p.setSp);
    Keep(ui->hook, p.hook);
    Keep(ui->countryIcon, p.countryIcon);
    Keep(ui->countryIconSp, p.countryIconSp);
    // The third task in the list, index 2, is the one handed over; with fewer than three rows
    // built the field stays as it was.
    if (!ui->ad && p.tasks.size() > 2) ui->ad = p.tasks[2];
    // The daily buttons belong to the overview: a room view hides them with the other groups.
    if (Node* bar = canvas->Find("DailyBar")) ui->_canvas.push_back(bar);
    Engine& e = scene.GetEngine();
    // The coin parts come from the home and the templates, not from the daily layout, so each is
    // looked up only when unset and quietly left null when absent.
    if (!ui->coin && e.templates.Has("Coin")) ui->coin = e.templates.Find("Coin");
    if (!ui->coinImg) ui->coinImg = canvas->Find("Safe/CoinBar/CoinIcon");
    if (!ui->coinText)
        if (Node* n = canvas->Find("Safe/CoinBar/CoinText")) ui->coinText = n->GetComponent<Text>();

    auto* buttons = canvas->GetComponent<ButtonControl>();
    if (!buttons) buttons = canvas->AddComponent<ButtonControl>();
    // Passing p.built ties the binding to the elements this layout created. The home's own buttons
    // can be bound with the same table through ButtonControlClicks.
    BindClicks<ButtonControl>(layout, p.built, *buttons, kButtonClicks, "ButtonControl");
    effects::AddTestScript(scene);
}

}  // namespace sn::content
