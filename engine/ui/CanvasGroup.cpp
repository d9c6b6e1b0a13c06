/*
 * Decides whether a widget may take presses by walking from its object up through the parents.
 */
#include "engine/ui/CanvasGroup.h"

#include "engine/core/GameObject.h"

bool CanvasGroup::AllowsInteraction(const GameObject& object) {
    for (const Transform* t = &object.transform(); t; t = t->parent()) {
        for (const CanvasGroup* g : t->gameObject().GetComponents<CanvasGroup>()) {
            if (!g->enabled()) continue;
            // Tested before ignoreParentGroups, so a locked group blocks even when it ignores its
            // parents.
            if (!g->interactable) return false;
            if (g->ignoreParentGroups) return true;
        }
    }
    return true;
}
