/*
 * Finds a named button below a root object and presses it; the world form tries the active
 * top-level objects until a press succeeds.
 */
#include "app/autopilot/ScreenButtons.h"

#include "engine/core/Core.h"
#include "engine/ui/Button.h"

Button* ScreenButtons::Pressable(const GameObject& root, std::string_view name) {
    // Inactive branches are skipped whole: what is hidden cannot be pressed.
    for (Button* b : root.GetComponentsInChildren<Button>(false))
        if (b->gameObject().name == name && b->IsInteractable()) return b;
    return nullptr;
}

bool ScreenButtons::Press(const GameObject* root, std::string_view name) {
    Button* b = Pressable(root, name);
    return b && b->Press();
}

bool ScreenButtons::Press(World& world, std::string_view name) {
    // Objects with a parent are skipped, since the search from their root already reaches them.
    for (GameObject* obj : world.AllObjects())
        if (!obj->transform().parent() && obj->activeInHierarchy() && Press(obj, name)) return true;
    return false;
}
