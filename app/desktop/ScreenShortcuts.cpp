/*
 * Works in two separate steps: an input event is translated to a shortcut, and a shortcut is
 * carried out by searching the world for a button to press. Neither step keeps state, so what a
 * key does depends on which buttons are interactable at the moment of the press.
 */
#include "app/desktop/ScreenShortcuts.h"

#include <SDL.h>

#include <initializer_list>
#include <string_view>

#include "engine/core/World.h"
#include "engine/ui/Button.h"

namespace {

/// The first shown, pressable button called `name` under an active panel called `panel`
/// (any panel when `panel` is empty).
Button* Shown(World& world, std::string_view panel, std::string_view name) {
    Button* found = nullptr;
    world.Each<Button>([&](Button* b) {
        // Once a button is found the remaining ones are passed over, so among duplicates the first
        // visited wins.
        if (found || b->gameObject().name != name || !b->IsInteractable()) return;
        if (panel.empty()) found = b;
        // The walk starts at the button's parent and accepts a match at any depth.
        for (const Transform* t = b->transform().parent(); t && !found; t = t->parent())
            if (t->gameObject().name == panel) found = b;
    });
    return found;
}

bool PressFirst(World& world, std::initializer_list<std::pair<std::string_view, std::string_view>> choices) {
    // The first pair with a shown button decides: the result of its Press() is returned even when
    // false, and later pairs are not tried.
    for (const auto& [panel, name] : choices)
        if (Button* b = Shown(world, panel, name)) return b->Press();
    return false;
}

}  // namespace

std::optional<ScreenShortcut> ShortcutOf(const SDL_Event& e) {
    // Without the repeat test, holding Escape could flip between pause and resume.
    if (e.type == SDL_KEYDOWN && !e.key.repeat) {
        switch (e.key.keysym.scancode) {
            case SDL_SCANCODE_ESCAPE: return ScreenShortcut::Pause;
            case SDL_SCANCODE_RETURN:
            case SDL_SCANCODE_KP_ENTER: return ScreenShortcut::Confirm;
            case SDL_SCANCODE_H: return ScreenShortcut::Horn;
            case SDL_SCANCODE_R: return ScreenShortcut::Reset;
            default: return std::nullopt;
        }
    }
    if (e.type == SDL_CONTROLLERBUTTONDOWN) {
        switch (e.cbutton.button) {
            case SDL_CONTROLLER_BUTTON_START: return ScreenShortcut::Pause;
            case SDL_CONTROLLER_BUTTON_A: return ScreenShortcut::Confirm;  // also the handbrake: no panel asks while driving
            case SDL_CONTROLLER_BUTTON_X: return ScreenShortcut::Horn;
            case SDL_CONTROLLER_BUTTON_BACK: return ScreenShortcut::Reset;
            default: return std::nullopt;
        }
    }
    return std::nullopt;
}

bool PressShortcut(World& world, ScreenShortcut shortcut) {
    switch (shortcut) {
        case ScreenShortcut::Pause:
            // The resume button comes first, so it wins if the pause button is still interactable
            // behind the open menu.
            return PressFirst(world, {{"pauseMenu", "ResumeButton"}, {"", "PauseButton"}});
        case ScreenShortcut::Confirm:
            return PressFirst(world, {{"ObjectivePanel", "OkButton"},
                                      {"freeRevivePanel", "ContinueButton"},
                                      {"levelCompleteMenu", "NextButton"}});
        case ScreenShortcut::Horn: return PressFirst(world, {{"", "hornButton"}});
        case ScreenShortcut::Reset: return PressFirst(world, {{"", "resetBtn"}});
    }
    return false;
}
