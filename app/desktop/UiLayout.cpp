#include "app/desktop/UiLayout.h"

#include <algorithm>

#include "engine/math/Mathf.h"

Rect LayoutRect(const RectTransform& rt, const Rect& parent) {
    const float minX = parent.x + parent.width * rt.anchorMin.x;
    const float minY = parent.y + parent.height * rt.anchorMin.y;
    const float maxX = parent.x + parent.width * rt.anchorMax.x;
    const float maxY = parent.y + parent.height * rt.anchorMax.y;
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

Vector2 RevealPosition(const Rect& viewport, const Rect& content, const Rect& item, Vector2 normalized,
                       bool horizontal, bool vertical) {
    Vector2 n{Mathf::Clamp01(normalized.x), Mathf::Clamp01(normalized.y)};
    const float overX = content.width - viewport.width;
    const float overY = content.height - viewport.height;
    if (horizontal && overX > 0) {
        // The content's left edge is at viewport.x - n.x * overX: moving it left by d adds d / overX.
        const float right = item.x + item.width - (viewport.x + viewport.width);
        const float left = viewport.x - item.x;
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

float CanvasScale(int screenWidth, int screenHeight) {
    const float sx = static_cast<float>(std::max(1, screenWidth)) / 1280.0f;
    const float sy = static_cast<float>(std::max(1, screenHeight)) / 720.0f;
    return std::max(0.05f, std::min(sx, sy));
}
