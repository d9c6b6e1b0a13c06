/*
 * Places widgets by plain arithmetic on rectangles in canvas units with y up, and keeps no state
 * between calls. LayoutRect turns anchors, pivot and size into a rectangle, and ScaleAboutPivot
 * then resizes that about the same pivot. A radial fill goes through RadialFillSweep for its
 * angles, and FillFan turns them into points on the rectangle's edge; straight fills take FillRect
 * instead. ScrollOffset and RevealPosition share one convention for scroll positions, so a result
 * of the second can be fed to the first.
 */
#include "app/desktop/UiLayout.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/math/Mathf.h"

// With both anchors at one point sizeDelta is the size itself; with anchors apart it is added to
// the span between them. In a parent 1280 wide with anchors 0 and 1, sizeDelta.x -40 and pivot
// 0.5, w is 1240, px 640 and the left edge 20.
Rect LayoutRect(const RectTransform& rt, const Rect& parent) {
    const float minX = parent.x + parent.width * rt.anchorMin.x;
    const float minY = parent.y + parent.height * rt.anchorMin.y;
    const float maxX = parent.x + parent.width * rt.anchorMax.x;
    const float maxY = parent.y + parent.height * rt.anchorMax.y;
    // A sizeDelta more negative than the anchor span gives an empty rectangle, not one turned
    // inside out.
    const float w = std::max(0.0f, maxX - minX + rt.sizeDelta.x);
    const float h = std::max(0.0f, maxY - minY + rt.sizeDelta.y);
    // The pivot sits at the anchors' pivot-weighted point, moved by anchoredPosition.
    const float px = minX + (maxX - minX) * rt.pivot.x + rt.anchoredPosition.x;
    const float py = minY + (maxY - minY) * rt.pivot.y + rt.anchoredPosition.y;
    return Rect{px - w * rt.pivot.x, py - h * rt.pivot.y, w, h};
}

Rect ScaleAboutPivot(const Rect& r, Vector2 pivot, Vector2 scale) {
    const float px = r.x + r.width * pivot.x, py = r.y + r.height * pivot.y;
    const float w = r.width * std::max(0.0f, scale.x), h = r.height * std::max(0.0f, scale.y);
    return Rect{px - w * pivot.x, py - h * pivot.y, w, h};
}

// An origin other than 1 counts as 0, and radial methods get the whole rectangle back.
Rect FillRect(const Rect& r, FillMethod method, int origin, float amount) {
    const float t = Mathf::Clamp01(amount);
    if (method == FillMethod::Horizontal) {
        const float w = r.width * t;
        return origin == 1 ? Rect{r.x + r.width - w, r.y, w, r.height} : Rect{r.x, r.y, w, r.height};
    }
    if (method == FillMethod::Vertical) {
        const float h = r.height * t;
        return origin == 1 ? Rect{r.x, r.y + r.height - h, r.width, h} : Rect{r.x, r.y, r.width, h};
    }
    return r;
}

// The result's `to` is below `from` for a clockwise fill. Radial90 from the top-left spans -90 to
// 0 degrees, so clockwise at 0.5 it runs from 0 to -45.
FillSweep RadialFillSweep(const Rect& r, FillMethod method, int origin, bool clockwise, float amount) {
    constexpr float kPi = Mathf::PI;
    const float t = Mathf::Clamp01(amount);
    const float x0 = r.x, y0 = r.y, x1 = r.x + r.width, y1 = r.y + r.height;
    const float cx = (x0 + x1) * 0.5f, cy = (y0 + y1) * 0.5f;
    Vector2 hub{cx, cy};
    // The whole shape's angles, lo..hi anticlockwise; a clockwise fill starts at hi.
    float lo = 0, span = 0;
    switch (method) {
        case FillMethod::Radial90: {
            static const float kLo[] = {0, -0.5f * kPi, kPi, 0.5f * kPi};
            const Vector2 corners[] = {{x0, y0}, {x0, y1}, {x1, y1}, {x1, y0}};
            // The mask keeps the index within 0..3 whatever origin holds; 4 acts as 0.
            hub = corners[origin & 3];
            lo = kLo[origin & 3];
            span = 0.5f * kPi;
            break;
        }
        case FillMethod::Radial180: {
            static const float kLo[] = {0, -0.5f * kPi, kPi, 0.5f * kPi};
            const Vector2 edges[] = {{cx, y0}, {x0, cy}, {cx, y1}, {x1, cy}};
            hub = edges[origin & 3];
            lo = kLo[origin & 3];
            span = kPi;
            break;
        }
        case FillMethod::Radial360: {
            static const float kLo[] = {-0.5f * kPi, 0, 0.5f * kPi, kPi};
            lo = kLo[origin & 3];
            span = 2 * kPi;
            break;
        }
        default: return FillSweep{hub, 0, 0};
    }
    if (clockwise) return FillSweep{hub, lo + span, lo + span - span * t};
    return FillSweep{hub, lo, lo + span * t};
}

namespace {

/// Where a ray from `from` at `angle` (radians, y up) leaves `r`, `from` being inside or on its edge.
Vector2 EdgeAlong(const Rect& r, Vector2 from, float angle) {
    // In float, cos of a quarter turn is about -4e-8, not 0. From a hub on the left edge that
    // would make tx 0 and pull the point back onto the hub, hence the snapping below.
    float dx = std::cos(angle), dy = std::sin(angle);
    // Axis-aligned rays stay on their edge: no sliver of a hair's width off it.
    if (std::fabs(dx) < 1e-5f) dx = 0;
    if (std::fabs(dy) < 1e-5f) dy = 0;
    constexpr float kFar = std::numeric_limits<float>::max();
    // Distance along the ray to the side it heads for; an axis it does not move along gets kFar,
    // so the other axis decides.
    const float tx = dx > 0 ? (r.x + r.width - from.x) / dx : dx < 0 ? (r.x - from.x) / dx : kFar;
    const float ty = dy > 0 ? (r.y + r.height - from.y) / dy : dy < 0 ? (r.y - from.y) / dy : kFar;
    const float t = std::max(0.0f, std::min(tx, ty));
    return {from.x + dx * t, from.y + dy * t};
}

}  // namespace

std::vector<Vector2> FillFan(const Rect& r, FillMethod method, int origin, bool clockwise, float amount) {
    const float t = Mathf::Clamp01(amount);
    if (t <= 0 || r.width <= 0 || r.height <= 0) return {};
    if (method == FillMethod::Horizontal || method == FillMethod::Vertical) {
        const Rect f = FillRect(r, method, origin, t);
        return {{f.x, f.y}, {f.x + f.width, f.y}, {f.x + f.width, f.y + f.height}, {f.x, f.y + f.height}};
    }
    const FillSweep s = RadialFillSweep(r, method, origin, clockwise, t);
    // Ordering the two angles makes the fan run anticlockwise whichever way the fill turns.
    const float lo = std::min(s.from, s.to), hi = std::max(s.from, s.to);
    constexpr float kEps = 1e-5f;
    // The corners the sweep passes, in angle order, between the two edge points.
    std::vector<std::pair<float, Vector2>> corners;
    for (const Vector2 c : {Vector2{r.x, r.y}, Vector2{r.x + r.width, r.y}, Vector2{r.x + r.width, r.y + r.height},
                            Vector2{r.x, r.y + r.height}}) {
        const float dx = c.x - s.hub.x, dy = c.y - s.hub.y;
        if (dx * dx + dy * dy < kEps * kEps) continue;  // the hub itself
        // atan2 gives -pi..pi while a sweep may start at pi and pass it, so the loops below bring
        // the angle into one turn from lo. Corners at the sweep's ends are left out, as EdgeAlong
        // gives those points. A square filled clockwise from the bottom to 0.25 sweeps 180 to 270
        // degrees: hub, left middle, bottom-left corner at 225, bottom middle.
        float a = std::atan2(dy, dx);
        while (a < lo) a += 2 * Mathf::PI;
        while (a >= lo + 2 * Mathf::PI) a -= 2 * Mathf::PI;
        if (a > lo + kEps && a < hi - kEps) corners.emplace_back(a, c);
    }
    std::sort(corners.begin(), corners.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    std::vector<Vector2> fan{s.hub, EdgeAlong(r, s.hub, lo)};
    for (const auto& [a, c] : corners) fan.push_back(c);
    fan.push_back(EdgeAlong(r, s.hub, hi));
    return fan;
}

// The offset is relative to where the content lies now, so its present position cancels out. With
// 200 units of overflow and normalized.y 0.25, the content's top ends 150 above the viewport's.
Vector2 ScrollOffset(const Rect& viewport, const Rect& content, Vector2 normalized, bool horizontal, bool vertical) {
    Vector2 off{0, 0};
    const float overX = content.width - viewport.width;
    const float overY = content.height - viewport.height;
    if (horizontal && overX > 0) {
        const float left = viewport.x - Mathf::Clamp01(normalized.x) * overX;
        off.x = left - content.x;
    }
    if (vertical && overY > 0) {
        // At 1 the content's top meets the viewport's top; at 0 its bottom meets the bottom.
        const float top = viewport.y + viewport.height + (1.0f - Mathf::Clamp01(normalized.y)) * overY;
        off.y = top - (content.y + content.height);
    }
    return off;
}

// With 200 units of overflow, an item sticking out 30 above the viewport moves n.y from 0.5 to
// 0.65. An axis that does not scroll keeps its clamped position.
Vector2 RevealPosition(const Rect& viewport, const Rect& content, const Rect& item, Vector2 normalized,
                       bool horizontal, bool vertical) {
    Vector2 n{Mathf::Clamp01(normalized.x), Mathf::Clamp01(normalized.y)};
    const float overX = content.width - viewport.width;
    const float overY = content.height - viewport.height;
    if (horizontal && overX > 0) {
        // The content's left edge is at viewport.x - n.x * overX: moving it left by d adds d / overX.
        const float right = item.x + item.width - (viewport.x + viewport.width);
        const float left = viewport.x - item.x;
        // For an item wider than the viewport, left may be negative; n.x then rises until the left
        // edges meet.
        if (left > 0 || item.width > viewport.width) n.x -= left / overX;
        else if (right > 0) n.x += right / overX;
    }
    if (vertical && overY > 0) {
        // The content's top is (1 - n.y) * overY above the viewport's: moving it down by d adds d / overY.
        const float above = item.y + item.height - (viewport.y + viewport.height);
        const float below = viewport.y - item.y;
        if (above > 0 || item.height > viewport.height) n.y += above / overY;
        else if (below > 0) n.y -= below / overY;
    }
    return {Mathf::Clamp01(n.x), Mathf::Clamp01(n.y)};
}

// 1920 by 1080 gives 1.5, and 1280 by 1024 gives 1 because the width is the tighter side. The
// floors keep the result above zero even for a minimised window, since callers divide by it.
float CanvasScale(int screenWidth, int screenHeight) {
    const float sx = static_cast<float>(std::max(1, screenWidth)) / 1280.0f;
    const float sy = static_cast<float>(std::max(1, screenHeight)) / 720.0f;
    return std::max(0.05f, std::min(sx, sy));
}
