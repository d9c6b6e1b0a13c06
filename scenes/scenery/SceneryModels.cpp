#include "scenes/scenery/SceneryModels.h"

#include <array>
#include <cmath>
#include <map>
#include <memory>
#include <mutex>
#include <string>

#include "engine/math/Matrix4x4.h"
#include "engine/math/Quaternion.h"
#include "engine/render/MeshBuilder.h"
#include "scenes/scenery/SceneryHash.h"
#include "scenes/scenery/SceneryPlacement.h"

Color Srgb(int r, int g, int b, float a) {
    auto lin = [](int c) { return std::pow(float(c) / 255.0f, 2.2f); };
    return {lin(r), lin(g), lin(b), a};
}

namespace {

MaterialRef Surface(const std::string& name, Color c, float gloss = 0.05f) {
    auto m = std::make_shared<Material>(name);
    m->SetColor("_Color", c);
    m->SetFloat("_Glossiness", gloss);
    return m;
}

// Shared surfaces: the same bark on every tree kind that has it.
struct Surfaces {
    MaterialRef bark = Surface("Bark", Srgb(86, 64, 46));
    MaterialRef birchBark = Surface("Birch Bark", Srgb(222, 218, 205));
    MaterialRef needles = Surface("Pine Needles", Srgb(44, 90, 50));
    MaterialRef leaves = Surface("Leaves", Srgb(78, 128, 46));
    MaterialRef birchLeaves = Surface("Birch Leaves", Srgb(132, 162, 58));
    MaterialRef rock = Surface("Rock", Srgb(128, 124, 116), 0.1f);
    MaterialRef bush = Surface("Bush", Srgb(88, 138, 52));
    MaterialRef grass = Surface("Grass Blades", Srgb(138, 168, 66));
    MaterialRef wood = Surface("Fence Wood", Srgb(128, 96, 66));
    MaterialRef metal = Surface("Sign Post", Srgb(150, 152, 156), 0.4f);
    MaterialRef chevron = Surface("Chevron Board", Srgb(250, 200, 30), 0.2f);
    MaterialRef signInk = Surface("Sign Ink", Srgb(24, 24, 26), 0.2f);
    MaterialRef boardGreen = Surface("Direction Board", Srgb(20, 110, 60), 0.2f);
    MaterialRef signWhite = Surface("Sign White", Srgb(240, 240, 236), 0.2f);
    MaterialRef lamp = [] {
        auto m = Surface("Lamp", Srgb(255, 244, 210), 0.6f);
        m->SetColor("_EmissionColor", Srgb(255, 236, 190));
        return m;
    }();
    MaterialRef mesh = [] {
        // A chain-link panel reads as a faint grey veil.
        auto m = Surface("Fence Mesh", Srgb(176, 182, 186, 0.25f), 0.3f);
        m->renderQueue = 3000;
        return m;
    }();
};

Matrix4x4 Place(Vector3 at, float yaw = 0) { return Matrix4x4::TRS(at, Quaternion::Euler(0, yaw, 0), Vector3::one); }

MeshRef Built(const MeshBuilder& b, const std::string& name) { return b.Build(name); }

// ------------------------------------------------------------------ growing things

std::vector<SceneryPart> Pine(const Surfaces& s) {
    MeshBuilder bark, needles;
    bark.Cylinder({0, -0.3f, 0}, {0, 2.4f, 0}, 0.28f, 0.16f, 6, false);
    // Three tiers of cones, each narrower, the top one a spire.
    needles.Cylinder({0, 1.5f, 0}, {0, 5.2f, 0}, 2.3f, 0, 8);
    needles.Cylinder({0, 3.6f, 0}, {0, 7.3f, 0}, 1.75f, 0, 8);
    needles.Cylinder({0, 5.6f, 0}, {0, 9.4f, 0}, 1.15f, 0, 7);
    return {{Built(bark, "Pine Trunk"), s.bark}, {Built(needles, "Pine Needles"), s.needles}};
}

std::vector<SceneryPart> Broadleaf(const Surfaces& s) {
    MeshBuilder bark, leaves;
    bark.Cylinder({0, -0.3f, 0}, {0, 3.6f, 0}, 0.36f, 0.24f, 6, false);
    bark.Cylinder({0, 2.6f, 0}, {1.1f, 4.3f, 0.3f}, 0.15f, 0.08f, 5, false);
    bark.Cylinder({0, 2.9f, 0}, {-0.9f, 4.5f, -0.5f}, 0.14f, 0.08f, 5, false);
    // A crown of overlapping blobs, off-centre so a turned copy looks like another tree.
    leaves.Sphere({0.1f, 5.4f, 0}, {2.7f, 2.1f, 2.6f}, 9);
    leaves.Sphere({1.3f, 4.5f, 0.7f}, {1.7f, 1.4f, 1.7f}, 6);
    leaves.Sphere({-1.2f, 4.7f, -0.8f}, {1.8f, 1.5f, 1.8f}, 6);
    return {{Built(bark, "Broadleaf Trunk"), s.bark}, {Built(leaves, "Broadleaf Crown"), s.leaves}};
}

std::vector<SceneryPart> Birch(const Surfaces& s) {
    MeshBuilder bark, leaves;
    bark.Cylinder({0, -0.3f, 0}, {0, 6.8f, 0}, 0.18f, 0.08f, 6, false);
    bark.Cylinder({0, 3.6f, 0}, {0.8f, 5.2f, 0.2f}, 0.07f, 0.04f, 4, false);
    leaves.Sphere({0, 6.4f, 0}, {1.6f, 2.5f, 1.6f}, 8);
    leaves.Sphere({0.6f, 4.9f, 0.3f}, {1.2f, 1.5f, 1.2f}, 6);
    return {{Built(bark, "Birch Trunk"), s.birchBark}, {Built(leaves, "Birch Crown"), s.birchLeaves}};
}

/// A boulder: a once-split icosahedron pushed in and out by a hash of each corner, flat-shaded,
/// about 1.6 m across and 1 m high at scale 1.
MeshRef Boulder() {
    const float t = (1 + std::sqrt(5.0f)) / 2;
    std::vector<Vector3> v = {{-1, t, 0}, {1, t, 0}, {-1, -t, 0}, {1, -t, 0}, {0, -1, t}, {0, 1, t},
                              {0, -1, -t}, {0, 1, -t}, {t, 0, -1}, {t, 0, 1}, {-t, 0, -1}, {-t, 0, 1}};
    std::vector<std::array<int, 3>> f = {{0, 11, 5}, {0, 5, 1},  {0, 1, 7},   {0, 7, 10}, {0, 10, 11},
                                         {1, 5, 9},  {5, 11, 4}, {11, 10, 2}, {10, 7, 6}, {7, 1, 8},
                                         {3, 9, 4},  {3, 4, 2},  {3, 2, 6},   {3, 6, 8},  {3, 8, 9},
                                         {4, 9, 5},  {2, 4, 11}, {6, 2, 10},  {8, 6, 7},  {9, 8, 1}};
    for (Vector3& p : v) p = p.normalized();
    std::map<std::pair<int, int>, int> mid;
    auto midpoint = [&](int a, int b) {
        const auto key = std::minmax(a, b);
        auto it = mid.find(key);
        if (it != mid.end()) return it->second;
        v.push_back((v[a] + v[b]).normalized());
        return mid[key] = int(v.size()) - 1;
    };
    std::vector<std::array<int, 3>> split;
    for (const auto& tri : f) {
        const int a = midpoint(tri[0], tri[1]), b = midpoint(tri[1], tri[2]), c = midpoint(tri[2], tri[0]);
        split.push_back({tri[0], a, c});
        split.push_back({tri[1], b, a});
        split.push_back({tri[2], c, b});
        split.push_back({a, b, c});
    }
    for (size_t i = 0; i < v.size(); ++i) {
        const float bump = 0.78f + 0.4f * scenery::Unit(scenery::Hash(0x40C4, int64_t(i)), 0);
        v[i] = Vector3{v[i].x * 0.85f * bump, v[i].y * 0.62f * bump + 0.35f, v[i].z * 0.8f * bump};
    }
    std::vector<Vector3> verts, normals;
    std::vector<int> idx;
    for (const auto& tri : split) {
        // The icosahedron's faces wind clockwise seen from outside in this frame: take them as they turn out.
        Vector3 a = v[tri[0]], b = v[tri[1]], c = v[tri[2]];
        Vector3 n = Vector3::Cross(b - a, c - a);
        const Vector3 centre = (a + b + c) * (1.0f / 3);
        if (Vector3::Dot(n, centre - Vector3{0, 0.35f, 0}) < 0) {
            std::swap(b, c);
            n = n * -1.0f;
        }
        n = n.normalized();
        for (const Vector3& p : {a, b, c}) {
            idx.push_back(int(verts.size()));
            verts.push_back(p);
            normals.push_back(n);
        }
    }
    std::string error;
    MeshRef m = Mesh::Custom("Boulder", std::move(verts), std::move(idx), error);
    if (m) m->normals = std::move(normals);
    return m;
}

std::vector<SceneryPart> Bush(const Surfaces& s) {
    MeshBuilder b;
    b.Sphere({0, 0.5f, 0}, {1.0f, 0.75f, 0.95f}, 9);
    b.Sphere({0.65f, 0.35f, 0.35f}, {0.7f, 0.5f, 0.65f}, 7);
    return {{Built(b, "Bush"), s.bush}};
}

std::vector<SceneryPart> Grass(const Surfaces& s) {
    MeshBuilder b;
    // Seven blades fanned round, each leaning out: crossed from every side.
    for (int i = 0; i < 7; ++i) {
        const float a = float(i) * 2.3998f;  // the golden angle: no two blades line up
        const float r0 = 0.06f + 0.05f * float(i % 3), h = 0.45f + 0.12f * float((i * 5) % 4);
        const Vector3 out{std::sin(a), 0, std::cos(a)}, side{std::cos(a), 0, -std::sin(a)};
        const Vector3 base = out * r0, tip = out * (r0 + 0.22f) + Vector3{0, h, 0};
        b.Quad(base - side * 0.07f, base + side * 0.07f, tip + side * 0.012f, tip - side * 0.012f, out + Vector3{0, 0.6f, 0},
               true);
    }
    // Lit as the ground they grow from: blades turned edge-on to the sun would go black.
    MeshRef mesh = Built(b, "Grass Clump");
    if (mesh) mesh->normals.assign(mesh->vertices.size(), Vector3::up);
    return {{mesh, s.grass}};
}

// ------------------------------------------------------------------ what people put up

/// One 4 m bay of post-and-rail fence along +Z from its post at the origin.
std::vector<SceneryPart> Fence(const Surfaces& s) {
    MeshBuilder b;
    b.Box({0, 0.45f, 0}, {0.16f, 1.3f, 0.16f}, 0.02f);
    b.Box({0, 0.55f, 2.0f}, {0.07f, 0.13f, 4.0f});
    b.Box({0, 0.98f, 2.0f}, {0.07f, 0.13f, 4.0f});
    return {{Built(b, "Fence Bay"), s.wood}};
}

/// Two boards on a post in a shallow V facing the bend's inside (+Z), each with its arrow for the
/// traffic it faces: the road's own direction (+X) comes from the left-hand board's side.
std::vector<SceneryPart> Chevron(const Surfaces& s) {
    MeshBuilder post, board, ink;
    post.Cylinder({0, -0.3f, -0.06f}, {0, 1.9f, -0.06f}, 0.05f, 0.05f, 6);
    for (float side : {-1.0f, 1.0f}) {
        // The board facing traffic from -X turns toward -X, and its arrow points the way that traffic turns (+X).
        const float yaw = side * 28.0f;
        const Vector3 centre{side * 0.27f, 1.55f, 0};
        board.PushTransform(Place(centre, yaw));
        board.Box({0, 0, 0}, {0.5f, 0.62f, 0.03f});
        board.PopTransform();
        ink.PushTransform(Place(centre, yaw));
        const float dir = -side;  // +X for the -X board, in its own frame
        const float z = 0.017f;
        const Vector3 fwd{0, 0, 1};
        for (float up : {1.0f, -1.0f}) {
            // One arm of the ">": from the outer corner to the point.
            const Vector3 a{-dir * 0.14f, up * 0.24f, z}, b{-dir * 0.02f, up * 0.24f, z};
            const Vector3 c{dir * 0.15f, 0, z}, d{dir * 0.03f, 0, z};
            ink.Quad(a, b, c, d, fwd);
        }
        ink.PopTransform();
    }
    return {{Built(post, "Chevron Post"), s.metal}, {Built(board, "Chevron Boards"), s.chevron},
            {Built(ink, "Chevron Arrows"), s.signInk}};
}

/// A green direction board on two posts, facing +Z: an arrow ahead and two lines of place names.
std::vector<SceneryPart> DirectionBoard(const Surfaces& s) {
    MeshBuilder posts, board, marks;
    for (float x : {-1.0f, 1.0f}) posts.Cylinder({x, -0.3f, -0.08f}, {x, 3.3f, -0.08f}, 0.07f, 0.07f, 6);
    board.Box({0, 2.6f, 0}, {2.8f, 1.4f, 0.06f}, 0.02f);
    const float z = 0.035f;
    const Vector3 fwd{0, 0, 1};
    // Border.
    marks.Quad({-1.32f, 3.24f, z}, {1.32f, 3.24f, z}, {1.32f, 3.2f, z}, {-1.32f, 3.2f, z}, fwd);
    marks.Quad({-1.32f, 2.0f, z}, {1.32f, 2.0f, z}, {1.32f, 1.96f, z}, {-1.32f, 1.96f, z}, fwd);
    // The arrow: a shaft and a head.
    marks.Quad({-1.0f, 2.2f, z}, {-0.86f, 2.2f, z}, {-0.86f, 2.78f, z}, {-1.0f, 2.78f, z}, fwd);
    marks.Quad({-1.15f, 2.76f, z}, {-0.71f, 2.76f, z}, {-0.91f, 3.05f, z}, {-0.95f, 3.05f, z}, fwd);
    // Names, as bars of lettering.
    for (int line = 0; line < 2; ++line) {
        const float y = 2.78f - line * 0.42f, len = line == 0 ? 1.5f : 1.1f;
        marks.Quad({-0.55f, y - 0.1f, z}, {-0.55f + len, y - 0.1f, z}, {-0.55f + len, y + 0.1f, z}, {-0.55f, y + 0.1f, z},
                   fwd);
    }
    return {{Built(posts, "Board Posts"), s.metal}, {Built(board, "Direction Board"), s.boardGreen},
            {Built(marks, "Board Lettering"), s.signWhite}};
}

/// A yard light: a 9 m pole with its arm and lamp reaching toward +Z.
std::vector<SceneryPart> LightPole(const Surfaces& s) {
    MeshBuilder pole, lamp;
    pole.Cylinder({0, -0.3f, 0}, {0, 9.0f, 0}, 0.14f, 0.08f, 8);
    pole.Cylinder({0, 8.8f, 0}, {0, 9.1f, 1.6f}, 0.06f, 0.05f, 6);
    pole.Box({0, 9.1f, 1.9f}, {0.45f, 0.16f, 0.8f}, 0.03f);
    lamp.Box({0, 9.0f, 1.9f}, {0.36f, 0.05f, 0.66f});
    return {{Built(pole, "Light Pole"), s.metal}, {Built(lamp, "Light Lamp"), s.lamp}};
}

/// One 4 m bay of chain-link fence along +Z from its post: post, top rail and the mesh panel.
std::vector<SceneryPart> YardFence(const Surfaces& s) {
    MeshBuilder frame, panel;
    frame.Cylinder({0, -0.3f, 0}, {0, 2.2f, 0}, 0.05f, 0.05f, 6);
    frame.Cylinder({0, 2.1f, 0}, {0, 2.1f, 4.0f}, 0.03f, 0.03f, 5);
    panel.Quad({0, 0.05f, 0}, {0, 0.05f, 4.0f}, {0, 2.1f, 4.0f}, {0, 2.1f, 0}, {1, 0, 0}, true);
    return {{Built(frame, "Yard Fence Frame"), s.metal}, {Built(panel, "Yard Fence Mesh"), s.mesh}};
}

std::vector<SceneryPart> Make(SceneryKind kind, const Surfaces& s) {
    switch (kind) {
        case SceneryKind::Pine: return Pine(s);
        case SceneryKind::Broadleaf: return Broadleaf(s);
        case SceneryKind::Birch: return Birch(s);
        case SceneryKind::Rock: return {{Boulder(), s.rock}};
        case SceneryKind::Bush: return Bush(s);
        case SceneryKind::Grass: return Grass(s);
        case SceneryKind::Fence: return Fence(s);
        case SceneryKind::Chevron: return Chevron(s);
        case SceneryKind::DirectionBoard: return DirectionBoard(s);
        case SceneryKind::LightPole: return LightPole(s);
        case SceneryKind::YardFence: return YardFence(s);
    }
    return {};
}

}  // namespace

std::vector<std::vector<SceneryPart>> MakeSceneryParts() {
    const Surfaces s;
    std::vector<std::vector<SceneryPart>> parts(kSceneryKinds);
    for (int k = 0; k < kSceneryKinds; ++k) {
        parts[size_t(k)] = Make(SceneryKind(k), s);
        // A part the toolkit could not make is left out rather than drawn empty.
        std::erase_if(parts[size_t(k)], [](const SceneryPart& p) { return !p.mesh; });
    }
    return parts;
}

const std::vector<SceneryPart>& SceneryParts(SceneryKind kind) {
    static const std::vector<std::vector<SceneryPart>> parts = MakeSceneryParts();
    return parts[size_t(kind)];
}
