/*
 * Checks the text form of a deal and the rules a deal must meet to be playable. ParseDealText
 * judges only the writing, and CheckDeal then judges the parsed floors, so the two fault tables
 * are kept apart.
 */
#include <gtest/gtest.h>

#include "rules/Deal.h"

namespace sn::levels {

using namespace sn::rules;
namespace {

TEST(DealText, ReadsFloorsBottomToTop) {
    Deal deal;
    // Mixes CRLF and LF, a comment, a blank line and lower case. The blank line is skipped while
    // the dash makes an empty floor, hence three floors. Letters go on after 9, so B reads as 11,
    // and ab comes back from FormatDealText as AB.
    ASSERT_TRUE(ParseDealText("# a comment\r\nH=4\r\n01B\n\n-\nab\n", deal).Ok());
    EXPECT_EQ(deal.capacity, 4);
    EXPECT_EQ(deal.floors, (std::vector<std::vector<int>>{{0, 1, 11}, {}, {10, 11}}));
    Deal again;
    ASSERT_TRUE(ParseDealText(FormatDealText(deal), again).Ok());
    EXPECT_EQ(again, deal);
    EXPECT_EQ(FormatDealText(deal), "H=4\n01B\n-\nAB\n");
}

TEST(DealText, NamesTheFault) {
    const std::pair<const char*, const char*> cases[] = {
        {"", "no \"H=<capacity>\" line"},
        {"0011\n", "line 1: expected \"H=<capacity>\" first"},
        {"H=four\n00\n", "line 1: capacity must be a number from 1 to 7"},
        {"H=9\n00\n", "capacity must be a number from 1 to 7"},
        {"H=4\n", "no floors"},
        {"H=4\n0011\n01?\n", "line 3: '?' is not a colour"},
        {"H=4\n0-1\n", "line 2: '-' is not a colour"},
    };
    for (const auto& [text, message] : cases) {
        Deal deal;
        Status status = ParseDealText(text, deal);
        EXPECT_FALSE(status.Ok()) << text;
        EXPECT_NE(status.Error().find(message), std::string::npos) << status.Error();
    }
}

TEST(CheckDeal, NamesTheFault) {
    const std::pair<const char*, const char*> cases[] = {
        {"H=2\n001\n1\n", "floor 1 holds 3 pieces, over the capacity 2"},
        {"H=2\n01\n1\n", "colour 0 has 1 pieces; every colour needs exactly 2"},
        {"H=2\n011\n", "over the capacity"},
        {"H=2\n01\n11\n0\n", "floor 2 starts full of one colour"},
        {"H=2\n-\n-\n", "no pieces"},
        {"H=2\nFF\n", "colour F is outside 0..E"},
    };
    for (const auto& [text, message] : cases) {
        Deal deal;
        // Each text has to parse, so that the fault found next comes from CheckDeal. Colour F
        // shows the difference: it parses, but a deal may not use it.
        ASSERT_TRUE(ParseDealText(text, deal).Ok()) << text;
        Status status = CheckDeal(deal);
        EXPECT_FALSE(status.Ok()) << text;
        EXPECT_NE(status.Error().find(message), std::string::npos) << status.Error();
    }
    Deal tooMany;
    tooMany.capacity = 2;
    // One floor over the limit. The two filled floors obey the other rules, with two pieces of
    // each colour and neither floor full of one colour.
    tooMany.floors.assign(kMaxFloors + 1, {});
    tooMany.floors[0] = {0, 1};
    tooMany.floors[1] = {1, 0};
    EXPECT_NE(CheckDeal(tooMany).Error().find("33 floors"), std::string::npos);
    // Fewer floors, but more slots than the solver packs: the check refuses it, not the solver alone.
    tooMany.capacity = 6;
    tooMany.floors.resize(22);
    // The capacity is now 6, so each colour needs six pieces; three on each floor keep both floors
    // mixed.
    tooMany.floors[0] = {0, 0, 0, 1, 1, 1};
    tooMany.floors[1] = {1, 1, 1, 0, 0, 0};
    EXPECT_NE(CheckDeal(tooMany).Error().find("22 floors of 6 make 132 slots, more than 128"),
              std::string::npos);

    Deal fine;
    ASSERT_TRUE(ParseDealText("H=2\n01\n10\n-\n", fine).Ok());
    EXPECT_TRUE(CheckDeal(fine).Ok());
    EXPECT_EQ(ColourCount(fine), 2);
}

}  // namespace
}  // namespace sn::levels
