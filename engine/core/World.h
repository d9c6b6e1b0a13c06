#pragma once
// The world: owner of every object, the clocks and the frame loop.
//
// ONE FRAME, IN THIS ORDER (Step):
//   1. Clocks advance: the real step is read from the real clock, cut to
//      maximumDeltaTime, and scaled by timeScale into the game step.
//   2. Fixed steps, as many as the game time owes (0.02 s each), each:
//      Start for components not started yet → FixedUpdate → systems' physics
//      step (which delivers trigger and collision callbacks) → routines
//      waiting on FixedStep.
//   3. Systems sample input; Start for components not started yet.
//   4. Update → routines whose wait is over (NextFrame, WaitForSeconds,
//      WaitForSecondsRealtime, WaitUntil/While, awaited routines) → delayed
//      calls (Invoke) that are due, earliest first.
//   5. LateUpdate → systems draw → routines waiting on EndOfFrame.
//   6. Destroys that are due (OnDisable, then OnDestroy, children with their
//      parent) → a requested scene switch (every object not marked
//      DontDestroyOnLoad is destroyed, then the new scene is built).
//
// LIFECYCLE OF A COMPONENT:
//   Awake (once, when its object is first active in the hierarchy: at once
//   if it already is) → OnEnable (each time it becomes enabled on an active
//   object) → Start (once, before its first FixedUpdate or Update) →
//   FixedUpdate / Update / LateUpdate while enabled on an active object →
//   OnDisable (each time that ends, also on destruction) → OnDestroy (once,
//   only if Awake ran).
//   Objects and components added during a frame take part from the next
//   point in this order that they reach; removals take effect in step 6.
//   Deactivating an object stops its components' routines; disabling a
//   component does not. An exception from a callback is logged and the
//   frame goes on.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <typeinfo>
#include <utility>
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/RoutineScheduler.h"
#include "engine/core/Time.h"

class World;

/// An engine service the frame loop drives (physics, input, drawing).
class WorldSystem {
public:
    virtual ~WorldSystem() = default;
    /// Step 2, after FixedUpdate: advance by `dt` seconds and deliver contacts.
    virtual void PhysicsStep(World& /*world*/, float /*dt*/) {}
    /// Step 3: read input for this frame.
    virtual void SampleInput(World& /*world*/) {}
    /// Step 5, after LateUpdate.
    virtual void Draw(World& /*world*/) {}
    /// Step 6, after the old scene's objects are gone and before the new scene is built.
    virtual void OnSceneUnloaded(World& /*world*/) {}
};

/// An engine service owned by one world (physics, input, audio, ...), made on
/// first use through World::Service<T>() and destroyed with the world, after
/// its objects. A service that is also a WorldSystem is driven by the loop.
class WorldService {
public:
    virtual ~WorldService() = default;
};

struct WorldSettings {
    /// Real clock; a SimulatedClock of 1/60 s per frame when null.
    std::unique_ptr<RealClock> clock;
    uint64_t seed = 5489u;
};

class World {
public:
    explicit World(WorldSettings settings = {});
    /// Destroys every object (with their callbacks).
    ~World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    /// The world most recently made and still alive, for code with no object at hand.
    static World* Current();

    // ---- objects ----
    /// A new active object at the root, or under `parent`.
    GameObject* CreateGameObject(std::string name = "GameObject", GameObject* parent = nullptr);
    /// Destroys `obj` and its children at the end of the frame in which `delay`
    /// seconds of game time have passed.
    void Destroy(GameObject* obj, float delay = 0);
    void Destroy(Component* c, float delay = 0);
    /// Keeps `obj`'s root object alive through scene switches.
    void DontDestroyOnLoad(GameObject* obj);

    template <class T> T* FindObjectOfType(bool includeInactive = false) const;
    template <class T> std::vector<T*> FindObjectsOfType(bool includeInactive = false) const;
    /// Calls `fn(T*)` for each component FindObjectsOfType<T>() would return (T or derived, on an
    /// object active in the hierarchy, enabled or not), in the same order, without scanning the
    /// world: the first call for a type starts a registry of its components that the world keeps
    /// as components come and go. Components of T added during the walk are seen by the next one.
    template <class T, class F> void Each(F&& fn) const;
    /// First active object with this tag, or null.
    GameObject* FindWithTag(std::string_view tag) const;
    std::vector<GameObject*> FindGameObjectsWithTag(std::string_view tag) const;
    /// First active object with this name, or by path "root/child/grandchild".
    GameObject* Find(std::string_view nameOrPath) const;
    /// Objects not destroyed yet, in creation order.
    std::vector<GameObject*> AllObjects() const;
    size_t ObjectCount() const;

    // ---- time, chance, routines ----
    Time& time() { return time_; }
    const Time& time() const { return time_; }
    Random& random() { return random_; }
    RealClock& clock() { return *clock_; }
    /// The clock if it is simulated, else null.
    SimulatedClock* simulatedClock() { return dynamic_cast<SimulatedClock*>(clock_.get()); }
    RoutineScheduler& routines() { return routines_; }
    /// A routine owned by the world itself: only StopCoroutine ends it early.
    Coroutine StartCoroutine(Routine routine) { return routines_.Start(nullptr, std::move(routine)); }
    void StopCoroutine(const Coroutine& c) { routines_.Stop(c); }

    // ---- the loop ----
    /// Runs one frame in the order at the top of this file.
    void Step();
    void RunFrames(int frames);
    /// Runs frames until `seconds` of real time have passed on the clock.
    void RunFor(double seconds);
    /// Runs frames until `done` holds (checked after each frame) or `maxFrames` ran; true if it held.
    bool RunUntil(const std::function<bool()>& done, int maxFrames);

    void AddSystem(WorldSystem* system);
    void RemoveSystem(WorldSystem* system);

    /// The world's T, made with T(World&) on first use. Systems run in the order made.
    template <class T> T& Service();
    /// The world's T if it was made, else null.
    template <class T> T* FindService() const;

    // ---- scenes and the application ----
    /// At the end of this frame: destroy every non-persistent object, then call `build`.
    void RequestSceneSwitch(std::string sceneName, std::function<void(World&)> build);
    bool sceneSwitchPending() const { return static_cast<bool>(pendingBuild_); }
    const std::string& sceneName() const { return sceneName_; }
    /// Raised after a new scene was built, with its name.
    Event<const std::string&> sceneLoaded;
    /// Tells every enabled component the application went to (true) or left (false) the background.
    void SetApplicationPaused(bool paused);
    bool applicationPaused() const { return paused_; }
    void Quit() { quitRequested_ = true; }
    bool quitRequested() const { return quitRequested_; }

    // ---- used by objects and components ----
    void ScheduleCall(Component* owner, std::string name, std::function<void()> fn, float seconds, float repeat);
    void CancelCalls(const Component* owner, std::string_view name, bool all);
    bool HasCalls(const Component* owner, std::string_view name, bool all) const;

private:
    friend class GameObject;
    friend class Component;

    struct DelayedCall {
        Component* owner;
        std::string name;
        std::function<void()> fn;
        double due;
        float repeat;
        uint64_t order;
        bool cancelled = false;
    };
    struct PendingDestroy {
        Object* target;  // a GameObject or a Component
        LifeHandle life;  // the target may be freed before its turn
        bool isObject;
        double due;
    };

    void OnComponentAdded(Component* c);
    void OnComponentEnabled(Component* c);
    void OnComponentDisabled(Component* c);
    void RunStarts();
    void RunDelayedCalls();
    void ProcessDestroys(bool all);
    void DestroyObjectNow(GameObject* obj);
    void DestroyComponentNow(Component* c);
    void TearDownComponent(Component* c);
    void Compact();
    void SwitchScene();

    template <class F> void SafeCall(Component* c, const char* what, F&& f);

    /// The live components of one type, in FindObjectsOfType's order (objects as made, then
    /// components as added), on active objects or not: activity is read while walking, as a
    /// disabled component's object switching on or off tells the world nothing.
    struct Registry {
        const void* key;
        bool (*matches)(const Component*);
        std::vector<Component*> items;
        std::vector<Component*> joining;  // added during a walk; placed once it ends
        int walking = 0;
    };
    template <class T> struct RegistryKey {
        static constexpr char id = 0;
    };
    template <class T> Registry& RegistryOf() const;
    Registry& StartRegistry(const void* key, bool (*matches)(const Component*)) const;
    void PlaceInRegistry(Registry& r, Component* c) const;
    void EndWalk(Registry& r) const;
    void PruneRegistries();

    std::unique_ptr<RealClock> clock_;
    Time time_;
    Random random_;
    RoutineScheduler routines_;
    std::vector<std::unique_ptr<GameObject>> objects_;
    /// Components to call each frame or step: only those started and enabled on an
    /// active object are in it, so the loop does no per-component checks. A
    /// component leaving the list leaves a hole, filled in at the end of the frame.
    struct CallList {
        std::vector<Component*> slots;
        std::vector<Component*> joining;  // listed while the list is being called; appended after
        size_t holes = 0;
        bool calling = false;
    };
    enum ListIndex { kUpdateList, kFixedList, kLateList };
    CallList lists_[3];
    void MakeRunnable(Component* c);
    void MakeIdle(Component* c);
    void CompactLists();
    template <class F> void CallEach(ListIndex list, const char* what, F&& f);
    std::vector<Component*> pendingStart_;
    std::vector<DelayedCall> calls_;
    std::vector<PendingDestroy> destroys_;
    std::vector<WorldSystem*> systems_;
    std::vector<std::pair<const std::type_info*, std::unique_ptr<WorldService>>> services_;
    // A cache of what FindObjectsOfType would find, so it may grow on a const world.
    mutable std::vector<std::unique_ptr<Registry>> registries_;
    /// Which registries take each class of component added so far (one check per class, not per component).
    struct RegistryMatches;
    mutable std::unique_ptr<RegistryMatches> registryMatches_;
    uint64_t objectsMade_ = 0;
    std::string sceneName_;
    std::string pendingScene_;
    std::function<void(World&)> pendingBuild_;
    World* previousCurrent_ = nullptr;
    uint64_t callOrder_ = 0;
    size_t liveObjects_ = 0;
    bool deadObjects_ = false;
    bool deadComponents_ = false;
    bool paused_ = false;
    bool quitRequested_ = false;
    bool tearingDown_ = false;
};

/// Calls `fn` with exceptions caught and logged, naming component and callback.
void LogComponentException(Component* c, const char* what, const char* message);

template <class F>
void World::SafeCall(Component* c, const char* what, F&& f) {
    try {
        f();
    } catch (const std::exception& e) {
        LogComponentException(c, what, e.what());
    } catch (...) {
        LogComponentException(c, what, "unknown exception");
    }
}

template <class T>
T* World::FindService() const {
    for (const auto& [type, service] : services_)
        if (*type == typeid(T)) return static_cast<T*>(service.get());
    return nullptr;
}

template <class T>
T& World::Service() {
    static_assert(std::is_base_of_v<WorldService, T>, "a world service derives from WorldService");
    if (T* found = FindService<T>()) return *found;
    auto made = std::make_unique<T>(*this);
    T* raw = made.get();
    services_.emplace_back(&typeid(T), std::move(made));
    if constexpr (std::is_base_of_v<WorldSystem, T>) AddSystem(raw);
    return *raw;
}

template <class T>
T* World::FindObjectOfType(bool includeInactive) const {
    for (const auto& o : objects_) {
        if (o->dead_ || (!includeInactive && !o->activeInHierarchy_)) continue;
        if (T* t = o->GetComponent<T>()) return t;
    }
    return nullptr;
}

template <class T>
std::vector<T*> World::FindObjectsOfType(bool includeInactive) const {
    std::vector<T*> out;
    for (const auto& o : objects_) {
        if (o->dead_ || (!includeInactive && !o->activeInHierarchy_)) continue;
        for (T* t : o->GetComponents<T>()) out.push_back(t);
    }
    return out;
}

template <class T>
World::Registry& World::RegistryOf() const {
    const void* key = &RegistryKey<T>::id;
    for (const auto& r : registries_)
        if (r->key == key) return *r;
    return StartRegistry(key, [](const Component* c) { return dynamic_cast<const T*>(c) != nullptr; });
}

template <class T, class F>
void World::Each(F&& fn) const {
    static_assert(std::is_base_of_v<Component, T>, "Each takes a Component type");
    Registry& r = RegistryOf<T>();
    struct Walk {  // ends the walk however fn leaves
        const World& world;
        Registry& registry;
        ~Walk() { world.EndWalk(registry); }
    } walk{*this, r};
    ++r.walking;
    for (Component* c : r.items)
        if (!c->dead_ && c->gameObject_->activeInHierarchy_) fn(static_cast<T*>(c));
}
