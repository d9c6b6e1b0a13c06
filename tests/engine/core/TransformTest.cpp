/*
 * Checks transforms against positions worked out by hand, using turns of 90 or 180 degrees so that
 * the expected values are whole numbers. A positive turn about y takes +z to +x.
 */
#include <gtest/gtest.h>

#include "engine/core/Core.h"

namespace {
void ExpectNear(Vector3 a, Vector3 b) {
    EXPECT_NEAR(a.x, b.x, 1e-4f);
    EXPECT_NEAR(a.y, b.y, 1e-4f);
    EXPECT_NEAR(a.z, b.z, 1e-4f);
}
}  // namespace

TEST(TransformTest, ChildPlacementFollowsParentPositionRotationAndScale) {
    World w;
    Transform& parent = w.CreateGameObject("truck")->transform();
    Transform& child = w.CreateGameObject("hitch", &parent.gameObject())->transform();
    parent.SetPosition({10, 0, 0});
    parent.SetEulerAngles({0, 90, 0});  // facing +x
    parent.SetLocalScale({2, 2, 2});
    child.SetLocalPosition({0, 1, 1});
    // Local (0, 1, 1) is scaled to (0, 2, 2), turned to (2, 2, 0), then moved by the parent's (10,
    // 0, 0).
    ExpectNear(child.position(), {12, 2, 0});
    ExpectNear(child.forward(), {1, 0, 0});
    ExpectNear(parent.InverseTransformPoint(child.position()), {0, 1, 1});
    ExpectNear(child.lossyScale(), {2, 2, 2});

    child.SetPosition({10, 0, -4});  // parent's right is world -z, and it is scaled by 2
    ExpectNear(child.localPosition(), {2, 0, 0});
}

TEST(TransformTest, ReparentingKeepsWorldPlacementOrLocalValuesAsAsked) {
    World w;
    Transform& a = w.CreateGameObject("a")->transform();
    Transform& b = w.CreateGameObject("b")->transform();
    a.SetPosition({5, 0, 0});
    a.SetEulerAngles({0, 180, 0});
    b.SetPosition({5, 0, 3});

    b.SetParent(&a, true);
    ExpectNear(b.position(), {5, 0, 3});
    // The parent is turned by 180 degrees, so 3 ahead in the world is 3 behind in its space.
    ExpectNear(b.localPosition(), {0, 0, -3});
    ExpectNear(b.forward(), {0, 0, 1});

    b.SetParent(nullptr, false);
    // Without keeping the world placement, the local (0, 0, -3) stays and now counts from the
    // origin.
    ExpectNear(b.position(), {0, 0, -3});
    b.SetParent(&a, false);
    ExpectNear(b.position(), {5, 0, 3});
    EXPECT_EQ(a.childCount(), 1);
    EXPECT_EQ(a.GetChild(0), &b);
    EXPECT_TRUE(b.IsChildOf(a));
}

TEST(TransformTest, TranslateRotateAndLookAt) {
    World w;
    Transform& t = w.CreateGameObject("t")->transform();
    t.Rotate({0, 90, 0});
    t.Translate({0, 0, 2});  // own forward is +x now
    ExpectNear(t.position(), {2, 0, 0});
    t.Translate({0, 0, 2}, Space::World);
    ExpectNear(t.position(), {2, 0, 2});
    t.LookAt(Vector3{2, 0, -8});
    ExpectNear(t.forward(), {0, 0, -1});
    // Turns the position about the origin, not just the facing: (2, 0, 2) goes to (2, 0, -2).
    t.RotateAround({0, 0, 0}, Vector3::up, 90);
    ExpectNear(t.position(), {2, 0, -2});
}
