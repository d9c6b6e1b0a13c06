#include "sdk/dailyreward/DailyRewardCalendar.h"

#include <cstdio>
#include <ctime>

#include "engine/prefs/PlayerPrefs.h"

namespace {

bool IsLeap(int y) { return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0; }

int DaysInMonth(int y, int m) {
    static constexpr int kDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return m == 2 && IsLeap(y) ? 29 : kDays[m - 1];
}

// Digits at [from, from + count) as a number, or -1 when one is not a digit.
int Digits(std::string_view text, size_t from, size_t count) {
    int value = 0;
    for (size_t i = from; i < from + count; ++i) {
        const char c = text[i];
        if (c < '0' || c > '9') return -1;
        value = value * 10 + (c - '0');
    }
    return value;
}

struct Claimed {
    CalendarDate date;
    int day;
};

// The last claim, or nullopt when there is none worth reading (never claimed, or damaged state).
std::optional<Claimed> LastClaim() {
    const std::optional<CalendarDate> date =
        CalendarDate::Parse(PlayerPrefs::GetString(DailyRewardCalendar::kLastDateKey));
    const int day = PlayerPrefs::GetInt(DailyRewardCalendar::kLastDayKey, 0);
    if (!date || day < 1 || day > DailyRewardCalendar::kDays) return std::nullopt;
    return Claimed{*date, day};
}

int DayAfter(int day) { return day % DailyRewardCalendar::kDays + 1; }

void ShowChild(GameObject& tile, std::string_view name, bool on) {
    if (Transform* child = tile.transform().Find(name)) child->gameObject().SetActive(on);
}

}  // namespace

std::optional<CalendarDate> CalendarDate::Parse(std::string_view text) {
    if (text.size() != 10 || text[4] != '-' || text[7] != '-') return std::nullopt;
    const int y = Digits(text, 0, 4), m = Digits(text, 5, 2), d = Digits(text, 8, 2);
    if (y < 1 || m < 1 || m > 12 || d < 1 || d > DaysInMonth(y, m)) return std::nullopt;
    return CalendarDate{y, m, d};
}

std::string CalendarDate::ToString() const {
    char buf[16];
    std::snprintf(buf, sizeof buf, "%04d-%02d-%02d", year, month, day);
    return buf;
}

long CalendarDate::DaysSinceEpoch() const {
    // Days from the civil calendar (proleptic Gregorian), counted in 400-year eras from March.
    const long y = static_cast<long>(year) - (month <= 2 ? 1 : 0);
    const long era = (y >= 0 ? y : y - 399) / 400;
    const long yoe = y - era * 400;
    const long mp = (month + 9) % 12;
    const long doy = (153 * mp + 2) / 5 + day - 1;
    const long doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + doe - 719468;
}

void DailyRewardCalendar::SetToday(std::optional<CalendarDate> date) { today_ = date; }

CalendarDate DailyRewardCalendar::Today() {
    if (today_) return *today_;
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    return CalendarDate{local.tm_year + 1900, local.tm_mon + 1, local.tm_mday};
}

int DailyRewardCalendar::ClaimableDay() {
    const std::optional<Claimed> last = LastClaim();
    if (!last) return 1;
    const long gap = Today().DaysSinceEpoch() - last->date.DaysSinceEpoch();
    if (gap == 0) return 0;
    if (gap == 1) return DayAfter(last->day);
    return 1;  // a missed day, or a clock set back before the last claim: start again
}

int DailyRewardCalendar::NextDay() {
    const int claimable = ClaimableDay();
    if (claimable != 0) return claimable;
    const std::optional<Claimed> last = LastClaim();
    return last ? DayAfter(last->day) : 1;
}

void DailyRewardCalendar::OnEnable() { Refresh(); }

bool DailyRewardCalendar::Claim() {
    const int day = ClaimableDay();
    if (day == 0) return false;
    // Written before the prize is handed out: a crash in between never pays twice.
    PlayerPrefs::SetString(kLastDateKey, Today().ToString());
    PlayerPrefs::SetInt(kLastDayKey, day);
    onClaimPrize.Invoke(day);
    Refresh();
    return true;
}

void DailyRewardCalendar::Refresh() {
    const int claimable = ClaimableDay();
    // Claimed today: every day up to today's counts as claimed, the rest come later.
    const int lastClaimed = claimable != 0 ? claimable - 1 : (LastClaim() ? LastClaim()->day : 0);
    for (size_t i = 0; i < tiles.size(); ++i) {
        GameObject* tile = tiles[i].get();
        if (!tile) continue;
        const int day = static_cast<int>(i) + 1;
        const char* state = day <= lastClaimed ? "Claimed" : day == claimable ? "Today" : "Later";
        for (const char* part : {"Claimed", "Today", "Later"}) ShowChild(*tile, part, std::string_view(part) == state);
    }
    if (GameObject* button = claimButton.get()) button->SetActive(claimable != 0);
}
