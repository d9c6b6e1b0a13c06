/*
 * Stores only local values and works out world ones on demand by walking up the parent chain, so
 * moving a parent moves its whole subtree with nothing to update. World setters turn their
 * argument into local values through the current parent. The tree half keeps parent_ and the
 * parent's children_ list in agreement, which the placement half relies on, and SetParent
 * refreshes the object's active state after a move.
 */
#include "engine/core/Transform.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

namespace {
// An axis scaled to zero cannot be undone, so it gives 0 here instead of an infinity or NaN that
// would spread through later placements.
float SafeDiv(float a, float b) { return b == 0 ? 0 : a / b; }
Vector3 SafeDiv(Vector3 a, Vector3 b) { return {SafeDiv(a.x, b.x), SafeDiv(a.y, b.y), SafeDiv(a.z, b.z)}; }
}  // namespace

Vector3 Transform::position() const {
    return parent_ ? parent_->TransformPoint(localPosition_) : localPosition_;
}

void Transform::SetPosition(Vector3 p) { localPosition_ = parent_ ? parent_->InverseTransformPoint(p) : p; }

Quaternion Transform::rotation() const {
    return parent_ ? parent_->rotation() * localRotation_ : localRotation_;
}

void Transform::SetRotation(Quaternion r) {
    // World rotation is parent * local, so the local part is inverse(parent) * r. Normalizing
    // keeps rounding errors from building up over repeated turns.
    localRotation_ = (parent_ ? Quaternion::Inverse(parent_->rotation()) * r : r).normalized();
}

Vector3 Transform::lossyScale() const {
    return parent_ ? Vector3::Scale(parent_->lossyScale(), localScale_) : localScale_;
}

Vector3 Transform::TransformPoint(Vector3 local) const {
    // The order is scale, rotate, translate: unrotated, with scale 2 and position x = 10, local x
    // = 3 becomes 16. InverseTransformPoint undoes it backwards: (16 - 10) / 2 = 3.
    Vector3 p = localRotation_ * Vector3::Scale(localScale_, local) + localPosition_;
    return parent_ ? parent_->TransformPoint(p) : p;
}

Vector3 Transform::InverseTransformPoint(Vector3 world) const {
    // The outermost parent is undone first, so p is in this transform's parent space by the time
    // the local values are taken off.
    const Vector3 p = parent_ ? parent_->InverseTransformPoint(world) : world;
    return SafeDiv(Quaternion::Inverse(localRotation_) * (p - localPosition_), localScale_);
}

Vector3 Transform::TransformVector(Vector3 local) const {
    const Vector3 v = localRotation_ * Vector3::Scale(localScale_, local);
    return parent_ ? parent_->TransformVector(v) : v;
}

Vector3 Transform::InverseTransformVector(Vector3 world) const {
    const Vector3 v = parent_ ? parent_->InverseTransformVector(world) : world;
    return SafeDiv(Quaternion::Inverse(localRotation_) * v, localScale_);
}

void Transform::Translate(Vector3 delta, Space relativeTo) {
    // In Self space the delta is rotated but not scaled, so the distance moved does not depend on
    // the object's scale.
    SetPosition(position() + (relativeTo == Space::Self ? TransformDirection(delta) : delta));
}

void Transform::Rotate(Vector3 eulers, Space relativeTo) {
    const Quaternion q = Quaternion::Euler(eulers);
    // Multiplying on the right turns about the object's own axes, on the left about the world's.
    if (relativeTo == Space::Self)
        SetLocalRotation(localRotation_ * q);
    else
        SetRotation(q * rotation());
}

void Transform::RotateAround(Vector3 point, Vector3 axis, float degrees) {
    const Quaternion q = Quaternion::AngleAxis(degrees, axis);
    SetPosition(point + q * (position() - point));
    SetRotation(q * rotation());
}

void Transform::LookAt(Vector3 target, Vector3 worldUp) {
    const Vector3 dir = target - position();
    if (dir.sqrMagnitude() < 1e-12f) return;  // looking at itself: keep the heading
    SetRotation(Quaternion::LookRotation(dir, worldUp));
}

void Transform::SetParent(Transform* parent, bool worldPositionStays) {
    if (parent == parent_) return;
    // DestroyObjectNow has gathered its subtree before marking it, so a child attached now would
    // be missed by the teardown.
    if (parent && parent->gameObject_->destroying()) {
        Log::Error("Cannot parent '" + gameObject_->name + "' under '" + parent->gameObject_->name +
                   "': it is being destroyed");
        return;
    }
    // A cycle would leave the walks up the parents, such as position() and root(), without an end.
    for (Transform* p = parent; p; p = p->parent_)
        if (p == this) {
            Log::Error("Cannot parent '" + gameObject_->name + "' under itself or its own child '" +
                       parent->gameObject_->name + "'");
            return;
        }
    // Read before Detach, because these still go through the old parent.
    const Vector3 worldPos = position();
    const Quaternion worldRot = rotation();
    const Vector3 worldScale = lossyScale();

    Detach();
    parent_ = parent;
    if (parent_) parent_->children_.push_back(this);

    if (worldPositionStays) {
        SetPosition(worldPos);
        SetRotation(worldRot);
        localScale_ = parent_ ? SafeDiv(worldScale, parent_->lossyScale()) : worldScale;
    }
    gameObject_->RefreshActive();
}

void Transform::Detach() {
    if (!parent_) return;
    auto& siblings = parent_->children_;
    siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
    parent_ = nullptr;
}

Transform& Transform::root() {
    Transform* t = this;
    while (t->parent_) t = t->parent_;
    return *t;
}

Transform* Transform::GetChild(int index) const {
    if (index < 0 || index >= childCount()) {
        Log::Error("Child index " + std::to_string(index) + " out of range for '" + gameObject_->name + "' with " +
                   std::to_string(childCount()) + " children");
        return nullptr;
    }
    return children_[static_cast<size_t>(index)];
}

// Siblings may share a name: for "a/b", if the first "a" has no "b", the next "a" is tried.
Transform* Transform::Find(std::string_view path) const {
    const auto slash = path.find('/');
    const std::string_view head = path.substr(0, slash);
    for (Transform* c : children_) {
        if (c->gameObject_->destroying() || c->gameObject_->name != head) continue;
        if (slash == std::string_view::npos) return c;
        if (Transform* found = c->Find(path.substr(slash + 1))) return found;
    }
    return nullptr;
}

bool Transform::IsChildOf(const Transform& ancestor) const {
    for (const Transform* t = this; t; t = t->parent_)
        if (t == &ancestor) return true;
    return false;
}

int Transform::GetSiblingIndex() const {
    if (!parent_) return 0;
    const auto& s = parent_->children_;
    return static_cast<int>(std::find(s.begin(), s.end(), this) - s.begin());
}

void Transform::SetSiblingIndex(int index) {
    if (!parent_) return;
    auto& s = parent_->children_;
    // Taken out before the clamp, so index counts among the other siblings: in a, b, c, moving a
    // to 2 gives b, c, a.
    s.erase(std::remove(s.begin(), s.end(), this), s.end());
    index = std::clamp(index, 0, static_cast<int>(s.size()));
    s.insert(s.begin() + index, this);
}

void Transform::SetAsLastSibling() {
    // The size is one past the last valid place once this is removed; the clamp brings it back.
    if (parent_) SetSiblingIndex(static_cast<int>(parent_->children_.size()));
}
