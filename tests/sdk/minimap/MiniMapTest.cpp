/*
 * Checks how MiniMap turns world positions into map points centred on the target. Each Step
 * gathers the enabled items, scales their offsets, turns them with the target if asked, and leaves
 * out those beyond the edge unless they clamp to it. A route line goes through the same scaling.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "engine/core/Core.h"
#include "engine/render/Camera.h"
#include "engine/render/LineRenderer.h"
#include "sdk/minimap/MapItem.h"
#include "sdk/minimap/MiniMap.h"

TEST(MiniMapTest, ListsVisibleItemsInMapSpaceAroundTheTarget) {
    World w;
    auto* truck = w.CreateGameObject("truck");
    truck->transform().SetPosition({100, 0, 100});
    auto* camGo = w.CreateGameObject("mapCam");
    auto* cam = camGo->AddComponent<Camera>();
    auto* map = w.CreateGameObject("map")->AddComponentWith<MiniMap>([&](MiniMap& m) {
        m.target = truck;
        // The view reaches 50 m to each side, so 200 pixels cover 100 m and the checkpoint 20 m
        // ahead lands at 40.
        m.viewSize = 50;
        m.mapSize = 200;  // 2 pixels per metre
        m.rotateWithTarget = false;
        m.mapCamera = cam;
    });
    auto item = [&](const char* n, Vector3 p) {
        auto* go = w.CreateGameObject(n);
        go->transform().SetPosition(p);
        return go->AddComponent<MapItem>();
    };
    auto* ahead = item("checkpoint", {100, 0, 120});
    auto* right = item("finish", {130, 0, 100});
    // 300 m ahead would be 600 pixels, far beyond the border at 100, so this item is left out
    // until it clamps.
    auto* far = item("refinery", {100, 0, 400});
    auto* hidden = item("coin", {105, 0, 100});
    // Only 5 m from the truck, so being disabled is the sole reason for its absence.
    hidden->SetEnabled(false);
    w.Step();

    ASSERT_EQ(map->visibleItems().size(), 2u);
    EXPECT_EQ(map->visibleItems()[0].item, ahead);
    EXPECT_EQ(map->visibleItems()[0].position, (Vector2{0, 40}));
    EXPECT_EQ(map->visibleItems()[1].position, (Vector2{60, 0}));
    EXPECT_TRUE(cam->orthographic);
    EXPECT_EQ(cam->transform().position(), (Vector3{100, 100, 100}));
    EXPECT_EQ(cam->transform().forward(), Vector3::down);

    far->clampToBorder = true;
    map->rotateWithTarget = true;
    truck->transform().SetEulerAngles({0, 90, 0});  // facing +x: the finish is now straight up
    w.Step();
    ASSERT_EQ(map->visibleItems().size(), 3u);
    for (const MapItemView& v : map->visibleItems()) {
        if (v.item == right) {
            EXPECT_EQ(v.position, (Vector2{0, 60}));
        }
        if (v.item == far) {
            EXPECT_TRUE(v.clamped);
            // The refinery now lies to the left, and its larger coordinate is held at the border,
            // half of mapSize.
            EXPECT_NEAR(std::max(std::fabs(v.position.x), std::fabs(v.position.y)), 100.0f, 1e-3f);
        }
    }
}

TEST(MiniMapTest, RouteIsTurnedIntoMapPoints) {
    World w;
    auto* truck = w.CreateGameObject("truck");
    auto* line = w.CreateGameObject("route")->AddComponent<LineRenderer>();
    line->SetPositions({{0, 0, 0}, {0, 0, 10}, {10, 0, 10}});
    auto* map = w.CreateGameObject("map")->AddComponentWith<MiniMap>([&](MiniMap& m) {
        m.target = truck;
        // 100 pixels over 2 * 10 m is 5 pixels per metre, so 10 m becomes 50.
        m.viewSize = 10;
        m.mapSize = 100;
        m.rotateWithTarget = false;
        m.route = line;
    });
    w.Step();
    EXPECT_EQ(map->routePoints(), (std::vector<Vector2>{{0, 0}, {0, 50}, {50, 50}}));
}
