#pragma once
// GameObject: a named, tagged node of the scene tree carrying a Transform and
// components. The world owns every object; Destroy is deferred to the end of
// the frame (see World.h).

#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"

class World;

class GameObject final : public Object {
public:
    GameObject(World& world, std::string name);
    ~GameObject() override;

    std::string name;
    /// Tag matched by exact text; "Untagged" when none was given.
    std::string tag = "Untagged";
    /// Layer index 0 to 31 (see LayerMask for names).
    int layer = 0;

    World& world() const { return *world_; }
    Transform& transform() { return transform_; }
    const Transform& transform() const { return transform_; }

    bool activeSelf() const { return activeSelf_; }
    /// Active itself and every ancestor active.
    bool activeInHierarchy() const { return activeInHierarchy_; }
    /// Runs Awake / OnEnable or OnDisable down the hierarchy as objects change state.
    void SetActive(bool on);
    bool CompareTag(std::string_view t) const { return tag == t; }
    /// Marked to survive scene switches (set on the root by DontDestroyOnLoad).
    bool persistent() const { return persistent_; }
    /// Destroy was called and has taken (or will take) effect.
    bool destroying() const { return destroying_; }

    /// Adds a component. Awake and OnEnable run at once if the object is active.
    template <class T, class... Args>
    T* AddComponent(Args&&... args);
    /// Adds a component and lets `configure` set its fields before Awake runs,
    /// as a scene file would.
    template <class T, class F>
    T* AddComponentWith(F&& configure);

    template <class T> T* GetComponent() const;
    template <class T> std::vector<T*> GetComponents() const;
    /// This object, then its descendants depth first; inactive ones only if asked.
    template <class T> T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T> std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
    /// This object, then its ancestors; inactive ones only if asked.
    template <class T> T* GetComponentInParent(bool includeInactive = false) const;

    /// Every component, in the order added (destroyed ones excluded).
    std::vector<Component*> components() const;

private:
    friend class World;
    friend class Transform;
    friend class Component;
    template <class T> T* Attach(std::unique_ptr<T> c);
    void Register(Component* c);
    void RefreshActive();
    void EnableComponent(Component* c);
    void DisableComponent(Component* c);

    World* world_;
    Transform transform_;
    std::vector<std::unique_ptr<Component>> components_;
    uint64_t serial_ = 0;  // order of making: the world's registries keep their components in it
    bool activeSelf_ = true;
    bool activeInHierarchy_ = false;
    bool persistent_ = false;
    bool destroying_ = false;
    bool dead_ = false;
    bool hasDeadComponents_ = false;
};

// ---- templates ----------------------------------------------------------

template <class T>
T* GameObject::Attach(std::unique_ptr<T> c) {
    T* raw = c.get();
    raw->gameObject_ = this;
    raw->callbacks_ = CallbackMaskOf<T>();
    components_.push_back(std::move(c));
    Register(raw);
    return raw;
}

template <class T, class... Args>
T* GameObject::AddComponent(Args&&... args) {
    static_assert(std::is_base_of_v<Component, T>, "AddComponent takes a Component type");
    return Attach(std::make_unique<T>(std::forward<Args>(args)...));
}

template <class T, class F>
T* GameObject::AddComponentWith(F&& configure) {
    static_assert(std::is_base_of_v<Component, T>, "AddComponentWith takes a Component type");
    auto c = std::make_unique<T>();
    configure(*c);
    return Attach(std::move(c));
}

template <class T>
T* GameObject::GetComponent() const {
    for (const auto& c : components_)
        if (!c->dead_)
            if (T* t = dynamic_cast<T*>(c.get())) return t;
    return nullptr;
}

template <class T>
std::vector<T*> GameObject::GetComponents() const {
    std::vector<T*> out;
    for (const auto& c : components_)
        if (!c->dead_)
            if (T* t = dynamic_cast<T*>(c.get())) out.push_back(t);
    return out;
}

template <class T>
T* GameObject::GetComponentInChildren(bool includeInactive) const {
    if (!includeInactive && !activeInHierarchy_) return nullptr;
    if (T* t = GetComponent<T>()) return t;
    for (int i = 0; i < transform_.childCount(); ++i)
        if (T* t = transform_.GetChild(i)->gameObject().template GetComponentInChildren<T>(includeInactive)) return t;
    return nullptr;
}

template <class T>
std::vector<T*> GameObject::GetComponentsInChildren(bool includeInactive) const {
    std::vector<T*> out;
    if (!includeInactive && !activeInHierarchy_) return out;
    for (T* t : GetComponents<T>()) out.push_back(t);
    for (int i = 0; i < transform_.childCount(); ++i)
        for (T* t : transform_.GetChild(i)->gameObject().template GetComponentsInChildren<T>(includeInactive))
            out.push_back(t);
    return out;
}

template <class T>
T* GameObject::GetComponentInParent(bool includeInactive) const {
    for (const Transform* t = &transform_; t; t = t->parent()) {
        const GameObject& g = t->gameObject();
        if (!includeInactive && !g.activeInHierarchy_) continue;
        if (T* c = g.GetComponent<T>()) return c;
    }
    return nullptr;
}

inline World& Component::world() const { return gameObject_->world(); }

template <class T> T* Component::GetComponent() const { return gameObject_->GetComponent<T>(); }
template <class T> T* Component::GetComponentInChildren(bool includeInactive) const {
    return gameObject_->GetComponentInChildren<T>(includeInactive);
}
template <class T> T* Component::GetComponentInParent(bool includeInactive) const {
    return gameObject_->GetComponentInParent<T>(includeInactive);
}
template <class T> std::vector<T*> Component::GetComponents() const { return gameObject_->GetComponents<T>(); }
template <class T> std::vector<T*> Component::GetComponentsInChildren(bool includeInactive) const {
    return gameObject_->GetComponentsInChildren<T>(includeInactive);
}

#include "engine/core/World.h"
