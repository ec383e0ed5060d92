#pragma once
#include <array>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Object.h"
#include "engine/scene/Component.h"
#include "rules/Catalogue.h"

namespace sn {

class Node;

// The catalogue and configuration holder of the home side: one instance for the whole run. It makes
// up for the time away at start-up and runs the rooms' offer and income countdowns every second.
class DataManager : public Behaviour {
  public:
    static DataManager* instance;

    std::vector<int> dailyReward;
    std::vector<std::string> dailyTasks;
    std::vector<std::string> oneName, twoName, threeName, fourName, fiveName;
    std::vector<int> oneCurrentPrice, twoCurrentPrice, threeCurrentPrice, fourCurrentPrice, fiveCurrentPrice;
    std::vector<int> dailyGoals;
    std::vector<std::string> illustrationsUnlock;
    std::vector<std::string> illustrationsLock;
    std::vector<std::string> getMask;
    std::vector<std::string> get;
    std::vector<std::string> oneSp, twoSp, threeSp, fourSp, fiveSp;
    std::vector<float> y;
    std::vector<float> returnY;
    bool adIsRelease = false;
    // The skip or discount button that last asked for a rewarded ad.
    Weak<Node> button;

    // Without a catalogue the configured values are read from assets/catalogue.json when created.
    DataManager();
    explicit DataManager(const rules::Catalogue& catalogue);
    // The catalogue at path, each faulty field at its built-in value with one log line.
    static rules::Catalogue LoadCatalogue(const std::string& path);

    void OnCreated() override;
    void OnSceneStart() override;
    void OnDestroyed() override;

    void Refresh();
    static std::vector<int>& GetRandomSequence(std::vector<int>& random, std::vector<int>& number, int total,
                                               int count, Engine& engine);
    std::vector<int>& GetRandomSequence(std::vector<int>& random, std::vector<int>& number, int total,
                                        int count);

    int ReadCoinData();
    int ReadIllustrationsData();
    float ReadSilhouettesScheduleData();
    bool IsNetworkReachability();

    void BuildRoom();
    void BuildIncome();
    void Languages();

    // Per-room tables by room index 0 to 4.
    const std::vector<std::string>& Names(int room) const;
    const std::vector<int>& Prices(int room) const;
    const std::vector<std::string>& Pictures(int room) const;

  private:
    // The per-room fields, one a room, in room order.
    using Strings = std::vector<std::string> DataManager::*;
    using Ints = std::vector<int> DataManager::*;
    static constexpr std::array<Strings, rules::kRoomCount> kNameFields = {
        &DataManager::oneName, &DataManager::twoName, &DataManager::threeName, &DataManager::fourName,
        &DataManager::fiveName};
    static constexpr std::array<Ints, rules::kRoomCount> kPriceFields = {
        &DataManager::oneCurrentPrice, &DataManager::twoCurrentPrice, &DataManager::threeCurrentPrice,
        &DataManager::fourCurrentPrice, &DataManager::fiveCurrentPrice};
    static constexpr std::array<Strings, rules::kRoomCount> kPictureFields = {
        &DataManager::oneSp, &DataManager::twoSp, &DataManager::threeSp, &DataManager::fourSp,
        &DataManager::fiveSp};

    void Configure(const rules::Catalogue& catalogue);
    // The highest unlocked room for indexing: k, kept within the five rooms.
    int LastRoom();

    bool configured_ = false;
};

}  // namespace sn
