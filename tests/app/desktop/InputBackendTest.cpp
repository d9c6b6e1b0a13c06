/*
 * Feeds hand-made SDL events to the input backend and checks what the engine's Input and the
 * MobileInputManager report afterwards. Events go in through Feed or Key, then World::Step runs,
 * and only then are buttons, keys and the mouse read. The last test skips this path and checks the
 * scancode table directly.
 */
#include "app/desktop/InputBackend.h"

#include <gtest/gtest.h>

#include "engine/prefs/ScopedPrefStore.h"
#include "sdk/vehicle/MobileInputManager.h"

namespace {

SDL_Event KeyEvent(SDL_Scancode code, bool down) {
    SDL_Event e{};
    e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    e.key.keysym.scancode = code;
    return e;
}

class InputBackendTest : public ::testing::Test {
protected:
    // Members are built in this order and destroyed in reverse, so the preference store outlives
    // the world, and the world exists before the two references into it are bound.
    ScopedPrefStore prefs;
    World w;
    Input& input = w.Service<Input>();
    MobileInputManager& manager = w.Service<MobileInputManager>();
    InputBackend backend;
    InputBackend::Surface surface{1, 1, 720};

    void Feed(const SDL_Event& e, bool onWidget = false) { backend.Handle(e, input, onWidget, surface); }
    void Key(SDL_Scancode code, bool down) { Feed(KeyEvent(code, down)); }
};

TEST_F(InputBackendTest, DrivingKeysReachTheInputManagersButtons) {
    struct Case {
        SDL_Scancode code;
        const char* button;
    };
    // F appears twice because one key must drive two buttons. Each case releases its key and steps
    // again, so nothing stays held for the next.
    for (const Case c : {Case{SDL_SCANCODE_LEFT, "Left"}, Case{SDL_SCANCODE_A, "Left"}, Case{SDL_SCANCODE_D, "Right"},
                         Case{SDL_SCANCODE_W, "Gas"}, Case{SDL_SCANCODE_DOWN, "Brake"},
                         Case{SDL_SCANCODE_F, "Filling"}, Case{SDL_SCANCODE_F, "FillingPark"}}) {
        SCOPED_TRACE(c.button);
        Key(c.code, true);
        w.Step();
        EXPECT_TRUE(input.GetButton(c.button));
        Key(c.code, false);
        w.Step();
        EXPECT_FALSE(input.GetButton(c.button));
    }
}

TEST_F(InputBackendTest, TwoKeysOnOneButtonHoldItUntilBothAreUp) {
    Key(SDL_SCANCODE_LEFT, true);
    Key(SDL_SCANCODE_A, true);
    // Left and A both feed "Left", so this release still leaves one key holding it.
    Key(SDL_SCANCODE_A, false);
    w.Step();
    EXPECT_TRUE(input.GetButton("Left"));
    EXPECT_LT(manager.input().steer, 0.0f);  // the arrows scheme steers left
    Key(SDL_SCANCODE_LEFT, false);
    w.Step();
    EXPECT_FALSE(input.GetButton("Left"));
}

TEST_F(InputBackendTest, ClicksOnWidgetsStayWithTheScreensAndFocusLossReleasesAll) {
    SDL_Event down{};
    down.type = SDL_MOUSEBUTTONDOWN;
    down.button.button = SDL_BUTTON_LEFT;
    // Copied from the press so that the release names the same mouse button.
    SDL_Event up = down;
    up.type = SDL_MOUSEBUTTONUP;
    Feed(down, true);
    w.Step();
    EXPECT_FALSE(input.GetMouseButton(0));
    Feed(up, false);  // released off the widget: still the screens' click
    // This press is never released by an event, so the button is still held when the focus goes
    // below.
    Feed(down, false);
    w.Step();
    EXPECT_TRUE(input.GetMouseButton(0));

    SDL_Event motion{};
    motion.type = SDL_MOUSEMOTION;
    motion.motion.x = 100;
    motion.motion.y = 20;
    Feed(motion);
    Key(SDL_SCANCODE_SPACE, true);
    w.Step();
    // The 720 in the surface is the height that y is flipped against: 720 - 20 = 700.
    EXPECT_EQ(input.mousePosition().y, 700.0f);  // engine pixels run from the bottom
    EXPECT_TRUE(manager.input().handbrake);

    SDL_Event focus{};
    focus.type = SDL_WINDOWEVENT;
    focus.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
    // No key-up or mouse-up is fed for Space or the left button; losing the focus alone has to let
    // go of both.
    Feed(focus);
    w.Step();
    EXPECT_FALSE(input.GetKey(Key::Space));
    EXPECT_FALSE(input.GetMouseButton(0));
}

TEST(InputBackendKeys, EveryMappedScancodeGivesTheKeyOfTheSameName) {
    struct Case {
        SDL_Scancode code;
        Key key;
    };
    for (const Case c : {Case{SDL_SCANCODE_C, Key::C}, Case{SDL_SCANCODE_H, Key::H}, Case{SDL_SCANCODE_R, Key::R},
                         Case{SDL_SCANCODE_ESCAPE, Key::Escape}, Case{SDL_SCANCODE_1, Key::Alpha1},
                         Case{SDL_SCANCODE_9, Key::Alpha9}, Case{SDL_SCANCODE_0, Key::Alpha0},
                         Case{SDL_SCANCODE_F11, Key::F11}, Case{SDL_SCANCODE_LSHIFT, Key::LeftShift}}) {
        const auto k = InputBackend::KeyOf(c.code);
        // Reading an empty optional is undefined, so a missing mapping must end the test before
        // the next line.
        ASSERT_TRUE(k.has_value()) << SDL_GetScancodeName(c.code);
        EXPECT_EQ(KeyName(*k), KeyName(c.key));
    }
    // A scancode without a mapping gives an empty optional, not some default key.
    EXPECT_FALSE(InputBackend::KeyOf(SDL_SCANCODE_KP_5).has_value());
}

}  // namespace
