/*
 * Reacts to the player's colliders alone: it passes the event to the chain if someone listens,
 * then lights the vehicle's effect for 1.3 s. Revealing objects needs no listener.
 */
#include "game/level_play/route/Checkpoint.h"

#include "engine/physics/Collider.h"
#include "game/common/SceneNames.h"
#include "game/level_play/TriggerObject.h"

void Checkpoint::OnTriggerEnter(Collider& other) {
    GameObject& entering = other.gameObject();
    if (!entering.CompareTag(Tags::Player)) return;
    // Only the current checkpoint has a listener; the others just reveal their objects.
    if (CheckpointActivated.HasSubscribers()) {
        CheckpointActivated.Invoke();
        player = &entering;
        // The search starts at the root because the collider that entered may sit on a child of
        // the vehicle.
        if (TriggerObject* vehicle = entering.transform().root().gameObject().GetComponent<TriggerObject>()) {
            if (GameObject* fx = vehicle->CheckpointEffect.get()) {
                fx->SetActive(true);
                // Remembered so that OffEffect switches off this same object later.
                effect_ = fx;
                Invoke("OffEffect", [this] { OffEffect(); }, 1.3f);
            }
        }
    }
    if (activateObjects && objectsToActivate) objectsToActivate->SetActive(true);
}

void Checkpoint::ActiveCheckpoint() { CheckpointActivated.Invoke(); }

void Checkpoint::OffEffect() {
    if (effect_) effect_->SetActive(false);
}
