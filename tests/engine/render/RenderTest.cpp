/*
 * Checks the camera's conversions between screen and world, the choice of the main camera, the
 * copying of shared materials and the limits of a line's positions. Each test makes its own World
 * and reads results straight from the components, without drawing a frame. The camera tests depend
 * on the Screen service of that world, because its width and height fix where a projected point
 * lands.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/Core.h"
#include "engine/math/Mathf.h"
#include "engine/render/Camera.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Screen.h"

namespace {
// Compares component by component, so the tolerance applies to each axis and not to the distance.
void ExpectNear(Vector3 a, Vector3 b, float tol) {
    EXPECT_NEAR(a.x, b.x, tol);
    EXPECT_NEAR(a.y, b.y, tol);
    EXPECT_NEAR(a.z, b.z, tol);
}
}  // namespace

// Screen points carry their depth in z, which is what lets a pixel be turned back into one world
// point. Going there and back must return all three numbers.
TEST(CameraTest, ScreenAndWorldPointsRoundTrip) {
    struct Case {
        bool ortho;
        Vector3 position;
        Vector3 euler;
    };
    // A plain view, a turned and moved one, and an orthographic one looking straight down, where a
    // pitch of 90 degrees is awkward for angle-based maths.
    for (Case c : {Case{false, {0, 0, 0}, {0, 0, 0}}, Case{false, {3, 5, -10}, {20, 45, 0}},
                   Case{true, {0, 50, 0}, {90, 0, 0}}}) {
        SCOPED_TRACE(c.ortho);
        World w;
        w.Service<Screen>().width = 800;
        w.Service<Screen>().height = 400;
        auto* go = w.CreateGameObject("cam");
        go->transform().SetPosition(c.position);
        go->transform().SetEulerAngles(c.euler);
        auto* cam = go->AddComponentWith<Camera>([&](Camera& k) { k.orthographic = c.ortho; k.orthographicSize = 20; });
        for (Vector3 screen : {Vector3{400, 200, 10}, Vector3{0, 0, 5}, Vector3{750, 30, 80}}) {
            const Vector3 world = cam->ScreenToWorldPoint(screen);
            ExpectNear(cam->WorldToScreenPoint(world), screen, 1e-2f);
        }
        // The middle of the screen lies straight ahead.
        ExpectNear(cam->ScreenToWorldPoint({400, 200, 7}), c.position + go->transform().forward() * 7, 1e-3f);
    }
}

TEST(CameraTest, ProjectionFollowsHandednessAndFieldOfView) {
    World w;  // 1280 x 720
    auto* cam = w.CreateGameObject("cam")->AddComponent<Camera>();
    // A point to the right of the view axis is on the right half; above is in the upper half.
    EXPECT_GT(cam->WorldToScreenPoint({1, 0, 10}).x, 640.0f);
    // Screen y grows upwards, so a higher point has a larger y than the middle row, 360.
    EXPECT_GT(cam->WorldToScreenPoint({0, 1, 10}).y, 360.0f);
    // At a 60 degree field of view the top edge is tan(30°) × distance above the axis.
    EXPECT_NEAR(cam->WorldToScreenPoint({0, std::tan(30 * Mathf::Deg2Rad) * 10, 10}).y, 720.0f, 1e-2f);
    // A point behind the camera still gets coordinates; the negative z is how a caller can tell.
    EXPECT_LT(cam->WorldToScreenPoint({0, 0, -5}).z, 0.0f) << "behind the camera";
    const Ray ray = cam->ScreenPointToRay({640, 360});
    ExpectNear(ray.direction, Vector3::forward, 1e-5f);
    // The ray starts on the near plane, not at the camera's own position.
    EXPECT_NEAR(ray.origin.z, cam->nearClipPlane, 1e-5f);
}

TEST(CameraTest, MainIsTheEnabledTaggedCameraWithTheHighestDepth) {
    World w;
    auto make = [&](const char* name, const char* tag, float depth) {
        auto* go = w.CreateGameObject(name);
        go->tag = tag;
        return go->AddComponentWith<Camera>([&](Camera& c) { c.depth = depth; });
    };
    EXPECT_EQ(Camera::main(w), nullptr);
    auto* low = make("low", "MainCamera", 0);
    auto* high = make("high", "MainCamera", 5);
    // Has the greatest depth but the wrong tag, so it must not win at any step below.
    make("untagged", "Untagged", 10);
    EXPECT_EQ(Camera::main(w), high);
    high->SetEnabled(false);
    EXPECT_EQ(Camera::main(w), low);
    high->SetEnabled(true);
    // The component stays enabled here; switching off its object must rule it out just the same.
    high->gameObject().SetActive(false);
    EXPECT_EQ(Camera::main(w), low);
    EXPECT_EQ(Camera::main(), low) << "the static form reads the current world";
    // The list ignores tags: it holds `low` and the untagged camera, while `high` is out because
    // its object is inactive.
    EXPECT_EQ(Camera::allCameras(w).size(), 2u);
}

TEST(RendererTest, MaterialCopiesOnFirstUseAndLeavesTheSharedOneAlone) {
    World w;
    auto shared = std::make_shared<Material>("Water");
    shared->SetColor(Color::blue);
    auto* a = w.CreateGameObject("a")->AddComponent<MeshRenderer>();
    auto* b = w.CreateGameObject("b")->AddComponent<MeshRenderer>();
    a->SetSharedMaterial(shared);
    b->SetSharedMaterial(shared);
    // Asking for material() is what makes the private copy. sharedMaterial() reads without
    // copying, as the check on `b` relies on.
    MaterialRef own = a->material();
    EXPECT_NE(own, shared);
    EXPECT_EQ(a->material(), own) << "one copy, made once";
    EXPECT_EQ(own->name, "Water (Instance)");
    own->SetTextureOffset("_MainTex", {0, -0.5f});
    own->SetColor(Color::red);
    EXPECT_EQ(shared->color(), Color::blue);
    EXPECT_EQ(shared->GetTextureOffset("_MainTex"), Vector2::zero);
    EXPECT_EQ(b->sharedMaterial(), shared);
    EXPECT_EQ(own->mainTextureOffset(), (Vector2{0, -0.5f}));
    // A colour that was not set reads as clear, and a renderer without a shared material has
    // nothing to copy and returns null.
    EXPECT_EQ(own->GetColor("_Missing"), Color::clear);
    EXPECT_EQ(w.CreateGameObject("c")->AddComponent<MeshRenderer>()->material(), nullptr);
}

TEST(LineRendererTest, PositionsOutsideTheRangeAreRefusedAndLogged) {
    World w;
    auto* line = w.CreateGameObject("route")->AddComponent<LineRenderer>();
    line->SetPositionCount(2);
    line->SetPosition(1, {1, 2, 3});
    // Must exist before the bad call, so that the message is captured.
    LogCapture log;
    // Index 2 is the first one past a count of 2, where an off-by-one check would slip.
    line->SetPosition(2, {9, 9, 9});
    EXPECT_TRUE(log.Contains(LogLevel::Error, "LineRenderer on 'route': SetPosition index 2 is outside 0..1"));
    EXPECT_EQ(line->GetPosition(1), (Vector3{1, 2, 3}));
    // Reading outside the range gives zero, and a negative count below is taken as 0.
    EXPECT_EQ(line->GetPosition(5), Vector3::zero);
    line->SetPositionCount(-1);
    EXPECT_EQ(line->positionCount(), 0);
}
