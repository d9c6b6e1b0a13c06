#include "engine/core/RoutineScheduler.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/World.h"

namespace {
constexpr double kDueSlack = 1e-9;
}

// ---- Routine, the awaitable child ------------------------------------------

void Routine::Reset() {
    if (handle_) handle_.destroy();
    handle_ = {};
}

std::coroutine_handle<> Routine::await_suspend(Handle parent) noexcept {
    RoutinePromise& child = handle_.promise();
    child.task = parent.promise().task;
    child.continuation = parent;
    child.task->leaf = handle_;
    return handle_;  // start the child now, in this frame
}

void Routine::await_resume() {
    if (handle_ && handle_.promise().error) std::rethrow_exception(handle_.promise().error);
}

std::coroutine_handle<> RoutinePromise::FinalAwaiter::await_suspend(Routine::Handle h) noexcept {
    RoutinePromise& p = h.promise();
    if (p.continuation) {
        p.task->leaf = p.continuation;
        return p.continuation;
    }
    return std::noop_coroutine();
}

// ---- waits -------------------------------------------------------------------

namespace {
RoutineTask& TaskOf(std::coroutine_handle<RoutinePromise> h) { return *h.promise().task; }
}  // namespace

void WaitForSeconds::await_suspend(std::coroutine_handle<RoutinePromise> h) const {
    RoutineTask& t = TaskOf(h);
    t.until = t.world->time().time() + SecondsFromFloat(seconds);
    t.world->routines().Suspend(h, RoutineWait::GameTime);
}

void WaitForSecondsRealtime::await_suspend(std::coroutine_handle<RoutinePromise> h) const {
    RoutineTask& t = TaskOf(h);
    t.until = t.world->time().realtimeSinceStartup() + SecondsFromFloat(seconds);
    t.world->routines().Suspend(h, RoutineWait::RealTime);
}

void NextFrame::await_suspend(std::coroutine_handle<RoutinePromise> h) const {
    TaskOf(h).world->routines().Suspend(h, RoutineWait::NextFrame);
}

void EndOfFrame::await_suspend(std::coroutine_handle<RoutinePromise> h) const {
    TaskOf(h).world->routines().Suspend(h, RoutineWait::EndOfFrame);
}

void FixedStep::await_suspend(std::coroutine_handle<RoutinePromise> h) const {
    TaskOf(h).world->routines().Suspend(h, RoutineWait::FixedStep);
}

void WaitUntil::await_suspend(std::coroutine_handle<RoutinePromise> h) {
    TaskOf(h).pred = pred;
    TaskOf(h).world->routines().Suspend(h, RoutineWait::Until);
}

void WaitWhile::await_suspend(std::coroutine_handle<RoutinePromise> h) {
    TaskOf(h).pred = pred;
    TaskOf(h).world->routines().Suspend(h, RoutineWait::While);
}

bool ThisWorld::await_suspend(std::coroutine_handle<RoutinePromise> h) noexcept {
    world = TaskOf(h).world;
    return false;  // go straight on
}

bool Coroutine::await_suspend(std::coroutine_handle<RoutinePromise> h) const {
    if (done()) return false;
    TaskOf(h).other = state_;
    TaskOf(h).world->routines().Suspend(h, RoutineWait::Task);
    return true;
}

// ---- the scheduler -------------------------------------------------------------

RoutineScheduler::~RoutineScheduler() {
    for (auto& t : tasks_)
        if (!t->dead) Kill(t.get());
}

Coroutine RoutineScheduler::Start(Component* owner, Routine routine, std::string name) {
    if (!routine.valid()) return {};
    auto task = std::make_unique<RoutineTask>();
    RoutineTask* t = task.get();
    t->world = &world_;
    t->owner = owner;
    t->name = std::move(name);
    t->root = routine.Release();
    t->root.promise().task = t;
    t->leaf = t->root;
    t->state = std::make_shared<RoutineState>();
    t->state->task = t;
    tasks_.push_back(std::move(task));
    ++live_;
    if (owner) owner->routines_.push_back(t);
    Coroutine handle(t->state);
    Resume(t);
    return handle;
}

void RoutineScheduler::Suspend(std::coroutine_handle<RoutinePromise> h, RoutineWait wait) {
    RoutineTask& t = TaskOf(h);
    t.leaf = h;
    t.wait = wait;
    t.frame = world_.time().frameCount();
}

void RoutineScheduler::Resume(RoutineTask* t) {
    // The wait is over: clear it before resuming, as the routine may set the next one.
    t->wait = RoutineWait::Running;
    t->pred = nullptr;
    t->other.reset();
    t->running = true;
    t->leaf.resume();
    t->running = false;
    if (t->root.done()) {
        if (auto error = t->root.promise().error) {
            std::string what = "unknown exception";
            try {
                std::rethrow_exception(error);
            } catch (const std::exception& e) {
                what = e.what();
            } catch (...) {
            }
            const std::string who = t->owner ? t->owner->TypeName() + " on '" + t->owner->gameObject().name + "'" : "world";
            Log::Error("Routine " + (t->name.empty() ? std::string() : "'" + t->name + "' ") + "of " + who +
                       " threw: " + what);
        }
        Kill(t);
    } else if (t->stopRequested) {
        Kill(t);
    }
}

void RoutineScheduler::Kill(RoutineTask* t) {
    if (t->dead) return;
    if (t->running) {  // stopping itself: end once it next waits
        t->stopRequested = true;
        return;
    }
    t->dead = true;
    --live_;
    t->state->done = true;
    t->state->task = nullptr;
    if (t->owner) std::erase(t->owner->routines_, t);
    t->pred = nullptr;
    t->other.reset();
    auto root = std::exchange(t->root, {});
    if (root) root.destroy();
    needsCompact_ = true;
    if (passDepth_ == 0) Compact();
}

void RoutineScheduler::Stop(const Coroutine& c) {
    if (c.state() && c.state()->task) Kill(c.state()->task);
}

void RoutineScheduler::Stop(Component* owner, std::string_view name) {
    if (!owner) return;
    const std::vector<RoutineTask*> mine = owner->routines_;
    for (RoutineTask* t : mine)
        if (t->name == name) Kill(t);
}

void RoutineScheduler::StopAll(Component* owner) {
    if (!owner || owner->routines_.empty()) return;
    const std::vector<RoutineTask*> mine = owner->routines_;
    for (RoutineTask* t : mine) Kill(t);
}

bool RoutineScheduler::Ready(const RoutineTask& t, Pass pass) const {
    const int64_t frame = world_.time().frameCount();
    switch (t.wait) {
        case RoutineWait::Running: return false;
        case RoutineWait::EndOfFrame: return pass == Pass::EndOfFrame;
        case RoutineWait::FixedStep: return pass == Pass::Fixed;
        default: break;
    }
    if (pass != Pass::Frame) return false;
    switch (t.wait) {
        case RoutineWait::NextFrame: return frame > t.frame;
        case RoutineWait::GameTime: return frame > t.frame && world_.time().time() + kDueSlack >= t.until;
        case RoutineWait::RealTime: return frame > t.frame && world_.time().realtimeSinceStartup() + kDueSlack >= t.until;
        case RoutineWait::Until: return t.pred && t.pred();
        case RoutineWait::While: return !t.pred || !t.pred();
        case RoutineWait::Task: return !t.other || t.other->done;
        default: return false;
    }
}

void RoutineScheduler::RunPass(Pass pass) {
    ++passDepth_;
    // Routines started during the pass wait for the next one.
    const size_t n = tasks_.size();
    for (size_t i = 0; i < n; ++i) {
        RoutineTask* t = tasks_[i].get();
        if (t->dead || t->running) continue;
        bool ready = false;
        try {
            ready = Ready(*t, pass);
        } catch (const std::exception& e) {
            Log::Error(std::string("Routine wait condition threw: ") + e.what());
            Kill(t);
            continue;
        }
        if (ready) Resume(t);
    }
    --passDepth_;
    if (passDepth_ == 0 && needsCompact_) Compact();
}

void RoutineScheduler::RunFramePass() { RunPass(Pass::Frame); }
void RoutineScheduler::RunEndOfFramePass() { RunPass(Pass::EndOfFrame); }
void RoutineScheduler::RunFixedPass() { RunPass(Pass::Fixed); }

void RoutineScheduler::Compact() {
    std::erase_if(tasks_, [](const std::unique_ptr<RoutineTask>& t) { return t->dead; });
    needsCompact_ = false;
}
