/*
 * Adds up game time as plain seconds and splits off the minutes only when one of the two readers
 * asks for text.
 */
#include "game/level_play/hud/CounterUp.h"

#include <cmath>
#include <cstdio>

// The counts themselves are not reset here, only the stop flag and the text.
void CounterUp::Start() {
    stopTimer = false;
    timer.clear();
}

void CounterUp::Update() {
    if (!stopTimer) secondsCount += time().deltaTime();
}

void CounterUp::Fold() {
    if (MiliSecondCount > 100) MiliSecondCount = static_cast<float>(random().Range(0, 100));
    if (secondsCount >= 60) {
        // At 135.5 s, whole is 135, so two minutes are added and fmod leaves 15.5; a second read
        // then adds nothing.
        const int whole = static_cast<int>(secondsCount);
        // Added, not assigned: a read while still counting must not lose the minutes folded before.
        minuteCount += whole / 60;
        secondsCount = std::fmod(secondsCount, 60.0f);
    }
}

std::string CounterUp::GetTime() {
    Fold();
    char buf[48];
    std::snprintf(buf, sizeof buf, "%02d:%02d:%02d", minuteCount, static_cast<int>(secondsCount),
                  static_cast<int>(MiliSecondCount));
    timer = buf;
    return timer;
}

std::string CounterUp::GetTimeForEvent() {
    Fold();
    char buf[32];
    std::snprintf(buf, sizeof buf, "%02d:%02d", minuteCount, static_cast<int>(secondsCount));
    timer = buf;
    return timer;
}
