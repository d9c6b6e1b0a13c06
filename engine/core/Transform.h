#pragma once
// Transform: placement of a GameObject and its place in the scene tree.
// Local values are stored; world values are worked out through the parents.

#include <string_view>
#include <vector>

#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"

class GameObject;

enum class Space { World, Self };

class Transform {
public:
    explicit Transform(GameObject& owner) : gameObject_(&owner) {}
    Transform(const Transform&) = delete;
    Transform& operator=(const Transform&) = delete;

    GameObject& gameObject() const { return *gameObject_; }

    // ---- placement (metres, degrees) ----
    Vector3 localPosition() const { return localPosition_; }
    void SetLocalPosition(Vector3 p) { localPosition_ = p; }
    Quaternion localRotation() const { return localRotation_; }
    void SetLocalRotation(Quaternion r) { localRotation_ = r.normalized(); }
    Vector3 localScale() const { return localScale_; }
    void SetLocalScale(Vector3 s) { localScale_ = s; }
    Vector3 localEulerAngles() const { return localRotation_.eulerAngles(); }
    void SetLocalEulerAngles(Vector3 e) { localRotation_ = Quaternion::Euler(e); }

    Vector3 position() const;
    void SetPosition(Vector3 p);
    Quaternion rotation() const;
    void SetRotation(Quaternion r);
    Vector3 eulerAngles() const { return rotation().eulerAngles(); }
    void SetEulerAngles(Vector3 e) { SetRotation(Quaternion::Euler(e)); }
    void SetPositionAndRotation(Vector3 p, Quaternion r) {
        SetPosition(p);
        SetRotation(r);
    }
    /// World scale, exact when no parent is both rotated and unevenly scaled.
    Vector3 lossyScale() const;

    Vector3 forward() const { return rotation() * Vector3::forward; }
    Vector3 right() const { return rotation() * Vector3::right; }
    Vector3 up() const { return rotation() * Vector3::up; }
    /// Turns the object so its forward axis points along `dir`.
    void SetForward(Vector3 dir) { SetRotation(Quaternion::LookRotation(dir)); }

    Vector3 TransformPoint(Vector3 local) const;
    Vector3 InverseTransformPoint(Vector3 world) const;
    /// Rotation only.
    Vector3 TransformDirection(Vector3 local) const { return rotation() * local; }
    Vector3 InverseTransformDirection(Vector3 world) const { return Quaternion::Inverse(rotation()) * world; }
    /// Rotation and scale, no translation.
    Vector3 TransformVector(Vector3 local) const;
    Vector3 InverseTransformVector(Vector3 world) const;

    void Translate(Vector3 delta, Space relativeTo = Space::Self);
    /// Euler degrees, about the object's own axes or the world's.
    void Rotate(Vector3 eulers, Space relativeTo = Space::Self);
    void RotateAround(Vector3 point, Vector3 axis, float degrees);
    void LookAt(Vector3 target, Vector3 worldUp = Vector3::up);
    void LookAt(const Transform& target, Vector3 worldUp = Vector3::up) { LookAt(target.position(), worldUp); }

    // ---- tree ----
    Transform* parent() const { return parent_; }
    /// Moves under `parent` (null: to the root). With worldPositionStays the world
    /// placement is kept, otherwise the local values are. Refuses (logged) a cycle.
    void SetParent(Transform* parent, bool worldPositionStays = true);
    Transform& root();
    int childCount() const { return static_cast<int>(children_.size()); }
    Transform* GetChild(int index) const;
    /// Child by name, or by path "a/b/c" through the children.
    Transform* Find(std::string_view nameOrPath) const;
    bool IsChildOf(const Transform& ancestor) const;
    int GetSiblingIndex() const;
    void SetSiblingIndex(int index);
    void SetAsFirstSibling() { SetSiblingIndex(0); }
    void SetAsLastSibling();

private:
    friend class World;
    friend class GameObject;
    void Detach();

    GameObject* gameObject_;
    Transform* parent_ = nullptr;
    std::vector<Transform*> children_;
    Vector3 localPosition_ = Vector3::zero;
    Quaternion localRotation_ = Quaternion::identity;
    Vector3 localScale_ = Vector3::one;
};
