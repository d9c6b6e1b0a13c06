#pragma once
// A 2-D rectangle: position of its corner and its size, in pixels.

#include "engine/math/Vector2.h"

struct Rect {
    float x = 0, y = 0, width = 0, height = 0;

    Vector2 position() const { return {x, y}; }
    Vector2 size() const { return {width, height}; }
    Vector2 center() const { return {x + width * 0.5f, y + height * 0.5f}; }
    bool Contains(Vector2 p) const { return p.x >= x && p.x < x + width && p.y >= y && p.y < y + height; }
};
