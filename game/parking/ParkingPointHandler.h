#pragma once
// The parking spot's trigger volume. The truck driving in (a collider tagged
// "Player") wins the level: the completion screen follows after
// kCompleteDelay s, while the truck freezes at once and the end camera, placed
// at the spot, keeps looking at it over the confetti.

#include <string>
#include <vector>

#include "engine/core/Core.h"

class Collider;

class ParkingPointHandler : public Component {
public:
    /// Delay from arrival to the completion screen (s, game time).
    static constexpr float kCompleteDelay = 4;

    /// Guide arrows, hidden on arrival.
    Ref<GameObject> arrows;
    /// Celebration effect, shown on arrival.
    Ref<GameObject> confetti;

    void Validate(std::vector<std::string>& missing) const override;
    void OnTriggerEnter(Collider& other) override;

private:
    void ShowEndCamera(GameObject* truck);
};
