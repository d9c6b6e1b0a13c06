#pragma once
// Settings of one level's content (and of the free-roam content): where the
// vehicle starts and how it is tuned for the level.

#include <string>

#include "engine/core/Core.h"

class LevelProperties : public Component {
public:
    /// Start marker: position and rotation of the vehicle.
    Ref<GameObject> playerposition;
    /// The level starts with the trailer coupled.
    bool isTrailor = true;
    /// On completion, hide the vehicle and show the end confetti.
    bool showEndAnimation = false;
    /// Coins granted on completion.
    int Reward = 1000;
    /// Time limit of the level (s).
    float levelTime = 0;
    /// Objective text shown before the level.
    std::string statment;
    /// Steering angle at low speed given to the vehicle (degrees).
    float lowSpeedAngle = 10;
    /// Speed limit given to the vehicle (km/h).
    float speedLimiter = 35;
};
