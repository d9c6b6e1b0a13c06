/*
 * Checks the seven day reward calendar from date parsing up to the tiles on the panel. The streak
 * lives in PlayerPrefs as the last claimed date and day number, and the current date is set
 * through SetToday so that no test waits for a real day. From these the calendar works out the
 * claimable day, and Claim stores the new state and then raises onClaimPrize. Today's date and the
 * event are static, so the fixture has to undo its changes to both.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Core.h"
#include "engine/prefs/ScopedPrefStore.h"
#include "sdk/dailyreward/DailyRewardCalendar.h"

namespace {

// Dereferences the parse result without a check, so it may be given valid dates only.
CalendarDate Date(const char* text) { return *CalendarDate::Parse(text); }

// Builds a panel with seven tiles of three state children each, plus a claim button. The panel
// starts inactive, so tests that look at the tiles switch it on after preparing the stored state.
class DailyRewardCalendarTest : public ::testing::Test {
protected:
    ScopedPrefStore prefs;
    World w;
    GameObject* panel = nullptr;
    DailyRewardCalendar* calendar = nullptr;
    GameObject* claim = nullptr;
    std::vector<int> prizes;
    int subscription = 0;

    DailyRewardCalendarTest() {
        panel = w.CreateGameObject("dailyreward");
        panel->SetActive(false);
        std::vector<Ref<GameObject>> tiles;
        for (int day = 1; day <= DailyRewardCalendar::kDays; ++day) {
            GameObject* tile = w.CreateGameObject("Day" + std::to_string(day), panel);
            for (const char* part : {"Claimed", "Today", "Later"}) w.CreateGameObject(part, tile);
            tiles.push_back(tile);
        }
        claim = w.CreateGameObject("ClaimButton", panel);
        calendar = panel->AddComponentWith<DailyRewardCalendar>([&](DailyRewardCalendar& c) {
            c.tiles = tiles;
            c.claimButton = claim;
        });
        subscription = DailyRewardCalendar::onClaimPrize.Subscribe([this](int day) { prizes.push_back(day); });
    }
    // The subscription captures this fixture and the event outlives it, so it must be removed
    // here. Passing nullopt clears the date that a test has set.
    ~DailyRewardCalendarTest() override {
        DailyRewardCalendar::onClaimPrize.Unsubscribe(subscription);
        DailyRewardCalendar::SetToday(std::nullopt);
    }

    /// Claims on `date`; the day claimed, or 0 when there was nothing to claim.
    int ClaimOn(const char* date) {
        DailyRewardCalendar::SetToday(Date(date));
        const size_t before = prizes.size();
        const bool claimed = calendar->Claim();
        // The return value and the event must agree: a successful claim raises exactly one prize
        // and a refused claim raises none.
        EXPECT_EQ(claimed, prizes.size() == before + 1);
        return claimed ? prizes.back() : 0;
    }

    /// Each tile's shown child, in day order: "C" claimed, "T" today, "L" later ("?" for not exactly one).
    std::string Tiles() const {
        std::string out;
        for (int day = 1; day <= DailyRewardCalendar::kDays; ++day) {
            Transform* tile = panel->transform().Find("Day" + std::to_string(day));
            std::string shown;
            for (const char* part : {"Claimed", "Today", "Later"})
                if (tile->Find(part)->gameObject().activeSelf()) shown += part[0];
            out += shown.size() == 1 ? shown : "?";
        }
        return out;
    }
};

}  // namespace

TEST(CalendarDateTest, ParsesOnlyRealDatesOfTheFullFormAndCountsDays) {
    const auto good = CalendarDate::Parse("2024-02-29");
    ASSERT_TRUE(good);
    EXPECT_EQ(good->ToString(), "2024-02-29");
    // Covers impossible days and months, a 29 February outside a leap year, missing zero padding,
    // wrong separators, a trailing space, year zero and a sign in place of a digit.
    for (const char* bad : {"2026-02-30", "2026-1-5", "abc", "", "2025-02-29", "2026-13-01", "2026-00-10",
                            "2026-01-32", "2026/01/05", "2026-01-05 ", "0000-01-01", "+026-01-05"})
        EXPECT_FALSE(CalendarDate::Parse(bad)) << bad;

    EXPECT_EQ(Date("1970-01-01").DaysSinceEpoch(), 0);
    EXPECT_EQ(Date("1969-12-31").DaysSinceEpoch(), -1);
    // 2000 is a leap year, so 29 February lies between these dates and the difference is 2.
    EXPECT_EQ(Date("2000-03-01").DaysSinceEpoch() - Date("2000-02-28").DaysSinceEpoch(), 2);
    EXPECT_EQ(Date("2027-01-01").DaysSinceEpoch() - Date("2026-12-31").DaysSinceEpoch(), 1);
    EXPECT_EQ((CalendarDate{7, 3, 9}).ToString(), "0007-03-09");
}

TEST_F(DailyRewardCalendarTest, AStreakOfDailyClaimsRunsOneToSevenThenStartsAgain) {
    EXPECT_EQ(DailyRewardCalendar::ClaimableDay(), 1) << "never claimed";
    // Runs across the end of a 28 day February, so the streak must follow calendar days and not
    // day numbers.
    const char* days[] = {"2026-02-26", "2026-02-27", "2026-02-28", "2026-03-01",
                          "2026-03-02", "2026-03-03", "2026-03-04", "2026-03-05"};
    const int expected[] = {1, 2, 3, 4, 5, 6, 7, 1};
    for (size_t i = 0; i < std::size(days); ++i) {
        SCOPED_TRACE(days[i]);
        EXPECT_EQ(ClaimOn(days[i]), expected[i]);
        EXPECT_EQ(ClaimOn(days[i]), 0) << "one claim per day";
        // After day 3 this gives 3 % 7 + 1 = 4, and after day 7 it wraps to 7 % 7 + 1 = 1.
        EXPECT_EQ(DailyRewardCalendar::NextDay(), expected[i] % 7 + 1);
    }
    EXPECT_EQ(PlayerPrefs::GetString(DailyRewardCalendar::kLastDateKey), "2026-03-05");
    EXPECT_EQ(PlayerPrefs::GetInt(DailyRewardCalendar::kLastDayKey), 1);
}

// The streak goes on only when today is exactly one day after the stored date. The same date gives
// 0, and other gaps, forwards or backwards, give day 1. A stored day of 9 must be refused and not
// wrapped, which would give 9 % 7 + 1 = 3.
TEST_F(DailyRewardCalendarTest, AMissedDayAClockSetBackOrDamagedStateStartAgainAtDayOne) {
    const struct {
        const char* lastDate;
        int lastDay;
        const char* today;
        int claimable;
    } cases[] = {
        {"2026-05-10", 3, "2026-05-11", 4},  // the next day
        {"2026-05-10", 3, "2026-05-10", 0},  // claimed today
        {"2026-05-10", 3, "2026-05-12", 1},  // a missed day
        {"2026-05-10", 3, "2026-05-09", 1},  // the clock was set back
        {"2026-05-10", 7, "2026-05-11", 1},  // after day 7
        {"10/05/2026", 3, "2026-05-11", 1},  // unreadable date: never claimed
        {"2026-05-10", 9, "2026-05-11", 1},  // impossible day: never claimed
        {"2026-12-31", 5, "2027-01-01", 6},  // across a year
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.lastDate) + " day " + std::to_string(c.lastDay) + ", today " + c.today);
        PlayerPrefs::SetString(DailyRewardCalendar::kLastDateKey, c.lastDate);
        PlayerPrefs::SetInt(DailyRewardCalendar::kLastDayKey, c.lastDay);
        DailyRewardCalendar::SetToday(Date(c.today));
        EXPECT_EQ(DailyRewardCalendar::ClaimableDay(), c.claimable);
    }
}

TEST_F(DailyRewardCalendarTest, ThePanelShowsEachTilesStateAndTheClaimButtonOnlyWhileADayIsClaimable) {
    PlayerPrefs::SetString(DailyRewardCalendar::kLastDateKey, "2026-05-10");
    PlayerPrefs::SetInt(DailyRewardCalendar::kLastDayKey, 3);
    DailyRewardCalendar::SetToday(Date("2026-05-11"));
    panel->SetActive(true);
    // Days 1 to 3 are claimed, day 4 is due today and the last three are still to come.
    EXPECT_EQ(Tiles(), "CCCTLLL");
    EXPECT_TRUE(claim->activeSelf());

    // The state is written before the prize goes out, and the panel shows it at once.
    std::string storedAtPrize;
    // This second listener reads the store while the event is being raised, so it would see the
    // old date if the prize went out before the write.
    const int id = DailyRewardCalendar::onClaimPrize.Subscribe(
        [&](int) { storedAtPrize = PlayerPrefs::GetString(DailyRewardCalendar::kLastDateKey); });
    EXPECT_TRUE(calendar->Claim());
    DailyRewardCalendar::onClaimPrize.Unsubscribe(id);
    EXPECT_EQ(storedAtPrize, "2026-05-11");
    EXPECT_EQ(prizes, std::vector<int>{4});
    EXPECT_EQ(Tiles(), "CCCCLLL");
    EXPECT_FALSE(claim->activeSelf());

    DailyRewardCalendar::SetToday(Date("2026-05-13"));  // a day missed
    // Switching the panel off and on makes it show the state for the new date. The streak is
    // broken, so the tiles of days 1 to 4 lose their claimed mark.
    panel->SetActive(false);
    panel->SetActive(true);
    EXPECT_EQ(Tiles(), "TLLLLLL");
    EXPECT_TRUE(claim->activeSelf());
}
