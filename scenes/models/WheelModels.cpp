#include "scenes/models/WheelModels.h"

#include <cmath>
#include <map>
#include <mutex>
#include <tuple>

#include "engine/math/Mathf.h"
#include "engine/math/Matrix4x4.h"
#include "engine/math/Quaternion.h"
#include "engine/render/MeshBuilder.h"

namespace {

const ModelLook kTyreLook{Color(0.06f, 0.06f, 0.065f), 0.08f};
const ModelLook kHubLook{Color(0.80f, 0.81f, 0.84f), 0.85f};
const ModelLook kHoleLook{Color(0.05f, 0.05f, 0.06f), 0.1f};

/// One tyre of `width` centred at `x`: rounded shoulders either side of a flat tread band. Kept
/// light: a rig has ten of these and a software rasteriser pays for every vertex, twice with shadows.
void Tyre(MeshBuilder& b, float x, float r, float width) {
    const float h = width * 0.5f;
    b.Lathe({x - h, 0, 0}, {x + h, 0, 0},
            {{0, r * 0.74f}, {0.08f, r * 0.93f}, {0.25f, r}, {0.75f, r}, {0.92f, r * 0.93f}, {1, r * 0.74f}}, 16);
}

std::vector<ModelMesh> Build(const WheelStyle& s) {
    MeshBuilder tyre, rim, hub, holes;
    const float r = s.radius, w = s.width;
    const float tw = s.twin ? w * 0.85f : w;
    const float outer = s.twin ? 0.02f : 0.0f;  // the outer tyre's centre
    Tyre(tyre, outer, r, tw);
    const float face = outer + tw * 0.5f;  // the outer sidewall
    // The rim: a dish set a little into the sidewall, its lip, the hub and the studs.
    const float rr = r * 0.64f;
    rim.Lathe({face - tw * 0.7f, 0, 0}, {face - 0.01f, 0, 0}, {{0, rr * 0.9f}, {0.8f, rr}, {1, rr * 1.03f}}, 12);
    rim.Cylinder({face - 0.02f, 0, 0}, {face + 0.015f, 0, 0}, rr * 0.78f, rr * 0.7f, 12);
    if (s.twin) {
        const float inner = outer - tw - 0.04f;
        Tyre(tyre, inner, r, tw);
        rim.Cylinder({inner - tw * 0.35f, 0, 0}, {outer - tw * 0.35f, 0, 0}, rr * 0.9f, rr * 0.9f, 10);
    }
    hub.Cylinder({face, 0, 0}, {face + 0.06f, 0, 0}, r * 0.26f, r * 0.2f, 10);
    constexpr int kStuds = 5, kHoles = 5;
    for (int i = 0; i < kStuds; ++i) {
        const float a = Mathf::PI * 2 * static_cast<float>(i) / kStuds;
        const Vector3 at{face + 0.06f, std::cos(a) * r * 0.17f, std::sin(a) * r * 0.17f};
        hub.Cylinder(at, at + Vector3{0.03f, 0, 0}, 0.018f, 0.014f, 4);
    }
    // Dark holes round the dish: with the studs they show the wheel turning.
    for (int i = 0; i < kHoles; ++i) {
        const float a = Mathf::PI * 2 * (static_cast<float>(i) + 0.5f) / kHoles;
        const Vector3 at{face + 0.012f, std::cos(a) * r * 0.42f, std::sin(a) * r * 0.42f};
        holes.Cylinder(at, at + Vector3{0.006f, 0, 0}, r * 0.08f, r * 0.08f, 6);
    }
    std::vector<ModelMesh> out;
    const Matrix4x4 side = s.left ? Matrix4x4::Scale({-1, 1, 1}) : Matrix4x4::identity;
    auto add = [&](const char* name, const MeshBuilder& b, ModelLook look) {
        MeshBuilder placed;
        placed.Append(b, side);
        out.push_back({name, placed.Build(name), look});
    };
    add("Tyre", tyre, kTyreLook);
    add("Rim", rim, ModelLook{s.rimColour, 0.6f});
    add("Hub", hub, kHubLook);
    add("RimHoles", holes, kHoleLook);
    return out;
}

}  // namespace

std::vector<ModelMesh> WheelParts(const WheelStyle& style) {
    using Key = std::tuple<float, float, bool, bool, float, float, float>;
    static std::mutex mutex;
    static std::map<Key, std::vector<ModelMesh>> cache;
    const Key key{style.radius, style.width, style.twin, style.left, style.rimColour.r, style.rimColour.g,
                  style.rimColour.b};
    std::lock_guard<std::mutex> lock(mutex);
    auto it = cache.find(key);
    if (it == cache.end()) it = cache.emplace(key, Build(style)).first;
    return it->second;
}
