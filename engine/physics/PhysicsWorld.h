#pragma once
// PhysicsWorld: the world's Bullet simulation, reached as world.Service<PhysicsWorld>().
//
// EACH FIXED STEP (PhysicsStep, driven by the world loop after FixedUpdate):
//   1. Pre-step hooks run (vehicle drive forces).
//   2. Poses moved through Transforms go into Bullet: kinematic bodies (and their
//      MovePosition/MoveRotation), dynamic bodies whose Transform differs from the
//      pose last written (a teleport: velocities are kept), static colliders whose
//      own local pose changed (or that asked with SyncTransform).
//   3. Exactly one Bullet step of dt, no interpolation.
//   4. Dynamic bodies that moved write their pose back, parents before children.
//   5. Trigger and collision events are worked out, then delivered.
//
// TRIGGERS: a pair is a trigger collider and another collider that overlap
// (contact points at distance <= 0), at least one of them on a Rigidbody. A new
// pair gets OnTriggerEnter in the step it is found, then OnTriggerStay once per
// later step (never in the step of Enter), and OnTriggerExit once in the step it
// ends. Overlaps are found by the step's collision pass, which sees the poses at
// the start of the step with this step's teleports and kinematic moves applied:
// a falling body is seen entering one step after it got there.
// COLLISIONS: OnCollisionEnter once when two non-trigger colliders start touching,
// at least one of them on a dynamic body.
// Each callback goes to the enabled components of the collider's object and, if
// different, of its body's object, with the OTHER collider.
// REMOVED COLLIDERS: a collider disabled, or whose object was deactivated, ends its
// pairs at once: the other side gets OnTriggerExit at the next step, the removed side
// gets nothing. Enabled again, even before that step, it starts new pairs (Enter,
// OnCollisionEnter) in that step, after the Exit. A destroyed collider's pairs end at
// once: the other side gets OnTriggerExit during the destruction. Bodies that rested
// on a collider or body leaving the world are woken. Callbacks may disable, destroy or move
// anything; events are collected first and each receiver is checked before its call.
//
// LAYERS: a collider's layer is its object's layer (re-read by RefreshLayer).
// Layers 8 "Ground" and 9 "Vehicle" are named from the start (LayerMask). Queries hit
// a collider when (layerMask & (1 << layer)) != 0; ray and line casts leave out layer 2
// "Ignore Raycast" unless their mask names it.

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "engine/core/LayerMask.h"
#include "engine/core/World.h"
#include "engine/math/Mathf.h"
#include "engine/math/Vector3.h"
#include "engine/physics/Collision.h"
#include "engine/physics/RaycastHit.h"

class btBroadphaseInterface;
class btCollisionConfiguration;
class btCollisionDispatcher;
class btCollisionObject;
class btDiscreteDynamicsWorld;
class btSequentialImpulseConstraintSolver;
class btRigidBody;
class btTypedConstraint;
struct btOverlapFilterCallback;
class Collider;
class Rigidbody;

class PhysicsWorld : public WorldService, public WorldSystem {
public:
    explicit PhysicsWorld(World& world);
    ~PhysicsWorld() override;
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    void PhysicsStep(World& world, float dt) override;

    btDiscreteDynamicsWorld& dynamics() { return *dynamics_; }
    World& world() const { return *world_; }

    /// m/s²; default (0, -9.81, 0). Applies to every body at once.
    Vector3 gravity() const { return gravity_; }
    void SetGravity(Vector3 g);

    // ---- for the vehicle package ----
    void AddConstraint(btTypedConstraint* constraint, bool disableCollisionsBetweenLinkedBodies = false);
    /// Takes the joint out of the world (nothing when it is not in it).
    void RemoveConstraint(btTypedConstraint* constraint);
    /// The joint is in the world. A body leaving the world takes its joints out with it.
    bool HasConstraint(const btTypedConstraint* constraint) const;
    /// Runs `hook(dt)` just before each Bullet step; returns an id for RemovePreStepHook.
    int AddPreStepHook(std::function<void(float dt)> hook);
    void RemovePreStepHook(int id);
    /// Fixed steps taken so far.
    uint64_t stepCount() const { return stepCount_; }

    // ---- queries ----
    /// What ray and line casts test unless told otherwise: every layer but "Ignore Raycast".
    static constexpr uint32_t DefaultRaycastLayers = ~LayerMask::Bit(2);
    /// Whether queries with QueryTriggerInteraction::UseGlobal hit triggers.
    bool queriesHitTriggers = true;
    /// Nearest hit along `direction` (any length, normalised here) within maxDistance (m).
    bool Raycast(Vector3 origin, Vector3 direction, RaycastHit& hit, float maxDistance = Mathf::Infinity,
                 uint32_t layerMask = DefaultRaycastLayers,
                 QueryTriggerInteraction q = QueryTriggerInteraction::UseGlobal);
    bool Raycast(Vector3 origin, Vector3 direction, float maxDistance = Mathf::Infinity,
                 uint32_t layerMask = DefaultRaycastLayers,
                 QueryTriggerInteraction q = QueryTriggerInteraction::UseGlobal);
    /// Nearest hit on the segment start..end.
    bool Linecast(Vector3 start, Vector3 end, RaycastHit& hit, uint32_t layerMask = DefaultRaycastLayers,
                  QueryTriggerInteraction q = QueryTriggerInteraction::UseGlobal);
    bool Linecast(Vector3 start, Vector3 end, uint32_t layerMask = DefaultRaycastLayers,
                  QueryTriggerInteraction q = QueryTriggerInteraction::UseGlobal);
    /// Every collider hit along the ray, nearest first, one hit per collider.
    std::vector<RaycastHit> RaycastAll(Vector3 origin, Vector3 direction, float maxDistance = Mathf::Infinity,
                                       uint32_t layerMask = DefaultRaycastLayers,
                                       QueryTriggerInteraction q = QueryTriggerInteraction::UseGlobal);
    /// Colliders touching or inside the sphere (each once).
    std::vector<Collider*> OverlapSphere(Vector3 center, float radius, uint32_t layerMask = LayerMask::Everything,
                                         QueryTriggerInteraction q = QueryTriggerInteraction::UseGlobal);

    // ---- layers ----
    /// Colliders on layers a and b pass through each other (and make no trigger events).
    void IgnoreLayerCollision(int a, int b, bool ignore = true);
    bool GetIgnoreLayerCollision(int a, int b) const;
    /// Layers that layer `layer` collides with, as a mask.
    uint32_t CollisionMask(int layer) const;

    /// The collider a Bullet object and compound child index stand for (-1: the first).
    static Collider* ColliderOf(const btCollisionObject* object, int childIndex);
    /// The same for what a contact or ray reports: part -1 names a compound child by
    /// `index`; a part of 0 or more is a triangle of a mesh, found at world point `where`.
    static Collider* ColliderOf(const btCollisionObject* object, int partId, int index, Vector3 where);

private:
    friend class Collider;
    friend class Rigidbody;

    struct Hook {
        int id;
        std::function<void(float)> fn;
    };
    struct Pair {
        Collider* a;  // trigger pairs: the trigger (or the lower address when both are)
        Collider* b;
        int collision;  // collisions: index into collisions_ of a's view, -1 for triggers
        bool operator<(const Pair& o) const { return a != o.a ? a < o.a : b < o.b; }
        bool operator==(const Pair& o) const { return a == o.a && b == o.b; }
    };
    enum class EventKind : uint8_t { TriggerEnter, TriggerStay, TriggerExit, Collision };
    struct Delivery {
        EventKind kind;
        Collider* self;
        Collider* other;
        int collision;  // index into collisions_
    };

    // Registration, called by colliders and bodies.
    void AddCollider(Collider* c);
    void RemoveCollider(Collider* c);
    void ColliderLeft(Collider* c);
    void ColliderDestroyed(Collider* c);
    void AddBody(Rigidbody* rb);
    void RemoveBody(Rigidbody* rb);
    void ReattachColliders(GameObject& root);
    void AddObject(btCollisionObject* object, int layer, bool isBody);
    void RemoveObject(btCollisionObject* object);
    void WakeTouching(const btCollisionObject& object);
    void DropConstraints(btRigidBody& body);
    int FilterGroup(int layer) const { return static_cast<int>(1u << (layer & 31)); }
    void RefreshFilters();

    void PushPoses();
    void WriteBackPoses(float dt);
    void JudgeSleep(Rigidbody* rb, float dt);
    void FollowTriggers(Rigidbody* rb);
    void FindPairs();
    void Deliver();
    void DeliverTo(EventKind kind, Collider* self, Collider* other, const Collision* collision);
    bool HitTriggers(QueryTriggerInteraction q) const {
        return q == QueryTriggerInteraction::UseGlobal ? queriesHitTriggers : q == QueryTriggerInteraction::Collide;
    }

    World* world_;
    std::unique_ptr<btOverlapFilterCallback> filter_;  // outlives the Bullet world that calls it
    std::unique_ptr<btCollisionConfiguration> configuration_;
    std::unique_ptr<btCollisionDispatcher> dispatcher_;
    std::unique_ptr<btBroadphaseInterface> broadphase_;
    std::unique_ptr<btSequentialImpulseConstraintSolver> solver_;
    std::unique_ptr<btDiscreteDynamicsWorld> dynamics_;
    Vector3 gravity_{0.0f, -9.81f, 0.0f};
    uint32_t layerMasks_[32];

    std::vector<Rigidbody*> bodies_;
    std::vector<Collider*> statics_;           // colliders with no body (static or static triggers)
    std::vector<Collider*> bodyTriggers_;      // trigger colliders following a body
    std::vector<Hook> hooks_;
    int nextHookId_ = 1;
    uint64_t stepCount_ = 0;
    bool inStep_ = false;

    // Reused every step: no allocation once warmed up.
    std::vector<Pair> triggers_, lastTriggers_;
    std::vector<Pair> contacts_, lastContacts_;
    std::vector<Collision> collisions_;  // two per new contact pair: a's view, then b's
    size_t collisionsUsed_ = 0;
    std::vector<Delivery> deliveries_;
    std::vector<Delivery> pendingExits_;  // of pairs ended by a collider leaving, for the next step
    std::vector<Component*> receivers_;
};
