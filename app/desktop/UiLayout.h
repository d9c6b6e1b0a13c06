#pragma once
// Where widgets go: a RectTransform placed in its parent's rectangle, the
// fill of a filled image, and the scroll of a scroll view's content.
// Rectangles here are canvas units from the bottom-left corner, like the
// widgets' own anchors. Pure layout, tested without a window.

#include <vector>

#include "engine/math/Vector2.h"
#include "engine/ui/Image.h"
#include "engine/ui/Rect.h"
#include "engine/ui/RectTransform.h"

/// The rectangle of `rt` inside `parent`, before any scale of its object.
Rect LayoutRect(const RectTransform& rt, const Rect& parent);
/// `r` scaled by `scale` about its pivot point (pop-up tweens scale widgets).
Rect ScaleAboutPivot(const Rect& r, Vector2 pivot, Vector2 scale);
/// The part of `r` a Horizontal or Vertical fill shows at `amount` 0..1 from `origin`
/// (Horizontal: 0 left, 1 right; Vertical: 0 bottom, 1 top).
Rect FillRect(const Rect& r, FillMethod method, int origin, float amount);
/// A radial fill's sweep: about `hub` (canvas units), from angle `from` to `to` (radians, anticlockwise
/// from +x with y up, as the canvas). Radial90 turns about a corner (origin 0 bottom-left, 1 top-left,
/// 2 top-right, 3 bottom-right), Radial180 about the middle of an edge (0 bottom, 1 left, 2 top,
/// 3 right), Radial360 about the centre from a side (0 bottom, 1 right, 2 top, 3 left); clockwise as
/// seen on the screen. Horizontal and Vertical fills have no sweep (hub at the centre, no angle).
struct FillSweep {
    Vector2 hub;
    float from = 0, to = 0;
};
FillSweep RadialFillSweep(const Rect& r, FillMethod method, int origin, bool clockwise, float amount);
/// What a Filled image shows at `amount` 0..1, as a fan: the first point is its hub, the rest run
/// in order along the edge of `r`, so triangles (0, i, i + 1) cover it. Empty when nothing shows.
std::vector<Vector2> FillFan(const Rect& r, FillMethod method, int origin, bool clockwise, float amount);
/// Where the content goes so that `normalized` (0 left / bottom, 1 right / top) of its
/// overflow is scrolled into `viewport`: the offset to add to the content's rectangle.
/// Axes that do not scroll, or content that fits, are not moved on that axis.
Vector2 ScrollOffset(const Rect& viewport, const Rect& content, Vector2 normalized, bool horizontal, bool vertical);
/// The scroll position that brings `item` into `viewport` with the least scrolling, from
/// `normalized` where `content` and `item` are drawn now (canvas units, as ScrollOffset
/// places them). An item larger than the viewport shows its top (left) edge.
Vector2 RevealPosition(const Rect& viewport, const Rect& content, const Rect& item, Vector2 normalized,
                       bool horizontal, bool vertical);
/// Pixels per canvas unit so that a 1280×720 layout fits the screen: the smaller of the
/// two ratios, so nothing falls off either edge.
float CanvasScale(int screenWidth, int screenHeight);
