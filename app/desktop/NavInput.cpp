/*
 * Turns SDL events into focus commands: Feed takes the events as they come, and Poll gives the
 * repeats of a direction that is still held. Both must be given the same clock, in seconds. Arrow
 * keys, d-pad and stick share a single repeat slot, tagged with its source, which the latest press
 * takes over. Owns reads no state and only classifies an event.
 */
#include "app/desktop/NavInput.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>

namespace {

NavCommand MoveOf(NavDirection d) {
    switch (d) {
        case NavDirection::Up: return NavCommand::Up;
        case NavDirection::Down: return NavCommand::Down;
        case NavDirection::Left: return NavCommand::Left;
        case NavDirection::Right: return NavCommand::Right;
    }
    return NavCommand::Up;
}

std::optional<NavDirection> ArrowOf(SDL_Scancode code) {
    switch (code) {
        case SDL_SCANCODE_UP: return NavDirection::Up;
        case SDL_SCANCODE_DOWN: return NavDirection::Down;
        case SDL_SCANCODE_LEFT: return NavDirection::Left;
        case SDL_SCANCODE_RIGHT: return NavDirection::Right;
        default: return std::nullopt;
    }
}

std::optional<NavDirection> DpadOf(Uint8 button) {
    switch (button) {
        case SDL_CONTROLLER_BUTTON_DPAD_UP: return NavDirection::Up;
        case SDL_CONTROLLER_BUTTON_DPAD_DOWN: return NavDirection::Down;
        case SDL_CONTROLLER_BUTTON_DPAD_LEFT: return NavDirection::Left;
        case SDL_CONTROLLER_BUTTON_DPAD_RIGHT: return NavDirection::Right;
        default: return std::nullopt;
    }
}

bool IsConfirmKey(SDL_Scancode code) { return code == SDL_SCANCODE_RETURN || code == SDL_SCANCODE_KP_ENTER; }

}  // namespace

std::optional<NavDirection> DirectionOf(NavCommand command) {
    switch (command) {
        case NavCommand::Up: return NavDirection::Up;
        case NavCommand::Down: return NavDirection::Down;
        case NavCommand::Left: return NavDirection::Left;
        case NavCommand::Right: return NavDirection::Right;
        default: return std::nullopt;
    }
}

// Key repeats from SDL count as owned too, although Feed ignores them, so a held arrow does not
// leak through to the game.
bool NavInput::Owns(const SDL_Event& e) {
    if (e.type == SDL_KEYDOWN) {
        const SDL_Scancode code = e.key.keysym.scancode;
        return ArrowOf(code) || IsConfirmKey(code) || code == SDL_SCANCODE_ESCAPE;
    }
    if (e.type == SDL_CONTROLLERBUTTONDOWN)
        return DpadOf(e.cbutton.button) || e.cbutton.button == SDL_CONTROLLER_BUTTON_A ||
               e.cbutton.button == SDL_CONTROLLER_BUTTON_B;
    return false;
}

std::optional<NavCommand> NavInput::Feed(const SDL_Event& e, double now) {
    switch (e.type) {
        case SDL_KEYDOWN: {
            if (e.key.repeat) return std::nullopt;  // held keys repeat on our own clock
            const SDL_Scancode code = e.key.keysym.scancode;
            if (const auto d = ArrowOf(code)) return Press(Keys, *d, now);
            if (IsConfirmKey(code)) return NavCommand::Press;
            if (code == SDL_SCANCODE_ESCAPE) return NavCommand::Back;
            return std::nullopt;
        }
        case SDL_KEYUP:
            if (const auto d = ArrowOf(e.key.keysym.scancode)) Release(Keys, *d);
            return std::nullopt;
        case SDL_CONTROLLERBUTTONDOWN:
            if (const auto d = DpadOf(e.cbutton.button)) return Press(Pad, *d, now);
            if (e.cbutton.button == SDL_CONTROLLER_BUTTON_A) return NavCommand::Press;
            if (e.cbutton.button == SDL_CONTROLLER_BUTTON_B) return NavCommand::Back;
            return std::nullopt;
        case SDL_CONTROLLERBUTTONUP:
            if (const auto d = DpadOf(e.cbutton.button)) Release(Pad, *d);
            return std::nullopt;
        case SDL_CONTROLLERAXISMOTION: {
            // SDL's axis runs from -32768 to 32767, so the far negative end would come out just
            // past -1 without the clamp.
            const float v = std::clamp(static_cast<float>(e.caxis.value) / 32767.0f, -1.0f, 1.0f);
            if (e.caxis.axis == SDL_CONTROLLER_AXIS_LEFTX) stickX_ = v;
            else if (e.caxis.axis == SDL_CONTROLLER_AXIS_LEFTY) stickY_ = v;
            else return std::nullopt;
            return OnStick(now);
        }
        case SDL_CONTROLLERDEVICEREMOVED:
            // Centring the stick and running OnStick ends a repeat the stick had started; one from
            // the arrow keys goes on.
            stickX_ = stickY_ = 0;
            return OnStick(now);
        default: return std::nullopt;
    }
}

std::optional<NavCommand> NavInput::OnStick(double now) {
    // Held until it falls below the release travel; a new direction takes the larger axis.
    std::optional<NavDirection> dir = stick_;
    if (dir) {
        // Travel is measured along the held direction, so pushing the other way counts as letting
        // go. To the right, 0.6 takes it, 0.4 keeps it and 0.3 drops it; after that 0.4 is not
        // enough to take it again.
        const float along = *dir == NavDirection::Left ? -stickX_ : *dir == NavDirection::Right ? stickX_
                          : *dir == NavDirection::Up   ? -stickY_ : stickY_;
        if (along < kStickRelease) dir.reset();
    }
    if (!dir) {
        // An exact diagonal goes to the horizontal axis.
        const float ax = std::fabs(stickX_), ay = std::fabs(stickY_);
        if (std::max(ax, ay) >= kStickPress) {
            dir = ax >= ay ? (stickX_ < 0 ? NavDirection::Left : NavDirection::Right)
                           : (stickY_ < 0 ? NavDirection::Up : NavDirection::Down);  // SDL's y grows downwards
        }
    }
    // Wobble within one direction ends here, so a push gives one move and the repeat clock is not
    // restarted.
    if (dir == stick_) return std::nullopt;
    if (stick_) Release(Stick, *stick_);
    stick_ = dir;
    return dir ? Press(Stick, *dir, now) : std::nullopt;
}

// The slot is overwritten, not stacked: with Up held and then Right pressed, only Right repeats,
// and letting go of Right does not bring Up back.
std::optional<NavCommand> NavInput::Press(Source source, NavDirection dir, double now) {
    repeating_ = Held{dir, source};
    nextRepeat_ = now + kRepeatDelay;
    return MoveOf(dir);
}

// Source and direction must both match, so the late release of an older key leaves a newer press
// repeating.
void NavInput::Release(Source source, NavDirection dir) {
    if (repeating_ && repeating_->source == source && repeating_->dir == dir) repeating_.reset();
}

std::optional<NavCommand> NavInput::Poll(double now) {
    if (!repeating_ || now < nextRepeat_) return std::nullopt;
    // After a long frame, one step and not a burst.
    nextRepeat_ += kRepeatInterval;
    // A press at 10.0 is first due at 10.40. Polled at 10.45 it steps and is next due at 10.52,
    // keeping the rhythm; if the first poll comes at 11.0, 10.52 has passed and the next is set to
    // 11.12.
    if (nextRepeat_ <= now) nextRepeat_ = now + kRepeatInterval;
    return MoveOf(repeating_->dir);
}

// With stick_ cleared too, a stick still pushed counts as a new press at its next axis event past
// the press travel.
void NavInput::Reset() {
    repeating_.reset();
    stickX_ = stickY_ = 0;
    stick_.reset();
}
