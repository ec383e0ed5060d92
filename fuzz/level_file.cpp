// Level files: neither reader fails on garbage; a level the game would play has a board the move
// rule can use and writes back to text that reads as the same level.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "FuzzCheck.h"
#include "rules/BoardLayout.h"
#include "rules/ColourTag.h"
#include "rules/LevelFile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace sn::rules;
    using sn::fuzz::Require;
    const std::string_view text = sn::fuzz::AsText(data, size);
    LevelFile strict, lenient;
    const bool strictOk = ParseLevelJson(text, "fuzz.json", ReadMode::Strict, strict).Ok();
    const bool lenientOk = ParseLevelJson(text, "fuzz.json", ReadMode::Lenient, lenient).Ok();
    // The tool wants more than the game, never less.
    if (strictOk) {
        Require(lenientOk);
        Require(strict.level == lenient.level && strict.floors == lenient.floors &&
                strict.point == lenient.point);
    }
    if (!lenientOk || !CheckLevel(lenient).Ok()) return 0;

    // What the game builds from: every tag known, every floor within its capacity, one column
    // point per floor of a row, a board that fits.
    Require(lenient.layerNum >= 1 && lenient.layerNum <= kMaxCapacity);
    Require(lenient.rows >= 1 && lenient.rows <= kMaxColumns && lenient.point.size() == size_t(lenient.rows));
    Require(RowCount(int(lenient.floors.size()), lenient.rows) <= kMaxRows);
    for (const auto& floor : lenient.floors) {
        Require(floor.size() <= size_t(lenient.layerNum));
        for (const auto& tag : floor) Require(ColourFromTag(tag) >= 0);
    }
    Deal deal;
    Require(LevelDeal(lenient, deal).Ok());
    Require(ColourCount(deal) == lenient.winNum);

    // Written and read again, it is the same level and writes the same bytes.
    const std::string written = FormatLevelJson(lenient);
    LevelFile reread;
    Require(ParseLevelJson(written, "fuzz.json", ReadMode::Strict, reread).Ok());
    Require(reread.level == lenient.level && reread.layerNum == lenient.layerNum &&
            reread.winNum == lenient.winNum && reread.rows == lenient.rows &&
            reread.floors == lenient.floors);
    Require(FormatLevelJson(reread) == written);
    return 0;
}
