#pragma once
// One waypoint of an enemy's chase route: an enemy that enters its volume is
// sent on to the next waypoint.

#include "engine/core/Core.h"

class WaypointReached : public Component {
public:
    /// Taken at the first frame: the first object tagged "Enemy".
    Ref<GameObject> enemy;
    /// Where an enemy entering this waypoint goes next.
    Ref<GameObject> nextDestination;

    void Start() override;
    void OnTriggerEnter(Collider& other) override;
};
