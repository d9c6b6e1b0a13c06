/*
 * Runs the lifecycle callbacks when a component is added or an object's active state changes.
 * Register handles a single new component; RefreshActive walks an object's components and then its
 * children. The state flags are set before the callback they stand for, so a callback that
 * switches things again sees the new state and doesn't trigger itself twice.
 */
#include "engine/core/GameObject.h"

GameObject::GameObject(World& world, std::string objectName)
    : name(std::move(objectName)), world_(&world), transform_(*this) {}

GameObject::~GameObject() = default;

void GameObject::SetActive(bool on) {
    if (activeSelf_ == on) return;
    activeSelf_ = on;
    RefreshActive();
}

void GameObject::Register(Component* c) {
    world_->OnComponentAdded(c);
    if (!activeInHierarchy_) return;  // Awake waits for the object's first activation
    c->awoken_ = true;
    world_->SafeCall(c, "Awake", [c] { c->Awake(); });
    // Awake may have switched the object or component off, destroyed it, or already enabled it, so
    // everything is tested again.
    if (activeInHierarchy_ && c->enabled_ && !c->enabledState_ && !c->destroying_) EnableComponent(c);
}

void GameObject::EnableComponent(Component* c) {
    c->enabledState_ = true;
    world_->OnComponentEnabled(c);  // listed for Update now if it has started
    world_->SafeCall(c, "OnEnable", [c] { c->OnEnable(); });
}

void GameObject::DisableComponent(Component* c) {
    c->enabledState_ = false;
    world_->OnComponentDisabled(c);
    world_->SafeCall(c, "OnDisable", [c] { c->OnDisable(); });
}

// Brings the cached hierarchy state up to date and runs the callbacks of the
// change. Callbacks may switch objects again; each step re-checks the state.
void GameObject::RefreshActive() {
    const Transform* parent = transform_.parent();
    const bool now = activeSelf_ && !destroying_ && (!parent || parent->gameObject().activeInHierarchy_);
    // An unchanged object ends the walk, as its descendants depend only on this flag and their
    // own.
    if (now == activeInHierarchy_) return;
    activeInHierarchy_ = now;

    // Goes by index because a callback may add components and make the vector reallocate.
    for (size_t i = 0; i < components_.size(); ++i) {
        Component* c = components_[i].get();
        if (c->dead_ || c->destroying_) continue;
        if (now) {
            // A callback switched the object back, and the nested RefreshActive has already dealt
            // with the components.
            if (!activeInHierarchy_) break;
            if (!c->awoken_) {
                c->awoken_ = true;
                world_->SafeCall(c, "Awake", [c] { c->Awake(); });
            }
            if (activeInHierarchy_ && c->enabled_ && !c->enabledState_) EnableComponent(c);
        } else {
            if (activeInHierarchy_) break;
            if (c->enabledState_) DisableComponent(c);
            world_->routines_.StopAll(c);
        }
    }

    // Walks a copy, since callbacks may reparent children; the parent test then skips those that
    // moved away.
    const std::vector<Transform*> children = transform_.children_;
    for (Transform* child : children)
        if (child->parent() == &transform_) child->gameObject().RefreshActive();
}

std::vector<Component*> GameObject::components() const {
    std::vector<Component*> out;
    for (const auto& c : components_)
        if (!c->dead_) out.push_back(c.get());
    return out;
}
