/*
 * Both setters pass through Move, which changes one axis and keeps the other.
 */
#include "engine/ui/ScrollRect.h"

#include <cmath>

#include "engine/math/Mathf.h"

void ScrollRect::Move(Vector2 p) {
    if (!std::isfinite(p.x) || !std::isfinite(p.y)) return;
    p = {Mathf::Clamp01(p.x), Mathf::Clamp01(p.y)};
    // Compared after clamping, so pushing from 1 to 1.2 raises no event.
    if (p.x == position_.x && p.y == position_.y) return;
    position_ = p;
    onValueChanged.Invoke(position_);
}

void ScrollRect::SetHorizontalNormalizedPosition(float v) { Move({v, position_.y}); }
void ScrollRect::SetVerticalNormalizedPosition(float v) { Move({position_.x, v}); }
