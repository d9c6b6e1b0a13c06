/*
 * Keeps a Bullet world in line with the scene's colliders and bodies and advances it. Colliders
 * without a body become objects listed in statics_; those under a body become parts of its
 * compound shape, or separate trigger volumes that follow it. PhysicsStep runs the hooks, pushes
 * changed transforms into Bullet, simulates, writes the new poses back, and only then finds and
 * delivers contacts. The pose last seen on each side is stored, so a transform changed from
 * outside can be told from one the step itself wrote.
 */
#include "engine/physics/PhysicsWorld.h"

// Construction, settings, layers, registration of colliders and bodies, and the step.
// Pairs and their callbacks are in PhysicsContacts.cpp, casts in PhysicsQueries.cpp.

#include <algorithm>
#include <cmath>
#include <exception>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/physics/BulletMath.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"

namespace {

// Null for a collider without a body and for an object that was added by hand.
Rigidbody* OwnerBody(const btCollisionObject* o) {
    switch (o->getUserIndex()) {
        case kOwnerRigidbody: return static_cast<Rigidbody*>(o->getUserPointer());
        case kOwnerCollider: return static_cast<Collider*>(o->getUserPointer())->attachedRigidbody();
        default: return nullptr;
    }
}

// Layers, static pairs and a body's own trigger volumes are sorted out before
// Bullet spends any narrow-phase work on them.
struct PairFilter : btOverlapFilterCallback {
    bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override {
        // Both sides must accept each other. Bullet leaves its own group and mask test out once a
        // filter callback is set, so it has to be made here.
        if (!(p0->m_collisionFilterGroup & p1->m_collisionFilterMask) ||
            !(p1->m_collisionFilterGroup & p0->m_collisionFilterMask))
            return false;
        const auto* o0 = static_cast<const btCollisionObject*>(p0->m_clientObject);
        const auto* o1 = static_cast<const btCollisionObject*>(p1->m_clientObject);
        // Kinematic objects are not static in this test, so a body's trigger volumes can still
        // pair with static scenery.
        if (o0->isStaticObject() && o1->isStaticObject()) return false;
        if (o0->getUserIndex() > 0 && o1->getUserIndex() > 0) {
            const Rigidbody* b0 = OwnerBody(o0);
            // The null check matters: two objects without a body would otherwise look like parts
            // of the same one.
            if (b0 && b0 == OwnerBody(o1)) return false;
        }
        return true;
    }
};

// Number of ancestors, 0 for a root. WriteBackPoses sorts by it.
int Depth(const Transform& t) {
    int d = 0;
    for (const Transform* p = t.parent(); p; p = p->parent()) ++d;
    return d;
}

}  // namespace

PhysicsWorld::PhysicsWorld(World& world) : world_(&world) {
    filter_ = std::make_unique<PairFilter>();
    configuration_ = std::make_unique<btDefaultCollisionConfiguration>();
    dispatcher_ = std::make_unique<btCollisionDispatcher>(configuration_.get());
    broadphase_ = std::make_unique<btDbvtBroadphase>();
    solver_ = std::make_unique<btSequentialImpulseConstraintSolver>();
    // The world keeps plain pointers to these parts, so they must all live longer than it does.
    dynamics_ = std::make_unique<btDiscreteDynamicsWorld>(dispatcher_.get(), broadphase_.get(), solver_.get(),
                                                          configuration_.get());
    dynamics_->setGravity(ToBt(gravity_));
    // Static objects are updated by hand when they move; only moving ones each step.
    dynamics_->setForceUpdateAllAabbs(false);
    broadphase_->getOverlappingPairCache()->setOverlapFilterCallback(filter_.get());
    for (uint32_t& m : layerMasks_) m = LayerMask::Everything;
}

PhysicsWorld::~PhysicsWorld() {
    // Objects normally leave before their world's services; anything left is let go here.
    for (Rigidbody* rb : bodies_) {
        // Trigger volumes are objects of their own and must be taken out one by one. Solid
        // colliders exist only inside the compound, so clearing their links is enough.
        for (Collider* c : rb->triggers_) {
            if (c->object_) dynamics_->removeCollisionObject(c->object_.get());
            // With the link cleared, a later RemoveCollider for this collider returns at its first
            // test.
            c->physics_ = nullptr;
            c->attached_ = nullptr;
        }
        for (Collider* c : rb->colliders_) {
            c->physics_ = nullptr;
            c->attached_ = nullptr;
        }
        if (rb->body_) {
            // Constraints refer to the body, so they go before it does.
            DropConstraints(*rb->body_);
            dynamics_->removeRigidBody(rb->body_.get());
        }
        rb->physics_ = nullptr;
        rb->triggers_.clear();
        rb->colliders_.clear();
    }
    for (Collider* c : statics_) {
        if (c->object_) dynamics_->removeCollisionObject(c->object_.get());
        c->physics_ = nullptr;
    }
    // What is left was added by hand. Going from the end keeps the remaining indexes valid while
    // the array shrinks.
    for (int i = dynamics_->getNumCollisionObjects() - 1; i >= 0; --i)
        dynamics_->removeCollisionObject(dynamics_->getCollisionObjectArray()[i]);
}

// ---- settings -------------------------------------------------------------------

void PhysicsWorld::SetGravity(Vector3 g) {
    gravity_ = g;
    dynamics_->setGravity(ToBt(g));
    for (Rigidbody* rb : bodies_) {
        rb->ApplySettings();
        // A sleeping body is not simulated and would not react to the new gravity.
        rb->Wake();
    }
}

void PhysicsWorld::AddConstraint(btTypedConstraint* constraint, bool disableCollisionsBetweenLinkedBodies) {
    if (!constraint) return;
    dynamics_->addConstraint(constraint, disableCollisionsBetweenLinkedBodies);
    if (!disableCollisionsBetweenLinkedBodies) return;
    // Bullet stops making contacts between joined bodies but keeps solving the
    // ones they already had: a trailer touching the truck as it couples would
    // shove the truck onto its rear wheels for good. Drop the pair; it comes
    // back without contacts.
    btBroadphaseProxy* a = constraint->getRigidBodyA().getBroadphaseHandle();
    btBroadphaseProxy* b = constraint->getRigidBodyB().getBroadphaseHandle();
    // A body has a broadphase handle only while it is in the world; without both there is no pair
    // to drop.
    if (a && b) broadphase_->getOverlappingPairCache()->removeOverlappingPair(a, b, dispatcher_.get());
}
void PhysicsWorld::RemoveConstraint(btTypedConstraint* constraint) {
    // The lookup lets an owner call this for a constraint that has already gone with one of its
    // bodies.
    if (constraint && HasConstraint(constraint)) dynamics_->removeConstraint(constraint);
}

// Compares addresses only and does not look into the constraint.
bool PhysicsWorld::HasConstraint(const btTypedConstraint* constraint) const {
    for (int i = 0; i < dynamics_->getNumConstraints(); ++i)
        if (dynamics_->getConstraint(i) == constraint) return true;
    return false;
}

// A joint must not outlive a body it holds: the solver would step a freed body.
// Its owner sees it gone (HasConstraint) and lets it go.
void PhysicsWorld::DropConstraints(btRigidBody& body) {
    while (body.getNumConstraintRefs() > 0) dynamics_->removeConstraint(body.getConstraintRef(0));
}

int PhysicsWorld::AddPreStepHook(std::function<void(float)> hook) {
    // Ids only count upwards, so an old id does not match a newer hook.
    hooks_.push_back({nextHookId_, std::move(hook)});
    return nextHookId_++;
}

void PhysicsWorld::RemovePreStepHook(int id) {
    for (Hook& h : hooks_)
        if (h.id == id) h.fn = nullptr;  // the list may be running; emptied slots go after the step
    if (!inStep_) std::erase_if(hooks_, [](const Hook& h) { return !h.fn; });
}

// ---- layers -----------------------------------------------------------------------

void PhysicsWorld::IgnoreLayerCollision(int a, int b, bool ignore) {
    if (a < 0 || a >= 32 || b < 0 || b >= 32) {
        Log::Warning("PhysicsWorld::IgnoreLayerCollision: layers must be 0 to 31, not " + std::to_string(a) +
                     " and " + std::to_string(b));
        return;
    }
    const uint32_t ua = static_cast<uint32_t>(a), ub = static_cast<uint32_t>(b);
    if (ignore) {
        // Both masks are changed because PairFilter asks both sides. For layers 3 and 5 this
        // clears bit 5 in the mask of layer 3 and bit 3 in that of layer 5.
        layerMasks_[ua] &= ~(1u << ub);
        layerMasks_[ub] &= ~(1u << ua);
    } else {
        layerMasks_[ua] |= 1u << ub;
        layerMasks_[ub] |= 1u << ua;
    }
    // Takes every registered object out and puts it back, so the cost grows with the whole world.
    RefreshFilters();
}

bool PhysicsWorld::GetIgnoreLayerCollision(int a, int b) const {
    // A layer out of range counts as not ignored, which agrees with CollisionMask returning
    // Everything for it.
    if (a < 0 || a >= 32 || b < 0 || b >= 32) return false;
    return (layerMasks_[static_cast<uint32_t>(a)] & (1u << static_cast<uint32_t>(b))) == 0;
}

uint32_t PhysicsWorld::CollisionMask(int layer) const {
    return layer >= 0 && layer < 32 ? layerMasks_[static_cast<uint32_t>(layer)] : LayerMask::Everything;
}

// The group and mask are stored with the broadphase proxy made here, which is where PairFilter
// reads them. Rigid bodies need Bullet's own call for them, or they would not be simulated as
// bodies.
void PhysicsWorld::AddObject(btCollisionObject* object, int layer, bool isBody) {
    const int group = FilterGroup(layer);
    const int mask = static_cast<int>(CollisionMask(layer));
    if (isBody)
        dynamics_->addRigidBody(static_cast<btRigidBody*>(object), group, mask);
    else
        dynamics_->addCollisionObject(object, group, mask);
}

void PhysicsWorld::RemoveObject(btCollisionObject* object) {
    // Must come before the removal, which destroys the manifolds that show what was touching.
    WakeTouching(*object);
    if (btRigidBody* body = btRigidBody::upcast(object))
        dynamics_->removeRigidBody(body);
    else
        dynamics_->removeCollisionObject(object);
}

// Bullet drops the contacts of a leaving object without waking what rested on it,
// which would then hang in the air asleep.
void PhysicsWorld::WakeTouching(const btCollisionObject& object) {
    const int manifolds = dispatcher_->getNumManifolds();
    for (int i = 0; i < manifolds; ++i) {
        const btPersistentManifold* m = dispatcher_->getManifoldByIndexInternal(i);
        const btCollisionObject* other = m->getBody0() == &object   ? m->getBody1()
                                         : m->getBody1() == &object ? m->getBody0()
                                                                    : nullptr;
        // The manifold gives out const objects, but waking one changes it. Static and kinematic
        // neighbours do not rest on anything and are passed over.
        if (other && !other->isStaticOrKinematicObject()) const_cast<btCollisionObject*>(other)->activate();
    }
}

// Bullet only filters pairs when they form, so changed masks take a fresh start.
void PhysicsWorld::RefreshFilters() {
    auto readd = [this](btCollisionObject* o, int layer) {
        const bool isBody = btRigidBody::upcast(o) != nullptr;
        // Leaving and entering can change the activation state, so it is read first and put back
        // by force. Trigger volumes on bodies depend on theirs to stay awake.
        const int state = o->getActivationState();
        RemoveObject(o);
        AddObject(o, layer, isBody);
        o->forceActivationState(state);
    };
    for (Rigidbody* rb : bodies_) {
        if (rb->body_) readd(rb->body_.get(), rb->gameObject().layer);
        for (Collider* c : rb->triggers_)
            if (c->object_) readd(c->object_.get(), c->layer_);
    }
    for (Collider* c : statics_)
        if (c->object_) readd(c->object_.get(), c->layer_);
}

// ---- registration -----------------------------------------------------------------

namespace {
// Looks for the nearest body, starting at the collider's own object and going up. A Rigidbody
// without a live Bullet body is passed over, and RemoveBody relies on that.
Rigidbody* FindBody(const Collider& c) {
    for (const Transform* t = &c.transform(); t; t = t->parent()) {
        for (Rigidbody* rb : t->gameObject().GetComponents<Rigidbody>())
            if (rb->body()) return rb;
    }
    return nullptr;
}
}  // namespace

void PhysicsWorld::AddCollider(Collider* c) {
    if (c->physics_) return;
    // Set before the shape is built, so a collider that ends up without one still counts as
    // registered. It then has neither object nor list entry, and RemoveCollider copes with that.
    c->physics_ = this;
    c->layer_ = std::clamp(c->gameObject().layer, 0, 31);
    Rigidbody* rb = FindBody(*c);
    const Transform& t = c->transform();
    const Vector3 scale = t.lossyScale();
    c->shape_ = c->BuildShape(scale);
    if (!c->shape_) return;  // nothing to collide with yet (an empty mesh or terrain)
    // A shape that is only for static use may sit on a kinematic body, but not on one the solver
    // moves.
    if (rb && c->staticOnly() && !rb->isKinematic()) {
        Log::Warning(c->TypeName() + " on '" + c->name() +
                     "' cannot move with a body; it stays out of physics (use a convex mesh)");
        c->shape_.reset();
        return;
    }
    Vector3 offPos;
    Quaternion offRot;
    c->ShapeOffset(scale, offPos, offRot);
    const Vector3 pos = t.position();
    const Quaternion rot = t.rotation();
    // PushPoses compares these values with the transform to notice that a static collider was
    // moved.
    c->seenLocalPos_ = t.localPosition();
    c->seenLocalRot_ = t.localRotation();
    c->seenParent_ = t.parent();

    if (rb) {
        c->attached_ = rb;
        const Vector3 bodyPos = rb->position();
        const Quaternion inv = Quaternion::Inverse(rb->rotation());
        // The shape's place in the body's frame. With an unrotated body at (10, 0, 0), a collider
        // at (12, 0, 0) and a shape offset of (0, 1, 0), the result is (2, 1, 0).
        c->offsetPos_ = inv * (pos + rot * offPos - bodyPos);
        c->offsetRot_ = (inv * rot * offRot).normalized();
        if (c->isTrigger_) {
            c->object_ = std::make_unique<btCollisionObject>();
            c->object_->setCollisionShape(c->shape_.get());
            // A separate object, since the body's compound is solid as a whole. Being kinematic
            // rather than static, it passes the static pair test in PairFilter.
            c->object_->setCollisionFlags(btCollisionObject::CF_NO_CONTACT_RESPONSE |
                                          btCollisionObject::CF_KINEMATIC_OBJECT);
            // Bullet skips a pair when both objects are inactive, so a volume that fell asleep
            // would miss sleeping or static neighbours.
            c->object_->forceActivationState(DISABLE_DEACTIVATION);
            c->object_->setUserPointer(c);
            // Has to be set before AddObject: adding already runs PairFilter, which needs the
            // owner to keep the volume apart from its own body.
            c->object_->setUserIndex(kOwnerCollider);
            c->object_->setWorldTransform(ToBt(rb->position(), rb->rotation()) * ToBt(c->offsetPos_, c->offsetRot_));
            AddObject(c->object_.get(), c->layer_, false);
            // The slot in the body's list, used for quick removal in RemoveCollider.
            c->listIndex_ = static_cast<int>(rb->triggers_.size());
            rb->triggers_.push_back(c);
        } else {
            // A solid collider gets no object of its own; the body's rebuilt compound carries it.
            rb->colliders_.push_back(c);
            rb->RebuildShape();
        }
        return;
    }

    c->attached_ = nullptr;
    // Without a body the offset is measured from the collider's own transform.
    c->offsetPos_ = offPos;
    c->offsetRot_ = offRot;
    const btTransform pose = ToBt(pos + rot * offPos, rot * offRot);
    if (c->isTrigger_) {
        c->object_ = std::make_unique<btCollisionObject>();
        c->object_->setCollisionShape(c->shape_.get());
        c->object_->setCollisionFlags(btCollisionObject::CF_NO_CONTACT_RESPONSE | btCollisionObject::CF_STATIC_OBJECT);
        c->object_->setWorldTransform(pose);
        AddObject(c->object_.get(), c->layer_, false);
        c->object_->forceActivationState(ISLAND_SLEEPING);  // static: Bullet looks at it when a body comes by
    } else {
        // Zero mass makes Bullet treat the body as static, and with no motion state the pose comes
        // from the info below.
        btRigidBody::btRigidBodyConstructionInfo info(0.0f, nullptr, c->shape_.get());
        info.m_startWorldTransform = pose;
        auto body = std::make_unique<btRigidBody>(info);
        c->object_ = std::move(body);
        AddObject(c->object_.get(), c->layer_, true);
    }
    c->object_->setUserPointer(c);
    c->object_->setUserIndex(kOwnerCollider);
    c->listIndex_ = static_cast<int>(statics_.size());
    statics_.push_back(c);
}

void PhysicsWorld::RemoveCollider(Collider* c) {
    if (c->physics_ != this) return;
    Rigidbody* rb = c->attached_;
    // Out of the world first; the object and the shape it points to are freed further down, in
    // that order.
    if (c->object_) RemoveObject(c->object_.get());
    auto dropFrom = [c](std::vector<Collider*>& list) {
        const size_t i = static_cast<size_t>(c->listIndex_);
        if (c->listIndex_ < 0 || i >= list.size() || list[i] != c) return;
        // The last entry fills the gap, so removal does not shift the list: taking B from A, B, C,
        // D leaves A, D, C, and D's index becomes 1. The check above makes sure that the stored
        // index still belongs to this collider.
        list[i] = list.back();
        list[i]->listIndex_ = static_cast<int>(i);
        list.pop_back();
    };
    if (rb) {
        if (c->object_) {
            dropFrom(rb->triggers_);
        } else {
            // Erased in place, so the remaining colliders keep their order.
            std::erase(rb->colliders_, c);
            c->physics_ = nullptr;  // out before the compound is rebuilt without it
            rb->RebuildShape();
        }
    } else if (c->object_) {
        // A collider that never got an object was never listed, so there is nothing to drop.
        dropFrom(statics_);
    }
    c->object_.reset();
    c->shape_.reset();
    c->physics_ = nullptr;
    c->attached_ = nullptr;
    c->listIndex_ = -1;
    c->childIndex_ = -1;
}

void PhysicsWorld::AddBody(Rigidbody* rb) {
    if (rb->physics_) return;
    rb->physics_ = this;
    // Starts empty; ReattachColliders below fills it with the colliders that now belong to this
    // body.
    rb->compound_ = std::make_unique<btCompoundShape>();
    const Transform& t = rb->transform();
    rb->appliedCom_ = rb->centerOfMass_;
    btRigidBody::btRigidBodyConstructionInfo info(rb->mass_, nullptr, rb->compound_.get());
    // Bullet places a body by its centre of mass, so the object's pose is shifted by it. An
    // unrotated object at (5, 0, 0) with its centre at (0, -0.5, 0) gives a body at (5, -0.5, 0).
    info.m_startWorldTransform = ToBt(t.position(), t.rotation()) * ToBt(rb->appliedCom_, Quaternion::identity);
    rb->body_ = std::make_unique<btRigidBody>(info);
    rb->body_->setUserPointer(rb);
    rb->body_->setUserIndex(kOwnerRigidbody);
    rb->ApplySettings();
    AddObject(rb->body_.get(), rb->gameObject().layer, true);
    rb->listIndex_ = static_cast<int>(bodies_.size());
    bodies_.push_back(rb);
    rb->seenPos_ = t.position();
    rb->seenRot_ = t.rotation();
    // A move requested before the body existed must not be carried out now.
    rb->hasMovePos_ = rb->hasMoveRot_ = false;
    // Makes the first WriteBackPoses write this body's pose even if it is already asleep by then.
    rb->wasActive_ = true;
    // Colliders already in the world below this object now belong to the new body.
    ReattachColliders(rb->gameObject());
    if (!rb->isKinematic_) {
        // Restores what RemoveBody saved, so a body that was taken out goes on at its old speed.
        // The factors remove motion along locked axes.
        rb->body_->setLinearVelocity(ToBt(rb->pendingVelocity_) * rb->body_->getLinearFactor());
        rb->body_->setAngularVelocity(ToBt(rb->pendingAngularVelocity_) * rb->body_->getAngularFactor());
    }
}

void PhysicsWorld::RemoveBody(Rigidbody* rb) {
    if (rb->physics_ != this || !rb->body_) return;
    rb->pendingVelocity_ = FromBt(rb->body_->getLinearVelocity());
    rb->pendingAngularVelocity_ = FromBt(rb->body_->getAngularVelocity());
    // Walks a copy, because RemoveCollider takes each collider out of the original list.
    for (Collider* c : std::vector<Collider*>(rb->triggers_)) RemoveCollider(c);
    std::vector<Collider*> parts = rb->colliders_;
    for (Collider* c : parts) {
        // Unlinked by hand, since RemoveCollider would rebuild the compound once for each part.
        c->physics_ = nullptr;
        c->attached_ = nullptr;
        c->shape_.reset();
        c->childIndex_ = -1;
    }
    rb->colliders_.clear();
    DropConstraints(*rb->body_);
    RemoveObject(rb->body_.get());
    // Must be gone before the parts are added again: FindBody then passes over this Rigidbody, and
    // they find one further up or become static.
    rb->body_.reset();
    rb->compound_.reset();
    // An index of -1 turns into a huge number here and fails the range test.
    const size_t i = static_cast<size_t>(rb->listIndex_);
    if (i < bodies_.size() && bodies_[i] == rb) {
        bodies_[i] = bodies_.back();
        bodies_[i]->listIndex_ = static_cast<int>(i);
        bodies_.pop_back();
    }
    rb->listIndex_ = -1;
    rb->physics_ = nullptr;
    // What stays enabled goes back to the world as static colliders or joins a body above.
    for (Collider* c : parts)
        if (c->isActiveAndEnabled()) AddCollider(c);
}

void PhysicsWorld::ReattachColliders(GameObject& root) {
    for (Collider* c : root.GetComponentsInChildren<Collider>()) {
        // Only colliders whose nearest body has changed are moved. They are removed first because
        // AddCollider returns at once for a registered collider.
        if (!c->physics_ || FindBody(*c) == c->attached_) continue;
        RemoveCollider(c);
        AddCollider(c);
    }
}

// ---- the step -----------------------------------------------------------------------

void PhysicsWorld::PhysicsStep(World& /*world*/, float dt) {
    // The negated comparison refuses NaN as well as zero and negative times.
    if (!(dt > 0.0f) || !std::isfinite(dt)) return;
    inStep_ = true;
    // Hooks run before PushPoses, so a transform they move is taken into this same step.
    for (size_t i = 0; i < hooks_.size(); ++i)
        if (hooks_[i].fn) {
            try {
                hooks_[i].fn(dt);
            } catch (const std::exception& e) {
                Log::Error(std::string("physics pre-step hook failed: ") + e.what());
            }
        }
    PushPoses();
    // With 0 substeps Bullet advances by exactly dt in one go, instead of splitting the time into
    // fixed steps and interpolating.
    dynamics_->stepSimulation(dt, 0);
    ++stepCount_;
    WriteBackPoses(dt);
    // Comes after the poses are written, so callbacks see the objects where the step left them.
    FindPairs();
    Deliver();
    inStep_ = false;
    std::erase_if(hooks_, [](const Hook& h) { return !h.fn; });
}

void PhysicsWorld::PushPoses() {
    for (Rigidbody* rb : bodies_) {
        btRigidBody* body = rb->body_.get();
        const Transform& t = rb->transform();
        const Vector3 pos = t.position();
        const Quaternion rot = t.rotation();
        // Compared bit for bit with the pose last seen, so even the smallest outside change counts
        // as a teleport.
        const bool teleported = !SameBits(pos, rb->seenPos_) || !SameBits(rot, rb->seenRot_);
        const btTransform com = ToBt(rb->appliedCom_, Quaternion::identity);
        if (rb->isKinematic_) {
            if (rb->hasMovePos_ || rb->hasMoveRot_) {
                // Bullet turns the move into a velocity for this step.
                const Vector3 p = rb->hasMovePos_ ? rb->movePos_ : (teleported ? pos : rb->position());
                const Quaternion r = rb->hasMoveRot_ ? rb->moveRot_ : (teleported ? rot : rb->rotation());
                // The interpolation pose is left alone on purpose: its distance to the new pose is
                // what Bullet turns into velocity.
                body->setWorldTransform(ToBt(p, r) * com);
            } else if (teleported) {
                const btTransform pose = ToBt(pos, rot) * com;
                body->setWorldTransform(pose);
                body->setInterpolationWorldTransform(pose);  // a placement, not a motion
                rb->seenPos_ = pos;
                rb->seenRot_ = rot;
            }
            FollowTriggers(rb);
            continue;
        }
        if (teleported || rb->hasMovePos_ || rb->hasMoveRot_) {
            const Vector3 p = rb->hasMovePos_ ? rb->movePos_ : pos;
            const Quaternion r = rb->hasMoveRot_ ? rb->moveRot_ : rot;
            const btTransform pose = ToBt(p, r) * com;
            body->setWorldTransform(pose);
            body->setInterpolationWorldTransform(pose);
            // A sleeping body would otherwise stay asleep at its new place, perhaps in mid-air.
            body->activate(true);
            rb->seenPos_ = pos;
            rb->seenRot_ = rot;
            rb->wasActive_ = true;
            FollowTriggers(rb);
        }
        // Saved for collision reports, because the solver changes the velocity during the step.
        rb->preStepVelocity_ = FromBt(body->getLinearVelocity());
    }
    for (Collider* c : statics_) {
        const Transform& t = c->transform();
        if (!SameBits(t.localPosition(), c->seenLocalPos_) || !SameBits(t.localRotation(), c->seenLocalRot_) ||
            t.parent() != c->seenParent_)
            c->SyncTransform();
    }
}

void PhysicsWorld::FollowTriggers(Rigidbody* rb) {
    if (rb->triggers_.empty()) return;
    const btTransform& body = rb->body_->getWorldTransform();
    // Undoes the shift by the centre of mass, since the volumes' offsets are measured from the
    // object: a body at (5, -0.5, 0) with its centre at (0, -0.5, 0) leads back to (5, 0, 0).
    const btTransform objectPose = body * ToBt(-rb->appliedCom_, Quaternion::identity);
    for (Collider* c : rb->triggers_) c->object_->setWorldTransform(objectPose * ToBt(c->offsetPos_, c->offsetRot_));
}

void PhysicsWorld::WriteBackPoses(float dt) {
    // Parents first, so a child's world pose is set against its parent's new pose.
    for (Rigidbody* rb : bodies_) rb->depth_ = Depth(rb->transform());
    // An insertion sort, cheap here because the list is nearly in order from the step before. Each
    // move updates listIndex_, which RemoveBody needs to find the body.
    for (size_t i = 1; i < bodies_.size(); ++i) {
        Rigidbody* rb = bodies_[i];
        size_t j = i;
        while (j > 0 && bodies_[j - 1]->depth_ > rb->depth_) {
            bodies_[j] = bodies_[j - 1];
            bodies_[j]->listIndex_ = static_cast<int>(j);
            --j;
        }
        bodies_[j] = rb;
        rb->listIndex_ = static_cast<int>(j);
    }
    for (Rigidbody* rb : bodies_) {
        btRigidBody* body = rb->body_.get();
        Transform& t = rb->transform();
        if (rb->isKinematic_) {
            if (rb->hasMovePos_ || rb->hasMoveRot_) {
                // The transform gets the requested target itself, not a value read back from
                // Bullet.
                if (rb->hasMovePos_) t.SetPosition(rb->movePos_);
                if (rb->hasMoveRot_) t.SetRotation(rb->moveRot_);
                rb->hasMovePos_ = rb->hasMoveRot_ = false;
                rb->seenPos_ = t.position();
                rb->seenRot_ = t.rotation();
            }
            continue;
        }
        // PushPoses has already applied these moves to the body; left set, they would be repeated
        // in the next step.
        rb->hasMovePos_ = rb->hasMoveRot_ = false;
        JudgeSleep(rb, dt);
        const bool active = body->isActive();
        // A body that has just fallen asleep still has wasActive_ set, so its final pose is
        // written once more before it is skipped.
        if (!active && !rb->wasActive_) continue;  // asleep: nothing moved
        rb->wasActive_ = active;
        t.SetPosition(rb->position());
        t.SetRotation(rb->rotation());
        // Read back from the transform rather than copied from the body: going through a parent's
        // frame can change the last bits, and PushPoses would take that for a teleport.
        rb->seenPos_ = t.position();
        rb->seenRot_ = t.rotation();
        FollowTriggers(rb);
    }
}

// Bullet's own timer only restarts on real motion (Rigidbody.cpp); whether the body is
// calm enough to sleep is judged here on its velocity smoothed over a few steps, so
// contact twitches of a single step average out and steady motion does not.
void PhysicsWorld::JudgeSleep(Rigidbody* rb, float dt) {
    constexpr float kCalmTime = 0.2f;  // s
    btRigidBody* body = rb->body_.get();
    const int state = body->getActivationState();
    // For a body that is asleep, or whose sleeping is switched off, the averages restart from
    // zero.
    if (state != ACTIVE_TAG && state != WANTS_DEACTIVATION) {
        rb->calmLinear_ = rb->calmAngular_ = Vector3::zero;
        return;
    }
    // Share of the new velocity in the average: a step of 0.02 s gives 0.1, so a single twitch of
    // 1 m/s adds only 0.1 and then fades. Steps of 0.2 s or longer use the new velocity alone.
    const float a = std::min(1.0f, dt / kCalmTime);
    rb->calmLinear_ = rb->calmLinear_ + (FromBt(body->getLinearVelocity()) - rb->calmLinear_) * a;
    rb->calmAngular_ = rb->calmAngular_ + (FromBt(body->getAngularVelocity()) - rb->calmAngular_) * a;
    if (rb->calmLinear_.sqrMagnitude() > Rigidbody::kSleepLinear * Rigidbody::kSleepLinear ||
        rb->calmAngular_.sqrMagnitude() > Rigidbody::kSleepAngular * Rigidbody::kSleepAngular) {
        // Either average above its limit restarts Bullet's sleep timer, and a body that was
        // already waiting to sleep is made active again. Below both limits nothing is done here,
        // and Bullet's timer runs on.
        body->setDeactivationTime(0);
        if (state == WANTS_DEACTIVATION) body->setActivationState(ACTIVE_TAG);
    }
}
