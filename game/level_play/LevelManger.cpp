/*
 * Turns the saved mode, level and vehicle into a running scene, then moves, freezes and releases
 * that vehicle on request. Awake switches on the environment and level content, spawns the vehicle
 * at the content's marker and passes the level's settings on to it. The later operations start
 * from selectPlayer and look up its body, triggers and trailers afresh on each call, so without a
 * vehicle those steps are skipped. Two pairs belong together: StartAttached hides the driving view
 * that EndAttach brings back, and the refinery SetPosition freezes what AfterRefaineryProcess
 * releases. The respawn budget is the shared UIManagerObject::totalChance, not a field here.
 */
#include "game/level_play/LevelManger.h"

#include <string>

#include "engine/anim/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/physics/Rigidbody.h"
#include "engine/ui/Text.h"
#include "game/ads/RewardedAdsController.h"
#include "game/cameras/CameraChanger.h"
#include "game/common/Publish.h"
#include "game/common/ShowObject.h"
#include "game/level_play/LevelProperties.h"
#include "game/level_play/TriggerObject.h"
#include "game/level_play/outcome/UIManagerObject.h"
#include "game/level_play/route/Checkpoint.h"
#include "game/level_play/route/CheckpointController.h"
#include "game/menus/DogSelectionManager.h"
#include "game/saved_progress/Data.h"
#include "game/saved_progress/PrefsManager.h"
#include "sdk/minimap/MiniMap.h"
#include "sdk/vehicle/TrailerCoupling.h"
#include "sdk/vehicle/VehicleController.h"

namespace {

// Null in gives null out, so the result can go straight into Still or SetKinematic, which both
// accept null.
Rigidbody* BodyOf(GameObject* obj) { return obj ? obj->GetComponent<Rigidbody>() : nullptr; }

void Still(Rigidbody* body) {
    if (!body) return;
    body->SetVelocity(Vector3::zero);
    body->SetAngularVelocity(Vector3::zero);
}

void SetKinematic(Rigidbody* body, bool on) {
    if (body) body->SetIsKinematic(on);
}

}  // namespace

// selectPlayer, vehicleController, CurrentLevelProperties and ArrowSelectedPlayer are not listed
// because Awake fills them in itself.
void LevelManger::Validate(std::vector<std::string>& missing) const {
    Require(missing, "offRoadEnv", offRoadEnv);
    Require(missing, "parkingEnv", parkingEnv);
    RequireEach(missing, "Players", Players);
    RequireEach(missing, "AllLevelContent", AllLevelContent);
    RequireEach(missing, "parkingLevels", parkingLevels);
    Require(missing, "AllCoins", AllCoins);
    Require(missing, "carPositionFreeMode", carPositionFreeMode);
    Require(missing, "freemode", freemode);
    Require(missing, "drive_canvas", drive_canvas);
    Require(missing, "drive_camera", drive_camera);
    Require(missing, "cameraSettarget", cameraSettarget);
    Require(missing, "flybutton", flybutton);
    Require(missing, "flyendButton", flyendButton);
    Require(missing, "map", map);
    Require(missing, "lineRenderer", lineRenderer);
    Require(missing, "attachFiller", attachFiller);
    Require(missing, "counterUp", counterUp);
    Require(missing, "textRespawn", textRespawn);
    Require(missing, "FreeModeTimer", FreeModeTimer);
    Require(missing, "hornButton", hornButton);
}

void LevelManger::Awake() {
    Publish::LastOneWins(instance, this);

    gameMode_ = PrefsManager::GetGameMode();
    // Has to come before the first mode() call, which reads rules_->mode; until then rules_ points
    // at the unknown-mode rules.
    rules_ = &RulesOfStored(gameMode_);
    const bool parking = mode() == GameMode::Parking;
    const bool free = mode() == GameMode::Free;
    Show(parking ? parkingEnv : offRoadEnv, true);

    if (!free) {
        // Saved levels count from 1 and the lists from 0: LEVEL 1 plays entry 0.
        const int index = PrefsManager::GetCurrentLevel() - 1;
        GameObject* content = parking ? PickContent(parkingLevels, index, kParkingIndexBound, "parking")
                                      : PickContent(AllLevelContent, index, kChallangeIndexBound, "objective");
        // The content comes before the vehicle because its LevelProperties holds the start marker
        // to spawn at.
        if (content) {
            content->SetActive(true);
            CurrentLevelProperties = content->GetComponent<LevelProperties>();
        }
        LevelProperties* props = CurrentLevelProperties.get();
        if (props)
            SpawnVehicle(props->playerposition.get());
        else if (content)
            Log::Error("LevelManger: level content '" + content->name + "' has no LevelProperties; no vehicle spawned");
        // Needs both the settings and a spawned vehicle; SpawnVehicle leaves selectPlayer unset
        // when there is no template.
        if (props && selectPlayer) {
            if (TriggerObject* triggers = VehicleTriggers()) triggers->isTrailer = props->isTrailor;
            if (VehicleController* vc = vehicleController.get()) {
                vc->lowSpeedSteerAngle = props->lowSpeedAngle;
                vc->speedLimit = props->speedLimiter;
            }
        }
    } else {
        SpawnVehicle(carPositionFreeMode.get());
    }

    coinsCounter = 0;
    ShowRespawnText(std::to_string(respawnText));
    if (TriggerObject* triggers = VehicleTriggers()) ArrowSelectedPlayer = triggers->arrow.get();
    if (MiniMap* minimap = map.get()) minimap->target = selectPlayer.get();

    if (free) {
        Show(AllCoins, true);
        GameObject* start = carPositionFreeMode.get();
        if (GameObject* vehicle = selectPlayer.get(); vehicle && start)
            vehicle->transform().SetPositionAndRotation(start->transform().position(), start->transform().rotation());
        Show(FreeModeTimer, true);
        Show(hornButton, false);
        Show(freemode, true);
        // Read only after the vehicle is spawned, so free roam does not copy steering angle, speed
        // limit or trailer flag onto it. LevelHasTrailer does use these properties later.
        if (GameObject* content = freemode.get()) CurrentLevelProperties = content->GetComponent<LevelProperties>();
        // Leaving here matters: the code below would hide the coins just shown.
        return;
    }
    if (PrefsManager::GetLevelMode() == 0) Show(flybutton, false);
    Show(AllCoins, false);
}

// With 3 prepared levels, LEVEL 5 gives index 4, which is past the end, so a warning is logged and
// entry 0 is played. LEVEL 0 gives -1 and ends the same way. An index above `bound` becomes 0
// before the second check and so logs no such warning.
GameObject* LevelManger::PickContent(const std::vector<GameObject*>& list, int index, int bound,
                                     const char* listName) const {
    const int level = index + 1;
    if (index > bound) index = 0;  // beyond the list's range: play its first level
    if (index < 0 || index >= static_cast<int>(list.size()) || !list[static_cast<size_t>(index)]) {
        if (index != 0)
            Log::Warning("LevelManger: LEVEL " + std::to_string(level) + " has no prepared " + listName +
                         " content (" + std::to_string(list.size()) + " levels); playing level 1");
        index = 0;
    }
    // By now index is either an entry that exists or 0, so only the first entry is left to check.
    if (list.empty() || !list.front()) {
        Log::Error(std::string("LevelManger: no prepared ") + listName + " content for LEVEL " +
                   std::to_string(level));
        return nullptr;
    }
    return list[static_cast<size_t>(index)];
}

// Settles the template in two steps. A stored index without a template falls back to vehicle 0 and
// the saved choice is left as it is: with 3 templates, a stored 5 plays 0. An index that has a
// template but may not be played is replaced by the playable one, and that choice is saved.
void LevelManger::SpawnVehicle(GameObject* marker) {
    int index = PrefsManager::GetSelectedPlayerValue();
    if (index < 0 || index >= static_cast<int>(Players.size()) || !Players[static_cast<size_t>(index)]) {
        Log::Warning("LevelManger: SELECTEDPlayer " + std::to_string(index) + " has no vehicle template (" +
                     std::to_string(Players.size()) + " vehicles); using vehicle 0");
        index = 0;
    } else if (int playable = DogSelectionManager::PlayableVehicle(static_cast<int>(Players.size()));
               playable != index) {
        // The showroom stores the vehicle last shown, locked or not; only an open or lent one is played.
        if (!Players[static_cast<size_t>(playable)]) playable = 0;
        Log::Warning("LevelManger: vehicle " + std::to_string(index) + " is locked; playing vehicle " +
                     std::to_string(playable));
        index = playable;
        // Written back so the rest of the level (cut-scene dummy, reports) names the vehicle it has.
        PrefsManager::SetSelectedPlayerValue(index);
    }
    if (Players.empty() || !Players.front()) {
        Log::Error("LevelManger: Players has no vehicle template; no vehicle spawned");
        return;
    }
    if (!marker) Log::Warning("LevelManger: the start marker is missing; the vehicle starts at the origin");
    const Vector3 position = marker ? marker->transform().position() : Vector3::zero;
    const Quaternion rotation = marker ? marker->transform().rotation() : Quaternion::identity;
    GameObject* vehicle = Players[static_cast<size_t>(index)]->Instantiate(world(), position, rotation);
    vehicle->transform().SetPositionAndRotation(position, rotation);
    selectPlayer = vehicle;
    vehicleController = vehicle->GetComponent<VehicleController>();
}

void LevelManger::OnEnable() { TriggerObject::OnCarAttach.Subscribe(this, &LevelManger::StartAttached); }

// OnCarAttach is static and can outlive this component, so a disabled manager must leave it or
// StartAttached would still be called.
void LevelManger::OnDisable() { TriggerObject::OnCarAttach.Unsubscribe(this, &LevelManger::StartAttached); }

// Replaces the count Awake showed, which came from respawnText's own value, with the shared
// budget.
void LevelManger::Start() {
    respawnText = UIManagerObject::totalChance;
    ShowRespawnText(std::to_string(respawnText));
}

void LevelManger::ShowRespawnText(const std::string& text) {
    if (GameObject* holder = textRespawn.get())
        if (Text* label = holder->GetComponentInChildren<Text>(true)) label->text = text;
}

// With 1 chance left, a press respawns, the budget drops to 0 and the text goes from "0" straight
// to "Ad". The next press finds 0 and asks for a video; it does not respawn the vehicle here.
void LevelManger::GamePlayRespawn() {
    int& chances = UIManagerObject::totalChance;
    if (chances <= 0) {
        // The video comes first, then the code: the reward only arrives later.
        if (RewardedAdsController* ads = RewardedAdsController::Instance.get()) ads->ShowRewardedAd();
        Data::AdType = 5;
    } else {
        RespawnNow();
        --chances;
        ShowRespawnText(std::to_string(chances));
    }
    if (chances <= 0) ShowRespawnText("Ad");
}

void LevelManger::RespawnNow() {
    GameObject* vehicle = selectPlayer.get();
    if (!vehicle) return;
    TriggerObject* triggers = VehicleTriggers();

    Rigidbody* body = VehicleBody();
    // A vehicle already at rest skips the stilling and the 0.2 s freeze and is simply moved.
    if (body && body->velocity().magnitude() > 0) {
        Still(body);
        StartCoroutine(KinematicControl());
        // Free roam stills the first trailer whatever the level's trailer flag says; other modes
        // need the flag, and they also still a second trailer if it is active.
        if (mode() == GameMode::Free) {
            Still(FirstTrailerBody());
        } else if (LevelHasTrailer()) {
            Still(FirstTrailerBody());
            if (triggers && triggers->secondTrailer && triggers->secondTrailer->activeSelf())
                Still(BodyOf(triggers->secondTrailer.get()));
        }
    }

    // The last checkpoint passed, facing back the way the route came; else the start.
    GameObject* start = mode() == GameMode::Free ? carPositionFreeMode.get()
                        : CurrentLevelProperties ? CurrentLevelProperties->playerposition.get()
                                                 : nullptr;
    Vector3 position;
    Quaternion rotation;
    // position and rotation count only once this is true. With neither a passed checkpoint nor a
    // start marker, the vehicle stays where it is.
    bool placed = false;
    if (CheckpointController* route = CheckpointController::instance.get(); route && route->CheckpointId != 0) {
        if (Checkpoint* last = route->LastCheckPointPosition()) {
            position = last->transform().position();
            // Multiplying on the right turns about the checkpoint's own up axis: a checkpoint with
            // heading 90 puts the vehicle at 270.
            rotation = last->transform().rotation() * Quaternion::Euler(0, 180, 0);
            placed = true;
        }
    }
    if (!placed && start) {
        position = start->transform().position();
        rotation = start->transform().rotation();
        placed = true;
    }
    if (placed) vehicle->transform().SetPositionAndRotation(position, rotation);

    if (LevelHasTrailer() && triggers) {
        StraightenTrailer(triggers->trailerBody.get(), triggers->positionOfTrailer, false);
        if (triggers->secondTrailer && triggers->secondTrailer->activeSelf())
            StraightenTrailer(triggers->secondTrailer.get(), triggers->positionOfTrailer2, false);
    }
}

// The body is looked up again after the wait, so a vehicle that has gone in the meantime is
// skipped instead of reached through an old pointer.
Routine LevelManger::KinematicControl() {
    SetKinematic(VehicleBody(), true);
    co_await WaitForSeconds{0.2f};
    SetKinematic(VehicleBody(), false);
}

// Nothing here ends the freeze; the bodies stay kinematic until AfterRefaineryProcess. The trailer
// takes its recorded rotation, whereas the parking overload sets it straight.
void LevelManger::SetPosition(GameObject* position) {
    KinematicBodies(true);
    if (GameObject* vehicle = selectPlayer.get(); vehicle && position)
        vehicle->transform().SetPositionAndRotation(position->transform().position(), position->transform().rotation());
    if (TriggerObject* triggers = VehicleTriggers()) {
        StraightenTrailer(triggers->trailerBody.get(), triggers->positionOfTrailer, true);
        if (GameObject* knob = triggers->truckKnob.get()) {
            if (Animator* valve = knob->GetComponent<Animator>()) {
                // EndAnimator leaves the animator disabled after a refinery visit, so a later one
                // has to enable it again. "Open" and "Close" are set as opposites, here and in
                // AfterRefaineryProcess.
                valve->SetEnabled(true);
                valve->SetBool("Open", true);
                valve->SetBool("Close", false);
            }
        }
    }
}

void LevelManger::SetPosition(GameObject* position, bool /*isOpen*/) {
    if (GameObject* vehicle = selectPlayer.get(); vehicle && position)
        vehicle->transform().SetPositionAndRotation(position->transform().position(), position->transform().rotation());
    KinematicBodies(true);
    if (TriggerObject* triggers = VehicleTriggers())
        StraightenTrailer(triggers->trailerBody.get(), triggers->positionOfTrailer, false);
}

void LevelManger::AfterRefaineryProcess() {
    KinematicBodies(false);
    if (TriggerObject* triggers = VehicleTriggers()) {
        if (GameObject* knob = triggers->truckKnob.get()) {
            if (Animator* valve = knob->GetComponent<Animator>()) {
                valve->SetBool("Open", false);
                valve->SetBool("Close", true);
            }
        }
    }
    // The bodies are free at once, but the animator keeps running for 3 s so the closing valve can
    // play before it is disabled.
    Invoke("EndAnimator", [this] { EndAnimator(); }, 3.0f);
}

void LevelManger::EndAnimator() {
    if (TriggerObject* triggers = VehicleTriggers())
        if (GameObject* knob = triggers->truckKnob.get())
            if (Animator* valve = knob->GetComponent<Animator>()) valve->SetEnabled(false);
}

void LevelManger::EndAttach(GameObject* position, bool isSecondTrailer) {
    GameObject* vehicle = selectPlayer.get();
    if (!vehicle) return;
    if (position)
        vehicle->transform().SetPositionAndRotation(position->transform().position(), position->transform().rotation());
    // The vehicle comes back before the coupling: a hitch can only join bodies that are in the world.
    vehicle->SetActive(true);
    // Releases the vehicle's body only; the trailer's kinematic state is not changed here.
    SetKinematic(VehicleBody(), false);

    TriggerObject* triggers = VehicleTriggers();
    if (GameObject* first = triggers ? triggers->trailerBody.get() : nullptr) {
        first->SetActive(true);
        if (TrailerCoupling* coupling = vehicle->GetComponent<TrailerCoupling>()) coupling->AttachTrailer(first);
        if (CameraChanger* rig = CameraChanger::instance.get()) rig->AttachCamera();
    }
    // The second trailer hangs behind the first, so the first is coupled in both cases.
    if (isSecondTrailer && triggers) triggers->AttachSecondTrailer();

    Show(drive_canvas, true);
    Show(drive_camera, true);
}

void LevelManger::StartAttached() {
    Show(drive_canvas, false);
    Show(drive_camera, false);
}

// With 10 coins counted and 5 added, the display shows 15, while the saved total grows by 5, not
// 15, so earlier coins are not banked twice.
void LevelManger::AddCoins(int coinstoAdd) {
    coinsCounter += coinstoAdd;
    if (UIManagerObject* ui = UIManagerObject::instance.get()) ui->UpdateCoinValue(coinsCounter);
    // Free roam has no result screen to bank them later.
    if (rules_->banksCoinsAtOnce) PrefsManager::SetCoinsValue(PrefsManager::GetCoinsValue() + coinstoAdd);
}

// Only the heading survives: a vehicle on its side at height 1 goes to height 6 with pitch and
// roll 0. Unlike RespawnNow, it leaves the velocity alone.
void LevelManger::ResetPlayer() {
    GameObject* vehicle = selectPlayer.get();
    if (!vehicle) return;
    Transform& t = vehicle->transform();
    t.SetPositionAndRotation(t.position() + Vector3{0, 5, 0}, Quaternion::Euler(0, t.eulerAngles().y, 0));
}

void LevelManger::RemoveAudioSource() {
    if (AudioSource* source = GetComponent<AudioSource>()) source->SetEnabled(false);
}

void LevelManger::FlybuttonHandler() { Show(flybutton, true); }

void LevelManger::FlyEndEnable() { Show(flyendButton, true); }

Rigidbody* LevelManger::VehicleBody() const { return BodyOf(selectPlayer.get()); }

// Null covers two cases, no vehicle and a vehicle without a TriggerObject, so callers need a
// single check.
TriggerObject* LevelManger::VehicleTriggers() const {
    GameObject* vehicle = selectPlayer.get();
    return vehicle ? vehicle->GetComponent<TriggerObject>() : nullptr;
}

Rigidbody* LevelManger::FirstTrailerBody() const {
    TriggerObject* triggers = VehicleTriggers();
    return triggers ? BodyOf(triggers->trailerBody.get()) : nullptr;
}

// A level without properties counts as having no trailer, so the trailer steps of a respawn are
// skipped.
bool LevelManger::LevelHasTrailer() const {
    const LevelProperties* props = CurrentLevelProperties.get();
    return props && props->isTrailor;
}

// Covers the vehicle and the first trailer; the second trailer's body is not touched.
void LevelManger::KinematicBodies(bool on) {
    SetKinematic(VehicleBody(), on);
    SetKinematic(FirstTrailerBody(), on);
}

void LevelManger::StraightenTrailer(GameObject* trailer, const TriggerObject::TrailerPlacement& seat,
                                    bool recordedRotation) {
    if (!trailer) return;
    // Centred behind the vehicle at the recorded height and distance.
    const Vector3 p = seat.localPosition;
    // Local coordinates, so the seat is relative to the trailer's parent. The recorded sideways
    // offset is dropped: a seat of (0.4, 1.2, -6) places the trailer at (0, 1.2, -6).
    trailer->transform().SetLocalPosition({0, p.y, p.z});
    trailer->transform().SetLocalRotation(recordedRotation ? seat.localRotation : Quaternion::identity);
}
