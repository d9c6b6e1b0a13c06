#pragma once
// What the keyboard and the pad ask of an open screen: arrows, d-pad and the
// left stick move the focus (once at once, then again while held, after a
// delay), Return / pad A press the focused button, Esc / pad B go back.
//
// The stick takes a direction past half its travel and lets go of it below
// a third, so a resting or wobbling stick moves nothing. Times are real
// seconds (menus also work while game time stands still).

#include <cstdint>
#include <optional>

#include "app/desktop/FocusNavigation.h"

union SDL_Event;

enum class NavCommand { Up, Down, Left, Right, Press, Back };

/// The direction a move command stands for (Press and Back have none).
std::optional<NavDirection> DirectionOf(NavCommand command);

class NavInput {
public:
    /// A held direction moves again after this long (s), then every kRepeatInterval.
    static constexpr double kRepeatDelay = 0.40;
    static constexpr double kRepeatInterval = 0.12;
    /// Stick travel (0..1) that takes a direction, and below which it is let go.
    static constexpr float kStickPress = 0.5f;
    static constexpr float kStickRelease = 0.33f;

    /// The command an event asks for at `now`, if any; also follows what is held.
    std::optional<NavCommand> Feed(const SDL_Event& e, double now);
    /// The held direction's repeat, when one is due at `now`.
    std::optional<NavCommand> Poll(double now);
    /// Forget the repeat (no screen takes navigation now): a key held while driving does
    /// not start moving the focus when a screen opens; only a new press does.
    void CancelRepeat() { repeating_.reset(); }
    /// Nothing is held (the window lost its focus).
    void Reset();

    /// The presses navigation takes from the game while a screen with focusables is open:
    /// arrow keys, Return, Esc, d-pad, pad A and B going down. Releases and stick motion
    /// still reach the game, so nothing stays held there.
    static bool Owns(const SDL_Event& e);

private:
    enum Source { Keys, Pad, Stick };
    struct Held {
        NavDirection dir;
        Source source;
    };
    std::optional<NavCommand> Press(Source source, NavDirection dir, double now);
    void Release(Source source, NavDirection dir);
    std::optional<NavCommand> OnStick(double now);

    std::optional<Held> repeating_;
    double nextRepeat_ = 0;
    float stickX_ = 0, stickY_ = 0;
    std::optional<NavDirection> stick_;
};
