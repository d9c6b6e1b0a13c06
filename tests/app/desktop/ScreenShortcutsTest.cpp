// The keyboard and pad shortcuts press the real screens' buttons of a built
// level, and only buttons that show.

#include "app/desktop/ScreenShortcuts.h"

#include <gtest/gtest.h>

#include <SDL.h>

#include "engine/core/Core.h"
#include "engine/prefs/ScopedPrefStore.h"
#include "game/level_play/outcome/UIManagerObject.h"
#include "game/saved_progress/PrefsManager.h"
#include "scenes/GameplayScene.h"
#include "scenes/content/LevelDef.h"

namespace {

// The event starts zeroed, so only the type, the scancode and the repeat flag tell one key event
// from another. SDL keeps the repeat flag as a small integer, hence the 1 or 0.
SDL_Event Key(SDL_Scancode code, bool repeat = false) {
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.keysym.scancode = code;
    e.key.repeat = repeat ? 1 : 0;
    return e;
}

SDL_Event Pad(SDL_GameControllerButton button) {
    SDL_Event e{};
    e.type = SDL_CONTROLLERBUTTONDOWN;
    e.cbutton.button = static_cast<Uint8>(button);
    return e;
}

TEST(ScreenShortcuts, KeysAndPadButtonsStandForTheScreensButtons) {
    // An empty want means the event stands for no shortcut, so the table checks what must be
    // ignored as well as what must be mapped.
    const struct {
        SDL_Event event;
        std::optional<ScreenShortcut> want;
    } cases[] = {
        {Key(SDL_SCANCODE_ESCAPE), ScreenShortcut::Pause},
        {Key(SDL_SCANCODE_RETURN), ScreenShortcut::Confirm},
        {Key(SDL_SCANCODE_H), ScreenShortcut::Horn},
        {Key(SDL_SCANCODE_R), ScreenShortcut::Reset},
        {Key(SDL_SCANCODE_ESCAPE, true), std::nullopt},  // a held key pauses once
        {Key(SDL_SCANCODE_W), std::nullopt},
        {Pad(SDL_CONTROLLER_BUTTON_START), ScreenShortcut::Pause},
        {Pad(SDL_CONTROLLER_BUTTON_A), ScreenShortcut::Confirm},
        {Pad(SDL_CONTROLLER_BUTTON_B), std::nullopt},
    };
    for (const auto& c : cases) EXPECT_EQ(ShortcutOf(c.event), c.want) << c.event.type;
}

TEST(ScreenShortcuts, PressTheButtonsOfTheScreenShownNow) {
    // Declared before the world, so it is destroyed after it and the scoped preferences outlast
    // everything in the world.
    ScopedPrefStore prefs;
    // The mode and level are stored before the scene is built, so the build and its first frames
    // both run with these values.
    PrefsManager::SetGameMode(kModeChallange);
    PrefsManager::SetLevelMode(0);
    PrefsManager::SetCurrentLevel(2);
    World w;
    w.simulatedClock()->SetFrameStep(0.02);
    const GameplayScene scene = BuildGamePlayOffroad(w);
    UIManagerObject* ui = scene.screens.ui;
    ASSERT_NE(ui, nullptr);
    // A few fixed steps of 0.02 s run first, because the objective panel is expected to be up
    // before any shortcut is pressed.
    w.RunFrames(3);

    // Return answers the objective panel that holds the game at the start.
    ASSERT_TRUE(ui->ObjectivePanel->activeSelf());
    EXPECT_TRUE(PressShortcut(w, ScreenShortcut::Confirm));
    EXPECT_FALSE(ui->ObjectivePanel->activeSelf());
    EXPECT_EQ(w.time().timeScale(), 1.0f);
    // The result tells whether a button was pressed: the same shortcut that returned true above
    // returns false once the panel is closed.
    EXPECT_FALSE(PressShortcut(w, ScreenShortcut::Confirm)) << "no panel asks";

    EXPECT_TRUE(PressShortcut(w, ScreenShortcut::Pause));
    EXPECT_TRUE(ui->pauseMenu->activeSelf());
    EXPECT_EQ(w.time().timeScale(), 0.0f);
    // Pause works as a toggle, so the time scale goes from 1 to 0 on the first press and back to 1
    // on the second.
    EXPECT_TRUE(PressShortcut(w, ScreenShortcut::Pause)) << "again: resume";
    EXPECT_FALSE(ui->pauseMenu->activeSelf());
    EXPECT_EQ(w.time().timeScale(), 1.0f);

    EXPECT_TRUE(PressShortcut(w, ScreenShortcut::Horn));
    EXPECT_TRUE(PressShortcut(w, ScreenShortcut::Reset));
    // The reset button is checked only after a frame has run. Once it is hidden, the same shortcut
    // returns false.
    w.RunFrames(1);
    EXPECT_FALSE(ui->resetBtn->activeSelf()) << "one reset per level";
    EXPECT_FALSE(PressShortcut(w, ScreenShortcut::Reset)) << "a hidden button is not pressed";
}

}  // namespace
