/*
 * Walks an ordered list of checkpoints, with CheckpointId as the index of the one ahead. Passing
 * it raises its event, which arrives in CheckpointActivated; that advances the index, releases the
 * old checkpoint and subscribes to the next, so the controller listens to one at a time. After the
 * last, the final point takes over if it is set; otherwise completion is requested and the vehicle
 * is stopped. The map route is pointed at each new target along the way.
 */
#include "game/level_play/route/CheckpointController.h"

#include "engine/physics/Rigidbody.h"
#include "game/common/Publish.h"
#include "game/level_play/LevelManger.h"
#include "game/level_play/outcome/UIManagerObject.h"
#include "game/level_play/route/Checkpoint.h"
#include "game/level_play/route/DrawMapPath.h"
#include "game/menus/SoundManager.h"
#include "sdk/minimap/MapItem.h"
#include "sdk/vehicle/VehicleController.h"

void CheckpointController::Validate(std::vector<std::string>& missing) const {
    RequireEach(missing, "CheckpointsList", CheckpointsList);
}

void CheckpointController::Awake() {
    Publish::LastOneWins(instance, this);
    // Flight sections hook in here: their start event calls OffObjects.
}

void CheckpointController::Start() {
    if (CheckpointsList.empty()) return;
    CheckpointId = 0;
    Invoke("SetArrow", [this] { SetArrow(); }, 0.1f);
}

void CheckpointController::SetCurrentCheckpoint(Checkpoint* checkpoint) {
    // Releasing first keeps the subscription single even when the same checkpoint is set again, as
    // OffObjects can do through SetArrow; the lines below then switch it back on.
    ReleaseCurrent();
    CurrentCheckpoint = checkpoint;
    if (!checkpoint) return;
    checkpoint->CheckpointActivated.Subscribe(this, &CheckpointController::CheckpointActivated);
    checkpoint->gameObject().SetActive(true);
    PointRoute(&checkpoint->gameObject());
}

void CheckpointController::PointRoute(GameObject* target) {
    // A newer pointing wins over one still waiting.
    const int request = ++routeRequest_;
    if (DrawMapPath* route = DrawMapPath::instance.get()) {
        route->Target = target;
        return;
    }
    // The route sits on the truck, which may not have spawned its route yet.
    if (gameObject().activeInHierarchy()) StartCoroutine(PointRouteLater(target, request));
}

Routine CheckpointController::PointRouteLater(Ref<GameObject> target, int request) {
    co_await WaitForSeconds{kRouteWait};
    // Each PointRoute call raises the number, even one that sets the route directly. If request 1
    // is still waiting when request 2 arrives, it finds 2 here and gives up, so it cannot
    // overwrite the newer target.
    if (request != routeRequest_) co_return;
    if (DrawMapPath* route = DrawMapPath::instance.get()) route->Target = target;
}

void CheckpointController::CheckpointActivated() {
    const int count = static_cast<int>(CheckpointsList.size());
    // Only a running chain moves on: an empty or finished one stays as it is.
    if (CheckpointId >= count) return;
    // In a chain of three, passing the last checkpoint takes the index from 2 to 3, which equals
    // the count and leads to the ending below.
    ++CheckpointId;
    if (SoundManager* sound = SoundManager::Instance.get()) sound->PlayBubbleSound();
    if (CheckpointId < count) {
        SetCurrentCheckpoint(CheckpointsList[static_cast<size_t>(CheckpointId)].get());
        return;
    }
    ReleaseCurrent();
    if (GameObject* finalPoint = FinalPoint.get()) {
        finalPoint->SetActive(true);
        if (MapItem* item = finalPoint->GetComponent<MapItem>()) item->SetEnabled(true);
        PointRoute(finalPoint);
        return;
    }
    if (UIManagerObject* ui = UIManagerObject::instance.get()) ui->ShowLevelCompleteAfter(3);
    if (LevelManger* manager = LevelManger::instance.get()) {
        if (VehicleController* vc = manager->vehicleController.get()) {
            vc->SetEnabled(false);
            // A kinematic body no longer answers to forces, so the vehicle does not roll on once
            // its controller is off.
            if (Rigidbody* body = vc->GetComponent<Rigidbody>()) body->SetIsKinematic(true);
        }
    }
}

void CheckpointController::SetArrow() {
    if (CheckpointId >= 0 && CheckpointId < static_cast<int>(CheckpointsList.size()))
        SetCurrentCheckpoint(CheckpointsList[static_cast<size_t>(CheckpointId)].get());
}

// The argument has no influence: either value sets up the checkpoint at the current index again.
void CheckpointController::OffObjects(bool /*value*/) { SetArrow(); }

Checkpoint* CheckpointController::LastCheckPointPosition() const {
    // The index names the checkpoint ahead, so the one passed last is one back: 0 gives null, 2
    // gives entry 1, and a finished chain of three gives entry 2.
    const int index = CheckpointId - 1;
    if (index < 0 || index >= static_cast<int>(CheckpointsList.size())) return nullptr;
    return CheckpointsList[static_cast<size_t>(index)].get();
}

void CheckpointController::ReleaseCurrent() {
    Checkpoint* current = CurrentCheckpoint.get();
    if (!current) return;
    current->gameObject().SetActive(false);
    current->CheckpointActivated.Unsubscribe(this, &CheckpointController::CheckpointActivated);
    CurrentCheckpoint.reset();
}
