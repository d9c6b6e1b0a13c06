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
/// A fixed spread for bit `i` of `n`, in 0..1: the same burst every time, no random source needed.
float Spread(int i, float salt) {
    const float v = std::sin(float(i) * 12.9898f + salt * 78.233f) * 43758.547f;
    return v - std::floor(v);
}

bool AnimatorBool(const Component& c, const char* name) {
    const Animator* a = c.GetComponent<Animator>();
    return a && a->GetBool(name);
}
}  // namespace

// ---- ConfettiBurst ----

void ConfettiBurst::OnEnable() { Launch(); }

void ConfettiBurst::Launch() {
    age_ = 0;
    Transform& t = transform();
    const int n = t.childCount();
    bits_.assign(size_t(n), {});
    for (int i = 0; i < n; ++i) {
        Transform* bit = t.GetChild(i);
        bit->SetLocalPosition(Vector3::zero);
        // Golden-angle fan, so the bits leave evenly all round; some higher, some wider.
        const float around = float(i) * 137.5f * Mathf::Deg2Rad;
        const float out = 0.25f + 0.55f * Spread(i, 1);
        const float up = 0.7f + 0.3f * Spread(i, 2);
        bits_[size_t(i)].velocity = Vector3{std::cos(around) * out, up, std::sin(around) * out} * speed;
        bits_[size_t(i)].spin = Vector3{200 + 300 * Spread(i, 3), 150 * Spread(i, 4), 250 * Spread(i, 5)};
    }
}

void ConfettiBurst::Update() {
    const float dt = time().deltaTime();
    if (!(dt > 0)) return;
    age_ += dt;
    if (age_ >= period) Launch();
    Transform& t = transform();
    for (int i = 0; i < t.childCount() && size_t(i) < bits_.size(); ++i) {
        Bit& b = bits_[size_t(i)];
        b.velocity.y = std::max(b.velocity.y - gravity * dt, -kFlutter);
        // Paper slows quickly sideways once thrown.
        const float drag = std::max(0.0f, 1 - 1.2f * dt);
        b.velocity.x *= drag;
        b.velocity.z *= drag;
        Transform* bit = t.GetChild(i);
        bit->SetLocalPosition(bit->localPosition() + b.velocity * dt);
        bit->SetLocalRotation(bit->localRotation() * Quaternion::Euler(b.spin * dt));
    }
}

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
    amount_ = Mathf::MoveTowards(amount_, walking ? 1.0f : 0.0f, dt * 4);
    // While standing the stride runs out to the nearest upright pose instead of freezing mid-step.
    if (walking || std::fabs(std::sin(phase_)) > 0.02f) phase_ += dt * strideRate * 2 * Mathf::PI;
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
    if (Collider* c = blocker.get(); c && c->enabled() == open) c->SetEnabled(!open);
    const float dt = time().deltaTime();
    if (!(dt > 0)) return;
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
    Show(gauge, !(scan && scan->isPark));
}

void ScanGaugeDisplay::OnDisable() { Show(gauge, false); }

// ---- KillCamView ----

void KillCamView::OnEnable() {
    const GameObject* truck = parking::PlayerVehicle();
    if (!truck) return;
    Vector3 along = transform().position() - truck->transform().position();
    along.y = 0;
    if (along.sqrMagnitude() < 1e-4f) along = truck->transform().forward();
    along.y = 0;
    if (along.sqrMagnitude() < 1e-6f) return;
    transform().SetRotation(Quaternion::LookRotation(along.normalized()));
}
