/*
 * Answers ray casts, line casts and sphere overlaps by giving Bullet a callback that picks out the
 * colliders that count. Line casts become ray casts, and both ray forms pass through UsableRay,
 * which checks and limits the input before Bullet sees it. The callbacks turn Bullet's object,
 * part and index into a collider with PhysicsWorld::ColliderOf and then apply the layer mask and
 * trigger choice in Counts. Positions along a ray are fractions of its length until MakeHit turns
 * them into metres.
 */
#include "engine/physics/PhysicsWorld.h"

// Queries: ray and line casts and sphere overlaps, answered from the Bullet world as it
// stands; they change nothing in it.

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/physics/BulletMath.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorldInternal.h"
#include "engine/physics/Rigidbody.h"

namespace {

// Near 10000 neighbouring floats lie about 0.001 apart, which is the millimetre in question.
constexpr float kLongestRay = 10000.0f;  // m; "infinite" rays stop here so hit distances keep mm precision

/// Whether a query with this mask and trigger choice counts collider `c` of `object`.
bool Counts(const btCollisionObject* object, const Collider* c, uint32_t layerMask, bool triggers) {
    if (!triggers && IsTriggerObject(object)) return false;
    if (object->getUserIndex() <= 0) return (layerMask & 1u) != 0;  // added by hand: the default layer
    // One bit per layer: a collider on layer 3 needs bit value 8 in the mask. An owned object
    // whose collider was not found does not count.
    return c && (layerMask & (1u << static_cast<uint32_t>(c->layer()))) != 0;
}

// An early test that spares Bullet the shape work. Layers are left to Counts, because a body is
// one object here while its colliders can each have their own layer.
bool ObjectMayCount(const btBroadphaseProxy* proxy, bool triggers) {
    const auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
    return triggers || !IsTriggerObject(o);
}

// Without local shape info both numbers are -1 and ColliderOf falls back on the object alone. The
// hit point, found from the fraction, lets it choose between several meshes on one body, so from
// and to must be the ends given to rayTest.
Collider* ColliderHit(const btCollisionWorld::LocalRayResult& r, Vector3 from, Vector3 to) {
    const int part = r.m_localShapeInfo ? r.m_localShapeInfo->m_shapePart : -1;
    const int index = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
    return PhysicsWorld::ColliderOf(r.m_collisionObject, part, index, from + (to - from) * r.m_hitFraction);
}

Vector3 WorldNormal(const btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) {
    const btVector3 n = normalInWorldSpace ? r.m_hitNormalLocal
                                           : r.m_collisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
    return FromBt(n).normalized();
}

// Keeps the nearest hit that counts. The fraction returned tells Bullet how far it still has to
// look, so a rejected collider returns the old limit and what lies behind it can still be found.
// The collider stays null for an object added by hand; m_collisionObject is what tells that
// something was hit.
struct ClosestRay : btCollisionWorld::RayResultCallback {
    Vector3 from, to;
    uint32_t mask;
    bool triggers;
    Collider* collider = nullptr;
    Vector3 normal;
    ClosestRay(Vector3 f, Vector3 t, uint32_t m, bool trig) : from(f), to(t), mask(m), triggers(trig) {}
    bool needsCollision(btBroadphaseProxy* proxy) const override { return ObjectMayCount(proxy, triggers); }
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override {
        if (r.m_hitFraction > m_closestHitFraction) return m_closestHitFraction;
        Collider* c = ColliderHit(r, from, to);
        if (!Counts(r.m_collisionObject, c, mask, triggers)) return m_closestHitFraction;
        m_closestHitFraction = r.m_hitFraction;
        m_collisionObject = r.m_collisionObject;
        collider = c;
        normal = WorldNormal(r, normalInWorldSpace);
        return r.m_hitFraction;
    }
};

// Collects hits without shortening the ray. Unlike ClosestRay it keeps only hits that have a
// collider, so objects added by hand are left out.
struct AllRay : btCollisionWorld::RayResultCallback {
    struct Hit {
        Collider* collider;
        float fraction;
        Vector3 normal;
    };
    Vector3 from, to;
    uint32_t mask;
    bool triggers;
    std::vector<Hit> hits;
    AllRay(Vector3 f, Vector3 t, uint32_t m, bool trig) : from(f), to(t), mask(m), triggers(trig) {}
    bool needsCollision(btBroadphaseProxy* proxy) const override { return ObjectMayCount(proxy, triggers); }
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override {
        Collider* c = ColliderHit(r, from, to);
        if (c && Counts(r.m_collisionObject, c, mask, triggers)) {
            m_collisionObject = r.m_collisionObject;
            hits.push_back({c, r.m_hitFraction, WorldNormal(r, normalInWorldSpace)});
        }
        return m_closestHitFraction;  // keep going: every hit is wanted
    }
};

// The direction must have unit length, or the distance would not match the point.
RaycastHit MakeHit(Collider* collider, Vector3 origin, Vector3 dir, float distance, Vector3 normal) {
    RaycastHit hit;
    hit.point = origin + dir * distance;
    hit.normal = Vector3::Dot(normal, dir) > 0.0f ? -normal : normal;  // facing where the ray came from
    hit.distance = distance;
    hit.collider = collider;
    hit.rigidbody = hit.collider ? hit.collider->attachedRigidbody() : nullptr;
    return hit;
}

// Returns false for a ray that cannot be cast; otherwise direction is made unit length and
// maxDistance is limited, both in place. An infinite distance is accepted and becomes 10000.
bool UsableRay(Vector3 origin, Vector3& direction, float& maxDistance) {
    if (!std::isfinite(origin.x) || !std::isfinite(origin.y) || !std::isfinite(origin.z)) return false;
    if (!std::isfinite(direction.x) || !std::isfinite(direction.y) || !std::isfinite(direction.z)) return false;
    direction = direction.normalized();
    // NaN needs its own test because it compares false with everything and would pass the last
    // condition.
    if (direction.sqrMagnitude() == 0.0f || std::isnan(maxDistance) || maxDistance <= 0.0f) return false;
    maxDistance = std::min(maxDistance, kLongestRay);
    return true;
}

}  // namespace

// On false the caller's hit is left as it was.
bool PhysicsWorld::Raycast(Vector3 origin, Vector3 direction, RaycastHit& hit, float maxDistance, uint32_t layerMask,
                           QueryTriggerInteraction q) {
    if (!UsableRay(origin, direction, maxDistance)) return false;
    const Vector3 end = origin + direction * maxDistance;
    ClosestRay cb(origin, end, layerMask, HitTriggers(q));
    dynamics_->rayTest(ToBt(origin), ToBt(end), cb);
    if (!cb.m_collisionObject) return false;
    if (!cb.collider && cb.m_collisionObject->getUserIndex() > 0) return false;
    // Fraction to metres: 0.25 of a 40 m ray is a hit at 10 m.
    hit = MakeHit(cb.collider, origin, direction, cb.m_closestHitFraction * maxDistance, cb.normal);
    return true;
}

bool PhysicsWorld::Raycast(Vector3 origin, Vector3 direction, float maxDistance, uint32_t layerMask,
                           QueryTriggerInteraction q) {
    RaycastHit hit;
    return Raycast(origin, direction, hit, maxDistance, layerMask, q);
}

bool PhysicsWorld::Linecast(Vector3 start, Vector3 end, RaycastHit& hit, uint32_t layerMask, QueryTriggerInteraction q) {
    const Vector3 d = end - start;
    const float length = d.magnitude();
    // Written as a negation so that a NaN length is refused along with zero; the division below
    // needs a positive one.
    if (!(length > 0.0f)) return false;
    return Raycast(start, d / length, hit, length, layerMask, q);
}

bool PhysicsWorld::Linecast(Vector3 start, Vector3 end, uint32_t layerMask, QueryTriggerInteraction q) {
    RaycastHit hit;
    return Linecast(start, end, hit, layerMask, q);
}

std::vector<RaycastHit> PhysicsWorld::RaycastAll(Vector3 origin, Vector3 direction, float maxDistance,
                                                 uint32_t layerMask, QueryTriggerInteraction q) {
    std::vector<RaycastHit> out;
    if (!UsableRay(origin, direction, maxDistance)) return out;
    const Vector3 end = origin + direction * maxDistance;
    AllRay cb(origin, end, layerMask, HitTriggers(q));
    dynamics_->rayTest(ToBt(origin), ToBt(end), cb);
    // Bullet reports hits in no useful order. Sorting first is what makes the first hit kept for a
    // collider its nearest: a mesh at 0.5 and 0.2 and a box at 0.3 give the mesh at 0.2, then the
    // box.
    std::sort(cb.hits.begin(), cb.hits.end(), [](const AllRay::Hit& a, const AllRay::Hit& b) { return a.fraction < b.fraction; });
    for (const AllRay::Hit& h : cb.hits) {
        const RaycastHit hit = MakeHit(h.collider, origin, direction, h.fraction * maxDistance, h.normal);
        // One hit per collider, its nearest (a mesh or terrain reports every triangle).
        const bool seen = std::any_of(out.begin(), out.end(), [&](const RaycastHit& o) { return o.collider == hit.collider; });
        if (!seen) out.push_back(hit);
    }
    return out;
}

// Tests a temporary sphere object that is never added to the world. Each collider is listed once,
// in the order Bullet finds them, and bad input gives an empty list.
std::vector<Collider*> PhysicsWorld::OverlapSphere(Vector3 center, float radius, uint32_t layerMask,
                                                   QueryTriggerInteraction q) {
    std::vector<Collider*> out;
    if (!(radius >= 0.0f) || !std::isfinite(radius) || !std::isfinite(center.x) || !std::isfinite(center.y) ||
        !std::isfinite(center.z))
        return out;
    // A radius of zero becomes a tiny sphere, so a point can be queried too.
    btSphereShape sphere(std::max(radius, 1e-4f));
    btCollisionObject probe;
    probe.setCollisionShape(&sphere);
    probe.setWorldTransform(ToBt(center, Quaternion::identity));

    struct Callback : btCollisionWorld::ContactResultCallback {
        const btCollisionObject* probe;
        uint32_t mask;
        bool triggers;
        std::vector<Collider*>* out;
        bool needsCollision(btBroadphaseProxy* proxy) const override {
            return proxy->m_clientObject != probe && ObjectMayCount(proxy, triggers);
        }
        btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int part0, int index0,
                                 const btCollisionObjectWrapper* w1, int part1, int index1) override {
            // Points up to 0.1 mm apart still count as touching; Bullet can report wider gaps.
            if (cp.getDistance() > 1e-4f) return 0;
            // Bullet may pass the probe on either side, so the side that is not the probe supplies
            // the object, part, index and point.
            const bool firstIsProbe = w0->getCollisionObject() == probe;
            const btCollisionObject* other = firstIsProbe ? w1->getCollisionObject() : w0->getCollisionObject();
            Collider* c = firstIsProbe ? PhysicsWorld::ColliderOf(other, part1, index1, FromBt(cp.getPositionWorldOnB()))
                                       : PhysicsWorld::ColliderOf(other, part0, index0, FromBt(cp.getPositionWorldOnA()));
            if (!c || !Counts(other, c, mask, triggers)) return 0;
            // One collider can give many contact points, hence the search before adding.
            if (std::find(out->begin(), out->end(), c) == out->end()) out->push_back(c);
            return 0;
        }
    } cb;
    cb.probe = &probe;
    cb.mask = layerMask;
    cb.triggers = HitTriggers(q);
    cb.out = &out;
    dynamics_->contactTest(&probe, cb);
    return out;
}

// As with collisions, the body's transform is preferred to that of the collider that was hit.
Transform* RaycastHit::transform() const {
    if (rigidbody) return &rigidbody->transform();
    return collider ? &collider->transform() : nullptr;
}
