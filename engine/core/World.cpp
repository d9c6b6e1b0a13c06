/*
 * Owns the game objects and runs their life cycle frame by frame. Step advances the clocks, runs
 * fixed steps, starts, updates, routines, delayed calls, late updates and drawing, and only then
 * carries out queued destroys and a requested scene switch. Destruction has two stages: teardown
 * runs the callbacks and marks things dead, and Compact frees them later, so raw pointers held
 * meanwhile stay valid. The call lists, registries and queues hold such raw pointers, which is why
 * Compact clears dead entries out of them before it frees anything.
 */
#include "engine/core/World.h"

#include <algorithm>
#include <bit>
#include <typeindex>
#include <unordered_map>

#include "engine/core/Log.h"

namespace {
// Worlds nest like a stack: each remembers the one that was current when it was made and hands the
// role back when it goes.
World* current = nullptr;
// Clock readings are sums of small steps; a hair of slack keeps "exactly due" due.
constexpr double kDueSlack = 1e-9;
}  // namespace

void LogComponentException(Component* c, const char* what, const char* message) {
    Log::Error(c->TypeName() + "." + what + " on '" + c->gameObject().name + "' threw: " + message);
}

World::World(WorldSettings settings)
    : clock_(settings.clock ? std::move(settings.clock) : std::make_unique<SimulatedClock>()),
      random_(settings.seed),
      routines_(*this) {
    // time_ only borrows the clock; clock_ owns it.
    time_.clock_ = clock_.get();
    time_.clockStart_ = clock_->Now();
    previousCurrent_ = current;
    current = this;
}

World::~World() {
    tearingDown_ = true;
    pendingBuild_ = nullptr;
    // Starting from the roots is enough, as DestroyObjectNow takes whole subtrees. The list is a
    // copy, and an object that a callback has already destroyed is still in memory until Compact,
    // so its turn simply returns early.
    for (GameObject* o : AllObjects())
        if (!o->transform_.parent()) DestroyObjectNow(o);
    Compact();
    // Services go after the objects that used them, newest first.
    systems_.clear();
    while (!services_.empty()) services_.pop_back();
    if (current == this) current = previousCurrent_;
}

World* World::Current() { return current; }

// ---- objects -------------------------------------------------------------

GameObject* World::CreateGameObject(std::string name, GameObject* parent) {
    objects_.push_back(std::make_unique<GameObject>(*this, std::move(name)));
    GameObject* o = objects_.back().get();
    // Serials only grow, so they give creation order; PlaceInRegistry sorts by them.
    o->serial_ = ++objectsMade_;
    ++liveObjects_;
    // The parent's subtree may already be gathered for teardown, so a new child would be missed.
    // The caller still gets an object, but at the root.
    if (parent && (parent->dead_ || parent->destroying_)) {
        Log::Warning("'" + o->name + "' made at the root: its parent '" + parent->name + "' is being destroyed");
        parent = nullptr;
    }
    if (parent) {
        // Both ends are linked by hand, as there is no old parent to leave and no world placement
        // to keep. The active state is worked out afterwards, once the parent is known.
        o->transform_.parent_ = &parent->transform_;
        parent->transform_.children_.push_back(&o->transform_);
    }
    o->RefreshActive();
    return o;
}

void World::Destroy(GameObject* obj, float delay) {
    if (!obj || obj->dead_) return;
    // Only queued: the object lives on until ProcessDestroys at the end of a frame. A negative
    // delay counts as 0. The Life token lets the entry be skipped if the object is gone by then,
    // so asking twice does no harm.
    destroys_.push_back({obj, obj->Life(), true, time_.time() + SecondsFromFloat(std::max(0.0f, delay))});
}

void World::Destroy(Component* c, float delay) {
    if (!c || c->dead_) return;
    // The false tells ProcessDestroys to cast the target back to a Component, not a GameObject.
    destroys_.push_back({c, c->Life(), false, time_.time() + SecondsFromFloat(std::max(0.0f, delay))});
}

void World::DontDestroyOnLoad(GameObject* obj) {
    if (!obj || obj->dead_) return;
    // SwitchScene looks at persistent_ on root objects only, so the flag has to go on the root to
    // keep a child alive.
    GameObject& root = obj->transform_.root().gameObject();
    if (&root != obj)
        Log::Warning("DontDestroyOnLoad of '" + obj->name + "' keeps its root object '" + root.name + "'");
    root.persistent_ = true;
}

GameObject* World::FindWithTag(std::string_view tag) const {
    // objects_ stays in creation order, so among several matches the oldest active object wins.
    for (const auto& o : objects_)
        if (!o->dead_ && o->activeInHierarchy_ && o->tag == tag) return o.get();
    return nullptr;
}

std::vector<GameObject*> World::FindGameObjectsWithTag(std::string_view tag) const {
    std::vector<GameObject*> out;
    for (const auto& o : objects_)
        if (!o->dead_ && o->activeInHierarchy_ && o->tag == tag) out.push_back(o.get());
    return out;
}

GameObject* World::Find(std::string_view path) const {
    const auto slash = path.find('/');
    // A bare name matches at any depth, whereas a path with a slash must begin at a root object.
    if (slash == std::string_view::npos) {
        for (const auto& o : objects_)
            if (!o->dead_ && o->activeInHierarchy_ && o->name == path) return o.get();
        return nullptr;
    }
    const std::string_view head = path.substr(0, slash);
    for (const auto& o : objects_) {
        if (o->dead_ || o->transform_.parent() || o->name != head) continue;
        Transform* t = o->transform_.Find(path.substr(slash + 1));
        // An inactive match does not end the search; another root of the same name may still lead
        // to an active one.
        if (t && t->gameObject().activeInHierarchy_) return &t->gameObject();
    }
    return nullptr;
}

// The result is a copy, so callers may create or destroy objects while walking it. Objects made
// meanwhile are not in it, and ones destroyed meanwhile still are.
std::vector<GameObject*> World::AllObjects() const {
    std::vector<GameObject*> out;
    out.reserve(objects_.size());
    for (const auto& o : objects_)
        if (!o->dead_) out.push_back(o.get());
    return out;
}

size_t World::ObjectCount() const { return liveObjects_; }

// ---- component bookkeeping -------------------------------------------------

struct World::RegistryMatches {
    /// Bit i: registries_[i] takes components of this class.
    std::unordered_map<std::type_index, uint64_t> byClass;
};

void World::OnComponentAdded(Component* c) {
    if (registries_.empty()) return;
    if (registries_.size() > 64) {  // more kinds than the bits hold: ask each registry
        for (const auto& r : registries_)
            if (r->matches(c)) PlaceInRegistry(*r, c);
        return;
    }
    if (!registryMatches_) registryMatches_ = std::make_unique<RegistryMatches>();
    // Each class is put to the registries once, when its first component arrives, and the answer
    // is reused. So matches must depend on the component's class alone, not on its state.
    auto [it, isNew] = registryMatches_->byClass.try_emplace(std::type_index(typeid(*c)), 0);
    if (isNew)
        for (size_t i = 0; i < registries_.size(); ++i)
            if (registries_[i]->matches(c)) it->second |= uint64_t{1} << i;
    // Each turn takes the lowest set bit and then clears it: binary 1010 visits registry 1, then
    // registry 3.
    for (uint64_t bits = it->second; bits; bits &= bits - 1)
        PlaceInRegistry(*registries_[static_cast<size_t>(std::countr_zero(bits))], c);
}

// ---- registries of components by type ----------------------------------------

World::Registry& World::StartRegistry(const void* key, bool (*matches)(const Component*)) const {
    // A registry is filled in full when first started and kept up by OnComponentAdded afterwards.
    // The scan leaves items sorted by the owners' serials, which the binary search in
    // PlaceInRegistry needs.
    auto made = std::make_unique<Registry>();
    made->key = key;
    made->matches = matches;
    // The one scan: objects in the order made, each one's components in the order added.
    for (const auto& o : objects_)
        if (!o->dead_)
            for (const auto& c : o->components_)
                if (!c->dead_ && matches(c.get())) made->items.push_back(c.get());
    registries_.push_back(std::move(made));
    if (registryMatches_) registryMatches_->byClass.clear();  // the classes seen are not checked against it yet
    return *registries_.back();
}

void World::PlaceInRegistry(Registry& r, Component* c) const {
    // An insert would shift or move the items under a running walk, so newcomers wait in joining
    // until EndWalk.
    if (r.walking > 0) {
        r.joining.push_back(c);
        return;
    }
    // Nearly always the newest object's; a component added to an older object goes before later ones.
    const uint64_t serial = c->gameObject_->serial_;
    if (r.items.empty() || r.items.back()->gameObject_->serial_ <= serial) {
        r.items.push_back(c);
        return;
    }
    // upper_bound lands after the object's own earlier components, keeping them in the order
    // added: with serials 1, 3, 3, 7, another 3 goes in just before the 7.
    const auto at = std::upper_bound(r.items.begin(), r.items.end(), serial,
                                     [](uint64_t s, const Component* e) { return s < e->gameObject_->serial_; });
    r.items.insert(at, c);
}

void World::EndWalk(Registry& r) const {
    // Walks may nest; only the end of the outermost one lets the waiting components in.
    if (--r.walking > 0 || r.joining.empty()) return;
    std::vector<Component*> joining = std::move(r.joining);
    r.joining.clear();
    for (Component* c : joining) PlaceInRegistry(r, c);
}

void World::PruneRegistries() {
    // Before the dead are freed; a component added to an object already torn down is never marked dead.
    const auto gone = [](const Component* c) { return c->dead_ || c->gameObject_->dead_; };
    for (const auto& r : registries_) {
        std::erase_if(r->items, gone);
        std::erase_if(r->joining, gone);
    }
}

void World::OnComponentEnabled(Component* c) {
    // A component that has not started stays out of the call lists, so its Update cannot come
    // before its Start. RunStarts moves it over.
    if (c->started_)
        MakeRunnable(c);
    else
        pendingStart_.push_back(c);
}

void World::OnComponentDisabled(Component* c) { MakeIdle(c); }

namespace {
// The place in this array is also the index into lists_ and into each component's slots_, so it
// must agree with kUpdateList, kFixedList and kLateList.
constexpr uint16_t kListBits[3] = {kCallsUpdate, kCallsFixedUpdate, kCallsLateUpdate};
}

void World::MakeRunnable(Component* c) {
    for (int l = 0; l < 3; ++l) {
        // A slot of -1 means not listed. Skipping listed ones keeps a component from being called
        // twice in a pass.
        if (!(c->callbacks_ & kListBits[l]) || c->slots_[l] >= 0) continue;
        CallList& list = lists_[l];
        // While a list is being called its storage must not move, so newcomers wait beside it.
        std::vector<Component*>& into = list.calling ? list.joining : list.slots;
        // Recorded as the place it will have once CallEach appends joining: with 5 slots and 2
        // already waiting, it gets 7.
        c->slots_[l] = static_cast<int32_t>(list.slots.size() + (list.calling ? list.joining.size() : 0));
        into.push_back(c);
    }
}

void World::MakeIdle(Component* c) {
    for (int l = 0; l < 3; ++l) {
        if (c->slots_[l] < 0) continue;
        CallList& list = lists_[l];
        // The entry is set to null, not erased, so a running loop is not upset and the other
        // components' slots stay right. With 5 slots, slot 7 is joining[2].
        const size_t slot = static_cast<size_t>(c->slots_[l]);
        if (slot < list.slots.size())
            list.slots[slot] = nullptr;
        else
            list.joining[slot - list.slots.size()] = nullptr;
        c->slots_[l] = -1;
        ++lists_[l].holes;
    }
}

void World::CompactLists() {
    for (int l = 0; l < 3; ++l) {
        CallList& list = lists_[l];
        if (list.holes == 0) continue;
        // Closes the holes in place and keeps the calling order; out never passes the read
        // position. Every survivor's slot is rewritten, as MakeIdle finds it by that number.
        size_t out = 0;
        for (Component* c : list.slots)
            if (c) {
                c->slots_[l] = static_cast<int32_t>(out);
                list.slots[out++] = c;
            }
        list.slots.resize(out);
        list.holes = 0;
    }
}

template <class F>
void World::CallEach(ListIndex list, const char* what, F&& f) {
    // Components joining during the loop wait for the next one. The storage
    // stays put meanwhile, so the loop runs over plain pointers.
    CallList& l = lists_[list];
    l.calling = true;
    Component* const* slots = l.slots.data();
    const size_t n = l.slots.size();
    // Each slot is read only when its turn comes, so a component disabled by an earlier one in the
    // same pass is already null and is not called.
    for (size_t i = 0; i < n; ++i)
        if (Component* c = slots[i]) SafeCall(c, what, [&f, c] { f(c); });
    l.calling = false;
    for (Component* c : l.joining) {  // in order, holes too, so recorded places stay right
        l.slots.push_back(c);
        if (!c) ++l.holes;
    }
    l.joining.clear();
}

void World::RunStarts() {
    // Index loop: a Start may enable further components, which start in this pass.
    for (size_t i = 0; i < pendingStart_.size(); ++i) {
        Component* c = pendingStart_[i];
        // One that was disabled again before its turn is dropped here; enabling it later queues it
        // afresh. The started_ test also covers one queued twice.
        if (c->dead_ || c->started_ || !c->enabledState_) continue;
        // Marked and listed before Start runs, so if Start disables its own component, MakeIdle
        // finds the slots and takes it out again.
        c->started_ = true;
        MakeRunnable(c);
        SafeCall(c, "Start", [c] { c->Start(); });
    }
    pendingStart_.clear();
}

// ---- delayed calls ---------------------------------------------------------

void World::ScheduleCall(Component* owner, std::string name, std::function<void()> fn, float seconds, float repeat) {
    if (!fn) return;
    // The order number identifies the call for RunDelayedCalls and settles ties between equal due
    // times. A repeat of 0 or less means the call runs once.
    calls_.push_back({owner, std::move(name), std::move(fn), time_.time() + SecondsFromFloat(std::max(0.0f, seconds)), repeat,
                      callOrder_++});
}

void World::CancelCalls(const Component* owner, std::string_view name, bool all) {
    // Only marked, not erased, because this may be reached from a call that RunDelayedCalls is
    // making; the entries are removed at the end of its pass.
    for (auto& c : calls_)
        if (c.owner == owner && (all || c.name == name)) c.cancelled = true;
}

bool World::HasCalls(const Component* owner, std::string_view name, bool all) const {
    return std::any_of(calls_.begin(), calls_.end(), [&](const DelayedCall& c) {
        return !c.cancelled && c.owner == owner && (all || c.name == name);
    });
}

void World::RunDelayedCalls() {
    if (calls_.empty()) return;
    const double now = time_.time();
    std::vector<std::pair<double, uint64_t>> due;  // (due time, order): earliest first, then as scheduled
    for (const auto& c : calls_)
        if (!c.cancelled && c.due <= now + kDueSlack) due.emplace_back(c.due, c.order);
    if (due.empty()) return;
    std::sort(due.begin(), due.end());
    for (const auto& [when, order] : due) {
        // Calls made by the calls themselves may grow the list, so look each one up afresh.
        auto it = std::find_if(calls_.begin(), calls_.end(), [order = order](const DelayedCall& c) { return c.order == order; });
        if (it == calls_.end() || it->cancelled) continue;
        Component* owner = it->owner;
        std::function<void()> fn;
        if (it->repeat > 0) {
            // Counted from the due time, not from now, so the rate does not drift. A call runs at
            // most once a frame: due at 1.0 with repeat 0.25, seen at 1.6, it runs once and is
            // next due at 1.25, catching up over the following frames.
            it->due += SecondsFromFloat(it->repeat);
            // Copied, since the call may grow calls_ and move this entry while the function is
            // running.
            fn = it->fn;
        } else {
            // Marked before it runs, so HasCalls no longer counts it from inside its own call.
            it->cancelled = true;
            fn = std::move(it->fn);
        }
        if (owner)
            SafeCall(owner, "Invoke", fn);
        else
            fn();
    }
    std::erase_if(calls_, [](const DelayedCall& c) { return c.cancelled; });
}

// ---- destruction -----------------------------------------------------------

void World::TearDownComponent(Component* c) {
    if (c->destroying_) return;
    if (c->enabledState_) c->gameObject_->DisableComponent(c);
    c->destroying_ = true;
    routines_.StopAll(c);
    CancelCalls(c, {}, true);
    if (c->awoken_) SafeCall(c, "OnDestroy", [c] { c->OnDestroy(); });
    // Done again because OnDestroy may itself have started routines or scheduled calls, which
    // would outlast the component.
    routines_.StopAll(c);
    CancelCalls(c, {}, true);
    c->dead_ = true;
    // These flags let Compact skip its scans when nothing has died.
    c->gameObject_->hasDeadComponents_ = true;
    deadComponents_ = true;
}

void World::DestroyComponentNow(Component* c) {
    if (!c->dead_) TearDownComponent(c);
}

void World::DestroyObjectNow(GameObject* obj) {
    if (obj->dead_ || obj->destroying_) return;
    // The list grows while it is walked, hence the index loop. Parents come before their children.
    std::vector<GameObject*> subtree{obj};
    for (size_t i = 0; i < subtree.size(); ++i)
        for (Transform* t : subtree[i]->transform_.children_) subtree.push_back(&t->gameObject());
    // The whole subtree is marked before any callback runs, so SetParent and CreateGameObject
    // refuse to add children to it from then on.
    for (GameObject* g : subtree) g->destroying_ = true;

    // Leaving the hierarchy runs OnDisable and stops routines, parents first.
    obj->RefreshActive();
    for (GameObject* g : subtree)
        for (size_t i = 0; i < g->components_.size(); ++i) TearDownComponent(g->components_[i].get());

    // Unlinked only after the callbacks, so an OnDestroy can still reach its parent and children.
    obj->transform_.Detach();
    for (GameObject* g : subtree) {
        g->dead_ = true;
        g->transform_.children_.clear();
        --liveObjects_;
    }
    deadObjects_ = true;
}

void World::ProcessDestroys(bool all) {
    // OnDestroy may destroy more; the rounds are bounded so a cycle cannot hang the frame.
    for (int round = 0; round < 64 && !destroys_.empty(); ++round) {
        const double now = time_.time();
        std::vector<PendingDestroy> due;
        // Due entries are moved out first, since the callbacks may add to destroys_; what they add
        // and is already due is handled in the next round.
        std::erase_if(destroys_, [&](const PendingDestroy& d) {
            if (!all && d.due > now + kDueSlack) return false;
            due.push_back(d);
            return true;
        });
        if (due.empty()) return;
        for (const PendingDestroy& d : due) {
            // An earlier entry of this round may have destroyed the target, for instance as part
            // of its parent's subtree.
            if (!d.life.alive()) continue;
            if (d.isObject)
                DestroyObjectNow(static_cast<GameObject*>(d.target));
            else
                DestroyComponentNow(static_cast<Component*>(d.target));
        }
    }
}

void World::Compact() {
    CompactLists();
    // The order matters: registries and pendingStart_ are filtered by reading dead_ through their
    // pointers, so this has to come before the components and objects are freed.
    if (deadComponents_ || deadObjects_) PruneRegistries();
    if (deadComponents_ || deadObjects_) {
        std::erase_if(pendingStart_, [](const Component* c) { return c->dead_; });
    }
    if (deadComponents_) {
        // Dead objects are passed over, as their components go with them below.
        for (auto& o : objects_)
            if (o->hasDeadComponents_ && !o->dead_) {
                std::erase_if(o->components_, [](const std::unique_ptr<Component>& c) { return c->dead_; });
                o->hasDeadComponents_ = false;
            }
        deadComponents_ = false;
    }
    if (deadObjects_) {
        std::erase_if(objects_, [](const std::unique_ptr<GameObject>& o) { return o->dead_; });
        deadObjects_ = false;
    }
}

// ---- scenes ----------------------------------------------------------------

void World::RequestSceneSwitch(std::string sceneName, std::function<void(World&)> build) {
    pendingScene_ = std::move(sceneName);
    // An empty function stands in for a missing one, because Step takes a non-null pendingBuild_
    // as the sign that a switch was asked for. A second request before the switch replaces the
    // first.
    pendingBuild_ = build ? std::move(build) : [](World&) {};
}

void World::SwitchScene() {
    // Taken out before anything runs, so a callback or the build itself can request another
    // switch, which the next Step carries out.
    auto build = std::move(pendingBuild_);
    pendingBuild_ = nullptr;
    const std::string name = std::move(pendingScene_);
    for (GameObject* o : AllObjects())
        if (!o->transform_.parent() && !o->persistent_) DestroyObjectNow(o);
    // The old scene's objects are freed before the build begins, leaving only the persistent ones
    // and whatever callbacks made during the teardown.
    Compact();
    for (WorldSystem* s : systems_) s->OnSceneUnloaded(*this);
    sceneName_ = name;
    build(*this);
    sceneLoaded.Invoke(sceneName_);
}

void World::SetApplicationPaused(bool paused) {
    paused_ = paused;
    for (GameObject* o : AllObjects())
        for (Component* c : o->components())
            if (c->enabledState_) SafeCall(c, "OnApplicationPause", [c, paused] { c->OnApplicationPause(paused); });
}

void World::AddSystem(WorldSystem* system) {
    // A system added twice would otherwise be run twice at every stage.
    if (system && std::find(systems_.begin(), systems_.end(), system) == systems_.end()) systems_.push_back(system);
}

void World::RemoveSystem(WorldSystem* system) { std::erase(systems_, system); }

// ---- the frame -------------------------------------------------------------

void World::Step() {
    // 1. clocks
    clock_->BeginFrame();
    const double real = time_.realtimeSinceStartup();
    const double rawStep = std::max(0.0, real - time_.lastReal_);
    time_.lastReal_ = real;
    // Sums stay in double so a long run of 1/60 s frames adds up exactly.
    const double step = std::min<double>(rawStep, time_.maximumDeltaTime_);
    const double gameStep = step * time_.timeScale_;
    ++time_.frameCount_;
    time_.unscaledDeltaTime_ = static_cast<float>(step);
    time_.unscaledTime_ += step;
    time_.deltaTime_ = static_cast<float>(gameStep);
    time_.time_ += gameStep;

    // 2. fixed steps
    const double fixedStep = time_.fixedDeltaTime_;
    // Runs as many whole fixed steps as fit: with a step of 0.02 and 0.05 of game time waiting,
    // two run and 0.01 is left for the next frame. The small slack lets a step run on time despite
    // rounding.
    while (time_.fixedTime_ + fixedStep <= time_.time_ + 1e-7) {
        time_.fixedTime_ += fixedStep;
        time_.inFixedStep_ = true;
        RunStarts();
        CallEach(kFixedList, "FixedUpdate", [](Component* c) { c->FixedUpdate(); });
        for (WorldSystem* s : systems_) s->PhysicsStep(*this, time_.fixedDeltaTime_);
        routines_.RunFixedPass();
        time_.inFixedStep_ = false;
    }

    // 3. input, starts
    for (WorldSystem* s : systems_) s->SampleInput(*this);
    // Needed again for components enabled during the fixed steps or input, and for frames in which
    // no fixed step ran.
    RunStarts();

    // 4. update, routines, delayed calls
    CallEach(kUpdateList, "Update", [](Component* c) { c->Update(); });
    routines_.RunFramePass();
    RunDelayedCalls();

    // 5. late update, draw, end of frame
    CallEach(kLateList, "LateUpdate", [](Component* c) { c->LateUpdate(); });
    for (WorldSystem* s : systems_) s->Draw(*this);
    routines_.RunEndOfFramePass();

    // 6. destroys, scene switch
    ProcessDestroys(false);
    Compact();
    if (pendingBuild_) SwitchScene();
}

void World::RunFrames(int frames) {
    for (int i = 0; i < frames; ++i) Step();
}

void World::RunFor(double seconds) {
    // Measured on the clock, not in game time, so timeScale_ does not alter it. The slack keeps a
    // rounding error from costing an extra frame.
    const double end = time_.realtimeSinceStartup() + seconds - kDueSlack;
    while (time_.realtimeSinceStartup() < end) Step();
}

bool World::RunUntil(const std::function<bool()>& done, int maxFrames) {
    for (int i = 0; i < maxFrames; ++i) {
        Step();
        // Asked only after a step, so at least one frame runs even if the condition already holds;
        // with maxFrames at 0 it is never asked and the result is false.
        if (done()) return true;
    }
    return false;
}
