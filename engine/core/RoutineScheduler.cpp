/*
 * Runs coroutines as tasks that the scheduler owns, each resumed at its innermost suspended frame.
 * Start runs a routine to its first wait; the wait's await_suspend fills in the task and calls
 * Suspend, which queues a Waiter on the frame, end-of-frame or fixed list. The pass for that list
 * later tests each waiter with Ready and hands those that are due to Resume. A routine that
 * finishes, fails or is stopped ends in Kill, which destroys its frames at once, while Compact
 * frees the task record only after no waiter points to it.
 */
#include "engine/core/RoutineScheduler.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/World.h"

namespace {
// Seconds of tolerance for rounding in summed clocks: a wait due at 0.1 s still ends when the
// clock reads 0.0999999999.
constexpr double kDueSlack = 1e-9;
}

// ---- Routine, the awaitable child ------------------------------------------

void Routine::Reset() {
    if (handle_) handle_.destroy();
    handle_ = {};
}

// The child joins the parent's task, so both share one wait, one owner and one stop. Returning its
// handle transfers control straight into it.
std::coroutine_handle<> Routine::await_suspend(Handle parent) noexcept {
    RoutinePromise& child = handle_.promise();
    child.task = parent.promise().task;
    child.continuation = parent;
    child.task->leaf = handle_;
    return handle_;  // start the child now, in this frame
}

void Routine::await_resume() {
    // An exception that escaped the child surfaces at the parent's co_await, where the parent can
    // catch it; uncaught, it climbs on to the root.
    if (handle_ && handle_.promise().error) std::rethrow_exception(handle_.promise().error);
}

std::coroutine_handle<> RoutinePromise::FinalAwaiter::await_suspend(Routine::Handle h) noexcept {
    RoutinePromise& p = h.promise();
    if (p.continuation) {
        // The finished child must stop being the leaf before the parent runs on, since Resume
        // always enters at the leaf.
        p.task->leaf = p.continuation;
        return p.continuation;
    }
    // A root has nobody to continue, so control returns to Resume. The frame stays suspended at
    // its end, which lets Resume still read done() and the stored error.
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
    // Stored in the awaiter itself, from which await_resume then returns it.
    world = TaskOf(h).world;
    return false;  // go straight on
}

bool Coroutine::await_suspend(std::coroutine_handle<RoutinePromise> h) const {
    // The routine may already have ended; returning false carries on without queueing a wait.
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
    // The task must be set before the first resume, because every wait reaches the world through
    // the promise.
    t->root.promise().task = t;
    t->leaf = t->root;
    t->state = std::make_shared<RoutineState>();
    t->state->task = t;
    tasks_.push_back(std::move(task));
    ++live_;
    if (owner) {
        if (!owner->routines_) owner->routines_ = std::make_unique<std::vector<RoutineTask*>>();
        owner->routines_->push_back(t);
    }
    // Taken before Resume, since a routine that ends without waiting can have its task freed
    // there. The shared state outlives it, so the caller still gets a handle that reads as done.
    Coroutine handle(t->state);
    Resume(t);
    return handle;
}

void RoutineScheduler::Suspend(std::coroutine_handle<RoutinePromise> h, RoutineWait wait) {
    RoutineTask& t = TaskOf(h);
    t.leaf = h;
    t.wait = wait;
    // Ready compares this with the current frame, so a timed or next-frame wait begun in Update is
    // not ended by the pass of that same frame.
    t.frame = world_.time().frameCount();
    t.queued = true;
    // Only timed waits read `until`; for the other kinds it may hold a value left from an earlier
    // wait.
    const Waiter w{&t, t.until, t.frame, wait};
    switch (wait) {
        case RoutineWait::EndOfFrame: endWaiters_.push_back(w); break;
        case RoutineWait::FixedStep: fixedWaiters_.push_back(w); break;
        default: frameWaiters_.push_back(w); break;
    }
}

void RoutineScheduler::Resume(RoutineTask* t) {
    // The wait is over: clear it before resuming, as the routine may set the next one.
    t->wait = RoutineWait::Running;
    t->pred = nullptr;
    t->other.reset();
    // While this is set, Kill only records a request, because a coroutine frame cannot be
    // destroyed while it is executing.
    t->running = true;
    t->leaf.resume();
    t->running = false;
    if (t->root.done()) {
        // Only errors that no awaiting parent caught reach the root. They are logged here and end
        // this routine alone, so the pass goes on with the others.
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

// Marks the task dead before destroying its frames, so destructors of the routine's locals that
// stop it again return at once. Destroying the root also destroys any awaited children, as their
// Routine objects live in the parent frames. The task must not be used after this call, since
// Compact may have freed it.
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
    if (t->owner && t->owner->routines_) std::erase(*t->owner->routines_, t);
    t->pred = nullptr;
    t->other.reset();
    auto root = std::exchange(t->root, {});
    if (root) root.destroy();
    needsCompact_ = true;
    // During a pass the clean-up is left to its end, so it runs once however many routines end.
    if (passDepth_ == 0) Compact();
}

void RoutineScheduler::Stop(const Coroutine& c) {
    if (c.state() && c.state()->task) Kill(c.state()->task);
}

void RoutineScheduler::Stop(Component* owner, std::string_view name) {
    if (!owner || !owner->routines_) return;
    // Works from a copy because Kill erases from the owner's own list.
    const std::vector<RoutineTask*> mine = *owner->routines_;
    for (RoutineTask* t : mine)
        if (t->name == name) Kill(t);
}

void RoutineScheduler::StopAll(Component* owner) {
    if (!owner || !owner->routines_ || owner->routines_->empty()) return;
    const std::vector<RoutineTask*> mine = *owner->routines_;
    for (RoutineTask* t : mine) Kill(t);
}

bool RoutineScheduler::Ready(const Waiter& w) const {
    const int64_t frame = world_.time().frameCount();
    switch (w.wait) {
        case RoutineWait::EndOfFrame:
        case RoutineWait::FixedStep: return true;  // their lists are only run at their moment
        case RoutineWait::NextFrame: return frame > w.frame;
        // For a wait of 0 s the clock test passes at once, so the frame test is what makes it last
        // one frame.
        case RoutineWait::GameTime: return frame > w.frame && world_.time().time() + kDueSlack >= w.until;
        case RoutineWait::RealTime: return frame > w.frame && world_.time().realtimeSinceStartup() + kDueSlack >= w.until;
        case RoutineWait::Until: return w.task->pred && w.task->pred();
        case RoutineWait::While: return !w.task->pred || !w.task->pred();
        // `done` is set on a stop as well as a normal end, so stopping the awaited routine also
        // releases the one waiting for it.
        case RoutineWait::Task: return !w.task->other || w.task->other->done;
        case RoutineWait::Running: return false;
    }
    return false;
}

void RoutineScheduler::RunPass(std::vector<Waiter>& list) {
    if (list.empty()) return;
    ++passDepth_;
    // Work from a copy: routines that wait again, or start, during the pass go
    // back on the list for the next one.
    std::vector<Waiter> current;
    // These swaps move the waiters into `current` and leave the list empty but with the spare
    // buffer's capacity, so steady passes need not allocate.
    current.swap(scratch_);
    current.swap(list);
    for (const Waiter& w : current) {
        RoutineTask* t = w.task;
        // Stopped while it waited. This entry was what kept the record alive; clearing `queued`
        // lets Compact free it.
        if (t->dead) {
            t->queued = false;
            needsCompact_ = true;
            continue;
        }
        bool ready = false;
        try {
            ready = Ready(w);
        } catch (const std::exception& e) {
            Log::Error(std::string("Routine wait condition threw: ") + e.what());
            t->queued = false;
            Kill(t);
            continue;
        }
        if (!ready) {
            // Back on the list for the next pass, with its original due time and start frame.
            list.push_back(w);
            continue;
        }
        // Cleared before resuming, because the routine may wait again and set it anew, or end and
        // be freed.
        t->queued = false;
        Resume(t);
    }
    current.clear();
    scratch_.swap(current);
    --passDepth_;
    if (passDepth_ == 0 && needsCompact_) Compact();
}

void RoutineScheduler::RunFramePass() { RunPass(frameWaiters_); }
void RoutineScheduler::RunEndOfFramePass() { RunPass(endWaiters_); }
void RoutineScheduler::RunFixedPass() { RunPass(fixedWaiters_); }

void RoutineScheduler::Compact() {
    std::erase_if(tasks_, [](const std::unique_ptr<RoutineTask>& t) { return t->dead && !t->queued; });
    needsCompact_ = false;
}
