/*
 * Keeps the quality level within range and lets one choice be pinned against later writes.
 */
#include "engine/render/QualitySettings.h"

#include <string>

#include "engine/core/Log.h"

void QualitySettings::SetQualityLevel(int level) {
    if (held_) return;
    if (level < 0 || level >= levelCount()) {
        // With six levels, 9 becomes 5 and -3 becomes 0.
        const int clamped = level < 0 ? 0 : levelCount() - 1;
        Log::Warning("QualitySettings: level " + std::to_string(level) + " is outside 0.." +
                     std::to_string(levelCount() - 1) + "; using " + std::to_string(clamped));
        level = clamped;
    }
    level_ = level;
}

void QualitySettings::HoldQualityLevel(int level) {
    // Lifts any earlier hold first, since SetQualityLevel returns at once while held_ is set.
    held_ = false;
    SetQualityLevel(level);
    held_ = true;
}
