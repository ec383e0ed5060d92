/*
 * Runs one row of the daily task list from stored preferences, which hold a counter and a claim
 * mark per task, picked by the index in the node's name. Showing the row reads that index first,
 * then redraws the count, the bar and the buttons. A watched skip ad raises the counter to the
 * goal, and a claim stores the mark with the coins; both then have the home interface recompute
 * its task point. The interface, catalogue, audio and ad singletons may be absent.
 */
#include "daily/DailyTasks.h"

#include <charconv>
#include <string>

#include <fmt/format.h>

#include "ads/AdMiddleware.h"
#include "daily/DailyInterface.h"
#include "engine/Engine.h"
#include "engine/core/Log.h"
#include "engine/scene/Node.h"
#include "engine/store/PreferenceStore.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphic.h"
#include "services/AudioManager.h"
#include "services/DataManager.h"
#include "state/Coins.h"
#include "state/DailyProgress.h"

namespace sn {

namespace {

constexpr std::string_view kCounters[DailyTasks::kCount] = {"Levels", "UseProp", "AD", "Purchase"};
constexpr std::string_view kClaims[DailyTasks::kCount] = {"Daily0", "Daily1", "Daily2", "Daily3"};

// The goals fixed by the counter caps of the daily progress step, for a catalogue that lacks them.
constexpr int kGoals[DailyTasks::kCount] = {10, 3, 5, 3};

}  // namespace

std::string_view DailyTasks::CounterKey(int task) {
    return task >= 0 && task < kCount ? kCounters[task] : std::string_view();
}

std::string_view DailyTasks::ClaimKey(int task) {
    return task >= 0 && task < kCount ? kClaims[task] : std::string_view();
}

DailyTasks* DailyTasks::OfButton(Node* button) {
    return button && button->Parent() ? button->Parent()->GetComponent<DailyTasks>() : nullptr;
}

// The whole name has to be a number: "3" gives index 2, while "3a", "0", "5" and an empty name
// give -1, which the other methods test before they touch the key tables.
bool DailyTasks::ReadIndex() {
    const std::string& name = GetNode().name;
    int n = 0;
    auto [end, ec] = std::from_chars(name.data(), name.data() + name.size(), n);
    if (ec != std::errc() || end != name.data() + name.size() || n < 1 || n > kCount) {
        LogWarnF("task entry \"{}\" names no task 1 to {}; left as it is", name, kCount);
        index = -1;
        return false;
    }
    index = n - 1;
    return true;
}

// Needs a valid index, since the fallback table is read unchecked. The result is above zero either
// way, so Data can divide by it: a catalogue goal of 0 or less falls back to the table.
int DailyTasks::Goal() const {
    const DataManager* data = DataManager::instance;
    if (data && size_t(index) < data->dailyGoals.size() && data->dailyGoals[size_t(index)] > 0)
        return data->dailyGoals[size_t(index)];
    return kGoals[index];
}

bool DailyTasks::Claimed() const {
    return GetEngine().Prefs().GetString(kClaims[index]) == "true";
}

void DailyTasks::OnShown() {
    if (!ReadIndex()) return;
    const DataManager* data = DataManager::instance;
    if (rewardNum && data && size_t(index) < data->dailyReward.size())
        rewardNum->text = fmt::format("x{}", data->dailyReward[size_t(index)]);
    Daily();
}

void DailyTasks::Daily() {
    if (index < 0 || index >= kCount) return;
    Data(GetEngine().Prefs().GetInt(kCounters[index], 0));
    // Data never picks the claimed state, so it is set here afterwards. This also covers a claimed
    // task whose counter is below its goal, which Data has just drawn as in progress.
    if (Claimed()) UpdateDailyBtn(2);
}

void DailyTasks::Data(int data) {
    if (index < 0 || index >= kCount) return;
    const DataManager* dm = DataManager::instance;
    if (taskText && dm && size_t(index) < dm->dailyTasks.size())
        taskText->text = dm->dailyTasks[size_t(index)];
    const int goal = Goal();
    if (progress) progress->text = fmt::format("{}/{}", data, goal);
    // With 4 of 10 the label reads "4/10" and the bar gets 0.4; the count is passed on uncapped,
    // so 12 of 10 gives 1.2.
    if (progressImg) progressImg->SetFillAmount(float(data) / float(goal));
    if (data < goal)
        UpdateDailyBtn(0);
    else if (!Claimed())
        UpdateDailyBtn(1);
}

// An entry ready to claim moves to the top and a claimed one to the bottom; one in progress keeps
// its place. Index 2, the advertisement task, gets no skip button.
void DailyTasks::UpdateDailyBtn(int state) {
    if (state < 0 || state > 2) return;
    if (get) get->SetActive(state == 1);
    if (skip) skip->SetActive(state == 0 && index != 2);
    if (mask) mask->SetActive(state == 2);
    Node& self = GetNode();
    if (state == 1)
        self.SetSiblingIndex(0);
    else if (state == 2)
        self.SetAsLastSibling();
}

void DailyTasks::Skip() {
    if (DataManager* data = DataManager::instance) data->button = GetEngine().events.Selected();
    if (AdMiddleware* ads = AdMiddleware::_adMiddleware) ads->ShowRewardAd(AdType::Skip);
}

void DailyTasks::SkipAd() {
    if (index < 0 || index >= kCount) return;
    Engine& e = GetEngine();
    DailyInterface* ui = DailyInterface::instance;
    // The watched ad counts towards the advertisement task too, so this comes before that entry is
    // redrawn from "AD" below.
    DailyProgress::Step(e, "AD", 4, "Daily2", ui ? ui->TaskPoint() : nullptr);
    e.Prefs().SetInt(kCounters[index], Goal());
    Data(e.Prefs().GetInt(kCounters[index], 0));
    if (ui) {
        if (DailyTasks* ad = ui->AdTask()) ad->Data(e.Prefs().GetInt("AD", 0));
        ui->Task();
    }
}

void DailyTasks::GetCoin() {
    if (index < 0 || index >= kCount) return;
    Engine& e = GetEngine();
    // One payment a day, for a goal met: a second press (or a second entry for the same task) finds
    // the mark.
    if (Claimed() || e.Prefs().GetInt(kCounters[index], 0) < Goal()) return;
    const DataManager* data = DataManager::instance;
    const int reward =
        data && size_t(index) < data->dailyReward.size() ? data->dailyReward[size_t(index)] : 0;
    // The mark and the coins are stored together: a kill in between neither loses the reward nor
    // pays it twice.
    e.Prefs().Begin();
    e.Prefs().SetString(kClaims[index], "true");
    Coins::Pay(e.Prefs(), reward, "DailyPaid");
    e.Prefs().Commit();
    if (AudioManager* audio = AudioManager::Instance) audio->PlaySound("getCoin");
    DailyInterface* ui = DailyInterface::instance;
    if (ui) {
        ui->CoinShow();
        ui->CoinBurst();
    }
    UpdateDailyBtn(2);
    if (ui) ui->Task();
}

}  // namespace sn
