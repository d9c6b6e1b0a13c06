/*
 * Checks new clock settings before storing them and reads real time from the world's clock. A
 * refused value is logged and the old one stays in force.
 */
#include "engine/core/Time.h"

#include <cmath>
#include <string>

#include "engine/core/Log.h"

void Time::SetTimeScale(float scale) {
    if (!std::isfinite(scale) || scale < 0) {
        Log::Error("Time scale must be a finite number of at least 0, got " + std::to_string(scale));
        return;
    }
    timeScale_ = scale;
}

void Time::SetFixedDeltaTime(float seconds) {
    // Written as a negated comparison so that NaN, which fails every comparison, is refused along
    // with zero and negatives.
    if (!(seconds > 0)) {
        Log::Error("Fixed step must be longer than 0 s, got " + std::to_string(seconds));
        return;
    }
    fixedDeltaTime_ = seconds;
}

void Time::SetMaximumDeltaTime(float seconds) {
    if (!(seconds > 0)) {
        Log::Error("Maximum frame time must be longer than 0 s, got " + std::to_string(seconds));
        return;
    }
    maximumDeltaTime_ = seconds;
}

// Reads 0 until a clock is attached; afterwards the start reading is subtracted, so a clock
// already at 5 s when the world starts counts from 0.
double Time::realtimeSinceStartup() const { return clock_ ? clock_->Now() - clockStart_ : 0.0; }
