/*
 * Turns Bullet's contact manifolds into trigger and collision callbacks. After a step, FindPairs
 * reduces the contact points to sorted lists of collider pairs, compares them with the lists kept
 * from the step before and queues a delivery for either side of a pair; Deliver then walks that
 * queue and calls the components through DeliverTo. The kept lists hold plain collider pointers,
 * so a collider that leaves must be taken out of them by ColliderLeft or ColliderDestroyed. The
 * first saves the exit for the next FindPairs, the second tells the other side at once.
 */
#include "engine/physics/PhysicsWorld.h"

// Contact pairs: trigger enter/stay/exit and collision events, worked out after each
// step and delivered to the components of both sides.

#include <algorithm>
#include <exception>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/physics/BulletMath.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorldInternal.h"
#include "engine/physics/Rigidbody.h"

namespace {

// By the time pairs are worked out the solver has already changed a dynamic body's velocity, so
// the value PushPoses saved before the step is used. PushPoses does not save one for kinematic
// bodies, hence their own velocity. Without a live body the side counts as standing still.
Vector3 VelocityBefore(const Collider* c) {
    const Rigidbody* rb = c ? c->attachedRigidbody() : nullptr;
    if (!rb || !rb->body()) return Vector3::zero;
    return rb->isKinematic() ? rb->velocity() : rb->preStepVelocity();
}

}  // namespace

// ---- colliders leaving ------------------------------------------------------------

void PhysicsWorld::ColliderLeft(Collider* c) {
    auto involves = [c](const Pair& p) { return p.a == c || p.b == c; };
    for (const Pair& p : lastTriggers_) {
        if (!involves(p)) continue;
        Collider* other = p.a == c ? p.b : p.a;
        // Queued for the other side only, with -1 because an exit carries no Collision record.
        if (other != c) pendingExits_.push_back({EventKind::TriggerExit, other, c, -1});
    }
    std::erase_if(lastTriggers_, involves);
    // Contact pairs end without an event. Forgetting them means that the same two colliders report
    // a new collision if they meet again.
    std::erase_if(lastContacts_, involves);
}

void PhysicsWorld::ColliderDestroyed(Collider* c) {
    // The collider's memory goes at the end of this frame: its pairs cannot wait for
    // the next step. The other side hears the exit now.
    if (std::any_of(pendingExits_.begin(), pendingExits_.end(), [c](const Delivery& d) { return d.self == c || d.other == c; })) {
        // Exits that ColliderLeft queued and that name this collider as the other side are copied
        // out, the queue is trimmed, and only then are they delivered. Entries addressed to the
        // collider itself are dropped.
        std::vector<Delivery> due;
        for (const Delivery& d : pendingExits_)
            if (d.other == c && d.self != c) due.push_back(d);
        std::erase_if(pendingExits_, [c](const Delivery& d) { return d.self == c || d.other == c; });
        for (const Delivery& d : due) DeliverTo(d.kind, d.self, d.other, nullptr);
    }
    bool any = false;
    for (const Pair& p : lastTriggers_) any = any || p.a == c || p.b == c;
    if (any) {
        std::vector<Pair> ended;
        for (const Pair& p : lastTriggers_)
            if (p.a == c || p.b == c) ended.push_back(p);
        // Trimmed before the calls below, so the next FindPairs cannot report these pairs a second
        // time.
        std::erase_if(lastTriggers_, [c](const Pair& p) { return p.a == c || p.b == c; });
        for (const Pair& p : ended) {
            if (p.a != c) DeliverTo(EventKind::TriggerExit, p.a, p.b, nullptr);
            if (p.b != c) DeliverTo(EventKind::TriggerExit, p.b, p.a, nullptr);
        }
    }
    std::erase_if(lastContacts_, [c](const Pair& p) { return p.a == c || p.b == c; });
    if (c->physics_ == this) RemoveCollider(c);
}

// ---- events -------------------------------------------------------------------------

Collider* PhysicsWorld::ColliderOf(const btCollisionObject* object, int childIndex) {
    if (!object) return nullptr;
    // The user index says what the user pointer points to, so it has to be checked before either
    // cast.
    if (object->getUserIndex() == kOwnerCollider) return static_cast<Collider*>(object->getUserPointer());
    if (object->getUserIndex() != kOwnerRigidbody) return nullptr;
    const auto* rb = static_cast<const Rigidbody*>(object->getUserPointer());
    const auto& parts = rb->colliders_;
    if (parts.empty()) return nullptr;
    // The child number is used directly as an index into the body's collider list, so compound and
    // list must keep the same order. With three colliders, child 1 gives the second one, while -1
    // or 3 falls back to the first.
    return childIndex >= 0 && static_cast<size_t>(childIndex) < parts.size() ? parts[static_cast<size_t>(childIndex)]
                                                                             : parts.front();
}

// A compound reports which child was touched with part -1 and the child's number; a
// triangle mesh inside it reports its part and triangle number instead, so the mesh
// child is found among the body's meshes (by the point, when it has more than one).
Collider* PhysicsWorld::ColliderOf(const btCollisionObject* object, int partId, int index, Vector3 where) {
    if (partId < 0 || !object || object->getUserIndex() != kOwnerRigidbody) return ColliderOf(object, index);
    const auto* rb = static_cast<const Rigidbody*>(object->getUserPointer());
    Collider* best = nullptr;
    float bestGap = Mathf::Infinity;
    for (Collider* c : rb->colliders_) {
        if (!c->shape_ || !c->shape_->isConcave()) continue;
        const Bounds b = c->bounds();
        // Squared distance from the touched point to the mesh's bounds. The strict comparison
        // below lets the earlier collider win a tie, as when two bounds both hold the point.
        const float gap = (b.ClosestPoint(where) - where).sqrMagnitude();
        if (gap < bestGap) {
            best = c;
            bestGap = gap;
        }
    }
    return best ? best : ColliderOf(object, index);
}

// Fills deliveries_ in a fixed order: saved exits, trigger changes, then new collisions. It must
// run after the simulation step, while the dispatcher still holds that step's manifolds, and
// before Deliver.
void PhysicsWorld::FindPairs() {
    triggers_.clear();
    contacts_.clear();
    const int manifolds = dispatcher_->getNumManifolds();
    for (int i = 0; i < manifolds; ++i) {
        const btPersistentManifold* m = dispatcher_->getManifoldByIndexInternal(i);
        const int points = m->getNumContacts();
        // Bullet keeps a manifold while two bounding boxes overlap, so one without points means
        // near but not touching.
        if (points == 0) continue;
        const btCollisionObject* o0 = m->getBody0();
        const btCollisionObject* o1 = m->getBody1();
        if (o0->getUserIndex() <= 0 || o1->getUserIndex() <= 0) continue;  // not ours
        const bool trigger = IsTriggerObject(o0) || IsTriggerObject(o1);
        // Two objects that no contact can push give no collision event. Trigger volumes are
        // themselves static or kinematic, so they must be let past this test.
        if (!trigger && o0->isStaticOrKinematicObject() && o1->isStaticOrKinematicObject()) continue;
        for (int k = 0; k < points; ++k) {
            const btManifoldPoint& pt = m->getContactPoint(k);
            // Bullet also keeps points that are still slightly apart. A trigger counts only once
            // the shapes touch or overlap.
            if (trigger && pt.getDistance() > 0.0f) continue;
            Collider* c0 = ColliderOf(o0, pt.m_partId0, pt.m_index0, FromBt(pt.getPositionWorldOnA()));
            Collider* c1 = ColliderOf(o1, pt.m_partId1, pt.m_index1, FromBt(pt.getPositionWorldOnB()));
            if (!c0 || !c1 || c0 == c1) continue;
            if (trigger) {
                // A trigger pair needs at least one collider that belongs to a body.
                if (!c0->attached_ && !c1->attached_) continue;
                // The trigger first; two triggers by address, so each pair has one spelling.
                const bool swap = c0->isTrigger_ && c1->isTrigger_ ? c1 < c0 : !c0->isTrigger_;
                Pair p{swap ? c1 : c0, swap ? c0 : c1, -1};
                // Catches repeats from neighbouring points; sort and unique below remove the
                // others, such as the second A-B in A-B, A-C, A-B.
                if (triggers_.empty() || !(triggers_.back() == p)) triggers_.push_back(p);
            } else {
                const bool swap = c1 < c0;
                // The manifold's number travels with the pair so that its points can be read again
                // below.
                Pair p{swap ? c1 : c0, swap ? c0 : c1, i};
                if (contacts_.empty() || !(contacts_.back() == p)) contacts_.push_back(p);
            }
        }
    }
    std::sort(triggers_.begin(), triggers_.end());
    triggers_.erase(std::unique(triggers_.begin(), triggers_.end()), triggers_.end());
    std::sort(contacts_.begin(), contacts_.end());
    contacts_.erase(std::unique(contacts_.begin(), contacts_.end()), contacts_.end());

    deliveries_.clear();
    collisionsUsed_ = 0;
    // Pairs ended by a collider leaving: their exits come first, before a new Enter of the same two.
    deliveries_.insert(deliveries_.end(), pendingExits_.begin(), pendingExits_.end());
    pendingExits_.clear();
    // Trigger pairs: a merge of this step's sorted list with the last one.
    size_t a = 0, b = 0;
    // Example with P < Q < R: now P and R, before P and Q. P is in both and gets Stay, Q sorts
    // before R and gets Exit, then the old list is used up and R gets Enter.
    while (a < triggers_.size() || b < lastTriggers_.size()) {
        if (b == lastTriggers_.size() || (a < triggers_.size() && triggers_[a] < lastTriggers_[b])) {
            const Pair& p = triggers_[a++];
            deliveries_.push_back({EventKind::TriggerEnter, p.a, p.b, -1});
            deliveries_.push_back({EventKind::TriggerEnter, p.b, p.a, -1});
        } else if (a == triggers_.size() || lastTriggers_[b] < triggers_[a]) {
            const Pair& p = lastTriggers_[b++];
            deliveries_.push_back({EventKind::TriggerExit, p.a, p.b, -1});
            deliveries_.push_back({EventKind::TriggerExit, p.b, p.a, -1});
        } else {
            const Pair& p = triggers_[a++];
            ++b;
            deliveries_.push_back({EventKind::TriggerStay, p.a, p.b, -1});
            deliveries_.push_back({EventKind::TriggerStay, p.b, p.a, -1});
        }
    }
    // New contact pairs: a report for each side.
    b = 0;
    for (const Pair& p : contacts_) {
        while (b < lastContacts_.size() && lastContacts_[b] < p) ++b;
        // Already touching after the last step: a collision is reported only when it begins.
        if (b < lastContacts_.size() && lastContacts_[b] == p) continue;
        const btPersistentManifold* m = dispatcher_->getManifoldByIndexInternal(p.collision);
        // Grown before the references below are taken, since resizing can move the elements.
        // Deliveries store indexes for the same reason: with 4 records in use the size becomes 6
        // and the pair takes slots 4 and 5.
        if (collisions_.size() < collisionsUsed_ + 2) collisions_.resize(collisionsUsed_ + 2);
        Collision& forA = collisions_[collisionsUsed_];
        Collision& forB = collisions_[collisionsUsed_ + 1];
        forA.contacts.clear();
        forB.contacts.clear();
        // Each record describes the opposite side: what A receives names B.
        forA.collider = p.b;
        forA.rigidbody = p.b->attached_;
        forB.collider = p.a;
        forB.rigidbody = p.a->attached_;
        forA.relativeVelocity = VelocityBefore(p.b) - VelocityBefore(p.a);
        forB.relativeVelocity = -forA.relativeVelocity;
        Vector3 impulse = Vector3::zero;
        for (int k = 0; k < m->getNumContacts(); ++k) {
            const btManifoldPoint& pt = m->getContactPoint(k);
            Collider* c0 = ColliderOf(m->getBody0(), pt.m_partId0, pt.m_index0, FromBt(pt.getPositionWorldOnA()));
            Collider* c1 = ColliderOf(m->getBody1(), pt.m_partId1, pt.m_index1, FromBt(pt.getPositionWorldOnB()));
            // Two compounds share one manifold for all their children, so points of other child
            // pairs are left out.
            if (!((c0 == p.a && c1 == p.b) || (c0 == p.b && c1 == p.a))) continue;
            // Bullet's normal points from body 1 into body 0.
            const Vector3 into0 = FromBt(pt.m_normalWorldOnB);
            // Pairs are ordered by address, so A may be either of Bullet's bodies; the normal is
            // flipped to point into A in both cases.
            const Vector3 intoA = c0 == p.a ? into0 : -into0;
            const Vector3 point = FromBt((pt.getPositionWorldOnA() + pt.getPositionWorldOnB()) * 0.5f);
            forA.contacts.push_back({point, intoA, pt.getDistance(), p.a, p.b});
            forB.contacts.push_back({point, -intoA, pt.getDistance(), p.b, p.a});
            // Sums the impulses along the contact normals; friction is not part of it.
            impulse += intoA * pt.getAppliedImpulse();
        }
        forA.impulse = impulse;
        forB.impulse = -impulse;
        deliveries_.push_back({EventKind::Collision, p.a, p.b, static_cast<int>(collisionsUsed_)});
        deliveries_.push_back({EventKind::Collision, p.b, p.a, static_cast<int>(collisionsUsed_ + 1)});
        collisionsUsed_ += 2;
    }
    // Swapping makes this step's lists the remembered ones and keeps both buffers for reuse.
    std::swap(triggers_, lastTriggers_);
    std::swap(contacts_, lastContacts_);
}

void PhysicsWorld::Deliver() {
    for (size_t i = 0; i < deliveries_.size(); ++i) {
        const Delivery d = deliveries_[i];
        DeliverTo(d.kind, d.self, d.other,
                  d.collision >= 0 ? &collisions_[static_cast<size_t>(d.collision)] : nullptr);
    }
}

void PhysicsWorld::DeliverTo(EventKind kind, Collider* self, Collider* other, const Collision* collision) {
    // A removed collider's side hears nothing; only what is still in the world is told.
    if (!self->isActiveAndEnabled() || !self->physics_) return;
    const uint16_t bit = kind == EventKind::Collision ? kCallsCollision : kCallsTrigger;
    GameObject* targets[2] = {&self->gameObject(), nullptr};
    // The body's object is a second target only when it differs from the collider's own, so no
    // component hears the same event twice.
    if (self->attached_ && &self->attached_->gameObject() != targets[0]) targets[1] = &self->attached_->gameObject();
    for (GameObject* go : targets) {
        if (!go || !go->activeInHierarchy()) continue;
        receivers_.clear();
        for (Component* comp : go->components())
            if (comp->callbackMask() & bit) receivers_.push_back(comp);
        for (Component* comp : receivers_) {
            if (!comp->isActiveAndEnabled()) continue;  // an earlier callback may have switched it off
            const char* what = "OnCollisionEnter";
            // Caught per component, so one that throws is logged and the remaining receivers still
            // get their call.
            try {
                switch (kind) {
                    case EventKind::TriggerEnter: what = "OnTriggerEnter"; comp->OnTriggerEnter(*other); break;
                    case EventKind::TriggerStay: what = "OnTriggerStay"; comp->OnTriggerStay(*other); break;
                    case EventKind::TriggerExit: what = "OnTriggerExit"; comp->OnTriggerExit(*other); break;
                    case EventKind::Collision: comp->OnCollisionEnter(*collision); break;
                }
            } catch (const std::exception& e) {
                LogComponentException(comp, what, e.what());
            } catch (...) {
                LogComponentException(comp, what, "unknown exception");
            }
        }
    }
}

GameObject* Collision::gameObject() const { return collider ? &collider->gameObject() : nullptr; }

// The body's transform comes first, so a hit on a child collider leads to the object that moves as
// a whole.
Transform* Collision::transform() const {
    if (rigidbody) return &rigidbody->transform();
    return collider ? &collider->transform() : nullptr;
}
