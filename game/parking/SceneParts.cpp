/*
 * Animates the scenery of a parking course and links it to the scan. The guard and the gate are
 * driven by Animator bools that other code sets, which are read again each frame and eased
 * towards. GuardRoute turns path events into calls on TriggerParking, while the gauge and kill
 * camera parts act only when they are switched on or off.
 */
#include "game/parking/SceneParts.h"

#include <cmath>

#include "engine/anim/Animator.h"
#include "engine/math/Mathf.h"
#include "engine/physics/Collider.h"
#include "game/common/ShowObject.h"
#include "game/parking/ParkingVehicle.h"
#include "game/parking/TriggerParking.h"
#include "sdk/nav/PathFollower.h"

namespace {
// A missing Animator reads as false, which leaves a guard standing and a gate shut.
bool AnimatorBool(const Component& c, const char* name) {
    const Animator* a = c.GetComponent<Animator>();
    return a && a->GetBool(name);
}
}  // namespace

// ---- GuardGait ----

void GuardGait::Validate(std::vector<std::string>& missing) const {
    Require(missing, "leftLeg", leftLeg);
    Require(missing, "rightLeg", rightLeg);
    Require(missing, "leftArm", leftArm);
    Require(missing, "rightArm", rightArm);
}

void GuardGait::Update() {
    const float dt = time().deltaTime();
    if (!(dt > 0)) return;
    const bool walking = AnimatorBool(*this, kWalk);
    // Fades the swing in or out at 4 per second, so a full change takes a quarter of a second. At
    // 0 the limbs hang straight whatever phase_ is.
    amount_ = Mathf::MoveTowards(amount_, walking ? 1.0f : 0.0f, dt * 4);
    // While standing the stride runs out to the nearest upright pose instead of freezing mid-step.
    if (walking || std::fabs(std::sin(phase_)) > 0.02f) phase_ += dt * strideRate * 2 * Mathf::PI;
    // With swing 28, a half-faded amount_ of 0.5 and the sine at its peak of 1, the legs stand at
    // 14 and -14 degrees and the arms at 11.2.
    legAngle_ = std::sin(phase_) * swing * amount_;
    auto pose = [](const Ref<GameObject>& limb, float angle) {
        if (GameObject* g = limb.get()) g->transform().SetLocalRotation(Quaternion::Euler(angle, 0, 0));
    };
    pose(leftLeg, legAngle_);
    pose(rightLeg, -legAngle_);
    pose(leftArm, -legAngle_ * 0.8f);
    pose(rightArm, legAngle_ * 0.8f);
}

// ---- GateBoom ----

void GateBoom::Validate(std::vector<std::string>& missing) const {
    Require(missing, "boom", boom);
    Require(missing, "blocker", blocker);
}

void GateBoom::Update() {
    const bool open = AnimatorBool(*this, kOpen);
    // Handled before the time check, so the lane opens or closes even in a frame where no time
    // passes. The collider is touched only when its state disagrees with the gate's.
    if (Collider* c = blocker.get(); c && c->enabled() == open) c->SetEnabled(!open);
    const float dt = time().deltaTime();
    if (!(dt > 0)) return;
    // At the default values a full lift of 82 degrees at 55 per second takes about 1.5 s.
    angle_ = Mathf::MoveTowards(angle_, open ? openAngle : 0.0f, liftSpeed * dt);
    if (GameObject* b = boom.get()) b->transform().SetLocalRotation(Quaternion::Euler(0, 0, angle_));
}

// ---- GuardRoute ----

void GuardRoute::Validate(std::vector<std::string>& missing) const { Require(missing, "scan", scan); }

void GuardRoute::Awake() {
    if (PathFollower* path = GetComponent<PathFollower>()) {
        path->onWaypointReached.Subscribe(this, &GuardRoute::Reached);
        path->onEndReached.Subscribe(this, &GuardRoute::Ended);
    }
}

void GuardRoute::Reached(int index) {
    TriggerParking* s = scan.get();
    // A waypoint with no entry, or an entry of 0 or less, is passed without stopping. Forwarding a
    // 0 would halt the guard for good, as Pause then schedules no walk-on.
    if (!s || index < 0 || size_t(index) >= pauses.size() || !(pauses[size_t(index)] > 0)) return;
    s->Pause(pauses[size_t(index)]);
}

void GuardRoute::Ended() {
    if (TriggerParking* s = scan.get()) s->FinishSecurityScan();
}

// ---- ScanGaugeDisplay ----

void ScanGaugeDisplay::Validate(std::vector<std::string>& missing) const { Require(missing, "gauge", gauge); }

void ScanGaugeDisplay::OnEnable() {
    const TriggerParking* scan = GetComponent<TriggerParking>();
    // Stays hidden if the zone is enabled again after the catch; without a TriggerParking beside
    // it the gauge shows.
    Show(gauge, !(scan && scan->isPark));
}

void ScanGaugeDisplay::OnDisable() { Show(gauge, false); }

// ---- KillCamView ----

void KillCamView::OnEnable() {
    const GameObject* truck = parking::PlayerVehicle();
    if (!truck) return;
    // Points from the truck to the camera, flattened to keep the view level. With the truck at z =
    // 4 and the camera at z = 10, both at the same x, it faces +z.
    Vector3 along = transform().position() - truck->transform().position();
    along.y = 0;
    // Closer than 1 cm on the ground plane there is no usable direction, so the truck's heading is
    // taken.
    if (along.sqrMagnitude() < 1e-4f) along = truck->transform().forward();
    along.y = 0;
    // A truck pointing straight up or down has no level heading either, so the camera keeps its
    // rotation.
    if (along.sqrMagnitude() < 1e-6f) return;
    transform().SetRotation(Quaternion::LookRotation(along.normalized()));
}
