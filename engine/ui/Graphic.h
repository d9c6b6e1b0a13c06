#pragma once
// Base of drawn widgets: a tint and whether it catches presses.

#include "engine/core/Component.h"
#include "engine/render/Color.h"

class Graphic : public Component {
public:
    Color color = Color::white;
    /// Catches presses meant for widgets behind it.
    bool raycastTarget = true;
};
