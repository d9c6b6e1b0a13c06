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

    void Awake() override;
    void Start() override;

    /// The current checkpoint was passed (also called when the coupling cut-scene ends).
    void CheckpointActivated();
    /// Makes checkpoint CheckpointId current again, while the chain lasts.
    void SetArrow();
    void SetCurrentCheckpoint(Checkpoint* checkpoint);
    /// The last checkpoint passed, or null before the first.
    Checkpoint* LastCheckPointPosition() const;

private:
    void ReleaseCurrent();
};
