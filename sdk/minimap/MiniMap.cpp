/*
 * Projects the world around a target onto a flat square map, using this object's own position when
 * there is no target. Refresh aims the camera straight down, then runs the live items and the
 * route's points through WorldToMap, so camera and lists share one centre and heading. Both lists
 * are emptied and rebuilt on each refresh.
 */
#include "sdk/minimap/MiniMap.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/math/Mathf.h"
#include "engine/math/Quaternion.h"
#include "engine/render/Camera.h"
#include "engine/render/LineRenderer.h"
#include "sdk/minimap/MapItem.h"

void MiniMap::LateUpdate() { Refresh(); }

float MiniMap::Heading() const {
    const GameObject* t = target.get();
    if (!t || !rotateWithTarget) return 0;
    const Vector3 f = t->transform().forward();
    // A target looking straight up or down has almost no horizontal direction to take a yaw from,
    // so the map falls back to +z up.
    if (f.x * f.x + f.z * f.z < 1e-10f) return 0;
    return std::atan2(f.x, f.z) * Mathf::Rad2Deg;  // yaw, clockwise seen from above
}

Vector2 MiniMap::WorldToMap(Vector3 world) const {
    const GameObject* t = target.get();
    const Vector3 centre = t ? t->transform().position() : transform().position();
    // With mapSize 256 and viewSize 60 this is about 2.13 pixels per metre: a point 30 m ahead of
    // a target facing +x lands at (0, 64).
    const float scale = viewSize > 0 ? mapSize / (2 * viewSize) : 0.0f;
    const float dx = world.x - centre.x, dz = world.z - centre.z;
    // Turn the world about the target by -heading so the heading points up.
    const float h = Heading() * Mathf::Deg2Rad;
    const float c = std::cos(h), s = std::sin(h);
    return {(dx * c - dz * s) * scale, (dx * s + dz * c) * scale};
}

void MiniMap::Refresh() {
    const float heading = Heading();
    if (Camera* cam = mapCamera.get()) {
        const GameObject* t = target.get();
        const Vector3 centre = t ? t->transform().position() : transform().position();
        cam->orthographic = true;
        cam->orthographicSize = viewSize;
        cam->transform().SetPosition(centre + Vector3::up * cameraHeight);
        cam->transform().SetRotation(Quaternion::Euler(90, heading, 0));
    }

    items_.clear();
    const float half = mapSize * 0.5f;
    for (MapItem* item : MapItem::Live(world())) {
        if (!item->isActiveAndEnabled()) continue;
        Vector2 p = WorldToMap(item->transform().position());
        const bool outside = std::fabs(p.x) > half || std::fabs(p.y) > half;
        if (outside && !item->clampToBorder) continue;
        if (outside) {
            // Dividing by the larger coordinate keeps the direction from the centre: with half
            // 128, (256, 64) becomes (128, 32).
            const float k = half / std::max(std::fabs(p.x), std::fabs(p.y));
            p = p * k;
        }
        float rot = 0;
        if (item->rotateWithObject) {
            const Vector3 f = item->transform().forward();
            rot = std::atan2(f.x, f.z) * Mathf::Rad2Deg - heading;
        }
        items_.push_back(MapItemView{item, p, rot, outside});
    }
    // Stable, so items with equal sortOrder keep the order Live gave them and do not swap between
    // frames.
    std::stable_sort(items_.begin(), items_.end(),
                     [](const MapItemView& a, const MapItemView& b) { return a.item->sortOrder < b.item->sortOrder; });

    routePoints_.clear();
    if (const LineRenderer* line = route.get(); line && line->isActiveAndEnabled())
        for (int i = 0; i < line->positionCount(); ++i) routePoints_.push_back(WorldToMap(line->WorldPosition(i)));
}
