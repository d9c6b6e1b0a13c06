#pragma once
// The mini-map: a top-down orthographic view that follows a target. Each
// frame (LateUpdate, after everything moved) it places its camera above the
// target and lists the visible map items with their map positions for the
// front end to draw; the route line of the level is drawn from a line
// renderer the map is given.
//
// Map space: pixels of a square map `mapSize` wide, origin in its centre,
// +x right and +y up on the map. World metres map by mapSize / (2 × viewSize).
// With rotateWithTarget the map turns so the target's heading points up;
// otherwise world +z is up.

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/math/Vector2.h"
#include "engine/render/Color.h"

class Camera;
class LineRenderer;
class MapItem;

struct MapItemView {
    MapItem* item;
    /// Map pixels from the centre.
    Vector2 position;
    /// Degrees clockwise from map-up the icon turns.
    float rotation;
    /// Pinned to the map's edge because the item is out of view.
    bool clamped;
};

class MiniMap : public Component {
public:
    void LateUpdate() override;

    Ref<GameObject> target;
    /// Half the world width shown, metres (the camera's orthographic size).
    float viewSize = 60;
    /// Map width in pixels.
    float mapSize = 256;
    bool rotateWithTarget = true;
    /// Metres above the target the camera sits.
    float cameraHeight = 100;
    /// The top-down camera this map places (optional: the lists work without one).
    Ref<Camera> mapCamera;
    /// The route drawn on the map (optional).
    Ref<LineRenderer> route;

    /// Target point to map pixels (may lie outside the map).
    Vector2 WorldToMap(Vector3 world) const;
    /// The items listed by the last LateUpdate (or Refresh), lowest sortOrder first.
    const std::vector<MapItemView>& visibleItems() const { return items_; }
    /// The route's points in map pixels, from the last refresh.
    const std::vector<Vector2>& routePoints() const { return routePoints_; }
    /// Places the camera and rebuilds the lists now.
    void Refresh();

private:
    float Heading() const;
    std::vector<MapItemView> items_;
    std::vector<Vector2> routePoints_;
};
