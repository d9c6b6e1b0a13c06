#pragma once
// Prefab: a template of an object tree, as a scene file would hold one. It is
// a build function over an empty root; Instantiate makes a copy by running it.
//
// The root is built inactive and switched on once the whole tree is there, so
// every component's Awake sees its children and its configured fields, as it
// would when a saved object is loaded. Scenes hold prefabs by shared pointer
// (vehicle lists, cut-scene dummies, level templates).

#include <functional>
#include <memory>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"

class Prefab {
public:
    using Build = std::function<void(GameObject& root)>;

    Prefab(std::string name, Build build, bool startsActive = true)
        : name_(std::move(name)), build_(std::move(build)), startsActive_(startsActive) {}

    const std::string& name() const { return name_; }

    /// A new copy under `parent` (the root when null), at a world pose.
    GameObject* Instantiate(World& world, Vector3 position, Quaternion rotation, GameObject* parent = nullptr) const {
        GameObject* root = world.CreateGameObject(name_, parent);
        root->SetActive(false);
        root->transform().SetPosition(position);
        root->transform().SetRotation(rotation);
        if (build_) build_(*root);
        if (startsActive_) root->SetActive(true);
        return root;
    }
    /// A new copy at the parent's origin (or the world's).
    GameObject* Instantiate(World& world, GameObject* parent = nullptr) const {
        const Vector3 p = parent ? parent->transform().position() : Vector3::zero;
        const Quaternion r = parent ? parent->transform().rotation() : Quaternion::identity;
        return Instantiate(world, p, r, parent);
    }

private:
    std::string name_;
    Build build_;
    bool startsActive_;
};

using PrefabRef = std::shared_ptr<const Prefab>;
