#pragma once
// Finding and pressing widgets by object name, for tests, the autopilot and
// scripted input.

#include <string_view>

class Button;
class GameObject;

struct UiQuery {
    /// The Button on the first object called `name` at or below `root` (inactive ones too), or null.
    static Button* FindButton(const GameObject& root, std::string_view name);
    /// Presses that button; false when there is none or it cannot be pressed now.
    static bool Press(const GameObject& root, std::string_view name);
    /// As above; a null root finds nothing.
    static Button* FindButton(const GameObject* root, std::string_view name) {
        return root ? FindButton(*root, name) : nullptr;
    }
    static bool Press(const GameObject* root, std::string_view name) { return root && Press(*root, name); }
};
