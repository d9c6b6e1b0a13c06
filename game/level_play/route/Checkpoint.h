#pragma once
// One checkpoint of the chain: raises its event when the player drives
// through it (only the current checkpoint has a subscriber).

#include "engine/core/Core.h"

class Checkpoint : public Component {
public:
    /// Raised when the player drives through while someone listens.
    Event<> CheckpointActivated;
    /// The object that entered last.
    Ref<GameObject> player;
    /// Switch `objectsToActivate` on when entered.
    bool activateObjects = false;
    Ref<GameObject> objectsToActivate;

    void OnTriggerEnter(Collider& other) override;
    /// Raises CheckpointActivated (for scene bindings).
    void ActiveCheckpoint();

private:
    void OffEffect();
    Ref<GameObject> effect_;
};
