#pragma once
// Base of widgets the player can press or drag.

#include "engine/core/Component.h"

class Selectable : public Component {
public:
    /// When false the widget is shown greyed and takes no presses.
    bool interactable = true;
    /// Interactable, enabled on an active object, and not locked by a CanvasGroup above.
    bool IsInteractable() const;
};
