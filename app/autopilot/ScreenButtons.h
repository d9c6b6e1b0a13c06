#pragma once
// Pressing screen buttons by object name as a player can: only a button that
// is shown (active in the hierarchy) and can be pressed now. Several objects
// may share a name (each result panel has its "RestartButton"): the first
// shown one counts, not the first one built.

#include <string_view>

class Button;
class GameObject;
class World;

struct ScreenButtons {
    /// The first shown, pressable button called `name` at or below `root`, or null.
    static Button* Pressable(const GameObject& root, std::string_view name);
    static Button* Pressable(const GameObject* root, std::string_view name) {
        return root ? Pressable(*root, name) : nullptr;
    }
    /// Presses it; false when there is none.
    static bool Press(const GameObject* root, std::string_view name);
    /// The same anywhere in `world` (its root objects in creation order).
    static bool Press(World& world, std::string_view name);
};
