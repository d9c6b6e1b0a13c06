#pragma once
// Fades and locks a whole branch of widgets at once.

#include "engine/core/Component.h"

class CanvasGroup : public Component {
public:
    /// 0..1, multiplied into every widget below.
    float alpha = 1;
    /// When false, no widget below takes presses.
    bool interactable = true;
    bool blocksRaycasts = true;
    /// When set, groups above this one are not consulted.
    bool ignoreParentGroups = false;

    /// Whether widgets on `object` may take presses, after every enabled group from it upwards.
    static bool AllowsInteraction(const GameObject& object);
};
