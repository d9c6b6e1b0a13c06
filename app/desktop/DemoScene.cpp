/*
 * Fills a world in one pass: light and fog, terrain, truck, things to drive to, cameras and
 * screen. The order matters where later parts use earlier ones: the camera, the mini-map and the
 * reset button need the truck, and the mini-map also needs the route line. One height function
 * shapes the terrain and places the objects, so they agree about the ground. After the build, the
 * two small components below and the button's listener do this code's remaining work.
 */
#include "app/desktop/DemoScene.h"

#include <cmath>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/math/Mathf.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/TerrainCollider.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/Terrain.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "sdk/minimap/MapItem.h"
#include "sdk/minimap/MiniMap.h"
#include "sdk/vehicle/VehicleController.h"

namespace {

constexpr float kSize = 400;    // terrain width and length (m)
constexpr float kHeight = 40;   // greatest terrain height (m)
constexpr float kWater = 4.5f;  // water surface above the terrain's origin (m)

float Hill(float x, float z, float cx, float cz, float r, float h) {
    // A bell-shaped bump: full height h at the centre, about 0.37 h at distance r, and almost
    // nothing at 2.5 r.
    const float d2 = ((x - cx) * (x - cx) + (z - cz) * (z - cz)) / (r * r);
    return h * std::exp(-d2);
}

/// Ground height (m) at terrain-local (x, z): a flat middle for the truck, hills around, a lake.
float GroundAt(float x, float z) {
    // The gentle waves alone stay between 5.8 and 8.2 m, above the water level.
    float h = 7 + 1.2f * std::sin(x * 0.045f) * std::cos(z * 0.05f);
    h += Hill(x, z, 90, 300, 55, 26) + Hill(x, z, 320, 280, 70, 30) + Hill(x, z, 300, 80, 45, 18) +
         Hill(x, z, 60, 90, 40, 14);
    h -= Hill(x, z, 150, 320, 45, 7);  // the lake
    // The terrain takes heights as a share of kHeight, so the result must stay within 0 to kHeight
    // for that share to be 0..1.
    return Mathf::Clamp(h, 0.0f, kHeight);
}

/// Orbits its target: drag with a mouse button held, zoom with the wheel.
class DemoOrbitCamera : public Component {
public:
    Ref<GameObject> target;
    float yaw = 25, pitch = 18, distance = 22;

    void LateUpdate() override {
        const Input& in = world().Service<Input>();
        if (in.GetMouseButton(0) || in.GetMouseButton(1)) {
            yaw += in.GetAxis("Mouse X") * 4;
            // The upper limit stops short of 90 degrees, where the camera would look straight down
            // and its view would line up with world up.
            pitch = Mathf::Clamp(pitch - in.GetAxis("Mouse Y") * 4, 2.0f, 80.0f);
        }
        distance = Mathf::Clamp(distance - in.GetAxis("Mouse ScrollWheel") * 2, 6.0f, 120.0f);
        GameObject* t = target.get();
        // Aims 2 m above the target's origin; without a target it circles the same height above
        // the world's origin.
        const Vector3 focus = (t ? t->transform().position() : Vector3::zero) + Vector3{0, 2, 0};
        // The target's heading is added to yaw, so the camera swings round with the truck and yaw
        // stays an angle relative to it.
        const float heading = t ? t->transform().eulerAngles().y : 0;
        const Quaternion q = Quaternion::Euler(pitch, heading + yaw, 0);
        transform().SetPosition(focus - q * Vector3::forward * distance);
        transform().LookAt(focus);
    }
};

/// Turns about world up, as coins and rings do.
class DemoSpin : public Component {
public:
    float degreesPerSecond = 90;
    // World space matters for the coins: they are tipped 90 degrees about x, so their own y axis
    // lies flat and turning about it would roll them like wheels.
    void Update() override { transform().Rotate({0, degreesPerSecond * world().time().deltaTime(), 0}, Space::World); }
};

// Each call makes a separate material, so recolouring one object leaves the others alone. The
// see-through water and zone pass queue 3000 to be drawn after the solid shapes at 2000.
MaterialRef Paint(const std::string& name, Color c, int queue = 2000, std::string shader = "Standard") {
    auto m = std::make_shared<Material>(name, std::move(shader));
    m->SetColor(c);
    m->renderQueue = queue;
    return m;
}

// The position is relative to the parent, or to the world when the parent is null. The new object
// is returned so callers can add components to it; no collider is added, so shapes are only seen.
GameObject* Shape(World& w, const std::string& name, GameObject* parent, PrimitiveType kind, Vector3 size,
                  Vector3 localPos, MaterialRef mat, Vector3 euler = Vector3::zero) {
    GameObject* go = w.CreateGameObject(name, parent);
    go->transform().SetLocalPosition(localPos);
    go->transform().SetLocalEulerAngles(euler);
    go->AddComponent<MeshFilter>()->sharedMesh = Mesh::Primitive(kind, size);
    go->AddComponent<MeshRenderer>()->SetSharedMaterial(std::move(mat));
    return go;
}

MeshRef Torus(float radius, float tube) {
    std::vector<Vector3> v;
    std::vector<int> t;
    // 40 steps round the ring and 12 round the tube give 480 points and 960 triangles. Point (i,
    // j) sits at index i * 12 + j.
    const int n = 40, m = 12;
    for (int i = 0; i < n; ++i)
        for (int j = 0; j < m; ++j) {
            // The ring stands upright in the xy plane with its hole facing along z, so it can be
            // driven through.
            const float a = 2 * Mathf::PI * static_cast<float>(i) / n, b = 2 * Mathf::PI * static_cast<float>(j) / m;
            v.push_back({(radius + tube * std::cos(b)) * std::cos(a), (radius + tube * std::cos(b)) * std::sin(a),
                         tube * std::sin(b)});
            // The wrap joins the last step to the first, closing both circles without doubled
            // points.
            const int i1 = (i + 1) % n, j1 = (j + 1) % m;
            t.insert(t.end(), {i * m + j, i1 * m + j, i * m + j1, i * m + j1, i1 * m + j, i1 * m + j1});
        }
    std::string error;
    return Mesh::Custom("ring", std::move(v), std::move(t), error);
}

}  // namespace

void BuildDemoScene(World& w) {
    RenderSettings& rs = w.Service<RenderSettings>();
    rs.fog = true;
    rs.fogMode = FogMode::ExponentialSquared;
    rs.fogDensity = 0.0035f;
    rs.fogColor = Color{0.72f, 0.80f, 0.88f};
    rs.ambientLight = Color{0.44f, 0.47f, 0.54f};

    GameObject* sun = w.CreateGameObject("Directional Light");
    sun->transform().SetEulerAngles({48, -35, 0});
    sun->AddComponentWith<Light>([](Light& l) {
        l.type = LightType::Directional;
        l.intensity = 1.05f;
        l.color = Color{1.0f, 0.95f, 0.86f};
    });

    // Ground and water.
    auto data = std::make_shared<TerrainData>();
    data->name = "DemoHills";
    data->size = {kSize, kHeight, kSize};
    // 129 points a side make 128 cells of 3.125 m. The heights are stored row by row with x
    // running fastest, and a 7 m ground height is stored as 0.175.
    const int n = 129;
    std::vector<float> heights;
    for (int z = 0; z < n; ++z)
        for (int x = 0; x < n; ++x)
            heights.push_back(GroundAt(kSize * static_cast<float>(x) / (n - 1), kSize * static_cast<float>(z) / (n - 1)) /
                              kHeight);
    GameObject* ground = Terrain::CreateTerrainGameObject(w, data);
    // Moves the terrain's middle to the world's origin. From here on, a world x or z needs kSize /
    // 2 added before it goes to GroundAt.
    ground->transform().SetPosition({-kSize / 2, 0, -kSize / 2});
    ground->AddComponentWith<TerrainCollider>([&](TerrainCollider& c) { c.SetHeights(n, n, heights, data->size); });
    // The sheet covers the whole terrain, but shows only where the ground dips below kWater.
    Shape(w, "Lake", nullptr, PrimitiveType::Plane, {kSize, 0, kSize}, {0, kWater, 0},
          Paint("water", {0.16f, 0.36f, 0.52f, 0.78f}, 3000));

    // The truck: a body the vehicle package drives, with painted shapes on it.
    const Vector3 start{0, GroundAt(kSize / 2, kSize / 2) + 0.8f, 0};
    GameObject* truck = w.CreateGameObject("Truck");
    truck->transform().SetPosition(start);
    truck->AddComponent<Rigidbody>();
    // The box covers the frame only, from 0.5 to 1.3 m above the truck's origin; cab and tank have
    // no collision of their own.
    truck->AddComponentWith<BoxCollider>([](BoxCollider& b) {
        b.SetCenter({0, 0.9f, 0.2f});
        b.SetSize({2.5f, 0.8f, 7.6f});
    });
    truck->AddComponent<VehicleController>();
    Shape(w, "Frame", truck, PrimitiveType::Box, {2.3f, 0.5f, 7.6f}, {0, 0.9f, 0.2f}, Paint("frame", {0.2f, 0.2f, 0.22f}));
    Shape(w, "Cab", truck, PrimitiveType::Box, {2.5f, 1.6f, 2.2f}, {0, 2.0f, 2.9f}, Paint("cab", {0.78f, 0.12f, 0.10f}));
    // The cab's front face is at z = 4.0 and the glass reaches to 4.035, so it stands just proud
    // of it and the two surfaces do not flicker.
    Shape(w, "Glass", truck, PrimitiveType::Box, {2.3f, 0.6f, 0.05f}, {0, 2.4f, 4.01f}, Paint("glass", {0.15f, 0.2f, 0.28f}));
    // A cylinder stands along y; the 90 degree turn about x lays it along the truck, from z = -3.7
    // to 1.3, clear of the cab's back at 1.8.
    Shape(w, "Tank", truck, PrimitiveType::Cylinder, {2.2f, 5.0f, 2.2f}, {0, 2.3f, -1.2f},
          Paint("tank", {0.82f, 0.83f, 0.85f}), {90, 0, 0});

    // Things to drive to.
    Shape(w, "CheckPoint", nullptr, PrimitiveType::Custom, Vector3::one, {30, GroundAt(230, 240) + 6, 40},
          Paint("ring", {1.0f, 0.75f, 0.1f}))
        ->AddComponent<DemoSpin>()->degreesPerSecond = 45;
    // Replaces the mesh that Shape assigned, as the ring is not one of the primitives.
    w.Find("CheckPoint")->GetComponent<MeshFilter>()->sharedMesh = Torus(5, 0.45f);
    // Raised by half its 3 m height, so its base meets the ground at the centre.
    Shape(w, "FuelPark", nullptr, PrimitiveType::Cylinder, {12, 3, 12}, {-30, GroundAt(170, 230) + 1.5f, 30},
          Paint("zone", {0.2f, 0.9f, 0.35f, 0.35f}, 3000));
    // Six coins in a row, at x = 10, 16 and so on up to 40, each placed at the ground height of
    // its own spot.
    for (int i = 0; i < 6; ++i) {
        const float x = 10.0f + 6.0f * static_cast<float>(i), z = -12;
        Shape(w, "coin", nullptr, PrimitiveType::Cylinder, {1.2f, 0.15f, 1.2f},
              {x, GroundAt(x + kSize / 2, z + kSize / 2) + 1.3f, z}, Paint("coin", {1.0f, 0.8f, 0.15f}), {90, 0, 0})
            ->AddComponent<DemoSpin>();
    }
    GameObject* route = w.CreateGameObject("Route");
    LineRenderer* line = route->AddComponent<LineRenderer>();
    std::vector<Vector3> pts;
    for (int i = 0; i <= 20; ++i) {
        const float t = static_cast<float>(i) / 20.0f;
        // The sine term bows the line by 6 m halfway and by nothing at the ends: it starts at (0,
        // 6), passes (15, 29) and ends under the ring at (30, 40).
        const float x = Mathf::Lerp(0, 30, t), z = Mathf::Lerp(6, 40, t) + 6 * std::sin(t * Mathf::PI);
        // Lifted 0.3 m so the line does not sink into the ground between its points.
        pts.push_back({x, GroundAt(x + kSize / 2, z + kSize / 2) + 0.3f, z});
    }
    line->SetPositions(pts);
    line->startWidth = line->endWidth = 0.6f;
    line->startColor = Color{1.0f, 0.85f, 0.2f, 0.9f};
    line->endColor = Color{1.0f, 0.5f, 0.1f, 0.9f};

    // The driving camera and the mini-map.
    GameObject* cam = w.CreateGameObject("Main Camera");
    cam->tag = "MainCamera";
    cam->AddComponentWith<Camera>([](Camera& c) { c.farClipPlane = 1500; });
    cam->AddComponent<DemoOrbitCamera>()->target = truck;
    GameObject* mapCam = w.CreateGameObject("MiniMapCamera");
    // Draws into its own 256 by 256 texture, so it does not paint over the main view.
    Camera* top = mapCam->AddComponentWith<Camera>([](Camera& c) {
        c.orthographic = true;
        c.depth = -1;
        c.targetTexture = std::make_shared<RenderTexture>("MiniMap", 256, 256);
    });
    GameObject* mapObj = w.CreateGameObject("MiniMap");
    MiniMap* map = mapObj->AddComponent<MiniMap>();
    map->target = truck;
    map->mapCamera = top;
    map->route = line;
    truck->AddComponentWith<MapItem>([](MapItem& m) {
        m.color = Color{0.2f, 0.6f, 1.0f};
        m.rotateWithObject = true;
    });
    w.Find("CheckPoint")->AddComponentWith<MapItem>([](MapItem& m) { m.color = Color{1.0f, 0.75f, 0.1f}; });

    // A screen: a title and a button that puts the truck back at the start.
    GameObject* canvas = w.CreateGameObject("Canvas");
    canvas->AddComponent<Canvas>();
    GameObject* title = w.CreateGameObject("Title", canvas);
    title->AddComponentWith<RectTransform>([](RectTransform& r) {
        // Anchor and pivot are both the top left corner, so the offset is 24 to the right and,
        // being negative, 20 down.
        r.anchorMin = r.anchorMax = {0, 1};
        r.pivot = {0, 1};
        r.anchoredPosition = {24, -20};
        r.sizeDelta = {700, 48};
    });
    title->AddComponentWith<Text>([](Text& t) {
        t.text = "Crude Haul";
        t.fontSize = 34;
        t.fontStyle = FontStyle::Bold;
        t.color = Color::white;
    });
    GameObject* reset = w.CreateGameObject("ResetButton", canvas);
    reset->AddComponentWith<RectTransform>([](RectTransform& r) {
        r.anchorMin = r.anchorMax = {0, 0};
        r.pivot = {0, 0};
        r.anchoredPosition = {24, 24};
        r.sizeDelta = {180, 56};
    });
    reset->AddComponent<Image>()->color = Color{0.95f, 0.62f, 0.1f, 0.95f};
    // The listener outlives this function, so it holds copies: a reference that can be tested for
    // a missing truck, and the start point.
    Ref<GameObject> truckRef = truck;
    reset->AddComponent<Button>()->onClick.AddListener([truckRef, start] {
        GameObject* t = truckRef.get();
        if (!t) return;
        // Clearing the rotation also puts a rolled truck back on its wheels.
        t->transform().SetPositionAndRotation(start, Quaternion::identity);
        if (Rigidbody* rb = t->GetComponent<Rigidbody>()) {
            // Without this the truck would arrive at the start still moving and spinning.
            rb->SetVelocity(Vector3::zero);
            rb->SetAngularVelocity(Vector3::zero);
        }
    });
    GameObject* label = w.CreateGameObject("Text", reset);
    label->AddComponentWith<RectTransform>([](RectTransform& r) {
        // Anchors at opposite corners with no extra size make the label fill the button, so the
        // centred text follows the button's size.
        r.anchorMin = {0, 0};
        r.anchorMax = {1, 1};
        r.sizeDelta = {0, 0};
    });
    label->AddComponentWith<Text>([](Text& t) {
        t.text = "Reset";
        t.fontSize = 26;
        t.alignment = TextAnchor::MiddleCenter;
        t.color = Color::white;
        t.fontStyle = FontStyle::Bold;
    });
}
