#pragma once
// A scroll view: a content rectangle moved inside a viewport. Positions are
// 0..1 (0 left / bottom, 1 right / top).

#include "engine/core/Object.h"
#include "engine/math/Vector2.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiEvent.h"

class ScrollRect : public Component {
public:
    Ref<RectTransform> content;
    bool horizontal = true;
    bool vertical = true;
    UiEvent<Vector2> onValueChanged;

    float horizontalNormalizedPosition() const { return position_.x; }
    /// Clamped to 0..1; raises onValueChanged when it moved.
    void SetHorizontalNormalizedPosition(float v);
    float verticalNormalizedPosition() const { return position_.y; }
    void SetVerticalNormalizedPosition(float v);
    Vector2 normalizedPosition() const { return position_; }

private:
    void Move(Vector2 p);
    Vector2 position_{0, 1};
};
