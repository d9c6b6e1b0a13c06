/*
 * Walks an agent along a path that is planned in one go. SetDestination stores the corners and the
 * index of the next one; each Update picks a speed from the distance left, spends the frame's step
 * over one or more corners, lets the mesh correct the result and then turns the object. Arrive
 * ends a walk but leaves the corners readable, while ResetPath clears them.
 */
#include "sdk/nav/NavMeshAgent.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Core.h"
#include "engine/math/Mathf.h"
#include "engine/nav/NavigationWorld.h"

namespace {
// Closer than this (m) counts as there: float rounding never lands exactly.
constexpr float kArrived = 1e-3f;

Vector3 Flat(Vector3 v) { return {v.x, 0, v.z}; }
// Replaces NaN and infinity only; negative values pass through, so callers that need 0 or more
// clamp the result themselves.
float Sane(float v, float fallback) { return std::isfinite(v) ? v : fallback; }
}  // namespace

NavMesh* NavMeshAgent::Mesh() const { return world().Service<NavigationWorld>().navMesh(); }

bool NavMeshAgent::isOnNavMesh() const {
    NavMesh* mesh = Mesh();
    NavMeshHit hit;
    // The 0.5 m floor keeps a tiny, zero or negative radius from shrinking the search to nothing.
    return mesh && mesh->SamplePosition(transform().position(), hit, std::max(Sane(radius, 0), 0.5f), areaMask);
}

float NavMeshAgent::remainingDistance() const {
    if (!hasPath_ || corner_ >= static_cast<int>(path_.corners.size())) return 0;
    const size_t next = static_cast<size_t>(corner_);
    // Across to the next corner on the ground plane: the mesh surface and the
    // path's corners differ in height by the detail tolerance.
    float total = Flat(path_.corners[next] - transform().position()).magnitude();
    for (size_t i = next + 1; i < path_.corners.size(); ++i)
        total += Vector3::Distance(path_.corners[i - 1], path_.corners[i]);
    return total;
}

bool NavMeshAgent::SetDestination(Vector3 target) {
    NavMesh* mesh = Mesh();
    NavMeshPath planned;
    if (!mesh || !mesh->CalculatePath(transform().position(), target, areaMask, planned)) {
        ResetPath();
        // Stored after ResetPath, which would clear its corners, so pathStatus() reads the failed
        // attempt and not the old path.
        path_ = planned;
        // Warns once until a plan succeeds again; a failure while the agent does stand on the mesh
        // stays silent.
        if (!warnedOffMesh_ && !isOnNavMesh()) {
            warnedOffMesh_ = true;
            Log::Warning("NavMeshAgent '" + name() + "': SetDestination failed, the agent is not on a navigation mesh");
        }
        return false;
    }
    warnedOffMesh_ = false;
    path_ = std::move(planned);
    destination_ = path_.corners.back();
    corner_ = path_.corners.size() > 1 ? 1 : 0;  // corner 0 is where the agent stands
    hasPath_ = true;
    return true;
}

void NavMeshAgent::ResetPath() {
    hasPath_ = false;
    path_.ClearCorners();
    corner_ = 0;
    currentSpeed_ = 0;
    velocity_ = Vector3::zero;
}

bool NavMeshAgent::Warp(Vector3 position) {
    NavMesh* mesh = Mesh();
    if (!mesh) return false;
    const Vector3 e = mesh->queryExtents();
    NavMeshHit hit;
    if (!mesh->SamplePosition(position, hit, std::max({e.x, e.y, e.z}), areaMask)) return false;
    // Done only once a mesh point is found, so a failed Warp leaves the current walk untouched.
    ResetPath();
    transform().SetPosition(hit.position);
    return true;
}

// The path and corner index stay, so enabling the component again walks on, building up speed from
// zero.
void NavMeshAgent::OnDisable() {
    currentSpeed_ = 0;
    velocity_ = Vector3::zero;
}

// Moves corner_ one past the last corner, which makes remainingDistance() return 0. velocity_ is
// left alone, so a step that ends the walk still reports its movement for that frame.
void NavMeshAgent::Arrive() {
    hasPath_ = false;
    corner_ = static_cast<int>(path_.corners.size());
    currentSpeed_ = 0;
}

void NavMeshAgent::Face(Vector3 direction, float dt) {
    const Vector3 flat = Flat(direction);
    if (flat.sqrMagnitude() < 1e-8f) return;
    Transform& t = transform();
    const Quaternion goal = Quaternion::LookRotation(flat);
    const float turn = Sane(angularSpeed, 0);
    t.SetRotation(turn > 0 ? Quaternion::RotateTowards(t.rotation(), goal, turn * dt) : goal);
}

void NavMeshAgent::Update() {
    const float dt = time().deltaTime();
    velocity_ = Vector3::zero;
    // Written as !(dt > 0) so that a NaN time step is refused too.
    if (!(dt > 0) || !hasPath_) return;
    NavMesh* mesh = Mesh();
    if (!mesh) return;

    const float topSpeed = std::max(Sane(speed, 0), 0.0f);
    // An unusable acceleration becomes a huge one, which in effect means instant speed changes.
    const float accel = acceleration > 0 && std::isfinite(acceleration) ? acceleration : 1e6f;
    const float toStop = remainingDistance() - std::max(Sane(stoppingDistance, 0), 0.0f);
    if (toStop <= kArrived) {
        Arrive();
        return;
    }
    // The braking limit below is the square root of 2 × accel × toStop: at 8 m/s² it allows 4 m/s
    // with 1 m left and 2 m/s with 0.25 m left.
    float wanted = isStopped ? 0 : topSpeed;
    // The speed from which braking at `accel` ends exactly at the stopping point.
    if (autoBraking && !isStopped) wanted = std::min(wanted, std::sqrt(2 * accel * toStop));
    currentSpeed_ = Mathf::MoveTowards(currentSpeed_, wanted, accel * dt);
    // Capped by the distance left, so a long frame cannot carry the agent past its stopping point.
    float step = std::min(currentSpeed_ * dt, toStop);
    if (step <= 0) return;

    Transform& t = transform();
    const Vector3 from = t.position();
    Vector3 pos = from;
    Vector3 heading = Flat(path_.corners[static_cast<size_t>(corner_)] - from);
    while (step > 0 && corner_ < static_cast<int>(path_.corners.size())) {
        const Vector3 corner = path_.corners[static_cast<size_t>(corner_)];
        const Vector3 across = Flat(corner - pos);
        const float d = across.magnitude();
        // A step may cross several corners: with 0.5 m to spend and a corner 0.2 m away, 0.3 m
        // goes into the next leg.
        if (d <= step) {
            pos = {corner.x, pos.y, corner.z};
            step -= d;
            ++corner_;
        } else {
            pos += across * (step / d);
            heading = across;
            step = 0;
        }
    }
    // Slide along the mesh so rounding never walks the agent off it; this also sets the height.
    Vector3 onMesh;
    if (mesh->MoveAlongSurface(from, pos, areaMask, onMesh)) pos = onMesh;
    t.SetPosition(pos);
    velocity_ = (pos - from) / dt;
    if (corner_ < static_cast<int>(path_.corners.size()))
        heading = Flat(path_.corners[static_cast<size_t>(corner_)] - pos);
    Face(heading, dt);
    // Checked again after the move so that hasPath() turns false in the frame of arrival, not one
    // later.
    if (remainingDistance() - std::max(Sane(stoppingDistance, 0), 0.0f) <= kArrived) Arrive();
}
