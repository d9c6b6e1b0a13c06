/*
 * Turns shape descriptions into plain vertex and index lists. BuildPrimitive picks a generator by
 * kind, BuildCustom copies a Mesh and fills in normals where needed, and BuildSoftDisc makes a
 * fading disc. Indices count from the start of the same MeshData, so a part added later must begin
 * at the current vertex count. Calls share no state.
 */
#include "app/desktop/MeshData.h"

#include <algorithm>
#include <cmath>

#include "engine/math/Mathf.h"

void MeshData::AddVertex(Vector3 p, Vector3 n, Color c) {
    vertices.push_back(MeshVertex{{p.x, p.y, p.z}, {n.x, n.y, n.z}, {c.r, c.g, c.b, c.a}});
}

void MeshData::AddTriangle(uint32_t a, uint32_t b, uint32_t c) {
    indices.push_back(a);
    indices.push_back(b);
    indices.push_back(c);
}

Vector3 MeshData::Min() const {
    if (vertices.empty()) return Vector3::zero;
    // Starts from a real vertex, not from zero, so the origin is not pulled into the box of a mesh
    // that lies away from it.
    Vector3 m{vertices[0].position[0], vertices[0].position[1], vertices[0].position[2]};
    for (const MeshVertex& v : vertices) m = Vector3::Min(m, {v.position[0], v.position[1], v.position[2]});
    return m;
}

Vector3 MeshData::Max() const {
    if (vertices.empty()) return Vector3::zero;
    Vector3 m{vertices[0].position[0], vertices[0].position[1], vertices[0].position[2]};
    for (const MeshVertex& v : vertices) m = Vector3::Max(m, {v.position[0], v.position[1], v.position[2]});
    return m;
}

namespace {

constexpr int kRoundSegments = 24;

// The corners run round the face and the a-c diagonal splits it. Callers order them so that
// Cross(b - a, c - a) points along n; reversing them would turn the winding against the normal.
void AddQuad(MeshData& d, Vector3 a, Vector3 b, Vector3 c, Vector3 e, Vector3 n) {
    const auto base = static_cast<uint32_t>(d.vertices.size());
    d.AddVertex(a, n);
    d.AddVertex(b, n);
    d.AddVertex(c, n);
    d.AddVertex(e, n);
    d.AddTriangle(base, base + 1, base + 2);
    d.AddTriangle(base, base + 2, base + 3);
}

MeshData Box(Vector3 s) {
    MeshData d;
    const Vector3 h = s * 0.5f;
    // Each face with its own corners so the edges stay sharp.
    AddQuad(d, {h.x, -h.y, -h.z}, {h.x, h.y, -h.z}, {h.x, h.y, h.z}, {h.x, -h.y, h.z}, Vector3::right);
    AddQuad(d, {-h.x, -h.y, h.z}, {-h.x, h.y, h.z}, {-h.x, h.y, -h.z}, {-h.x, -h.y, -h.z}, Vector3::left);
    AddQuad(d, {-h.x, h.y, -h.z}, {-h.x, h.y, h.z}, {h.x, h.y, h.z}, {h.x, h.y, -h.z}, Vector3::up);
    AddQuad(d, {-h.x, -h.y, h.z}, {-h.x, -h.y, -h.z}, {h.x, -h.y, -h.z}, {h.x, -h.y, h.z}, Vector3::down);
    AddQuad(d, {h.x, -h.y, h.z}, {h.x, h.y, h.z}, {-h.x, h.y, h.z}, {-h.x, -h.y, h.z}, Vector3::forward);
    AddQuad(d, {-h.x, -h.y, -h.z}, {-h.x, h.y, -h.z}, {h.x, h.y, -h.z}, {h.x, -h.y, -h.z}, Vector3::back);
    return d;
}

/// Rings of latitude from the bottom pole to the top; `stretch` pulls the upper and lower
/// halves apart by that many metres (0 for a sphere, the straight part for a capsule).
MeshData RoundBody(Vector3 radii, float stretch) {
    MeshData d;
    const int rings = kRoundSegments / 2;
    for (int i = 0; i <= rings; ++i) {
        const float lat = -Mathf::PI * 0.5f + Mathf::PI * static_cast<float>(i) / static_cast<float>(rings);
        const float cy = std::sin(lat), cr = std::cos(lat);
        // Rings below the equator move down by half the stretch, the others up: with 1.2, by 0.6
        // each way. No ring is added for the straight part; the quads between the two groups span
        // it.
        const float shift = (lat < 0 ? -0.5f : 0.5f) * stretch;
        for (int j = 0; j <= kRoundSegments; ++j) {
            const float lon = 2.0f * Mathf::PI * static_cast<float>(j) / static_cast<float>(kRoundSegments);
            const Vector3 n{cr * std::cos(lon), cy, cr * std::sin(lon)};
            // Dividing by the radii gives the true normal of an ellipsoid, where the plain
            // direction would tilt wrongly on a non-uniform size. No radius may be 0 here, hence
            // the 1e-4 floor in the sphere case.
            d.AddVertex({n.x * radii.x, n.y * radii.y + shift, n.z * radii.z},
                        Vector3{n.x / radii.x, n.y / radii.y, n.z / radii.z}.normalized());
        }
    }
    const auto row = static_cast<uint32_t>(kRoundSegments + 1);
    for (uint32_t i = 0; i < static_cast<uint32_t>(rings); ++i)
        for (uint32_t j = 0; j < static_cast<uint32_t>(kRoundSegments); ++j) {
            // A ring repeats its first point at the end, so a row is 25 long and needs no
            // wrap-around. For i = 2 and j = 3, a is 53 and b is 78: triangles 53, 78, 54 and 54,
            // 78, 79. At each pole one of the two has no area, as that ring shrinks to a point.
            const uint32_t a = i * row + j, b = a + row;
            d.AddTriangle(a, b, a + 1);
            d.AddTriangle(a + 1, b, b + 1);
        }
    return d;
}

MeshData Cylinder(Vector3 s) {
    MeshData d;
    const float rx = s.x * 0.5f, rz = s.z * 0.5f, hy = s.y * 0.5f;
    for (int j = 0; j <= kRoundSegments; ++j) {  // the side, smooth
        const float a = 2.0f * Mathf::PI * static_cast<float>(j) / static_cast<float>(kRoundSegments);
        const float c = std::cos(a), sn = std::sin(a);
        const Vector3 n = Vector3{c / std::max(rx, 1e-4f), 0, sn / std::max(rz, 1e-4f)}.normalized();
        d.AddVertex({c * rx, -hy, sn * rz}, n);
        d.AddVertex({c * rx, hy, sn * rz}, n);
    }
    for (uint32_t j = 0; j < static_cast<uint32_t>(kRoundSegments); ++j) {
        // Vertices alternate bottom and top, so column j starts at 2j. The last one, j = 23, uses
        // 46 to 49, the end of the 50 side vertices.
        const uint32_t a = j * 2;
        d.AddTriangle(a, a + 1, a + 2);
        d.AddTriangle(a + 2, a + 1, a + 3);
    }
    for (int cap = 0; cap < 2; ++cap) {  // flat ends
        const float y = cap ? hy : -hy;
        const Vector3 n = cap ? Vector3::up : Vector3::down;
        // The ends get vertices of their own because their normals differ from the side's; shared
        // ones would smooth the shading over the rim.
        const auto centre = static_cast<uint32_t>(d.vertices.size());
        d.AddVertex({0, y, 0}, n);
        for (int j = 0; j <= kRoundSegments; ++j) {
            const float a = 2.0f * Mathf::PI * static_cast<float>(j) / static_cast<float>(kRoundSegments);
            d.AddVertex({std::cos(a) * rx, y, std::sin(a) * rz}, n);
        }
        for (uint32_t j = 0; j < static_cast<uint32_t>(kRoundSegments); ++j)
            d.AddTriangle(centre, centre + 1 + j, centre + 2 + j);
    }
    return d;
}

MeshData Plane(Vector3 s) {
    MeshData d;
    const float hx = s.x * 0.5f, hz = s.z * 0.5f;
    AddQuad(d, {-hx, 0, -hz}, {-hx, 0, hz}, {hx, 0, hz}, {hx, 0, -hz}, Vector3::up);
    return d;
}

}  // namespace

MeshData BuildPrimitive(PrimitiveType kind, Vector3 size) {
    const Vector3 s = Vector3::Max(size, Vector3::zero);
    switch (kind) {
        case PrimitiveType::Box: return Box(s);
        case PrimitiveType::Sphere: return RoundBody(Vector3::Max(s * 0.5f, Vector3::one * 1e-4f), 0);
        case PrimitiveType::Cylinder: return Cylinder(s);
        case PrimitiveType::Capsule: {
            // Round ends of the width's radius; whatever height is left is the straight part.
            const float r = std::max(1e-4f, std::min(s.x, s.z) * 0.5f);
            const float straight = std::max(0.0f, s.y - 2.0f * r);
            // Size (1, 2, 1) gives r 0.5 and straight 1, so 0.5 + 1 + 0.5 = 2 high. At height 0.6
            // no straight part is left and the y radius drops to 0.3, which keeps the capsule
            // within its size.
            return RoundBody({s.x * 0.5f, std::min(r, s.y * 0.5f), s.z * 0.5f}, straight);
        }
        case PrimitiveType::Plane: return Plane(s);
        case PrimitiveType::Custom: break;
    }
    return {};
}

MeshData BuildCustom(const Mesh& mesh) {
    MeshData d;
    const size_t n = mesh.vertices.size();
    std::vector<Vector3> normals;
    if (mesh.normals.size() == n) {
        normals = mesh.normals;
    } else {
        normals.assign(n, Vector3::zero);
        for (size_t i = 0; i + 2 < mesh.triangles.size(); i += 3) {
            const auto a = static_cast<size_t>(mesh.triangles[i]), b = static_cast<size_t>(mesh.triangles[i + 1]),
                       c = static_cast<size_t>(mesh.triangles[i + 2]);
            // A negative index turns into a huge size_t in the cast, so this one comparison
            // refuses it too.
            if (a >= n || b >= n || c >= n) continue;
            // Area-weighted: big faces count more, as they should.
            const Vector3 f = Vector3::Cross(mesh.vertices[b] - mesh.vertices[a], mesh.vertices[c] - mesh.vertices[a]);
            normals[a] += f;
            normals[b] += f;
            normals[c] += f;
        }
        // A vertex with no face, or with only zero-area ones, has a zero sum that cannot be
        // normalised; it gets up instead.
        for (Vector3& v : normals) v = v.sqrMagnitude() > 0 ? v.normalized() : Vector3::up;
    }
    d.vertices.reserve(n);
    for (size_t i = 0; i < n; ++i) d.AddVertex(mesh.vertices[i], normals[i]);
    for (size_t i = 0; i + 2 < mesh.triangles.size(); i += 3) {
        const int a = mesh.triangles[i], b = mesh.triangles[i + 1], c = mesh.triangles[i + 2];
        if (a < 0 || b < 0 || c < 0 || static_cast<size_t>(std::max({a, b, c})) >= n) continue;
        d.AddTriangle(static_cast<uint32_t>(a), static_cast<uint32_t>(b), static_cast<uint32_t>(c));
    }
    return d;
}

MeshData BuildSoftDisc(int segments) {
    MeshData d;
    segments = std::max(3, segments);
    d.AddVertex(Vector3::zero, Vector3::up, Color{1, 1, 1, 1});
    // The rim has radius 0.5, so scaling the disc by a diameter gives that diameter. Its first
    // point is repeated at the end: 3 segments make 5 vertices, and the last triangle is 0, 3, 4.
    for (int j = 0; j <= segments; ++j) {
        const float a = 2.0f * Mathf::PI * static_cast<float>(j) / static_cast<float>(segments);
        d.AddVertex({std::cos(a) * 0.5f, 0, std::sin(a) * 0.5f}, Vector3::up, Color{1, 1, 1, 0});
    }
    for (uint32_t j = 0; j < static_cast<uint32_t>(segments); ++j) d.AddTriangle(0, j + 1, j + 2);
    return d;
}
