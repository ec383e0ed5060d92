#include "state/Clock.h"
#include "state/OfflineTimeManager.h"
#include "unit/state/StateFixture.h"

namespace sn::test {
namespace {

constexpr std::int64_t kSec = Clock::kTicksPerSecond;
constexpr std::int64_t kHour = 3600 * kSec;

// A clock the test moves, in a zone whose offset it can change (daylight saving, travel).
struct OfflineTest : StateTest {
    std::int64_t now = Clock::FromCivil(2024, 3, 30, 12, 0, 0);
    std::int64_t offset = 1 * kHour;
    Clock TestClock() {
        Clock c;
        c.utcTicks = [this] { return now; };
        c.utcOffsetTicks = [this](std::int64_t) { return offset; };
        return c;
    }
    OfflineTimeManager* Make() {
        return scene().CreateNode("Offline")->AddComponent<OfflineTimeManager>(TestClock());
    }
};

TEST_F(OfflineTest, NoLastTimeMeansNoTimeAway) {
    OfflineTimeManager* m = Make();
    EXPECT_EQ(m->times, 0);
    EXPECT_EQ(OfflineTimeManager::Instance(engine), m);
    EXPECT_TRUE(warnings.empty());
}

TEST_F(OfflineTest, MeasuresFromPauseToResumeAndFromQuitToTheNextStart) {
    OfflineTimeManager* m = Make();
    run.Pause();
    ASSERT_TRUE(prefs().HasKey("LastTime"));
    // The stored form: the instant with bit 63 set, so a negative decimal number.
    EXPECT_EQ(prefs().GetString("LastTime"), OfflineTimeManager::EncodeLastTime(now));
    EXPECT_EQ(prefs().GetString("LastTime").front(), '-');
    now += 5000 * kSec;
    run.Resume();
    EXPECT_EQ(m->times, 5000);

    run.Quit();
    now += 90 * kSec;
    scene().CreateNode("Next")->AddComponent<OfflineTimeManager>(TestClock());
    // A new object measures when created: no resume comes at start-up.
    EXPECT_EQ(engine.FindAll<OfflineTimeManager>().back()->times, 90);
}

TEST_F(OfflineTest, ADaylightSavingChangeAddsOrRemovesNothing) {
    for (std::int64_t newOffset : {2 * kHour, 0 * kSec, -8 * kHour}) {
        offset = kHour;
        OfflineTimeManager* m = Make();
        run.Pause();
        now += 2 * kHour;
        offset = newOffset;  // the clocks went forward (or the player flew) while away
        run.Resume();
        EXPECT_EQ(m->times, 7200) << newOffset;
        EXPECT_EQ(m->GetOfflineTimeToInt(TimeType::Hour), 2);
        engine.Destroy(&m->GetNode());
        run.Frame();
    }
}

TEST_F(OfflineTest, UnitsTruncateAndAClockSetBackGivesANegativeSpan) {
    OfflineTimeManager* m = Make();
    prefs().SetString("LastTime", OfflineTimeManager::EncodeLastTime(now - 599 * kSec / 10));
    EXPECT_EQ(m->GetOfflineTimeToInt(TimeType::Second), 59);
    EXPECT_EQ(m->GetOfflineTimeToInt(TimeType::Minute), 0);
    EXPECT_EQ(m->GetOfflineTimeToInt(TimeType::Hour), 0);
    EXPECT_NEAR(m->GetOfflineTimeToDouble(TimeType::Second), 59.9, 1e-6);
    EXPECT_NEAR(m->GetOfflineTimeToDouble(TimeType(7)), 59.9 / 60.0, 1e-9);  // outside 0 to 2: minutes
    prefs().SetString("LastTime", OfflineTimeManager::EncodeLastTime(now + kHour));
    EXPECT_EQ(m->GetOfflineTimeToInt(TimeType::Second), -3600);
    // Centuries away do not overflow the int.
    prefs().SetString("LastTime", OfflineTimeManager::EncodeLastTime(Clock::FromCivil(1, 1, 1)));
    EXPECT_EQ(m->GetOfflineTimeToInt(TimeType::Second), 2147483647);
}

TEST_F(OfflineTest, AnUnreadableLastTimeReadsAsNoValue) {
    for (const char* bad : {"yesterday", "", "12 34", "-1x", "99999999999999999999999"}) {
        prefs().SetString("LastTime", bad);
        warnings.clear();
        OfflineTimeManager* m = Make();
        EXPECT_EQ(m->times, 0) << bad;
        EXPECT_EQ(WarningsContaining("LastTime"), 1u) << bad;
        engine.Destroy(&m->GetNode());
        run.Frame();
    }
    // A stored float is the wrong type: the store says so and the default (now) is used.
    prefs().SetFloat("LastTime", 3.0f);
    EXPECT_EQ(Make()->times, 0);
}

TEST_F(OfflineTest, OtherKindsOfTheStoredFormAreRead) {
    const Clock c = TestClock();
    EXPECT_EQ(OfflineTimeManager::DecodeLastTime(OfflineTimeManager::EncodeLastTime(now), c), now);
    // Universal-time kind (bit 62) and a plain wall-clock reading in the present zone.
    EXPECT_EQ(OfflineTimeManager::DecodeLastTime(std::to_string(now | (std::int64_t(1) << 62)), c), now);
    EXPECT_EQ(OfflineTimeManager::DecodeLastTime(std::to_string(now + offset), c), now);
}

TEST(ClockDates, UniversalDateTextRoundTripsAndRefusesNonsense) {
    const std::int64_t t = Clock::FromCivil(2024, 2, 29, 23, 5, 9);
    EXPECT_EQ(Clock::FormatUtcDate(t), "2024022923:05:09");
    EXPECT_EQ(Clock::ParseUtcDate("2024022923:05:09"), t);
    EXPECT_EQ(Clock::FromCivil(1970, 1, 1), Clock::kUnixEpochTicks);
    EXPECT_EQ(Clock::DayNumber(t) + 1, Clock::DayNumber(Clock::FromCivil(2024, 3, 1)));
    for (const char* bad : {"2023022923:05:09", "2024130112:00:00", "2024010124:00:00", "20240101 12:00:00",
                            "", "2024-01-0112:00"})
        EXPECT_FALSE(Clock::ParseUtcDate(bad).has_value()) << bad;
}

}  // namespace
}  // namespace sn::test
