#pragma once
// Finding and pressing widgets by object name, for tests, the autopilot and
// scripted input. A press is what a player can do: only a button that is
// shown (active in the hierarchy) and can be pressed now. Several objects may
// share a name (each result panel has its "RestartButton"): the first shown,
// pressable one counts, not the first one built.

#include <string_view>

class Button;
class GameObject;
class World;

struct UiQuery {
    /// The Button on the first object called `name` at or below `root` (inactive ones too), or null.
    static Button* FindButton(const GameObject& root, std::string_view name);
    /// The first shown, pressable Button called `name` at or below `root`, or null.
    static Button* FindPressable(const GameObject& root, std::string_view name);
    /// Presses that pressable button; false when there is none.
    static bool Press(const GameObject& root, std::string_view name);
    /// As above; a null root finds nothing.
    static Button* FindButton(const GameObject* root, std::string_view name) {
        return root ? FindButton(*root, name) : nullptr;
    }
    static bool Press(const GameObject* root, std::string_view name) { return root && Press(*root, name); }
    /// The same anywhere in `world` (its shown root objects in creation order).
    static bool Press(World& world, std::string_view name);
};
