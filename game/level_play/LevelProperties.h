#pragma once
// Settings of one level's content (and of the free-roam content): where the
// vehicle starts and how it is tuned for the level. The content's settings are
// kept whole in `settings`; the names below read and write them.

#include <string>
#include <vector>

#include "engine/core/Core.h"
#include "game/level_play/LevelSettings.h"

class LevelProperties : public Component {
public:
    /// Start marker: position and rotation of the vehicle.
    Ref<GameObject> playerposition;
    /// The level's settings as its content gives them.
    LevelPropertiesDef settings;

    /// The level starts with the trailer coupled.
    bool& isTrailor = settings.isTrailor;
    /// On completion, hide the vehicle and show the end confetti.
    bool& showEndAnimation = settings.showEndAnimation;
    /// Coins granted on completion.
    int& Reward = settings.Reward;
    /// Time limit of the level (s).
    float& levelTime = settings.levelTime;
    /// Objective text shown before the level.
    std::string& statment = settings.statment;
    /// Steering angle at low speed given to the vehicle (degrees).
    float& lowSpeedAngle = settings.lowSpeedAngle;
    /// Speed limit given to the vehicle (km/h).
    float& speedLimiter = settings.speedLimiter;

    /// Takes the level's settings and its start marker.
    void Configure(const LevelPropertiesDef& def, GameObject* start) {
        settings = def;
        playerposition = start;
    }

    void Validate(std::vector<std::string>& missing) const override {
        Require(missing, "playerposition", playerposition);
    }
};
