/*
 * Moves an object through a chain of waypoints, spending each frame's distance over as many legs
 * as it covers. Update reads the goal through WaypointPosition, has PlanLeg fill leg_ when legFor_
 * differs from target_, and turns the object with Face. Setting legFor_ to -1 is how the code asks
 * for a new plan. Position and progress are stored before an event is raised, so handlers see the
 * current state and can change it.
 */
#include "sdk/nav/PathFollower.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Core.h"
#include "engine/nav/NavigationWorld.h"

int PathFollower::WaypointCount() const {
    return static_cast<int>(waypointObjects.empty() ? waypoints.size() : waypointObjects.size());
}

bool PathFollower::WaypointPosition(int index, Vector3& out) const {
    if (index < 0 || index >= WaypointCount()) return false;
    const size_t i = static_cast<size_t>(index);
    if (waypointObjects.empty()) {
        out = waypoints[i];
    } else {
        GameObject* o = waypointObjects[i].get();
        if (!o) return false;
        out = o->transform().position();
    }
    // A position that is not finite counts as missing, so Update skips it like a destroyed object.
    return std::isfinite(out.x) && std::isfinite(out.y) && std::isfinite(out.z);
}

void PathFollower::SetCurrentWaypoint(int index) {
    const int count = WaypointCount();
    // The empty case is split off because std::clamp needs its low bound not above its high one,
    // and count - 1 would be -1.
    target_ = count > 0 ? std::clamp(index, 0, count - 1) : 0;
    finished_ = false;
    legFor_ = -1;
}

void PathFollower::Restart() {
    SetCurrentWaypoint(0);
    paused_ = false;
}

bool PathFollower::isWalking() const {
    return isActiveAndEnabled() && !paused_ && !finished_ && WaypointCount() > 0 && speed > 0;
}

void PathFollower::PlanLeg(Vector3 from, Vector3 to) {
    leg_.ClearCorners();
    legCorner_ = 0;
    // Set before planning, so a leg without a path is walked straight and not planned anew each
    // frame.
    legFor_ = target_;
    if (!useNavMesh || !world().Service<NavigationWorld>().CalculatePath(from, to, areaMask, leg_)) return;
    // The leg ends at the waypoint itself, even where the mesh stops short of it.
    leg_.corners.back() = to;
    legCorner_ = leg_.corners.size() > 1 ? 1 : 0;
}

void PathFollower::Face(Vector3 direction, float dt) {
    if (!faceDirection) return;
    const Vector3 flat{direction.x, 0, direction.z};
    if (flat.sqrMagnitude() < 1e-8f) return;
    Transform& t = transform();
    const Quaternion goal = Quaternion::LookRotation(flat);
    t.SetRotation(turnSpeed > 0 ? Quaternion::RotateTowards(t.rotation(), goal, turnSpeed * dt) : goal);
}

void PathFollower::Update() {
    const float dt = time().deltaTime();
    if (!(dt > 0) || paused_ || finished_) return;
    const int count = WaypointCount();
    if (count == 0 || !(speed > 0) || !std::isfinite(speed)) return;
    // The public waypoint lists may have shrunk since the last frame.
    target_ = std::clamp(target_, 0, count - 1);

    Transform& t = transform();
    Vector3 pos = t.position();
    Vector3 heading;
    float step = speed * dt;
    // At most one lap per frame, so a chain of waypoints all in one place cannot spin forever.
    for (int reached = 0; step > 0 && reached <= count;) {
        Vector3 goal;
        if (!WaypointPosition(target_, goal)) {  // a destroyed waypoint is skipped without an event
            // Skips count towards the lap limit as well, so a looping chain whose objects are all
            // gone still leaves the loop.
            ++reached;
            if (target_ + 1 < count) {
                ++target_;
            } else if (loop) {
                target_ = 0;
            } else {
                finished_ = true;
                t.SetPosition(pos);
                onEndReached.Invoke();
                Face(heading, dt);
                return;
            }
            legFor_ = -1;
            continue;
        }
        if (legFor_ != target_) PlanLeg(pos, goal);
        // Walk the leg's corners (just the waypoint itself when walking straight).
        const bool onLeg = legCorner_ < static_cast<int>(leg_.corners.size()) - 1;
        // The leg's last corner is never read; the goal is fetched afresh each time, so a moving
        // waypoint is still met although the inner corners date from planning.
        const Vector3 next = onLeg ? leg_.corners[static_cast<size_t>(legCorner_)] : goal;
        const Vector3 toNext = next - pos;
        const float d = toNext.magnitude();
        if (d > step) {
            pos += toNext * (step / d);
            heading = toNext;
            break;
        }
        pos = next;
        step -= d;
        if (d > 0) heading = toNext;
        if (onLeg) {
            ++legCorner_;
            continue;
        }
        // The waypoint is reached.
        ++reached;
        // Kept because target_ moves on before the event, which lets a handler's
        // SetCurrentWaypoint have the last word.
        const int index = target_;
        legFor_ = -1;
        const bool last = index + 1 >= count;
        if (last && !loop) {
            finished_ = true;
        } else {
            target_ = last ? 0 : index + 1;
        }
        t.SetPosition(pos);
        Face(heading, dt);
        onWaypointReached.Invoke(index);
        // finished_ is read again after the first event: a handler that calls Restart at the last
        // waypoint thereby prevents the end event.
        if (finished_) onEndReached.Invoke();
        // A handler may have paused, stopped, restarted or moved us: walk on only if not.
        if (finished_ || paused_ || !isActiveAndEnabled()) return;
        // Picks up a position set by a handler; the cleared heading makes Face do nothing until
        // there is new movement.
        pos = t.position();
        heading = Vector3::zero;
    }
    t.SetPosition(pos);
    Face(heading, dt);
}
