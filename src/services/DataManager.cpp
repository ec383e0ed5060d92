/*
 * Runs the timers of the player's rooms and holds the catalogue values and the item names in the
 * current language. OnCreated keeps one instance and fills it from a catalogue; OnSceneStart then
 * takes the time away off the saved timers and starts two repeating ticks. BuildRoom redraws a
 * room's shop offer when its timer runs out, and BuildIncome marks a room's income as ready. Both
 * work on the arrays in Save::instance and store what they changed, so a tick without a Save does
 * nothing.
 */
#include "services/DataManager.h"

#include <algorithm>

#include "engine/Engine.h"
#include "engine/core/Log.h"
#include "engine/scene/Node.h"
#include "engine/store/PreferenceStore.h"
#include "engine/store/SaveStore.h"
#include "services/HomeInterface.h"
#include "services/Localization.h"
#include "state/Coins.h"
#include "state/OfflineTimeManager.h"
#include "state/Save.h"

namespace sn {

DataManager* DataManager::instance = nullptr;

DataManager::DataManager() = default;

// Configuring here sets configured_, so OnCreated does not read catalogue.json over the given
// values.
DataManager::DataManager(const rules::Catalogue& catalogue) {
    Configure(catalogue);
}

// Faults are logged but do not stop the load: the lenient reader keeps the built-in value for each
// field at fault, so the caller gets a usable catalogue even then.
rules::Catalogue DataManager::LoadCatalogue(const std::string& path) {
    rules::Catalogue catalogue;
    for (const std::string& fault : rules::ReadCatalogue(path, rules::ReadMode::Lenient, catalogue).faults)
        LogWarn(fault);
    return catalogue;
}

void DataManager::Configure(const rules::Catalogue& c) {
    dailyReward = c.dailyReward;
    dailyGoals = c.dailyGoals;
    illustrationsUnlock = c.illustrationsUnlock;
    illustrationsLock = c.illustrationsLock;
    getMask = c.getMask;
    get = c.get;
    // The field tables hold pointers to members, one per room, so index r picks the price and
    // picture list of room r. Their order must match the room order of the catalogue.
    for (int r = 0; r < rules::kRoomCount; ++r) {
        this->*kPriceFields[size_t(r)] = c.currentPrice[size_t(r)];
        this->*kPictureFields[size_t(r)] = c.sp[size_t(r)];
    }
    y = c.y;
    returnY = c.returnY;
    adIsRelease = c.adIsRelease;
    configured_ = true;
}

void DataManager::OnCreated() {
    if (instance && instance != this) {
        GetEngine().Destroy(&GetNode());
        return;
    }
    instance = this;
    KeepAcrossScenes();
    if (!configured_) Configure(LoadCatalogue(GetEngine().app.assetsDir + "/catalogue.json"));
}

void DataManager::OnDestroyed() {
    // A copy that removed itself must not clear the pointer to the instance that stays.
    if (instance == this) instance = nullptr;
}

void DataManager::OnSceneStart() {
    // A copy that removed itself is still started in its last frame.
    if (instance != this) return;
    Save* save = Save::instance;
    if (!save) {
        LogError("DataManager: no Save holder in the scene; the room timers do not run");
        return;
    }
    OfflineTimeManager* offline = OfflineTimeManager::Instance(GetEngine());
    if (!offline) LogWarn("DataManager: no OfflineTimeManager in the scene; no time away is made up");
    const float away = offline ? float(offline->times) : 0.0f;
    // The time away comes off only those timers that would have been running: a built room has no
    // more offers to redraw, and a waiting income stays as it is. With 400 left and 150 away, a
    // timer goes on from 250.
    for (int i = 0; i <= LastRoom(); ++i) {
        if (!save->isBuild[size_t(i)]) save->timer[size_t(i)] = save->timer[size_t(i)] - away;
        if (!save->isIncome[size_t(i)]) save->times[size_t(i)] = save->times[size_t(i)] - away;
    }
    // The subtraction can leave values below zero, so the clamp comes before the save and before
    // the first tick.
    save->ClampCountdowns();
    save->SaveDate();
    Languages();
    InvokeRepeating("BuildRoom", 0.0f, 1.0f, [this] { BuildRoom(); });
    InvokeRepeating("BuildIncome", 0.0f, 1.0f, [this] { BuildIncome(); });
    if (!GetEngine().Prefs().HasKey("Novice")) Refresh();
}

// Draws new offers for all five rooms that are not built, including those above LastRoom(), and
// leaves their timers alone.
void DataManager::Refresh() {
    Save* save = Save::instance;
    if (!save) return;
    for (int r = 0; r < 5; ++r)
        if (!save->isBuild[size_t(r)]) GetRandomSequence(save->Offer(r), save->Pool(r), 0, 2);
    save->SaveDate();
}

std::vector<int>& DataManager::GetRandomSequence(std::vector<int>& random, std::vector<int>& number,
                                                 int total, int count) {
    return GetRandomSequence(random, number, total, count, GetEngine());
}

// Draws up to count items from number into random without repeating a draw. The old offer goes
// back into the pool first, so no item is lost and an old one can come up again. For example,
// random {3, 7} and number {1, 4} make the pool {1, 4, 3, 7}; drawing index 2 and then index 1
// gives random {3, 4} and leaves {1, 7}. An empty pool leaves random empty.
std::vector<int>& DataManager::GetRandomSequence(std::vector<int>& random, std::vector<int>& number,
                                                 int /*total*/, int count, Engine& engine) {
    number.insert(number.end(), random.begin(), random.end());
    random.clear();
    const int length = int(number.size());
    if (length == 0) return random;
    // A pool of one gives its item whatever count says, even 0. With a larger pool, a count of 0
    // leaves the offer empty and its items in the pool.
    int n = length == 1 ? 1 : count;
    if (n <= 0) return random;
    n = std::min(n, length);  // more than there are cannot be drawn
    for (int i = 0; i < n; ++i) {
        // length - i is the pool's present size, as each round removes one item. The upper bound
        // has to be exclusive, or the index could run past the end.
        const int a = engine.random.Range(0, length - i);
        const int picked = number[size_t(a)];
        random.push_back(picked);
        // Removes the first equal value, which may sit at another index than a; with duplicates
        // the pool still keeps the right number of each.
        number.erase(std::find(number.begin(), number.end(), picked));
    }
    return random;
}

int DataManager::ReadCoinData() {
    return Coins::Balance(GetEngine().Prefs());
}

int DataManager::ReadIllustrationsData() {
    PreferenceStore& p = GetEngine().Prefs();
    return p.HasKey("Illustrations") ? p.GetInt("Illustrations", 0) : 0;
}

float DataManager::ReadSilhouettesScheduleData() {
    PreferenceStore& p = GetEngine().Prefs();
    return p.HasKey("SilhouettesSchedule") ? p.GetFloat("SilhouettesSchedule", 0.0f) : 0.0f;
}

bool DataManager::IsNetworkReachability() {
    return GetEngine().app.networkReachable;
}

// The highest room whose timers run, as an index the loops include: a stored 0 runs room 0 alone,
// 2 runs rooms 0 to 2, and anything from 4 up runs all five.
int DataManager::LastRoom() {
    return std::min(ReadIllustrationsData(), 4);
}

// One tick of the shop timers. A built room is skipped; for the others a timer at 1 drops to 0,
// which draws a new offer of up to two items and starts again at 600 ticks, ten minutes at one a
// second.
void DataManager::BuildRoom() {
    Save* save = Save::instance;
    if (!save) return;
    save->ClampCountdowns();
    Engine& e = GetEngine();
    // A redraw and the timer it restarts are one step: stored together.
    e.Saves().Begin();
    // Each counted room changes "Timer"; it is stored once per tick with every room's new value,
    // which leaves the store as writing it after each room would, for a fifth of the commits.
    bool changed = false;
    for (int i = 0; i <= LastRoom(); ++i) {
        const size_t r = size_t(i);
        if (save->isBuild[r]) continue;
        save->timer[r] = save->timer[r] - 1.0f;
        changed = true;
        if (save->timer[r] <= 0.0f) {
            GetRandomSequence(save->Offer(i), save->Pool(i), 0, 2);
            save->SaveDate();
            // Set after SaveDate, so the new value reaches the store through the "Timer" write
            // below, inside the same Begin and Commit.
            save->timer[r] = 600.0f;
            if (e.scenes.ActiveName() == "Build" && HomeInterface::instance)
                HomeInterface::instance->ShowShopCards();
        }
    }
    if (changed) e.Saves().WriteFloatArray("Timer", save->timer);
    e.Saves().Commit();
}

// One tick of the income timers, from room 0 upwards. If room 1 has income waiting, room 0 still
// counts down while rooms 1 and above stand still.
void DataManager::BuildIncome() {
    Save* save = Save::instance;
    if (!save) return;
    save->ClampCountdowns();
    Engine& e = GetEngine();
    bool changed = false;
    // Called on both ways out of the loop. The two arrays go in one commit, so a timer reset to
    // 1800 is not stored without the flag that says its income is ready. If room 0 is already
    // waiting, nothing has changed and nothing is written.
    auto store = [&] {
        if (!changed) return;
        e.Saves().Begin();
        e.Saves().WriteFloatArray("Times", save->times);
        e.Saves().WriteBoolArray("IsIncome", save->isIncome);
        e.Saves().Commit();
    };
    for (int i = 0; i <= LastRoom(); ++i) {
        const size_t r = size_t(i);
        // A waiting income stops this room and every room above it until it is collected.
        if (save->isIncome[r]) {
            store();
            return;
        }
        save->times[r] = save->times[r] - 1.0f;
        changed = true;
        HomeInterface* home = e.scenes.ActiveName() == "Build" ? HomeInterface::instance : nullptr;
        if (save->times[r] <= 0.0f) {
            // The next countdown is set now but does not move while the flag below is set, so it
            // starts only once the income is collected.
            save->times[r] = 1800.0f;
            save->isIncome[r] = true;
            if (home) home->SetIncomeFill(i, 1.0f);
        } else if (home) {
            // The share of the wait that has passed: with 1350 of 1800 left, the fill is 450 /
            // 1800 = 0.25.
            home->SetIncomeFill(i, (1800.0f - save->times[r]) / 1800.0f);
        }
    }
    store();
}

const std::vector<std::string>& DataManager::Names(int room) const {
    // A room outside the range gives the list of the nearest room, so -1 reads room 0 instead of
    // memory before the table.
    return this->*kNameFields[size_t(std::clamp(room, 0, rules::kRoomCount - 1))];
}
const std::vector<int>& DataManager::Prices(int room) const {
    return this->*kPriceFields[size_t(std::clamp(room, 0, rules::kRoomCount - 1))];
}
const std::vector<std::string>& DataManager::Pictures(int room) const {
    return this->*kPictureFields[size_t(std::clamp(room, 0, rules::kRoomCount - 1))];
}

// Fills the daily task texts and each room's item names. Both languages give the rooms 11, 20, 22,
// 15 and 15 names; keep these counts equal when editing, so that an index valid in one language is
// valid in the other. For any other language the lists stay as they were.
void DataManager::Languages() {
    // Without a Localization the game runs in its first-launch language.
    const Language language =
        Localization::Instance ? Localization::Instance->languageIsChinese : Language::EN;
    if (language == Language::CN) {
        dailyTasks = {"完成10次关卡", "使用3次道具", "观看5次广告", "购买3件商品"};
        oneName = {"盆栽", "落地灯", "沙发", "冰箱", "置物架", "置物架",
                   "衣柜", "衣架",   "壁画", "桌子", "地毯"};
        twoName = {"墙纸",     "窗户",     "灯",   "床头柜", "床头柜", "床",   "床尾凳",
                   "小木屋",   "地毯",     "柜门", "栏杆",   "楼梯",   "吊灯", "书",
                   "老鼠玩偶", "小熊玩偶", "镜子", "地毯",   "桌子",   "椅子"};
        threeName = {"串灯", "盆栽", "壁画", "壁画",   "盆栽",   "窗帘",   "珠帘",   "窗台装饰",
                     "梯子", "盆栽", "盆栽", "置物架", "置物架", "置物架", "置物架", "钥匙镜子",
                     "床",   "摆钟", "摇椅", "地毯",   "枕头",   "枕头"};
        fourName = {"窗帘",     "盆栽", "装饰", "内阁",   "飘窗", "内阁", "置物架", "置物架",
                    "墙面装饰", "床",   "沙发", "垃圾桶", "桌子", "盆栽", "盆栽"};
        fiveName = {"窗帘", "地毯",   "壁炉", "内阁", "置物架", "飘窗", "图标", "串灯",
                    "花圈", "圣诞树", "礼盒", "礼盒", "椅子",   "椅子", "桌子"};
    } else if (language == Language::EN) {
        dailyTasks = {"Completed 10 levels", "Use 3 props", "Watch 5 ads", "Buy 3 items"};
        oneName = {"potted plants", "floor lamp",       "sofa",  "refrigerator", "shelf", "shelf", "wardrobe",
                   "coat hanger",   "hanging pictures", "table", "carpet"};
        twoName = {"wallpaper", "window",        "lamp",          "bedside table", "bedside table",
                   "bed",       "Bed end stool", "small cabinet", "carpet",        "cabinet door",
                   "railing",   "ladder",        "chandelier",    "book",          "mouse doll",
                   "bear doll", "mirror",        "carpet",        "table",         "chair"};
        threeName = {"string lights", "potted plants",  "mural",         "mural",
                     "potted plants", "curtain",        "bead curtain",  "window sill decoration",
                     "ladder",        "potted plants",  "potted plants", "shelf",
                     "shelf",         "shelf",          "shelf",         "Key mirror",
                     "bed",           "pendulum clock", "rocking chair", "carpet",
                     "pillow",        "pillow"};
        fourName = {"curtain", "flower",      "decorate", "cabinet",         "bay window",
                    "cabinet", "shelf",       "shelf",    "wall decoration", "bed",
                    "soft",    "garbage can", "table",    "potted plants",   "potted plants"};
        fiveName = {"curtain",         "carpet",   "fireplace",     "cabinet", "shelf",
                    "wall decoration", "icon",     "string lights", "wreath",  "Christmas tree",
                    "gift box",        "gift box", "chair",         "chair",   "table"};
    }
}

}  // namespace sn
