/*
 * Plays the game with random input and looks for stored values that contradict each other. Before
 * each frame it moves a drag under way one step or, once the finger is ready, picks a new action.
 * Once a game second it compares the stores with what earlier checks remembered. Error lines reach
 * that check from the log sink through a string guarded by a mutex. The first finding is printed
 * with the recent actions, and after it no more input is queued.
 */
#include "app/Monkey.h"

#include <algorithm>
#include <mutex>
#include <vector>

#include <fmt/format.h>

#include "engine/Engine.h"
#include "engine/core/Log.h"
#include "engine/render/Camera.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "engine/store/PreferenceStore.h"
#include "engine/store/SaveStore.h"
#include "engine/ui/Button.h"
#include "engine/ui/UiRect.h"
#include "puzzle/GameControl.h"
#include "services/SceneLoader.h"
#include "state/Save.h"

namespace sn::app {
namespace {

constexpr double kStuckSeconds = 10.0;
constexpr size_t kActionsKept = 20;
constexpr const char* kDailyCounters[] = {"Levels", "AD", "UseProp", "Purchase"};

// Stands outside the class because the sink uses it too, and the sink holds no pointer to the
// monkey.
std::mutex& ErrorsMutex() {
    static std::mutex m;
    return m;
}

// Buttons without a screen rectangle are left out, so TapElement has a middle to aim at. The
// pointers are plain ones into the scenes: use them at once and don't keep them over a frame.
std::vector<Button*> ClickableButtons(Engine& engine) {
    std::vector<Button*> out;
    std::vector<const Node*> roots;
    if (Scene* scene = engine.scenes.Active())
        for (const auto& root : scene->Roots()) roots.push_back(root.get());
    for (const auto& root : engine.scenes.Persistent().Roots()) roots.push_back(root.get());
    for (const Node* root : roots) {
        if (!root->ActiveInHierarchy()) continue;
        std::vector<Button*> buttons;
        root->GetComponentsInChildren<Button>(buttons);
        for (Button* b : buttons) {
            glm::vec2 lo, hi;
            const auto* rect = b->GetNode().GetComponent<UiRect>();
            if (Finger::Clickable(b) && rect && rect->ScreenRect(lo, hi)) out.push_back(b);
        }
    }
    return out;
}

}  // namespace

// The sink shares ownership of the error string and captures nothing else, so a line logged on
// another thread while the monkey is destroyed still has a string to write to.
Monkey::Monkey(Engine& engine, unsigned seed, double pause, std::FILE* out)
    : engine_(engine),
      seed_(seed),
      out_(out),
      finger_(engine, pause),
      random_(seed),
      errors_(std::make_shared<std::string>()) {
    // Error lines are findings; every line is still written as it would have been.
    SetLogSink([errors = errors_](LogLevel level, std::string_view line) {
        const char* tag = level == LogLevel::Info ? "info" : level == LogLevel::Warn ? "warn" : "error";
        fmt::print(stderr, "[{}] {}\n", tag, line);
        if (level != LogLevel::Error) return;
        std::lock_guard lock(ErrorsMutex());
        // Later lines are dropped: one is enough for the next check to end the run.
        if (errors->empty()) *errors = std::string(line);
    });
}

Monkey::~Monkey() {
    SetLogSink({});
}

glm::vec2 Monkey::RandomPoint() {
    std::uniform_real_distribution<float> x(0.0f, float(engine_.screen.width)),
        y(0.0f, float(engine_.screen.height));
    return {x(random_), y(random_)};
}

// Call it before queueing the input, so that the scene named is the one the action was aimed at. A
// whole drag counts as one action.
void Monkey::Note(const std::string& action) {
    last_.push_back(
        fmt::format("{:.1f} s {} {}", engine_.time.GameTime(), engine_.scenes.ActiveName(), action));
    if (last_.size() > kActionsKept) last_.pop_front();
    ++taps_;
}

void Monkey::BeforeFrame() {
    if (failed_) return;
    if (dragFrames_ > 0) {
        dragAt_ += dragStep_;
        // A drag of 12 frames gives eleven moves and then the release. It bypasses the finger, so
        // no pause follows it.
        if (--dragFrames_ > 0)
            engine_.input.QueueMove(dragAt_);
        else
            engine_.input.QueueUp(dragAt_);
    } else if (finger_.Ready()) {
        Act();
    }
    // Sampled on every frame and ahead of the check, so a button shown only briefly between two
    // checks still restarts the stuck timer.
    if (SomethingLive()) liveAt_ = engine_.time.GameTime();
    if (engine_.time.GameTime() >= nextCheck_) {
        nextCheck_ = engine_.time.GameTime() + 1.0;
        Check();
    }
}

void Monkey::Act() {
    const std::string scene = engine_.scenes.ActiveName();
    // Weighted by scene: a board mostly by its floors (or a level is rarely won), the home by its
    // buttons and map drags, anything else by its buttons; now and then anywhere.
    const bool game = scene == "Game" && GameControl::instance && engine_.MainCamera() &&
                      !GameControl::instance->floor.empty();
    const bool home = scene == "Build";
    const int roll = std::uniform_int_distribution<int>(0, 99)(random_);
    // On a board, rolls 0-84 tap a floor, 85-94 a button and 95-99 a point. In the home, 0-24
    // drag, 25-89 tap a button and 90-99 a point. Elsewhere, 0-89 tap a button and the rest a
    // point.
    const int floors = game ? 85 : 0, drags = home ? 25 : 0, points = game ? 5 : 10;
    if (roll < floors) {
        const auto& all = GameControl::instance->floor;
        // The list has at least one entry whenever floors is above 0, so size() - 1 cannot wrap
        // around.
        const size_t i = std::uniform_int_distribution<size_t>(0, all.size() - 1)(random_);
        // A null entry falls through to the random point at the end, as an empty list of buttons
        // does.
        if (all[i]) {
            const glm::vec3 p =
                engine_.MainCamera()->WorldToScreenPoint(all[i]->Position() + glm::vec3(0.0f, 0.25f, 0.0f));
            Note(fmt::format("floor {}", i + 1));
            finger_.Tap({p.x, p.y});
            return;
        }
    } else if (roll < floors + drags) {
        dragAt_ = RandomPoint();
        std::uniform_real_distribution<float> dy(-0.4f, 0.4f);
        dragFrames_ = 12;
        // Drags are vertical only. On a screen 1200 high a draw of 0.3 means 360 in all, 30 a
        // frame; the end may lie off the screen.
        dragStep_ = {0.0f, dy(random_) * float(engine_.screen.height) / float(dragFrames_)};
        Note(fmt::format("drag from ({:.0f}, {:.0f}) by {:.0f}", dragAt_.x, dragAt_.y,
                         dragStep_.y * float(dragFrames_)));
        engine_.input.QueueDown(dragAt_);
        return;
    } else if (roll < 100 - points) {
        const std::vector<Button*> buttons = ClickableButtons(engine_);
        if (!buttons.empty()) {
            Button* b = buttons[std::uniform_int_distribution<size_t>(0, buttons.size() - 1)(random_)];
            Note(fmt::format("button \"{}\"", b->GetNode().name));
            finger_.TapElement(&b->GetNode());
            return;
        }
    }
    const glm::vec2 p = RandomPoint();
    Note(fmt::format("point ({:.0f}, {:.0f})", p.x, p.y));
    finger_.Tap(p);
}

// The search through the scenes for buttons comes last, so it runs only when the cheaper tests
// have found nothing.
bool Monkey::SomethingLive() {
    if (engine_.input.Modal()) return true;  // an ad on screen plays out
    if (SceneLoader::instance && !SceneLoader::instance->LoadAble) return true;
    if (engine_.scenes.ActiveName() == "Game" && GameControl::instance &&
        !GameControl::instance->floor.empty())
        return true;
    return !ClickableButtons(engine_).empty();
}

void Monkey::Check() {
    {
        std::lock_guard lock(ErrorsMutex());
        // Finding runs here with the mutex held, so it must not log an error: the sink would lock
        // the same mutex again.
        if (!errors_->empty()) return Finding("an error line in the log: " + *errors_);
    }
    PreferenceStore& p = engine_.Prefs();
    SaveStore& s = engine_.Saves();
    const int coins = p.GetInt("Coin", 0);
    if (coins < 0) return Finding(fmt::format("\"Coin\" is {}", coins));
    // Every change of the balance is stored with a total of its kind; the balance must stay what they
    // explain (less what the store held before the run).
    const int won = p.GetInt("WonCoins", 0), income = p.GetInt("CollectedPaid", 0),
              daily = p.GetInt("DailyPaid", 0), spent = p.GetInt("Spent", 0);
    // With 500 coins, 300 won, 250 income, 50 daily and 200 spent, 100 is unexplained, and the
    // first check keeps that as the base. If Coin then fell to 420 with the totals unchanged, 20
    // would be left and the finding would say -80 off.
    const long long unexplained = (long long)coins - ((long long)won + income + daily - spent);
    if (!unexplained_) unexplained_ = unexplained;
    if (unexplained != *unexplained_)
        return Finding(fmt::format(
            "\"Coin\" is {}, which levels won ({}), income ({}), sign-ins and tasks ({}) less pieces ({}) do "
            "not explain ({} off)",
            coins, won, income, daily, spent, unexplained - *unexplained_));
    if (Save* save = Save::instance) {
        for (int r = 0; r < 5; ++r) {
            std::vector<int> all = save->Pool(r);
            all.insert(all.end(), save->Offer(r).begin(), save->Offer(r).end());
            all.insert(all.end(), save->Placed(r).begin(), save->Placed(r).end());
            // Sorting puts equal numbers side by side: 3, 7 and 5 and 7 become 3, 5, 7, 7, and the
            // pair is found.
            std::sort(all.begin(), all.end());
            if (std::adjacent_find(all.begin(), all.end()) != all.end())
                return Finding(fmt::format("room {}: a furniture number in two of its lists", r + 1));
        }
        if (save->level < level_)
            return Finding(fmt::format("\"Level\" went back from {} to {}", level_, save->level));
        // The first level read is only a base: a save at 12 counts no wins, and a later 14 counts
        // two.
        if (save->level > level_ && level_ > 0) levels_ += save->level - level_;
        level_ = std::max(level_, save->level);
    }
    const int illustrations = p.GetInt("Illustrations", 0);
    if (illustrations < illustrations_)
        return Finding(
            fmt::format("\"Illustrations\" went back from {} to {}", illustrations_, illustrations));
    illustrations_ = illustrations;
    // A new day is a new sign-in, or the home's clearing of the day's keys at the first visit after
    // midnight (before the sign-in is taken).
    const std::string day = p.GetString("signInTime");
    bool cleared = true;
    // One key still present is enough to keep the day's earlier values in force.
    for (const char* key : {"Daily0", "Daily1", "Daily2", "Daily3", "Levels", "UseProp", "AD", "Purchase"})
        cleared = cleared && !p.HasKey(key);
    if (day != day_ || cleared) {
        signIns_ += day != day_ && !day.empty();
        day_ = day;
        // Must come before the loop below: with no entry to compare with, a counter that restarted
        // from 0 is taken as the new base.
        daily_.clear();
    }
    for (const char* key : kDailyCounters) {
        const int v = p.GetInt(key, 0);
        if (auto it = daily_.find(key); it != daily_.end() && v < it->second)
            return Finding(fmt::format("\"{}\" went back from {} to {} within the day", key, it->second, v));
        daily_[key] = v;
    }
    const int paid = p.GetInt("PaidPieces", 0);
    // -1 means nothing has been read yet. A store that starts with 8 counts no purchases, and a
    // rise to 11 counts three.
    if (paidPieces_ >= 0 && paid > paidPieces_) purchases_ += paid - paidPieces_;
    paidPieces_ = paid;
    // Coins collected, not collections: two in one second count as one.
    const int collected = s.ReadInt("Collected", 0);
    if (collected_ >= 0 && collected > collected_) ++collections_;
    collected_ = collected;
    const int ads = p.GetInt("AD", 0);
    // A fall, as when the day's keys are cleared, adds nothing; the lower count becomes the new
    // base.
    if (adCount_ >= 0 && ads > adCount_) ads_ += ads - adCount_;
    adCount_ = ads;
    if (engine_.time.GameTime() - liveAt_ > kStuckSeconds)
        return Finding(fmt::format("nothing to tap for {:.0f} s", engine_.time.GameTime() - liveAt_));
}

void Monkey::Finding(const std::string& what) {
    failed_ = true;
    fmt::print(out_, "monkey: {} at {:.1f} s of game time (seed {}); the last actions:\n", what,
               engine_.time.GameTime(), seed_);
    // Oldest action first, so the list reads in the order it was played.
    for (const std::string& a : last_) fmt::print(out_, "  {}\n", a);
    std::fflush(out_);
}

std::string Monkey::Summary() const {
    return fmt::format(
        "monkey: seed {}, {} actions, {} levels won, {} purchases, {} collections, {} ads, {} sign-ins",
        seed_, taps_, levels_, purchases_, collections_, ads_, signIns_);
}

}  // namespace sn::app
