#pragma once
// The joint between a truck's fifth wheel and a trailer's king pin: the two
// points held together, the trailer free to swing about the truck's up axis
// (within ±100°), and pitch and roll relative to the truck kept within limits
// so a jackknife or a ditch cannot fold the rig into itself.
//
// The angles count from the trailer lined up with the truck (both bodies'
// forward axes along +Z), whatever the poses when the joint is made, so a joint
// made again on a bent rig keeps the same limits.

#include <memory>

#include "engine/math/Vector3.h"

class btRigidBody;
class btTypedConstraint;

namespace HitchJoint {

/// Swing limits (degrees) of the trailer relative to the truck.
inline constexpr float kYawLimit = 100.0f;
inline constexpr float kPitchLimit = 30.0f;
inline constexpr float kRollLimit = 12.0f;

/// A joint from `attachPoint` on `truck` to `hitchPoint` on `trailer`, each in
/// its Bullet body's own frame (m, from the centre of mass). The caller adds it
/// to the world, with collisions between the two bodies off.
std::unique_ptr<btTypedConstraint> Create(btRigidBody& truck, Vector3 attachPoint, btRigidBody& trailer,
                                          Vector3 hitchPoint);

}  // namespace HitchJoint
