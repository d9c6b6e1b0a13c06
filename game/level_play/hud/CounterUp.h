#pragma once
// The level's elapsed-time counter, on game time. The result screens and the
// completion report read it as text once counting has stopped.

#include <string>

#include "engine/core/Core.h"

class CounterUp : public Component {
public:
    /// Game time counted (s); whole minutes are folded out of it when the time is read.
    float secondsCount = 0;
    /// Minutes folded out of secondsCount by the readers.
    int minuteCount = 0;
    /// Third group of the time text (0..99).
    float MiliSecondCount = 0;
    /// Stops counting; set by the destination trigger, the opponent trigger and the complete screen.
    bool stopTimer = false;
    /// The last time text produced.
    std::string timer;

    void Start() override;
    void Update() override;

    /// "MM:SS:CC" (minutes, seconds, third group), each at least two digits.
    std::string GetTime();
    /// "MM:SS", for the completion report.
    std::string GetTimeForEvent();

private:
    /// Folds whole minutes out of secondsCount.
    void Fold();
};
