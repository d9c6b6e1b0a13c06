/*
 * Turns the vehicle's contacts with tagged volumes into game events. Entering a finish, coin,
 * checkpoint or fail volume acts at once, while standing in a zone fills a ring step by step and
 * raises the zone's static event when it is full, which is how stations such as OilParkRefainery
 * are started. The overlaps_ map ties enter, stay and exit together: it counts the vehicle's
 * colliders inside each volume and records which zones are used up. The remaining methods couple
 * trailers and switch the vehicle between flying and ground use.
 */
#include "game/level_play/TriggerObject.h"

#include <algorithm>
#include <string_view>

#include "engine/anim/ParticleSystem.h"
#include "engine/audio/AudioSource.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/ui/Image.h"
#include "game/cameras/CameraChanger.h"
#include "game/common/SceneNames.h"
#include "game/common/WaitUtil.h"
#include "game/level_play/LevelManger.h"
#include "game/level_play/hud/CounterUp.h"
#include "game/level_play/outcome/UIManagerObject.h"
#include "game/menus/SoundManager.h"
#include "game/saved_progress/PrefsManager.h"
#include "game/scenery/EnableEffect.h"
#include "sdk/vehicle/Trailer.h"
#include "sdk/vehicle/TrailerCoupling.h"
#include "sdk/vehicle/VehicleController.h"

namespace {

bool IsZone(std::string_view tag) { return tag == Tags::Attach || tag == Tags::FuelPark || tag == Tags::Park; }

void PlayBubble() {
    if (SoundManager* sound = SoundManager::Instance.get()) sound->PlayBubbleSound();
}

// The pose is relative to the parent, and a missing trailer gives a default placement instead of
// failing.
TriggerObject::TrailerPlacement PlacementOf(const GameObject* trailer) {
    if (!trailer) return {};
    return {trailer->transform().localPosition(), trailer->transform().localRotation()};
}

}  // namespace

void TriggerObject::Validate(std::vector<std::string>& missing) const {
    Require(missing, "trailerBody", trailerBody);
    Require(missing, "secondTrailer", secondTrailer);
    Require(missing, "arrow", arrow);
    Require(missing, "truckKnob", truckKnob);
    Require(missing, "coinEffect", coinEffect);
    Require(missing, "CheckpointEffect", CheckpointEffect);
}

void TriggerObject::Start() {
    // Without a manager or ring image the fill is still counted in fill_, so zones work with
    // nothing to show.
    if (LevelManger* manager = LevelManger::instance.get()) attachFiller = manager->attachFiller.get();
    SetFill(0);
    vehicleController = GetComponent<VehicleController>();

    if (isTrailer)
        StartCoroutine(AttachTrailerAtStart());
    else if (GameObject* trailer = trailerBody.get())
        trailer->SetActive(false);

    // Taken before coupling can move the trailer, because the coroutine above waits before it
    // attaches anything.
    positionOfTrailer = PlacementOf(trailerBody.get());
    positionOfTrailer2 = PlacementOf(secondTrailer.get());
}

Routine TriggerObject::AttachTrailerAtStart() {
    co_await WaitUtil::WaitForRealSeconds(0.01f);
    if (GameObject* trailer = trailerBody.get()) {
        trailer->SetActive(true);
        if (TrailerCoupling* coupling = GetComponent<TrailerCoupling>()) coupling->AttachTrailer(trailer);
    }
    co_await WaitUtil::WaitForRealSeconds(0.1f);
    if (CameraChanger* rig = CameraChanger::instance.get()) rig->AttachCamera();
}

void TriggerObject::OnDisable() {
    // A switched-off vehicle hears no exits: forget what it stood in.
    overlaps_.clear();
    SetFill(0);
    ShowRing(false);
}

void TriggerObject::OnTriggerEnter(Collider& other) {
    GameObject& volume = other.gameObject();
    // A vehicle with two colliders enters a coin twice: the first call finds 0 and collects it,
    // the second finds 1 and stops here, so the coin pays once. OnTriggerExit must undo each
    // count.
    if (overlaps_[&volume].colliders++ > 0) return;  // another of our colliders is already inside

    const std::string& tag = volume.tag;
    if (tag == Tags::Finish) {
        // The finish may be reached again while the delayed calls below are pending; clearing
        // IsOnce keeps them from being queued twice.
        if (!IsOnce) return;
        IsOnce = false;
        PlayBubble();
        // Child index 1 exists only with two or more children, hence the test for more than one.
        if (volume.transform().childCount() > 1) volume.transform().GetChild(1)->gameObject().SetActive(false);
        isStop = true;
        if (VehicleController* vc = GetComponentInParent<VehicleController>()) vc->SetEnabled(false);
        // The ending is staggered: controls stop now, the body is frozen after 1 second, and the
        // driving camera goes off after 3 seconds, the same delay given to the level-complete
        // screen.
        Invoke("KinematicTrue", [this] { KinematicTrue(); }, 1.0f);
        LevelManger* manager = LevelManger::instance.get();
        CounterUp* counter = manager && manager->counterUp ? manager->counterUp.get()
                                                           : world().FindObjectOfType<CounterUp>();
        if (counter) counter->stopTimer = true;
        Invoke("OffCamera", [this] { OffCamera(); }, 3.0f);
        if (UIManagerObject* ui = UIManagerObject::instance.get()) {
            if (GameObject* reset = ui->resetBtn.get()) reset->SetActive(false);
            ui->ShowLevelCompleteAfter(3);
        }
        if (EnableEffect* effect = volume.GetComponent<EnableEffect>()) effect->EnableFinsihEffect();
    } else if (tag == Tags::Coin) {
        volume.SetActive(false);
        if (GameObject* fx = coinEffect.get()) {
            fx->SetActive(true);
            if (ParticleSystem* particles = fx->GetComponent<ParticleSystem>()) particles->Play();
            if (AudioSource* sound = fx->GetComponent<AudioSource>()) sound->Play();
        }
        // These coins go to the level's counter and reach the stored balance later, if the level
        // is completed.
        if (LevelManger* manager = LevelManger::instance.get()) manager->AddCoins(50);
        Invoke("OffCoinEffect", [this] {
            if (GameObject* fx = coinEffect.get()) fx->SetActive(false);
        }, 1.0f);
    } else if (tag == Tags::CheckPoint) {
        if (UIManagerObject* ui = UIManagerObject::instance.get()) ui->ShowCheckpointDialog();
        volume.SetActive(false);
        if (GameObject* fx = CheckpointEffect.get()) fx->SetActive(true);
        // Bonus rings are banked at once, unlike level coins.
        PrefsManager::SetCoinsValue(PrefsManager::GetCoinsValue() + 50);
        Invoke("OffFlyCoinEffect", [this] {
            if (GameObject* fx = CheckpointEffect.get()) fx->SetActive(false);
        }, 1.0f);
    } else if (tag == Tags::Water || tag == Tags::Fail) {
        if (UIManagerObject* ui = UIManagerObject::instance.get()) ui->ShowLevelFailAfter(1.5f, "Fall From Height.");
    }
}

void TriggerObject::OnTriggerStay(Collider& other) {
    GameObject& volume = other.gameObject();
    const std::string& tag = volume.tag;
    if (!IsZone(tag)) return;
    Overlap& overlap = overlaps_[&volume];
    const uint64_t step = world().Service<PhysicsWorld>().stepCount();
    // Stay is reported per collider, so without the step number a vehicle with three colliders in
    // the zone would fill the ring three times as fast. The spent flag stops a finished zone from
    // raising its event again.
    if (overlap.spent || overlap.lastStayStep == step) return;  // one count per physics step
    overlap.lastStayStep = step;

    if (tag == Tags::Park)
        FillZone(volume, kRefineryFillStep, OnParkRefinery);
    else if (tag == Tags::FuelPark)
        FillZone(volume, kRefineryFillStep, OnOilRefinery);
    else
        FillZone(volume, kAttachFillStep, OnCarAttach);
}

void TriggerObject::OnTriggerExit(Collider& other) {
    GameObject& volume = other.gameObject();
    const auto it = overlaps_.find(&volume);
    // With two colliders inside, the first exit lowers the count to 1 and keeps the progress; the
    // second reaches 0, drops the entry and empties the ring.
    if (it != overlaps_.end() && --it->second.colliders > 0) return;  // still partly inside
    if (it != overlaps_.end()) overlaps_.erase(it);
    if (IsZone(volume.tag)) {
        SetFill(0);
        ShowRing(false);
    }
}

// The event comes one physics step after the ring becomes full, so the full ring is shown first.
// With a step of 0.25, four calls fill it and the fifth raises the event.
void TriggerObject::FillZone(GameObject& volume, float fillStep, Event<>& full) {
    PlayZoneSound();
    if (fill_ < 1) {
        SetFill(fill_ + fillStep);
        ShowRing(true);  // the player sees the zone taking hold while standing in it
        return;
    }
    // Marked before raising: a subscriber may switch this vehicle off, which clears the overlaps.
    overlaps_[&volume].spent = true;
    full.Invoke();
    ShowRing(false);
    world().Destroy(&volume);
    // Emptied here so the next zone starts from zero without relying on an exit from the destroyed
    // one.
    SetFill(0);
}

void TriggerObject::ShowRing(bool on) {
    if (Image* ring = attachFiller.get()) ring->gameObject().SetActive(on);
}

void TriggerObject::SetFill(float amount) {
    // Clamping makes an overshooting sum land on exactly 1, the value at which FillZone stops
    // adding and raises the event.
    fill_ = std::clamp(amount, 0.0f, 1.0f);
    if (Image* ring = attachFiller.get()) ring->SetFillAmount(fill_);
}

void TriggerObject::PlayZoneSound() {
    // FillZone calls this on every counted step; the latch reduces that to one sound.
    if (soundOnce) return;
    soundOnce = true;
    PlayBubble();
}

// Freezes the body of the manager's selected vehicle, which is looked up when the delay ends, so a
// vehicle gone by then is skipped.
void TriggerObject::KinematicTrue() {
    if (LevelManger* manager = LevelManger::instance.get())
        if (GameObject* vehicle = manager->selectPlayer.get())
            if (Rigidbody* body = vehicle->GetComponent<Rigidbody>()) body->SetIsKinematic(true);
}

void TriggerObject::OffCamera() {
    if (LevelManger* manager = LevelManger::instance.get())
        if (GameObject* rig = manager->drive_camera.get()) rig->SetActive(false);
}

void TriggerObject::AttachSecondTrailer() {
    GameObject* second = secondTrailer.get();
    if (!second) return;
    second->SetActive(true);
    Trailer* towed = second->GetComponent<Trailer>();
    GameObject* first = trailerBody.get();
    TrailerCoupling* firstCoupling = first ? first->GetComponent<TrailerCoupling>() : nullptr;
    // The second trailer hangs on the first one's coupling when it has one; otherwise the truck's
    // own coupling makes the link. If neither exists, or the object has no Trailer component, it
    // is shown uncoupled, and the camera still changes.
    if (towed && firstCoupling) {
        firstCoupling->Attach(*towed);
    } else if (TrailerCoupling* own = GetComponent<TrailerCoupling>(); towed && own) {
        own->AttachSecond(*towed);  // gives the first trailer a coupling of its own
    }
    if (CameraChanger* rig = CameraChanger::instance.get()) rig->AttachSecondCamera();
}

// The trailer is hidden, not destroyed, so ChangeToGround can bring the same object back.
void TriggerObject::ChangeToFly() {
    if (GameObject* trailer = trailerBody.get()) trailer->SetActive(false);
    if (Rigidbody* body = GetComponentInChildren<Rigidbody>()) body->SetUseGravity(false);
}

void TriggerObject::ChangeToGround() {
    if (GameObject* trailer = trailerBody.get()) trailer->SetActive(true);
}

// Switches off the whole object and not just its audio, so the overlaps and ring progress are
// cleared through OnDisable as well.
void TriggerObject::OffAllSoubnds() { gameObject().SetActive(false); }
