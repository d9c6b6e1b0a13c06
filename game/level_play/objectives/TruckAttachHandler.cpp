/*
 * Plays the coupling cut-scene with a dummy in place of the player's vehicle. Start creates the
 * dummy, and OnCarAttach later runs StartAttached, which hides the real vehicle, aims the camera
 * at the dummy and starts Coupling. That routine paces the slow motion, the screen, the checkpoint
 * route and the vehicle's return, and both of its endings go through EndCutScene. The dummy has to
 * exist before the event arrives, because the camera target is read from it then.
 */
#include "game/level_play/objectives/TruckAttachHandler.h"

#include <string>

#include "engine/anim/Animator.h"
#include "engine/physics/Rigidbody.h"
#include "game/cameras/SmoothFollow_CE.h"
#include "game/common/ShowObject.h"
#include "game/level_play/LevelManger.h"
#include "game/level_play/TriggerObject.h"
#include "game/level_play/outcome/UIManagerObject.h"
#include "game/level_play/route/CheckpointController.h"
#include "game/saved_progress/PrefsManager.h"

void TruckAttachHandler::Validate(std::vector<std::string>& missing) const {
    RequireEach(missing, "DummiesTruck", DummiesTruck);
    Require(missing, "camera", camera);
    Require(missing, "truckPosition", truckPosition);
}

void TruckAttachHandler::OnEnable() {
    TriggerObject::OnCarAttach.Subscribe(this, &TruckAttachHandler::StartAttached);
}

void TruckAttachHandler::OnDisable() {
    TriggerObject::OnCarAttach.Unsubscribe(this, &TruckAttachHandler::StartAttached);
    // Switched off mid cut-scene: its routine is gone, so time must not stay slow.
    if (slowMotion_) SetSlowMotion(false);
}

void TruckAttachHandler::Start() {
    const int chosen = PrefsManager::GetSelectedPlayerValue();
    int shown = chosen;
    // The level manager plays vehicle 0 for a number it has no vehicle for: the cut-scene shows that one too.
    if (shown < 0 || shown >= static_cast<int>(DummiesTruck.size()) || !DummiesTruck[static_cast<size_t>(shown)]) {
        // With three dummies, a stored 3 or -1 lands here, as does a number whose entry is unset;
        // the log still reports the stored number.
        shown = 0;
        // Warns only if dummy 0 can really be shown; otherwise the else branch below does the
        // reporting.
        if (!DummiesTruck.empty() && DummiesTruck.front())
            Log::Warning("TruckAttachHandler: SELECTEDPlayer " + std::to_string(chosen) +
                         " has no cut-scene dummy; showing vehicle 0");
    }
    if (!DummiesTruck.empty() && DummiesTruck.front()) {
        GameObject* parent = truckSpawnPosition ? truckSpawnPosition.get() : &gameObject();
        GameObject* dummy = DummiesTruck[static_cast<size_t>(shown)]->Instantiate(world(), parent);
        dummy->SetActive(true);
        spawnTruck = dummy;
        if (secondAnim)
            if (GameObject* model = DummyModel())
                if (Animator* animator = model->GetComponent<Animator>())
                    animator->SetRuntimeAnimatorController(secondAnimator);
    } else {
        Log::Warning("TruckAttachHandler: SELECTEDPlayer " + std::to_string(chosen) + " has no cut-scene dummy (" +
                     std::to_string(DummiesTruck.size()) + " dummies)");
    }
    if (!trucks.empty()) {
        // Uses the number after the fallback, so this list matches the dummy; it has its own
        // bounds check because it may be shorter than DummiesTruck.
        if (shown >= 0 && shown < static_cast<int>(trucks.size()) && trucks[static_cast<size_t>(shown)])
            trucks[static_cast<size_t>(shown)]->SetActive(true);
    }
}

void TruckAttachHandler::StartAttached() {
    if (UIManagerObject* ui = UIManagerObject::instance.get()) ui->StartCutSceneScreen();

    // Read when the event arrives, not at Start, so it is the vehicle being played at that moment.
    // Without a level manager the reference already held is used.
    if (LevelManger* manager = LevelManger::instance.get()) selectedPLayer = manager->selectPlayer.get();
    if (GameObject* vehicle = selectedPLayer.get()) {
        // Nothing in this class undoes the kinematic state or the hiding; the vehicle's return is
        // left to EndAttach or to the first level's own cut-scene.
        if (Rigidbody* body = vehicle->GetComponent<Rigidbody>()) body->SetIsKinematic(true);
        vehicle->SetActive(false);
    }

    if (GameObject* model = DummyModel()) model->SetActive(true);
    if (GameObject* cam = camera.get()) {
        cam->SetActive(true);
        // The camera follows the dummy's first child, or its second child when a second trailer is
        // being coupled.
        if (SmoothFollow_CE* follow = cam->GetComponentInChildren<SmoothFollow_CE>())
            follow->target = ChildAt(spawnTruck.get(), isSecondTruck ? 1 : 0);
    }

    StartCoroutine("Coupling", Coupling());

    // hideArrows is touched only when showArrows is set; on its own it has no effect.
    if (showArrows) {
        Show(showArrows, true);
        Show(hideArrows, false);
    }
}

// The waits are 1 s at normal speed, 0.5 s slowed and 3 s at normal speed, so the screen and the
// route follow after 4.5 s of waiting. The first-level branch keeps the camera and dummy for 3 s
// more.
Routine TruckAttachHandler::Coupling() {
    co_await WaitForSeconds{1.0f};
    SetSlowMotion(true);
    co_await WaitForSeconds{0.5f};
    SetSlowMotion(false);
    co_await WaitForSeconds{3.0f};

    if (UIManagerObject* ui = UIManagerObject::instance.get()) ui->EndCutSceneScreen();
    // Done before the branch below, so the route is activated for both endings.
    if (CheckpointController* route = world().FindObjectOfType<CheckpointController>()) route->CheckpointActivated();

    // The first level's own cut-scene brings the vehicle back.
    if (PrefsManager::Rules().playsFirstLevelCouplingCutScene && PrefsManager::GetCurrentLevel() == 1) {
        co_await WaitForSeconds{3.0f};
        EndCutScene();
        co_return;
    }
    // The vehicle is handed back before the camera and dummy go off, with no wait in between, so
    // the view does not rest on an empty spot.
    if (LevelManger* manager = LevelManger::instance.get()) manager->EndAttach(truckPosition.get(), isSecondTruck);
    EndCutScene();
}

void TruckAttachHandler::EndCutScene() {
    Show(camera, false);
    Show(spawnTruck, false);
}

void TruckAttachHandler::SetSlowMotion(bool on) {
    // Normal speed is written as a plain 1, not as the scale found before, so a different scale
    // set during the slow motion is overwritten.
    time().SetTimeScale(on ? 0.5f : 1.0f);
    slowMotion_ = on;
}

void TruckAttachHandler::AttachForCutScene() {
    if (GameObject* model = DummyModel()) model->SetActive(true);
}

void TruckAttachHandler::UnAttachForCutScene() {
    if (GameObject* model = DummyModel()) model->SetActive(false);
}

// The model is a child of the dummy, so the two are switched separately: showing the model does
// not bring back a dummy that EndCutScene has hidden.
GameObject* TruckAttachHandler::DummyModel() const { return ChildAt(spawnTruck.get(), 0); }
