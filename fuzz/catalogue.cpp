// The catalogue: neither reader fails on garbage, and whatever the file holds the game's reader
// gives a catalogue the home can index without a check: every table at its length, and every
// room's pool, placed pieces and offer sharing out its pieces once each.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "FuzzCheck.h"
#include "rules/Catalogue.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace sn::rules;
    using sn::fuzz::Require;
    const std::string_view text = sn::fuzz::AsText(data, size);
    Catalogue strict, lenient;
    const bool strictOk = ParseCatalogue(text, "fuzz.json", ReadMode::Strict, strict).Ok();
    const auto lenientStatus = ParseCatalogue(text, "fuzz.json", ReadMode::Lenient, lenient);
    // A file the tool takes whole, the game takes whole and without a word.
    if (strictOk) {
        Require(lenientStatus.Ok());
        Require(strict == lenient);
    }

    Require(lenient.dailyReward.size() == size_t(kTaskCount));
    Require(std::equal(lenient.dailyGoals.begin(), lenient.dailyGoals.end(), kDailyGoals.begin(),
                       kDailyGoals.end()));
    for (size_t r = 0; r < size_t(kRoomCount); ++r) {
        Require(lenient.currentPrice[r].size() == size_t(kRoomPieces[r]));
        Require(lenient.sp[r].size() == size_t(kRoomPieces[r]));
    }
    for (const auto* table :
         {&lenient.illustrationsUnlock, &lenient.illustrationsLock, &lenient.getMask, &lenient.get})
        Require(table->size() == size_t(kIllustrationCount));
    Require(lenient.y.size() == size_t(kRoomCount) && lenient.returnY.size() == size_t(kRoomCount));

    const SaveStart& save = lenient.save;
    for (const auto* list : {&save.timer, &save.times}) Require(list->size() == size_t(kRoomCount));
    Require(save.isBuild.size() == size_t(kRoomCount) && save.isIncome.size() == size_t(kRoomCount));
    Require(save.income.size() == size_t(kRoomCount));
    for (size_t r = 0; r < size_t(kRoomCount); ++r) {
        std::vector<int> all = save.pool[r];
        all.insert(all.end(), save.placed[r].begin(), save.placed[r].end());
        all.insert(all.end(), save.offer[r].begin(), save.offer[r].end());
        std::sort(all.begin(), all.end());
        Require(all.size() == size_t(kRoomPieces[r]));
        for (size_t i = 0; i < all.size(); ++i) Require(all[i] == int(i) + 1);
        Require(save.offer[r].size() <= size_t(kMaxOffer));
        Require(save.isBuild[r] == (save.pool[r].empty() && save.offer[r].empty()));
    }
    return 0;
}
