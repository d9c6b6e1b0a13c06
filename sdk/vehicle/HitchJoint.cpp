#include "sdk/vehicle/HitchJoint.h"

#include <btBulletDynamicsCommon.h>
#include <BulletDynamics/ConstraintSolver/btGeneric6DofSpring2Constraint.h>

#include "engine/math/Mathf.h"
#include "engine/physics/BulletMath.h"

std::unique_ptr<btTypedConstraint> HitchJoint::Create(btRigidBody& truck, Vector3 attachPoint, btRigidBody& trailer,
                                                      Vector3 hitchPoint) {
    const btTransform frameA(btQuaternion::getIdentity(), ToBt(attachPoint));
    const btTransform frameB(btQuaternion::getIdentity(), ToBt(hitchPoint));
    // Yaw first in the rotation order so its wide range is not the gimbal axis.
    auto joint = std::make_unique<btGeneric6DofSpring2Constraint>(truck, trailer, frameA, frameB, RO_YXZ);
    joint->setLinearLowerLimit(btVector3(0, 0, 0));
    joint->setLinearUpperLimit(btVector3(0, 0, 0));
    const float pitch = kPitchLimit * Mathf::Deg2Rad, yaw = kYawLimit * Mathf::Deg2Rad,
                roll = kRollLimit * Mathf::Deg2Rad;
    joint->setAngularLowerLimit(btVector3(-pitch, -yaw, -roll));
    joint->setAngularUpperLimit(btVector3(pitch, yaw, roll));
    // Stiff, well-iterated stops: a loose king pin is what players see as a trailer "exploding".
    for (int axis = 0; axis < 6; ++axis) {
        joint->setParam(BT_CONSTRAINT_STOP_ERP, 0.6f, axis);
        joint->setParam(BT_CONSTRAINT_STOP_CFM, 0.0f, axis);
    }
    joint->setOverrideNumSolverIterations(40);
    return joint;
}
