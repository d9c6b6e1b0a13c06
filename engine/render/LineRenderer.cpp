/*
 * Stores a polyline's points and works out its width and world positions. SetPosition only
 * overwrites, so the points must first exist through SetPositionCount or SetPositions.
 */
#include "engine/render/LineRenderer.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/math/Mathf.h"

void LineRenderer::SetPositionCount(int count) { positions_.resize(count > 0 ? static_cast<size_t>(count) : 0u); }

void LineRenderer::SetPosition(int index, Vector3 position) {
    if (index < 0 || index >= positionCount()) {
        Log::Error("LineRenderer on '" + name() + "': SetPosition index " + std::to_string(index) +
                   " is outside 0.." + std::to_string(positionCount() - 1));
        return;
    }
    positions_[static_cast<size_t>(index)] = position;
}

Vector3 LineRenderer::GetPosition(int index) const {
    return index >= 0 && index < positionCount() ? positions_[static_cast<size_t>(index)] : Vector3::zero;
}

// Widths 1 and 3 with multiplier 2 give 4 at the middle.
float LineRenderer::WidthAt(float t) const { return Mathf::Lerp(startWidth, endWidth, t) * widthMultiplier; }

Vector3 LineRenderer::WorldPosition(int index) const {
    // An index out of range reads as zero, which in local space becomes the object's own position.
    const Vector3 p = GetPosition(index);
    return useWorldSpace ? p : transform().TransformPoint(p);
}
