/*
 * Steps a world with a LookAtConstraint and compares its heading with the direction to the
 * weighted mean of its sources. Sources, weights and flags are changed between steps, since the
 * new heading is read after the next Step.
 */
#include <gtest/gtest.h>

#include "engine/core/Core.h"
#include "sdk/constraints/LookAtConstraint.h"

TEST(LookAtConstraintTest, FacesTheWeightedAverageOfItsSources) {
    World w;
    auto* cam = w.CreateGameObject("cameraLook")->AddComponent<LookAtConstraint>();
    auto* a = w.CreateGameObject("a");
    auto* b = w.CreateGameObject("b");
    a->transform().SetPosition({10, 0, 10});
    b->transform().SetPosition({-10, 0, 10});

    // Equal weights put the mean at (0, 0, 10), straight ahead.
    cam->SetSources({{&a->transform(), 1}, {&b->transform(), 1}});
    w.Step();
    EXPECT_EQ(cam->transform().forward(), Vector3::forward);
    cam->SetSource(1, {&b->transform(), 0});
    w.Step();
    EXPECT_EQ(cam->transform().forward(), (Vector3{10, 0, 10}).normalized());
    // x is (10 * 1 - 10 * 3) / 4 = -5, while z stays 10.
    cam->SetSource(1, {&b->transform(), 3});  // average at (-5, 0, 10)
    w.Step();
    EXPECT_EQ(cam->transform().forward(), (Vector3{-5, 0, 10}).normalized());
    EXPECT_EQ(cam->sourceCount(), 2);

    // Switched off, it keeps the heading it reached.
    cam->constraintActive = false;
    a->transform().SetPosition({0, 0, -10});
    w.Step();
    EXPECT_EQ(cam->transform().forward(), (Vector3{-5, 0, 10}).normalized());

    LogCapture log;
    cam->SetSource(5, {&a->transform(), 1});
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "LookAtConstraint on 'cameraLook': SetSource index 5 is outside 0..1"));
    EXPECT_EQ(cam->GetSource(5).sourceTransform(), nullptr);
}

TEST(LookAtConstraintTest, DestroyedSourcesDropOutAndWeightBlends) {
    World w;
    auto* cam = w.CreateGameObject("cam")->AddComponent<LookAtConstraint>();
    auto* truck = w.CreateGameObject("truck");
    truck->transform().SetPosition({10, 0, 0});
    cam->AddSource({&truck->transform(), 1});
    // Facing the truck on +x would be a turn of 90 degrees, so half weight gives 45.
    cam->weight = 0.5f;
    w.Step();
    EXPECT_NEAR(cam->transform().eulerAngles().y, 45.0f, 1e-3f);
    w.Destroy(truck);
    // The first step lets the destroyed source drop out; the second must then leave the heading
    // alone.
    w.Step();
    const Vector3 before = cam->transform().forward();
    w.Step();
    EXPECT_EQ(cam->transform().forward(), before);
}
