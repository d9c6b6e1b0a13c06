// Keys, the d-pad and the stick as navigation: once at once, again while
// held after a delay, and a stick that must be pushed well past its rest.

#include "app/desktop/NavInput.h"

#include <gtest/gtest.h>

#include <SDL.h>

namespace {

SDL_Event Key(Uint32 type, SDL_Scancode code, bool repeat = false) {
    SDL_Event e{};
    e.type = type;
    e.key.keysym.scancode = code;
    e.key.repeat = repeat ? 1 : 0;
    return e;
}

SDL_Event Pad(Uint32 type, SDL_GameControllerButton button) {
    SDL_Event e{};
    e.type = type;
    e.cbutton.button = static_cast<Uint8>(button);
    return e;
}

SDL_Event Stick(SDL_GameControllerAxis axis, float v) {
    SDL_Event e{};
    e.type = SDL_CONTROLLERAXISMOTION;
    e.caxis.axis = static_cast<Uint8>(axis);
    e.caxis.value = static_cast<Sint16>(v * 32767);
    return e;
}

TEST(NavInput, KeysAndPadButtonsAskForMovesPressesAndBack) {
    const struct {
        SDL_Event e;
        std::optional<NavCommand> want;
        bool owned;
    } cases[] = {
        {Key(SDL_KEYDOWN, SDL_SCANCODE_UP), NavCommand::Up, true},
        {Key(SDL_KEYDOWN, SDL_SCANCODE_LEFT), NavCommand::Left, true},
        {Key(SDL_KEYDOWN, SDL_SCANCODE_RETURN), NavCommand::Press, true},
        {Key(SDL_KEYDOWN, SDL_SCANCODE_KP_ENTER), NavCommand::Press, true},
        {Key(SDL_KEYDOWN, SDL_SCANCODE_ESCAPE), NavCommand::Back, true},
        {Key(SDL_KEYDOWN, SDL_SCANCODE_DOWN, true), std::nullopt, true},  // the system's repeat: ours decides
        {Key(SDL_KEYDOWN, SDL_SCANCODE_W), std::nullopt, false},           // W, A, S, D always drive
        {Key(SDL_KEYUP, SDL_SCANCODE_UP), std::nullopt, false},            // releases reach the game
        {Pad(SDL_CONTROLLERBUTTONDOWN, SDL_CONTROLLER_BUTTON_DPAD_RIGHT), NavCommand::Right, true},
        {Pad(SDL_CONTROLLERBUTTONDOWN, SDL_CONTROLLER_BUTTON_A), NavCommand::Press, true},
        {Pad(SDL_CONTROLLERBUTTONDOWN, SDL_CONTROLLER_BUTTON_B), NavCommand::Back, true},
        {Pad(SDL_CONTROLLERBUTTONDOWN, SDL_CONTROLLER_BUTTON_START), std::nullopt, false},  // pause stays pause
        {Pad(SDL_CONTROLLERBUTTONUP, SDL_CONTROLLER_BUTTON_A), std::nullopt, false},
    };
    for (const auto& c : cases) {
        NavInput nav;
        EXPECT_EQ(nav.Feed(c.e, 0), c.want) << c.e.type << " " << c.e.key.keysym.scancode;
        EXPECT_EQ(NavInput::Owns(c.e), c.owned) << c.e.type << " " << c.e.key.keysym.scancode;
    }
}

TEST(NavInput, AHeldDirectionRepeatsAfterADelayUntilReleased) {
    NavInput nav;
    EXPECT_EQ(nav.Feed(Key(SDL_KEYDOWN, SDL_SCANCODE_DOWN), 10.0), NavCommand::Down);
    EXPECT_EQ(nav.Poll(10.2), std::nullopt) << "not before the delay";
    EXPECT_EQ(nav.Poll(10.0 + NavInput::kRepeatDelay), NavCommand::Down);
    EXPECT_EQ(nav.Poll(10.0 + NavInput::kRepeatDelay + 0.05), std::nullopt);
    EXPECT_EQ(nav.Poll(10.0 + NavInput::kRepeatDelay + NavInput::kRepeatInterval), NavCommand::Down);
    // A long frame gives one step, not a burst.
    EXPECT_EQ(nav.Poll(12.0), NavCommand::Down);
    EXPECT_EQ(nav.Poll(12.01), std::nullopt);
    // The d-pad taking over: its own direction repeats; the key's release does not stop it.
    EXPECT_EQ(nav.Feed(Pad(SDL_CONTROLLERBUTTONDOWN, SDL_CONTROLLER_BUTTON_DPAD_LEFT), 13.0), NavCommand::Left);
    nav.Feed(Key(SDL_KEYUP, SDL_SCANCODE_DOWN), 13.1);
    EXPECT_EQ(nav.Poll(13.5), NavCommand::Left);
    nav.Feed(Pad(SDL_CONTROLLERBUTTONUP, SDL_CONTROLLER_BUTTON_DPAD_LEFT), 13.6);
    EXPECT_EQ(nav.Poll(20.0), std::nullopt);

    // A key held from before a screen opened does not start moving its focus.
    nav.Feed(Key(SDL_KEYDOWN, SDL_SCANCODE_UP), 30.0);
    nav.CancelRepeat();
    EXPECT_EQ(nav.Poll(31.0), std::nullopt);
}

TEST(NavInput, TheStickMovesOncePastHalfwayAndLetsGoBelowAThird) {
    NavInput nav;
    EXPECT_EQ(nav.Feed(Stick(SDL_CONTROLLER_AXIS_LEFTX, 0.2f), 0), std::nullopt) << "resting or wobbling";
    EXPECT_EQ(nav.Feed(Stick(SDL_CONTROLLER_AXIS_LEFTX, 0.45f), 0), std::nullopt);
    EXPECT_EQ(nav.Feed(Stick(SDL_CONTROLLER_AXIS_LEFTX, 0.6f), 0), NavCommand::Right);
    EXPECT_EQ(nav.Feed(Stick(SDL_CONTROLLER_AXIS_LEFTX, 0.4f), 0.1), std::nullopt) << "still held";
    EXPECT_EQ(nav.Poll(NavInput::kRepeatDelay), NavCommand::Right);
    EXPECT_EQ(nav.Feed(Stick(SDL_CONTROLLER_AXIS_LEFTX, 0.3f), 0.5), std::nullopt) << "let go";
    EXPECT_EQ(nav.Poll(5), std::nullopt);
    EXPECT_EQ(nav.Feed(Stick(SDL_CONTROLLER_AXIS_LEFTX, 0.7f), 6), NavCommand::Right) << "pushed again: again";
    nav.Feed(Stick(SDL_CONTROLLER_AXIS_LEFTX, 0), 6.1);
    // Up is negative y; a diagonal goes the stronger way.
    EXPECT_EQ(nav.Feed(Stick(SDL_CONTROLLER_AXIS_LEFTY, -0.8f), 7), NavCommand::Up);
    nav.Feed(Stick(SDL_CONTROLLER_AXIS_LEFTY, 0), 7.1);
    nav.Feed(Stick(SDL_CONTROLLER_AXIS_LEFTY, 0.55f), 8);
    EXPECT_EQ(nav.Feed(Stick(SDL_CONTROLLER_AXIS_LEFTX, -0.3f), 8), std::nullopt) << "down is held still";
    // A pad pulled out while held lets go.
    SDL_Event gone{};
    gone.type = SDL_CONTROLLERDEVICEREMOVED;
    nav.Feed(gone, 9);
    EXPECT_EQ(nav.Poll(20), std::nullopt);
}

}  // namespace
