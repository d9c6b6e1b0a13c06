#include "engine/ui/UiQuery.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"

Button* UiQuery::FindButton(const GameObject& root, std::string_view name) {
    for (Button* b : root.GetComponentsInChildren<Button>(true))
        if (b->gameObject().name == name) return b;
    return nullptr;
}

bool UiQuery::Press(const GameObject& root, std::string_view name) {
    Button* b = FindButton(root, name);
    return b && b->Press();
}
