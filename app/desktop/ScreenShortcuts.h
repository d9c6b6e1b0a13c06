#pragma once
// Keys and pad buttons that stand in for the screens' own buttons: a shortcut
// presses the named button of whichever screen shows it now, as a click on it
// would (so a hidden or switched-off button is never pressed).
//
//   Esc / pad Start   pause, or resume when the pause menu is open
//   Return / pad A    the open panel's main button: OK, Continue, Next
//   H / pad X         horn
//   R / pad Back      reset the truck (once per level, where the game offers it)

#include <optional>

union SDL_Event;
class World;

enum class ScreenShortcut { Pause, Confirm, Horn, Reset };

/// The shortcut a key-down or pad-button-down event stands for, if any (repeats are not).
std::optional<ScreenShortcut> ShortcutOf(const SDL_Event& e);

/// Presses the button the shortcut stands for on the screens shown now; false when none shows.
bool PressShortcut(World& world, ScreenShortcut shortcut);
