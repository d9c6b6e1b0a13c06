#pragma once
// Walks a character along a fixed chain of waypoints (a guard on his round,
// a chaser on his track), raising an event at each waypoint and one at the end.
//
// The follower starts from wherever its object stands and walks to waypoint 0,
// then 1, and so on, at `speed` on game time, turning to face where it goes.
// With useNavMesh each leg follows a path over the world's navigation mesh
// (a leg with no path is walked straight). Waypoints are the live positions
// of `waypointObjects` when that list is set (destroyed ones are skipped),
// else the fixed `waypoints`.
//
// Disabling the component, or Pause(), makes the character stand still;
// enabling or Resume() walks on from where he stood. Handlers of the events
// may pause, disable or redirect the follower: the rest of that frame's walk
// is dropped then. Without `loop` the walk ends at the last waypoint
// (onEndReached raised once); with it the chain starts over and never ends.

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/math/Vector3.h"
#include "engine/nav/NavMesh.h"
#include "engine/nav/NavMeshPath.h"

class PathFollower : public Component {
public:
    /// Fixed waypoint positions (world, m), used when waypointObjects is empty.
    std::vector<Vector3> waypoints;
    /// Objects whose positions are the waypoints, followed as they move.
    std::vector<Ref<GameObject>> waypointObjects;
    /// Walking speed (m/s, 0 or more).
    float speed = 1.5f;
    /// Fastest turn (degrees/s); 0 or less turns at once.
    float turnSpeed = 360.0f;
    /// Turn the object to face the way it walks.
    bool faceDirection = true;
    /// Start over at waypoint 0 after the last.
    bool loop = false;
    /// Walk each leg along the navigation mesh instead of straight.
    bool useNavMesh = false;
    /// Areas used when useNavMesh is set.
    int areaMask = NavMesh::AllAreas;

    /// Raised with the waypoint's index when the character reaches it.
    Event<int> onWaypointReached;
    /// Raised once when the last waypoint is reached (never while looping).
    Event<> onEndReached;

    void Update() override;

    /// Stands still until Resume.
    void Pause() { paused_ = true; }
    void Resume() { paused_ = false; }
    bool isPaused() const { return paused_; }
    /// The walk ended at the last waypoint.
    bool isFinished() const { return finished_; }
    /// Index of the waypoint being walked to.
    int currentWaypoint() const { return target_; }
    /// Walks to waypoint `index` next (clamped into the chain); clears isFinished.
    void SetCurrentWaypoint(int index);
    /// From the start again: next waypoint 0, not finished, not paused.
    void Restart();
    /// Enabled, not paused, not finished and with somewhere to go.
    bool isWalking() const;

private:
    int WaypointCount() const;
    bool WaypointPosition(int index, Vector3& out) const;
    void PlanLeg(Vector3 from, Vector3 to);
    void Face(Vector3 direction, float dt);

    NavMeshPath leg_;  // corners of the current leg when walking on the mesh
    int legCorner_ = 0;
    int legFor_ = -1;  // waypoint the leg was planned for
    int target_ = 0;
    bool paused_ = false;
    bool finished_ = false;
};
