#pragma once
// Routines: resumable functions written as C++20 coroutines.
//
//   Routine Blink() {
//       co_await WaitForSeconds{0.5f};        // game time: frozen at time scale 0
//       co_await WaitForSecondsRealtime{1};   // real time: runs while paused
//       co_await NextFrame{};
//       co_await OtherRoutine();              // runs inline, resumes us when done
//   }
//   StartCoroutine(Blink());
//
// A routine runs at once up to its first wait. It belongs to the component
// that started it and stops for good when that component's object is
// deactivated or destroyed (disabling only the component does not stop it).
// When each kind of wait resumes is fixed by the frame order in World.h.

#include <coroutine>
#include <exception>
#include <functional>
#include <memory>
#include <string>
#include <utility>

class World;
class Component;
struct RoutinePromise;
struct RoutineTask;

/// Shared by a started routine and every Coroutine handle to it.
struct RoutineState {
    RoutineTask* task = nullptr;  // null once finished or stopped
    bool done = false;
};

/// A routine not yet started, or a child being awaited. Move-only; owns its frame.
class [[nodiscard]] Routine {
public:
    using promise_type = RoutinePromise;
    using Handle = std::coroutine_handle<RoutinePromise>;

    Routine() = default;
    explicit Routine(Handle h) : handle_(h) {}
    Routine(Routine&& o) noexcept : handle_(std::exchange(o.handle_, {})) {}
    Routine& operator=(Routine&& o) noexcept {
        if (this != &o) {
            Reset();
            handle_ = std::exchange(o.handle_, {});
        }
        return *this;
    }
    ~Routine() { Reset(); }

    bool valid() const { return static_cast<bool>(handle_); }
    /// Hands the frame over (to the scheduler); this object becomes empty.
    Handle Release() { return std::exchange(handle_, {}); }

    // Awaiting a routine runs it inline as a child of the awaiting routine.
    bool await_ready() const noexcept { return !handle_ || handle_.done(); }
    std::coroutine_handle<> await_suspend(Handle parent) noexcept;
    void await_resume();

private:
    void Reset();
    Handle handle_;
};

/// Handle to a started routine: stop it, ask whether it finished, or await it.
class Coroutine {
public:
    Coroutine() = default;
    explicit Coroutine(std::shared_ptr<RoutineState> s) : state_(std::move(s)) {}
    /// False for a routine that could not start; stays true after it ends.
    bool valid() const { return static_cast<bool>(state_); }
    bool done() const { return !state_ || state_->done; }
    const std::shared_ptr<RoutineState>& state() const { return state_; }

    // Awaiting a started routine waits (checked each frame) until it has ended.
    bool await_ready() const noexcept { return done(); }
    bool await_suspend(std::coroutine_handle<RoutinePromise> h) const;
    void await_resume() const noexcept {}

private:
    std::shared_ptr<RoutineState> state_;
};

struct RoutinePromise {
    RoutineTask* task = nullptr;             // the started routine this frame runs in
    std::coroutine_handle<> continuation;    // the routine awaiting this one, if any
    std::exception_ptr error;

    Routine get_return_object() { return Routine(Routine::Handle::from_promise(*this)); }
    std::suspend_always initial_suspend() noexcept { return {}; }
    struct FinalAwaiter {
        bool await_ready() noexcept { return false; }
        std::coroutine_handle<> await_suspend(Routine::Handle h) noexcept;
        void await_resume() noexcept {}
    };
    FinalAwaiter final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception() { error = std::current_exception(); }
};

// ---- waits ---------------------------------------------------------------

/// Waits `seconds` of game time; resumes after Update once that much has passed,
/// never in the frame it began (0 waits one frame).
struct WaitForSeconds {
    float seconds;
    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<RoutinePromise> h) const;
    void await_resume() const noexcept {}
};

/// Waits `seconds` of real time: runs on while the game is paused.
struct WaitForSecondsRealtime {
    float seconds;
    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<RoutinePromise> h) const;
    void await_resume() const noexcept {}
};

/// Resumes after Update of the next frame.
struct NextFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<RoutinePromise> h) const;
    void await_resume() const noexcept {}
};

/// Resumes at the end of this frame, after LateUpdate and drawing.
struct EndOfFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<RoutinePromise> h) const;
    void await_resume() const noexcept {}
};

/// Resumes after the physics of the next fixed step.
struct FixedStep {
    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<RoutinePromise> h) const;
    void await_resume() const noexcept {}
};

/// Goes on at once if `pred` holds, else checks it after every Update.
struct WaitUntil {
    std::function<bool()> pred;
    bool await_ready() const { return pred(); }
    void await_suspend(std::coroutine_handle<RoutinePromise> h);
    void await_resume() const noexcept {}
};

/// Goes on at once if `pred` does not hold, else checks it after every Update.
struct WaitWhile {
    std::function<bool()> pred;
    bool await_ready() const { return !pred(); }
    void await_suspend(std::coroutine_handle<RoutinePromise> h);
    void await_resume() const noexcept {}
};

/// Gives the routine its world without waiting: `World& w = co_await ThisWorld{};`
struct ThisWorld {
    World* world = nullptr;
    bool await_ready() const noexcept { return false; }
    bool await_suspend(std::coroutine_handle<RoutinePromise> h) noexcept;
    World& await_resume() const noexcept { return *world; }
};
