/*
 * Reaches the player's truck through the level manager on every call and keeps no state of its
 * own. The lookup, the freeze and the collider test each cope with a missing manager or vehicle by
 * skipping that part or answering false.
 */
#include "game/parking/ParkingVehicle.h"

#include "engine/core/Core.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "game/level_play/LevelManger.h"
#include "game/level_play/TriggerObject.h"
#include "sdk/vehicle/VehicleController.h"

namespace parking {
namespace {
/// `obj` is `root` or lies under it.
bool Within(const GameObject* obj, const GameObject* root) {
    // Null on either side gives false, so an unset trailer reference can be passed straight in.
    return obj && root && obj->transform().IsChildOf(root->transform());
}
}  // namespace

GameObject* PlayerVehicle() {
    LevelManger* manager = LevelManger::instance.get();
    return manager ? manager->selectPlayer.get() : nullptr;
}

void FreezePlayerVehicle() {
    LevelManger* manager = LevelManger::instance.get();
    if (!manager) return;
    // Controller and body are looked up separately, so a missing one does not keep the other from
    // being stopped.
    if (VehicleController* vc = manager->vehicleController.get()) vc->SetEnabled(false);
    if (GameObject* vehicle = manager->selectPlayer.get())
        if (Rigidbody* body = vehicle->GetComponent<Rigidbody>()) body->SetIsKinematic(true);
}

bool IsPlayerVehicleOrTrailer(const Collider* other) {
    GameObject* vehicle = PlayerVehicle();
    if (!other || !vehicle) return false;
    const GameObject* obj = &other->gameObject();
    if (Within(obj, vehicle)) return true;
    // A trailer may be coupled without hanging under the vehicle.
    const TriggerObject* triggers = vehicle->GetComponent<TriggerObject>();
    return triggers && (Within(obj, triggers->trailerBody.get()) || Within(obj, triggers->secondTrailer.get()));
}

}  // namespace parking
