/*
 * Searches a root's tree for buttons by object name and presses them. Both presses go through
 * FindPressable, so a button that FindButton returns may still be one that Press passes over.
 */
#include "engine/ui/UiQuery.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/ui/Button.h"

Button* UiQuery::FindButton(const GameObject& root, std::string_view name) {
    for (Button* b : root.GetComponentsInChildren<Button>(true))
        if (b->gameObject().name == name) return b;
    return nullptr;
}

Button* UiQuery::FindPressable(const GameObject& root, std::string_view name) {
    // Inactive branches are skipped whole: what is hidden cannot be pressed.
    for (Button* b : root.GetComponentsInChildren<Button>(false))
        if (b->gameObject().name == name && b->IsInteractable()) return b;
    return nullptr;
}

bool UiQuery::Press(const GameObject& root, std::string_view name) {
    Button* b = FindPressable(root, name);
    return b && b->Press();
}

bool UiQuery::Press(World& world, std::string_view name) {
    // Child objects are skipped because the search from their root already covers them. A root
    // without a successful press does not end the loop; the next one is tried.
    for (GameObject* obj : world.AllObjects())
        if (!obj->transform().parent() && obj->activeInHierarchy() && Press(*obj, name)) return true;
    return false;
}
