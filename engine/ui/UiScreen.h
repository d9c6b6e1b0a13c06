#pragma once
// Marks a widget as one screen of the game (a canvas, a panel, a dialog), for
// the front end's focus navigation and the runner's "screen opened" lines.
// The open screen is the last UiScreen in drawing order (canvases by rising
// sortingOrder, each tree depth first) that is active in the hierarchy: the
// one on top. Arrow keys and the pad move the focus between its buttons;
// Esc / pad B presses its `back` button, when it has one.

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Object.h"

class Button;

class UiScreen : public Component {
public:
    /// The screen's name in event lines ("MainMenu", "LevelSelection", ...).
    std::string screenName;
    /// Pressed by Esc / pad B while this screen is on top (unset: nothing).
    Ref<Button> back;
    /// The button focused first when the screen opens (unset: the first one in drawing order).
    Ref<Button> firstFocus;
};
