#pragma once
// The world's book of started routines. Game code never touches it: it uses
// StartCoroutine / StopCoroutine and the waits of Routine.h.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Routine.h"

enum class RoutineWait : uint8_t { Running, NextFrame, GameTime, RealTime, Until, While, Task, EndOfFrame, FixedStep };

/// One started routine: its frames, its owner and what it waits for.
struct RoutineTask {
    World* world = nullptr;
    Component* owner = nullptr;  // null for routines the world runs itself
    std::string name;
    Routine::Handle root;         // owned; destroying it destroys awaited children too
    std::coroutine_handle<> leaf; // the innermost frame, resumed when the wait is over
    RoutineWait wait = RoutineWait::Running;
    double until = 0;             // GameTime / RealTime: seconds on that clock
    int64_t frame = 0;            // frame in which the wait began
    std::function<bool()> pred;   // Until / While
    std::shared_ptr<RoutineState> other;  // Task: the routine awaited
    std::shared_ptr<RoutineState> state;
    bool running = false;
    bool stopRequested = false;
    bool dead = false;
    bool queued = false;  // listed as a waiter; the record is freed only once it is not
};

class RoutineScheduler {
public:
    explicit RoutineScheduler(World& world) : world_(world) {}
    ~RoutineScheduler();
    RoutineScheduler(const RoutineScheduler&) = delete;
    RoutineScheduler& operator=(const RoutineScheduler&) = delete;

    /// Runs `routine` at once up to its first wait.
    Coroutine Start(Component* owner, Routine routine, std::string name = {});
    void Stop(const Coroutine& c);
    void Stop(Component* owner, std::string_view name);
    void StopAll(Component* owner);

    /// After Update: next-frame, timed, predicate and routine waits.
    void RunFramePass();
    /// After LateUpdate and drawing.
    void RunEndOfFramePass();
    /// After each physics step.
    void RunFixedPass();

    /// Routines started and not yet ended.
    size_t Count() const { return live_; }

    /// Records that the routine of `h` now waits as `wait` says.
    void Suspend(std::coroutine_handle<RoutinePromise> h, RoutineWait wait);
    World& world() { return world_; }

private:
    /// A waiting routine as its pass sees it: time and frame waits are decided
    /// from the entry alone, without touching the routine's record.
    struct Waiter {
        RoutineTask* task;
        double until;
        int64_t frame;
        RoutineWait wait;
    };
    void RunPass(std::vector<Waiter>& list);
    bool Ready(const Waiter& w) const;
    void Resume(RoutineTask* t);
    void Kill(RoutineTask* t);
    void Compact();

    World& world_;
    std::vector<std::unique_ptr<RoutineTask>> tasks_;
    std::vector<Waiter> frameWaiters_, endWaiters_, fixedWaiters_;
    std::vector<Waiter> scratch_;
    size_t live_ = 0;
    int passDepth_ = 0;
    bool needsCompact_ = false;
};
