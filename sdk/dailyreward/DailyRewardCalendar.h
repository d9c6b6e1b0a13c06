#pragma once
// Our daily-reward calendar package: seven days, one claim per calendar day in
// local time. Never claimed: day 1 is claimable. Claimed yesterday: the next
// day is (after day 7, day 1 again). Claimed today: nothing until tomorrow.
// Claimed longer ago (a missed day), or on a date after today (the clock was
// set back): day 1 again. A claim raises onClaimPrize with the day number.
//
// Its state is its own, in the preference store under "DailyReward.lastDate"
// (YYYY-MM-DD) and "DailyReward.lastDay" (1..7). "Today" is the machine's
// local date unless SetToday fixed it (tests, --date).
//
// The panel: seven tiles in day order, each with children "Claimed", "Today"
// and "Later" of which exactly one is shown, and a claim button shown only
// while a day can be claimed.

#include <optional>
#include <string>
#include <vector>

#include "engine/core/Core.h"

/// A calendar date.
struct CalendarDate {
    int year = 1970, month = 1, day = 1;

    /// "YYYY-MM-DD", or nullopt when `text` is not a real date of that form.
    static std::optional<CalendarDate> Parse(std::string_view text);
    std::string ToString() const;
    /// Days since 1970-01-01 (negative before).
    long DaysSinceEpoch() const;
    friend bool operator==(const CalendarDate&, const CalendarDate&) = default;
};

class DailyRewardCalendar : public Component {
public:
    static constexpr int kDays = 7;
    static constexpr const char* kLastDateKey = "DailyReward.lastDate";
    static constexpr const char* kLastDayKey = "DailyReward.lastDay";

    /// Raised by a claim with its day number, 1 to 7.
    static inline Event<int> onClaimPrize;

    /// Fixes today's date (nullopt: the machine's local date again).
    static void SetToday(std::optional<CalendarDate> date);
    static CalendarDate Today();

    /// The day claimable today, or 0 when today's claim was made.
    static int ClaimableDay();
    /// The day the next claim will be (today's, or tomorrow's once today's is made).
    static int NextDay();

    /// Tiles in day order, and the claim button.
    std::vector<Ref<GameObject>> tiles;
    Ref<GameObject> claimButton;

    void OnEnable() override;

    /// The claim button: claims today's day, if any; false when there was none.
    bool Claim();
    /// Shows each tile's state and the claim button.
    void Refresh();

private:
    static inline std::optional<CalendarDate> today_;
};
