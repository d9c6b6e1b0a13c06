#pragma once
// A polyline the front end draws as a flat ribbon (the mini-map route, guide lines).

#include <vector>

#include "engine/math/Vector3.h"
#include "engine/render/Color.h"
#include "engine/render/Renderer.h"

class LineRenderer : public Renderer {
public:
    int positionCount() const { return static_cast<int>(positions_.size()); }
    /// Grows with points at the origin or cuts from the end; negative counts read as 0.
    void SetPositionCount(int count);
    /// Refused (logged, naming the object) when `index` is outside 0..positionCount()-1.
    void SetPosition(int index, Vector3 position);
    /// The point at `index`, or zero outside the range.
    Vector3 GetPosition(int index) const;
    /// Replaces every point; positionCount becomes their number.
    void SetPositions(std::vector<Vector3> positions) { positions_ = std::move(positions); }
    const std::vector<Vector3>& positions() const { return positions_; }

    /// Metres (or pixels on an overlay), at the first and the last point.
    float startWidth = 1;
    float endWidth = 1;
    float widthMultiplier = 1;
    Color startColor = Color::white;
    Color endColor = Color::white;
    /// Points are world positions when true, else in the object's own space.
    bool useWorldSpace = true;
    /// Joins the last point back to the first.
    bool loop = false;

    /// Width at `t` 0..1 along the line.
    float WidthAt(float t) const;
    /// The point at `index` in world space, whichever space it is stored in.
    Vector3 WorldPosition(int index) const;

private:
    std::vector<Vector3> positions_;
};
