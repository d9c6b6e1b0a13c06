/*
 * Runs the scan from gauge to open gate. OnTriggerStay fills the gauge and hands over to Catch,
 * which holds the truck, hides the driving controls and starts the SecurityScan routine. That
 * sends the guard off, and from then on GuardRoute drives the scan by calling Pause at waypoints
 * and FinishSecurityScan at the end. The player reference stored by Catch is what the finish uses
 * to release the truck and its trailer.
 */
#include "game/parking/TriggerParking.h"

#include "engine/anim/Animator.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/Image.h"
#include "game/common/SceneNames.h"
#include "game/common/ShowObject.h"
#include "game/level_play/LevelManger.h"
#include "game/level_play/TriggerObject.h"
#include "game/level_play/outcome/UIManagerObject.h"
#include "sdk/nav/PathFollower.h"
#include "sdk/vehicle/VehicleController.h"

namespace {
// Names the delayed walk-on, so that Pause and FinishSecurityScan can cancel it.
constexpr const char* kResume = "ResumeGuard";

void ShowControls(bool on) {
    if (UIManagerObject* ui = UIManagerObject::instance.get()) Show(ui->AllControlsbuttons, on);
}

void Release(GameObject* obj) {
    if (Rigidbody* body = obj ? obj->GetComponent<Rigidbody>() : nullptr) body->SetIsKinematic(false);
}

PathFollower* PathOf(const Ref<GameObject>& guard) {
    return guard ? guard->GetComponent<PathFollower>() : nullptr;
}
}  // namespace

void TriggerParking::Validate(std::vector<std::string>& missing) const {
    Require(missing, "image", image);
    Require(missing, "playerPosition", playerPosition);
    Require(missing, "securityGuard", securityGuard);
    Require(missing, "gate", gate);
}

void TriggerParking::OnTriggerStay(Collider& other) {
    if (!other.gameObject().CompareTag(Tags::Player)) return;
    Image* gauge = image.get();
    if (!gauge) return;
    // One tagged collider needs 100 physics steps to fill the gauge, two need 50. Nothing in this
    // class lowers it when the truck leaves, so separate visits add up.
    gauge->SetFillAmount(gauge->fillAmount() + kFillStep);
    // A hundred steps of 0.01 add up to a hair under 1 in floats: full is within half a step of it.
    if (gauge->fillAmount() >= 1 - kFillStep / 2 && !isPark) Catch(other);
}

void TriggerParking::Catch(Collider& other) {
    // Needs no null check, because OnTriggerStay, the one caller, has already returned if the
    // image is unset.
    image->SetFillAmount(0);
    // ScanGaugeDisplay reads this flag when it is enabled, to keep the gauge hidden after the
    // catch.
    isPark = true;
    if (Rigidbody* body = other.attachedRigidbody()) body->SetIsKinematic(true);
    // Without its collider the zone never reacts again: the truck is caught once.
    if (BoxCollider* box = GetComponent<BoxCollider>()) world().Destroy(box);
    VehicleController* vehicle = other.GetComponentInParent<VehicleController>(true);
    // Kept for FinishSecurityScan, which finds the truck's body and its trailer through this
    // object.
    player = vehicle ? &vehicle->gameObject() : nullptr;
    if (LevelManger* manager = LevelManger::instance.get()) manager->SetPosition(playerPosition.get(), false);
    Show(image, false);
    if (MeshRenderer* mesh = GetComponent<MeshRenderer>()) mesh->SetEnabled(false);
    if (GameObject* scanner = ChildAt(&gameObject(), 0)) scanner->SetActive(true);
    StartCoroutine(SecurityScan());
    ShowControls(false);
}

Routine TriggerParking::SecurityScan() {
    co_await WaitForSeconds{kGuardStartDelay};
    // The path is enabled before the walk animation starts, so legs and movement begin together.
    if (PathFollower* path = PathOf(securityGuard)) path->SetEnabled(true);
    Walk(true);
}

void TriggerParking::Pause(float seconds) {
    // Only the latest call counts: Pause(3) followed one second later by Pause(5) resumes the
    // guard 6 s after the first call, not 3.
    CancelInvoke(kResume);
    Walk(false);
    if (PathFollower* path = PathOf(securityGuard)) path->Pause();
    if (seconds <= 0) return;
    Invoke(kResume, [this] {
        if (PathFollower* path = PathOf(securityGuard)) path->Resume();
        Walk(true);
    }, seconds);
}

void TriggerParking::FinishSecurityScan() {
    // A walk-on still pending would send the guard off again after his round.
    CancelInvoke(kResume);
    Release(player.get());
    // The name must match GateBoom::kOpen, which lifts the boom and clears the lane when this
    // turns true.
    if (Animator* animator = gate ? gate->GetComponent<Animator>() : nullptr) animator->SetBool("Open", true);
    if (GameObject* scanner = ChildAt(&gameObject(), 0)) scanner->SetActive(false);
    if (PathFollower* path = PathOf(securityGuard)) path->SetEnabled(false);
    Walk(false);
    // The trailer has a body of its own, so releasing the truck does not release it.
    if (TriggerObject* triggers = player ? player->GetComponent<TriggerObject>() : nullptr)
        Release(triggers->trailerBody.get());
    ShowControls(true);
}

// Sets the bool that GuardGait reads as kWalk, so the two names must stay the same. It changes the
// animation only; moving or stopping the guard is up to his PathFollower, which callers handle
// alongside.
void TriggerParking::Walk(bool on) {
    if (Animator* animator = securityGuard ? securityGuard->GetComponent<Animator>() : nullptr)
        animator->SetBool("walk", on);
}
