#pragma once
// The objective level's time limit: counts down from the level's levelTime on
// game time, shows what is left and fails the level once it has run out.
// Free roam carries no limit: there the timer hides its display and stops.

#include <string>

#include "engine/core/Core.h"

class Text;

class Timer : public Component {
public:
    /// Shows the remaining time; its parent is switched off in free roam.
    Ref<Text> timecounterText;
    /// Switched on with the time-up line.
    Ref<Text> TimeUptext;
    /// Seconds remaining; the countdown stops once it is below 0. Set from the level at start
    /// (kept as set in the scene when there is no level manager or level).
    float timeToCompleteLevel = 0;
    /// The level's limit, kept from the start (s).
    float LevelTime = 0;

    /// The time-up has been handled.
    static inline bool isTimeOver = false;
    /// Stops the countdown while set; cleared at start.
    static inline bool isGamePaused = false;

    /// Line shown on TimeUptext when the time has run out (trailing space included).
    static constexpr const char* kTimeUpLine = "Time's Up You Are Late ";
    /// Headline of the fail screen after a time-out.
    static constexpr const char* kTimeUpHeadline = "Oh no Times up!";

    void Start() override;
    void Update() override;
    void Validate(std::vector<std::string>& missing) const override;

    /// Bound in the scene: a fresh 10 s countdown that can time out again (the time-up line stays shown).
    void starton_failtime();

    /// Remaining time as shown: "0", whole minutes, ":", two-digit seconds (125 s → "02:05", 600 s → "010:00").
    static std::string TimeText(float t);

private:
    bool freeRoam_ = false;
};
