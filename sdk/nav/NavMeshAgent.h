#pragma once
// A character (or camera) that walks the world's navigation mesh to a destination.
//
// SetDestination computes the whole path at once (pathPending is always
// false) and Update walks it on game time: straight from corner to corner,
// sliding along the mesh so the agent never leaves it, with its height
// snapped to the mesh surface. Steering is our own on Detour paths; agents
// do not avoid each other. The object's Transform position is the agent's
// feet. The agent turns its Transform about Y towards where it walks at
// `angularSpeed`; walking does not wait for the turn.
//
// Speed builds up and dies down at `acceleration`. With autoBraking the agent
// slows so it comes to rest at the stopping distance; without it, it stops
// there at full speed. Arriving ends the path (hasPath false). Disabling the
// component stops the agent at once; isStopped brakes it to a halt and keeps
// its path, so clearing it walks on.

#include "engine/core/Component.h"
#include "engine/math/Vector3.h"
#include "engine/nav/NavMesh.h"
#include "engine/nav/NavMeshPath.h"

class NavMeshAgent : public Component {
public:
    /// Top speed (m/s, 0 or more).
    float speed = 3.5f;
    /// Fastest turn (degrees/s); 0 or less turns at once.
    float angularSpeed = 120.0f;
    /// Speeding up and braking (m/s², above 0).
    float acceleration = 8.0f;
    /// Stops this far from the destination (m, 0 or more).
    float stoppingDistance = 0.0f;
    /// Size of the agent (m); the mesh itself keeps its build radius from walls.
    float radius = 0.5f;
    float height = 2.0f;
    /// Areas the agent may walk (bit 1 << area; NavMesh::AllAreas for all).
    int areaMask = NavMesh::AllAreas;
    /// Slow down before the destination rather than stopping dead on it.
    bool autoBraking = true;
    /// Brake and hold still, keeping the path.
    bool isStopped = false;

    void Update() override;
    void OnDisable() override;

    /// Plans a path from where the agent stands to `target` and starts walking it.
    /// An unreachable target walks to the nearest reachable point (pathStatus partial).
    /// False (and the old path dropped) when no path can be had: no mesh, agent or target off it.
    bool SetDestination(Vector3 target);
    /// Drops the path; the agent stops where it is.
    void ResetPath();
    /// Puts the agent at the mesh point nearest `position` (within the mesh's query extents),
    /// dropping its path. False, and nothing moved, when there is none.
    bool Warp(Vector3 position);

    /// Where the path ends (the asked point, or the nearest reachable one).
    Vector3 destination() const { return destination_; }
    /// Metres left along the path; 0 without one.
    float remainingDistance() const;
    bool hasPath() const { return hasPath_; }
    /// Always false: paths are computed at once.
    bool pathPending() const { return false; }
    NavMeshPathStatus pathStatus() const { return path_.status; }
    /// The path being walked (or last planned).
    const NavMeshPath& path() const { return path_; }
    /// Index into path().corners of the corner being walked to.
    int nextCornerIndex() const { return corner_; }
    /// Actual velocity of the last frame (m/s).
    Vector3 velocity() const { return velocity_; }
    /// The agent stands on the world's active mesh (within radius, height of it).
    bool isOnNavMesh() const;

private:
    NavMesh* Mesh() const;
    void Arrive();
    void Face(Vector3 direction, float dt);

    NavMeshPath path_;
    Vector3 destination_;
    Vector3 velocity_;
    float currentSpeed_ = 0;
    int corner_ = 0;
    bool hasPath_ = false;
    bool warnedOffMesh_ = false;
};
