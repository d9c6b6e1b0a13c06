#pragma once
// Helpers shared by the PhysicsWorld sources (the step, contacts, queries); not for use elsewhere.

#include <btBulletDynamicsCommon.h>

/// A trigger volume: Bullet reports its overlaps but pushes nothing away.
inline bool IsTriggerObject(const btCollisionObject* o) { return !o->hasContactResponse(); }
