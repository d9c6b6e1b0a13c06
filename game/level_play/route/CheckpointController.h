#pragma once
// The level's chain of checkpoints: exactly one is current; passing it makes
// the next current; after the last, the final point is shown or the level
// completes. The chain position is also where a respawn puts the vehicle.

#include <vector>

#include "engine/core/Core.h"

class Checkpoint;

class CheckpointController : public Component {
public:
    /// The live controller (last one wins, lives with its scene).
    static inline Ref<CheckpointController> instance;

    /// The chain in driving order.
    std::vector<Ref<Checkpoint>> CheckpointsList;
    Ref<Checkpoint> CurrentCheckpoint;
    /// Index of the current checkpoint; the number of checkpoints passed.
    int CheckpointId = 0;
    /// Optional destination shown after the last checkpoint.
    Ref<GameObject> FinalPoint;

    void Validate(std::vector<std::string>& missing) const override;
    void Awake() override;
    void Start() override;

    /// The current checkpoint was passed (also called when the coupling cut-scene ends).
    void CheckpointActivated();
    /// Makes checkpoint CheckpointId current again, while the chain lasts.
    void SetArrow();
    /// When flight starts: re-selects the current checkpoint (re-pointing the route); nothing once the chain ended.
    void OffObjects(bool value);
    /// Makes `checkpoint` current, listens to it and points the route at it.
    void SetCurrentCheckpoint(Checkpoint* checkpoint);
    /// The last checkpoint passed, or null before the first.
    Checkpoint* LastCheckPointPosition() const;

    /// Seconds of game time to wait for a route that does not exist yet.
    static constexpr float kRouteWait = 0.3f;

private:
    void ReleaseCurrent();
    /// Points the mini-map route at `target`, now or once a route exists.
    void PointRoute(GameObject* target);
    Routine PointRouteLater(Ref<GameObject> target, int request);

    int routeRequest_ = 0;
};
