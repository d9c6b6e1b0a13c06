#pragma once
// 2-D layout of a widget inside its parent's rectangle. The object's
// Transform still places and scales it; this adds the anchors.

#include "engine/core/Component.h"
#include "engine/math/Vector2.h"

class RectTransform : public Component {
public:
    /// Pixels from the anchor point to the pivot.
    Vector2 anchoredPosition;
    /// Pixels added to the span between the anchors (the size when both anchors meet).
    Vector2 sizeDelta{100, 100};
    /// 0..1 of the parent's rectangle, from its bottom-left corner.
    Vector2 anchorMin{0.5f, 0.5f};
    Vector2 anchorMax{0.5f, 0.5f};
    /// 0..1 of this rectangle: the point it is placed and turned by.
    Vector2 pivot{0.5f, 0.5f};
};
