#pragma once
// Component: behaviour attached to a GameObject. The world calls its
// lifecycle callbacks in the order written down in World.h.
//
// Callbacks are opt-in: the world only lists a component for Update,
// FixedUpdate or LateUpdate when its class overrides them, so a component
// without them costs nothing per frame. Override them as public members
// (the check looks at &T::Update).

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/core/ComponentPool.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"

class GameObject;
class Transform;
class World;
class Time;
class Random;
class Collider;   // physics: the other collider of a trigger contact
struct Collision; // physics: contact details of a collision

/// Which per-frame callbacks a component class overrides.
enum ComponentCallbacks : uint16_t {
    kCallsUpdate = 1 << 0,
    kCallsFixedUpdate = 1 << 1,
    kCallsLateUpdate = 1 << 2,
    kCallsTrigger = 1 << 3,
    kCallsCollision = 1 << 4,
};

class Component : public Object {
public:
    Component() = default;
    ~Component() override = default;

    static void* operator new(std::size_t size) { return ComponentPool::Allocate(size); }
    static void operator delete(void* p, std::size_t size) noexcept { ComponentPool::Free(p, size); }

    // ---- lifecycle (see World.h for when each runs) ----
    /// Once, when the object is first active (at creation if it is).
    virtual void Awake() {}
    /// Each time the component becomes enabled on an active object.
    virtual void OnEnable() {}
    /// Once, before the component's first FixedUpdate or Update.
    virtual void Start() {}
    virtual void Update() {}
    virtual void FixedUpdate() {}
    virtual void LateUpdate() {}
    /// Each time the component stops being enabled on an active object (also before destruction).
    virtual void OnDisable() {}
    /// Once, when destroyed, if Awake ran.
    virtual void OnDestroy() {}
    virtual void OnTriggerEnter(Collider& /*other*/) {}
    virtual void OnTriggerStay(Collider& /*other*/) {}
    virtual void OnTriggerExit(Collider& /*other*/) {}
    virtual void OnCollisionEnter(const Collision& /*collision*/) {}
    /// The application went to the background (true) or came back (false).
    virtual void OnApplicationPause(bool /*paused*/) {}

    // ---- wiring ----
    /// Adds the names of required scene references that are unset. Scenes are checked once they are
    /// built, so a missed hookup shows up in tests instead of as a silent no-op in play.
    virtual void Validate(std::vector<std::string>& /*missing*/) const {}

    // ---- state ----
    bool enabled() const { return enabled_; }
    void SetEnabled(bool on);
    /// Enabled and on an object active in the hierarchy (between OnEnable and OnDisable).
    bool isActiveAndEnabled() const { return enabledState_; }
    bool started() const { return started_; }

    GameObject& gameObject() const { return *gameObject_; }
    Transform& transform() const;
    World& world() const;
    Time& time() const;
    Random& random() const;
    const std::string& name() const;
    const std::string& tag() const;
    bool CompareTag(std::string_view tag) const;
    uint16_t callbackMask() const { return callbacks_; }
    /// Readable class name, for log lines.
    std::string TypeName() const;

    // ---- lookups (same as on the object) ----
    template <class T> T* GetComponent() const;
    template <class T> T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T> T* GetComponentInParent(bool includeInactive = false) const;
    template <class T> std::vector<T*> GetComponents() const;
    template <class T> std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;

    // ---- delayed calls, on game time ----
    /// Calls `fn` once `seconds` of game time from now; `name` is what CancelInvoke names.
    /// Delayed calls run while the component is disabled; destroying it cancels them.
    void Invoke(std::string name, std::function<void()> fn, float seconds);
    /// As Invoke, then again every `repeatRate` seconds (a rate of 0 or less calls once).
    void InvokeRepeating(std::string name, std::function<void()> fn, float seconds, float repeatRate);
    void CancelInvoke();
    void CancelInvoke(std::string_view name);
    bool IsInvoking() const;
    bool IsInvoking(std::string_view name) const;

    // ---- routines ----
    /// Runs `routine` now up to its first wait. Refused (logged) while the object is inactive.
    Coroutine StartCoroutine(Routine routine);
    /// As above, under a name that StopCoroutine(name) can stop.
    Coroutine StartCoroutine(std::string name, Routine routine);
    void StopCoroutine(const Coroutine& routine);
    void StopCoroutine(std::string_view name);
    void StopAllCoroutines();

private:
    friend class GameObject;
    friend class World;
    friend class RoutineScheduler;

    // Kept small and hot-first: the frame loop reads the flags beside the vtable pointer.
    GameObject* gameObject_ = nullptr;
    std::unique_ptr<std::vector<RoutineTask*>> routines_;  // made by the first routine
    int32_t slots_[3] = {-1, -1, -1};  // places in the world's Update, FixedUpdate, LateUpdate lists
    uint16_t callbacks_ = 0;
    bool enabled_ = true;
    bool awoken_ = false;
    bool started_ = false;
    bool enabledState_ = false;  // OnEnable ran and OnDisable has not
    bool destroying_ = false;    // Destroy took effect; callbacks are over
    bool dead_ = false;          // gone; freed when the lists are compacted
};

/// The callback bits of component class T, found at compile time.
template <class T>
constexpr uint16_t CallbackMaskOf() {
    uint16_t m = 0;
    if constexpr (!std::is_same_v<decltype(&T::Update), void (Component::*)()>) m |= kCallsUpdate;
    if constexpr (!std::is_same_v<decltype(&T::FixedUpdate), void (Component::*)()>) m |= kCallsFixedUpdate;
    if constexpr (!std::is_same_v<decltype(&T::LateUpdate), void (Component::*)()>) m |= kCallsLateUpdate;
    if constexpr (!std::is_same_v<decltype(&T::OnTriggerEnter), void (Component::*)(Collider&)>) m |= kCallsTrigger;
    if constexpr (!std::is_same_v<decltype(&T::OnTriggerStay), void (Component::*)(Collider&)>) m |= kCallsTrigger;
    if constexpr (!std::is_same_v<decltype(&T::OnTriggerExit), void (Component::*)(Collider&)>) m |= kCallsTrigger;
    if constexpr (!std::is_same_v<decltype(&T::OnCollisionEnter), void (Component::*)(const Collision&)>)
        m |= kCallsCollision;
    return m;
}

#include "engine/core/GameObject.h"

/// For Validate: names `field` when the reference `ref` is unset.
template <class R>
void Require(std::vector<std::string>& missing, const char* field, const R& ref) {
    if (!ref) missing.emplace_back(field);
}

/// For Validate: names `field` when the list `refs` is empty or one of its entries is unset.
template <class List>
void RequireEach(std::vector<std::string>& missing, const char* field, const List& refs) {
    bool ok = !refs.empty();
    for (const auto& ref : refs) ok = ok && static_cast<bool>(ref);
    if (!ok) missing.emplace_back(field);
}

