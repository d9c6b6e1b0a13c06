#pragma once
// Graphics quality levels, per world: 0 "Very Low" to 5 "Ultra". The front
// end reads the level to choose shadows, draw distance and effects.

#include <array>
#include <string_view>

#include "engine/core/World.h"

class QualitySettings : public WorldService {
public:
    explicit QualitySettings(World& /*world*/) {}

    static constexpr std::array<std::string_view, 6> kNames = {"Very Low", "Low", "Medium", "High", "Very High",
                                                               "Ultra"};

    int GetQualityLevel() const { return level_; }
    /// Levels outside 0..5 are clamped into range and logged. Ignored while a level is held.
    void SetQualityLevel(int level);
    /// Fixes the level for this run (the command line's choice): later SetQualityLevel calls,
    /// such as the menu applying the player's saved setting, leave it as it is.
    void HoldQualityLevel(int level);
    bool isHeld() const { return held_; }
    static int levelCount() { return static_cast<int>(kNames.size()); }
    std::string_view levelName() const { return kNames[static_cast<size_t>(level_)]; }

private:
    int level_ = 2;
    bool held_ = false;
};
