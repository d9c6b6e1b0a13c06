#pragma once
// Conversions between our math types and Bullet's. Both use the same axes and
// the same quaternion product, so values carry over one to one.

#include <btBulletDynamicsCommon.h>

#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"

inline btVector3 ToBt(Vector3 v) { return {v.x, v.y, v.z}; }
inline btQuaternion ToBt(Quaternion q) { return {q.x, q.y, q.z, q.w}; }
inline btTransform ToBt(Vector3 p, Quaternion q) { return btTransform(ToBt(q), ToBt(p)); }
inline Vector3 FromBt(const btVector3& v) { return {v.x(), v.y(), v.z()}; }
inline Quaternion FromBt(const btQuaternion& q) { return {q.x(), q.y(), q.z(), q.w()}; }

/// Exact comparison: a pose read back from a Transform is the same bits until someone moves it.
inline bool SameBits(Vector3 a, Vector3 b) { return a.x == b.x && a.y == b.y && a.z == b.z; }
inline bool SameBits(Quaternion a, Quaternion b) { return a.x == b.x && a.y == b.y && a.z == b.z && a.w == b.w; }

/// User index of Bullet objects we made, telling what the user pointer is.
enum BulletOwner : int { kOwnerNone = -1, kOwnerCollider = 1, kOwnerRigidbody = 2 };
