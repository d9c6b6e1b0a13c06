#pragma once
// The free-roam clock: counts down from the free-roam allowance on game time,
// keeps the elapsed time as a second display, warns in red over the last 15 s
// of a level, can be extended by 60 or 120 s, and opens the time-up dialog in
// free roam when it runs out.

#include <cstdint>
#include <string>

#include "engine/core/Core.h"

class Text;

class TimeController : public Component {
public:
    /// Shows the remaining time; turns red in the warning phase and carries an Animator enabled then.
    Ref<Text> timecounterText;
    /// Switched on with the time-up line.
    Ref<Text> TimeUptext;
    /// Shows the elapsed time ("0 : 05", "01 : 05").
    Ref<Text> timeOnLevelComplete;

    /// Seconds remaining (set in the scene for levels; the allowance in free roam).
    float timeToCompleteLevel = 0;
    /// The free-roam allowance (s, set in the scene).
    int32_t timeForFreeCoin = 0;
    /// Seconds elapsed while counting.
    float totalTime = 0;
    /// Elapsed seconds within the minute (0..59).
    int32_t showseconds = 0;
    /// Elapsed whole minutes.
    int32_t showmint = 0;
    /// showseconds as two digits.
    std::string valueShow;
    /// The red warning has been latched.
    bool isplayerwarning = false;
    /// An extension was granted: no further warning.
    bool isrewardAlready = false;
    /// Counter colour set by an extension (black).
    float newcolor_r = 0, newcolor_g = 0, newcolor_b = 0, newcolor_a = 0;

    /// The time-up has been handled.
    static inline bool isTimeOver = false;
    /// Stops the countdown while set; cleared at start.
    static inline bool isGamePaused = false;

    /// Remaining time at or below which the warning shows (s).
    static constexpr float kWarningTime = 15;
    /// Reason sent with the time-up dialog.
    static constexpr const char* kTimeUpStatment = "TimeUp";

    void Start() override;
    void Update() override;
    void Validate(std::vector<std::string>& missing) const override;

    /// Bound in the scene: 120 s more, counter back to black, no further warning.
    /// Given after the time-up, the clock can run out (and open the dialog) again.
    void TimeReward();
    /// As TimeReward, 60 s.
    void TimeReward60Sec();
    /// Bound in the scene: a fresh 10 s countdown that can time out again (the time-up line stays shown).
    void starton_failtime();

    /// Elapsed time as shown: whole minutes (with a "0" in front from one minute on), " : ", two-digit seconds.
    static std::string ElapsedText(float totalTime);

private:
    void Extend(float seconds);
    /// The time-up is undone: it can happen again, its line is hidden.
    void Rearm();
    bool freeRoam_ = false;
};
