/*
 * Builds the static scenery meshes of a terrain (bridges, a ring of hills beyond its edge, discs
 * of lake water) and keeps them for reuse. The three public getters go through PerTerrain, which
 * runs the matching Make function under a lock when it has no live entry for that terrain. Bridge
 * boxes are gathered by material in Merged collectors and written out as parts whenever the boxes
 * jump to another bridge. Hills and lakes fill their vertex arrays directly and then turn their
 * triangles to face up.
 */
#include "scenes/scenery/WorldModels.h"

#include <cmath>
#include <map>
#include <mutex>
#include <string>

#include "engine/math/Matrix4x4.h"
#include "engine/math/Quaternion.h"
#include "engine/render/MeshBuilder.h"
#include "scenes/scenery/SceneryHash.h"

namespace {

MaterialRef Surface(const std::string& name, Color c, float gloss) {
    auto m = std::make_shared<Material>(name);
    m->SetColor("_Color", c);
    m->SetFloat("_Glossiness", gloss);
    return m;
}

using TerrainCache =
    std::map<const EnvironmentTerrain*, std::pair<std::weak_ptr<const EnvironmentTerrain>, std::vector<SceneryPart>>>;

/// Per terrain, made once: `make` runs the first time a terrain is asked for.
template <class Make>
const std::vector<SceneryPart>& PerTerrain(TerrainCache& cache, std::mutex& mutex, const EnvironmentTerrainRef& terrain,
                                           Make make) {
    // The lock is held while `make` runs, so two threads asking for the same terrain build it once
    // and the second waits. `terrain` must not be null, as a miss dereferences it.
    std::lock_guard lock(mutex);
    auto it = cache.find(terrain.get());
    // The key is a bare address, which a new terrain may reuse after an old one is freed.
    // Comparing the locked weak pointer tells the two apart.
    if (it != cache.end() && it->second.first.lock() == terrain) return it->second.second;
    // Terrains made again (a content cache cleared) leave their old entries behind: drop them.
    std::erase_if(cache, [](const auto& entry) { return entry.second.first.expired(); });
    auto& slot = cache[terrain.get()];
    // Only a weak pointer is stored, so the cache does not keep the terrain alive. If `make`
    // throws, the slot keeps an empty pointer and the next call builds again.
    slot = {terrain, make(*terrain)};
    // Map entries stay put when others are added or erased, so the reference holds while the
    // caller keeps the terrain alive. After that, the next miss may erase it.
    return slot.second;
}

/// Gathers many small builders into one mesh. A builder grows its arrays by exactly what each solid
/// adds, so one builder taking thousands of planks would copy its arrays thousands of times.
class Merged {
public:
    void Take(const MeshBuilder& b) {
        const MeshRef m = b.Build("part");
        if (!m) return;
        // Indices in `m` count from its own first vertex, so they are shifted: with 24 vertices
        // already held, its index 0 becomes 24.
        const int base = int(verts_.size());
        verts_.insert(verts_.end(), m->vertices.begin(), m->vertices.end());
        normals_.insert(normals_.end(), m->normals.begin(), m->normals.end());
        uv_.insert(uv_.end(), m->uv.begin(), m->uv.end());
        for (int i : m->triangles) tris_.push_back(base + i);
    }
    /// A plain box placed by `m` (no bevel), written straight in: bridges have thousands of planks.
    void Box(const Matrix4x4& m, Vector3 centre, Vector3 size) {
        const Vector3 h = size * 0.5f;
        for (int axis = 0; axis < 3; ++axis)
            for (float sign : {-1.0f, 1.0f}) {
                // The other two axes follow in cyclic order, so i cross j points along +axis. The
                // winding test below relies on nothing more than the resulting corners.
                const int i = (axis + 1) % 3, j = (axis + 2) % 3;
                Vector3 n{};
                n[axis] = sign;
                // Multiplying a normal by the matrix is right only without uneven scaling; the
                // callers pass a scale of one.
                const Vector3 wn = m.MultiplyVector(n).normalized();
                const int base = int(verts_.size());
                // Each face gets four vertices of its own, 24 per box, so the edges stay sharp
                // instead of sharing a normal.
                for (auto [si, sj] : {std::pair{-1.f, -1.f}, {1.f, -1.f}, {1.f, 1.f}, {-1.f, 1.f}}) {
                    Vector3 c{};
                    c[axis] = sign * h[axis];
                    c[i] = si * h[i];
                    c[j] = sj * h[j];
                    verts_.push_back(m.MultiplyPoint3x4(centre + c));
                    normals_.push_back(wn);
                    // Texture coordinates are metres in the frame of `m`, centre included, so the
                    // pattern runs on from plank to plank instead of starting again on each.
                    uv_.push_back({c[i] + centre[i], c[j] + centre[j]});
                }
                // The corner order goes the right way round on the + side of an axis and the wrong
                // way on the - side. Comparing the face's cross product with its normal picks the
                // order that faces outward.
                const Vector3 f = Vector3::Cross(verts_[size_t(base + 1)] - verts_[size_t(base)],
                                                 verts_[size_t(base + 2)] - verts_[size_t(base)]);
                if (Vector3::Dot(f, wn) >= 0) tris_.insert(tris_.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
                else tris_.insert(tris_.end(), {base, base + 2, base + 1, base, base + 3, base + 2});
            }
    }
    void AddTo(std::vector<SceneryPart>& parts, const std::string& name, MaterialRef material) {
        // A collector that took nothing adds no part, so a bridge without railings gets no empty
        // railing mesh.
        if (tris_.empty()) return;
        std::string error;
        MeshRef mesh = Mesh::Custom(name, std::move(verts_), std::move(tris_), error);
        if (!mesh) return;
        // Normals and texture coordinates match the vertices by index, so every method that adds
        // vertices must grow all three arrays together.
        mesh->normals = std::move(normals_);
        mesh->uv = std::move(uv_);
        parts.push_back({std::move(mesh), std::move(material)});
    }

private:
    std::vector<Vector3> verts_, normals_;
    std::vector<Vector2> uv_;
    std::vector<int> tris_;
};

// ------------------------------------------------------------------ bridges

}  // namespace

std::vector<SceneryPart> MakeBridgeParts(const EnvironmentTerrain& t) {
    const MaterialRef wood = Surface("Bridge Planks", Srgb(132, 100, 70), 0.05f);
    const MaterialRef steel = Surface("Bridge Steel", Srgb(70, 72, 76), 0.35f);
    const MaterialRef concrete = Surface("Bridge Piers", Srgb(150, 146, 138), 0.05f);
    const MaterialRef paint = Surface("Bridge Railings", Srgb(214, 206, 190), 0.4f);
    std::vector<SceneryPart> parts;
    Merged planks, girders, allPiers, rails;
    // One mesh per material and bridge, so a bridge out of view is not drawn.
    auto flush = [&] {
        planks.AddTo(parts, "Bridge Planks", wood);
        girders.AddTo(parts, "Bridge Girders", steel);
        allPiers.AddTo(parts, "Bridge Piers", concrete);
        rails.AddTo(parts, "Bridge Railings", paint);
        // AddTo moves the arrays out, so the collectors are replaced before the next bridge starts
        // filling them.
        planks = girders = allPiers = rails = Merged{};
    };
    int segment = 0;
    Vector3 last;
    for (const BridgeBox& b : t.bridges()) {
        // Boxes must come bridge by bridge: a centre more than 16 m from the previous one starts a
        // new set of meshes. The first box has no previous centre, hence the segment test.
        if (segment > 0 && Vector3::Distance(b.centre, last) > 16) flush();
        last = b.centre;
        MeshBuilder piers;
        const Matrix4x4 m = Matrix4x4::TRS(b.centre, b.rotation, Vector3::one);
        const Vector3 h = b.size * 0.5f;
        if (b.deck) {
            // The planks' tops are the collider's top, so the wheels stand on what is seen.
            const float plank = 0.62f, pitch = 0.7f, depth = 0.14f;
            // Evenly from end to end, none hanging past the deck.
            const int count = std::max(1, int((b.size.z - plank) / pitch) + 1);
            // The count is rounded down and the planks spread to fit. A 4 m deck gets int(3.38 /
            // 0.7) + 1 = 5 planks with centres 0.845 m apart, from -1.69 to 1.69, so the outer
            // edges land on -2 and 2.
            const float gap = count > 1 ? (b.size.z - plank) / float(count - 1) : 0.0f;
            for (int k = 0; k < count; ++k)
                planks.Box(m, {0, h.y - depth * 0.5f, -h.z + plank * 0.5f + gap * float(k)}, {b.size.x, depth, plank});
            // A dark deck under the planks and two steel girders below it.
            girders.Box(m, {0, -depth * 0.5f, 0}, {b.size.x - 0.3f, b.size.y - depth, b.size.z});
            for (float side : {-1.0f, 1.0f}) {
                // The girder is 0.7 m high and its top meets the deck's underside. The pier tops
                // below use the same 1.3 m inset and 0.7 m drop, so change them together.
                girders.Box(m, {side * (h.x - 1.3f), -h.y - 0.35f, 0}, {0.35f, 0.7f, b.size.z});
                // An edge strip hides the plank ends: it stands 1 cm outside the deck and 6 cm
                // above the planks.
                girders.Box(m, {side * (h.x - 0.05f), h.y - 0.12f, 0}, {0.12f, 0.36f, b.size.z});
            }
        } else {
            // Posts every 2 m, a top rail and a middle rail.
            const float top = h.y;
            // Posts start 0.3 m in from one end; a 4 m railing gets them at -1.7 and 0.3.
            for (float z = -h.z + 0.3f; z < h.z; z += 2.0f) rails.Box(m, {0, 0, z}, {0.12f, b.size.y, 0.12f});
            rails.Box(m, {0, top - 0.06f, 0}, {0.1f, 0.12f, b.size.z});
            rails.Box(m, {0, 0, 0}, {0.06f, 0.08f, b.size.z});
        }
        // Piers under every other deck segment, down into the lake bed.
        if (b.deck && segment % 2 == 0) {
            const Vector3 right = b.rotation * Vector3::right, up = b.rotation * Vector3::up;
            for (float side : {-1.0f, 1.0f}) {
                const Vector3 top = b.centre + right * (side * (b.size.x * 0.5f - 1.3f)) - up * (b.size.y * 0.5f + 0.7f);
                const float ground = t.TerrainHeight(top.x, top.z) - 1.0f;
                // `ground` is 1 m below the terrain, so this test passes only where the girder's
                // underside is above the land. Where the bank reaches the girder no pier is made.
                if (top.y - ground > 1.0f) piers.Cylinder({top.x, ground, top.z}, top, 0.45f, 0.4f, 8);
            }
        }
        allPiers.Take(piers);
        // Railing boxes are counted too, and the count runs on across bridges, so the order of the
        // boxes decides which decks get piers.
        ++segment;
    }
    flush();
    return parts;
}

// ------------------------------------------------------------------ distant hills

std::vector<SceneryPart> MakeDistantHillParts(const EnvironmentTerrain& t) {
    const EnvironmentDef& d = t.def();
    // In these flat vectors `y` holds world z.
    const Vector2 centre{d.origin.x + d.size.x * 0.5f, d.origin.z + d.size.z * 0.5f};
    const Vector2 half{d.size.x * 0.5f, d.size.z * 0.5f};
    // Round the edge every 8 m; rings outward, closer together near the terrain.
    const float spacing = 8;
    // Whole steps are stretched to fit the side: 100 m gives 12 steps of 8.33 m. At least two
    // steps keep a tiny terrain from dividing by zero.
    const int perSideX = std::max(2, int(d.size.x / spacing)), perSideZ = std::max(2, int(d.size.z / spacing));
    std::vector<Vector2> edge;  // the terrain's border, counter-clockwise from the minimum corner
    // Each side leaves out its end corner, which the next side adds as its start, so no point
    // appears twice and the loop closes by wrapping.
    for (int i = 0; i < perSideX; ++i) edge.push_back({d.origin.x + d.size.x * i / perSideX, d.origin.z});
    for (int i = 0; i < perSideZ; ++i) edge.push_back({d.origin.x + d.size.x, d.origin.z + d.size.z * i / perSideZ});
    for (int i = 0; i < perSideX; ++i) edge.push_back({d.origin.x + d.size.x * (1 - float(i) / perSideX), d.origin.z + d.size.z});
    for (int i = 0; i < perSideZ; ++i) edge.push_back({d.origin.x, d.origin.z + d.size.z * (1 - float(i) / perSideZ)});
    const float rings[] = {-1, 8, 20, 40, 70, 110, 160, 230, 320, 430, 560, kHillsReach};
    const int nr = int(std::size(rings)), ne = int(edge.size());

    const uint64_t seed = uint64_t(d.seed) * 31 + 0x4111;
    const float base = d.origin.y + d.baseHeight;
    // Low or flat terrains still get hills: a maxHeight of 5 gives 25, while 12 gives 36.
    const float amp = std::max(25.0f, d.hills.maxHeight * 3.0f);
    std::vector<Vector3> verts;
    verts.reserve(size_t(ne) * nr);
    for (int j = 0; j < nr; ++j)
        for (int i = 0; i < ne; ++i) {
            const Vector2 e = edge[size_t(i)];
            const float r = rings[j];
            // Outward along the ray from the centre: square rings, no seams at the corners.
            const float k = 1 + r / std::min(half.x, half.y);
            // `r` is a true distance only off the nearer sides. With half sizes 100 and 200, r = 8
            // gives k = 1.08, which moves those sides out 8 m and the farther ones 16 m.
            const Vector2 p{centre.x + (e.x - centre.x) * k, centre.y + (e.y - centre.y) * k};
            // The first ring lies just inside the edge, under the land there; the rest rise from the edge.
            const float edgeH = r <= 0 ? t.TerrainHeight(p.x, p.y) : t.TerrainHeight(e.x, e.y);
            // Two noise fields are read at world positions: one stretched wide for the main hills,
            // one tighter, under its own seed, for smaller bumps.
            const float broad = scenery::ValueNoise(seed, p.x / 230, p.y / 230);
            const float fine = scenery::ValueNoise(seed + 1, p.x / 80, p.y / 80);
            const float far = base + amp * (0.25f + 0.75f * broad) * scenery::Ramp(0, 300, r) + 12 * fine * scenery::Ramp(0, 90, r);
            // The last ramp is a blend weight: 0 keeps the edge height and 1 gives the full hill
            // height. The inner ring sits 10 cm under the land so the two surfaces do not flicker
            // where they overlap.
            const float y = r <= 0 ? edgeH - 0.1f : edgeH + (far - edgeH) * scenery::Ramp(0, 80, r);
            verts.push_back({p.x, y, p.y});
        }
    std::vector<int> tris;
    for (int j = 0; j + 1 < nr; ++j)
        for (int i = 0; i < ne; ++i) {
            // Vertices are stored ring by ring, so ring j starts at j * ne. The modulo joins the
            // last column to the first: with ne = 40, j = 0 and i = 39 the corners are 39, 0, 79
            // and 40.
            const int a = j * ne + i, b = j * ne + (i + 1) % ne, c = (j + 1) * ne + i, e = (j + 1) * ne + (i + 1) % ne;
            tris.insert(tris.end(), {a, b, c, b, e, c});
        }
    // Face the sky: the winding that makes the first face's normal point up.
    const Vector3 n0 = Vector3::Cross(verts[size_t(tris[1])] - verts[size_t(tris[0])], verts[size_t(tris[2])] - verts[size_t(tris[0])]);
    // All quads are wound the same way round the ring, so testing one face is enough to decide for
    // the whole mesh.
    if (n0.y < 0)
        for (size_t i = 0; i < tris.size(); i += 3) std::swap(tris[i + 1], tris[i + 2]);
    std::vector<Vector3> normals(verts.size(), Vector3::zero);
    for (size_t i = 0; i < tris.size(); i += 3) {
        // The cross product is left at its full length, twice the triangle's area, so larger faces
        // count for more in the smoothed normals.
        const Vector3 f = Vector3::Cross(verts[size_t(tris[i + 1])] - verts[size_t(tris[i])], verts[size_t(tris[i + 2])] - verts[size_t(tris[i])]);
        for (int k = 0; k < 3; ++k) normals[size_t(tris[i + k])] += f;
    }
    for (Vector3& n : normals) n = n.normalized();
    std::vector<Vector2> uv;
    uv.reserve(verts.size());
    for (const Vector3& v : verts) uv.push_back({v.x / 16, v.z / 16});
    std::string error;
    MeshRef mesh = Mesh::Custom("Distant Hills", std::move(verts), std::move(tris), error);
    // PerTerrain stores this empty list like any other result, so the build is not tried again for
    // that terrain.
    if (!mesh) return {};
    mesh->normals = std::move(normals);
    mesh->uv = std::move(uv);
    return {{mesh, Surface("Distant Hills", Srgb(98, 132, 62), 0.02f)}};
}

// ------------------------------------------------------------------ lakes

namespace {

std::vector<SceneryPart> MakeLakes(const EnvironmentTerrain& t) {
    const EnvironmentDef& d = t.def();
    std::vector<SceneryPart> parts;
    for (const LakeDef& lake : d.lakes) {
        // Out to where the bank has risen above the water, in the lake's own frame (centred).
        const float r = lake.radius + 10;
        const int n = 40;
        std::vector<Vector3> verts{{0, 0, 0}};
        // Texture coordinates use world position, one repeat every 8 m, although the vertices are
        // centred on the lake.
        std::vector<Vector2> uv{{lake.centre.x / 8, lake.centre.y / 8}};
        for (int i = 0; i < n; ++i) {
            const float a = 2 * 3.14159265f * i / n;
            verts.push_back({r * std::sin(a), 0, r * std::cos(a)});
            uv.push_back({(lake.centre.x + verts.back().x) / 8, (lake.centre.y + verts.back().z) / 8});
        }
        std::vector<int> tris;
        // Vertex 0 is the centre and 1 to 40 are the rim; the last triangle wraps round to {0, 40,
        // 1}.
        for (int i = 0; i < n; ++i) tris.insert(tris.end(), {0, 1 + i, 1 + (i + 1) % n});
        const Vector3 n0 = Vector3::Cross(verts[1] - verts[0], verts[2] - verts[0]);
        if (n0.y < 0)
            for (size_t i = 0; i < tris.size(); i += 3) std::swap(tris[i + 1], tris[i + 2]);
        std::string error;
        MeshRef mesh = Mesh::Custom("Lake", std::move(verts), std::move(tris), error);
        // A refused disc is skipped without leaving a gap, so the parts after it move up one
        // place.
        if (!mesh) continue;
        mesh->normals.assign(mesh->vertices.size(), Vector3::up);
        mesh->uv = std::move(uv);
        // The part has no material of its own and its vertices lie round the origin at height 0,
        // so whoever draws it must place it at the lake.
        parts.push_back({mesh, nullptr});
    }
    return parts;
}

}  // namespace

const std::vector<SceneryPart>& BridgeParts(const EnvironmentTerrainRef& terrain) {
    static std::mutex mutex;
    // The cache is keyed by terrain alone, so each kind of model needs its own; a shared one would
    // hand back bridges for hills.
    static TerrainCache cache;
    return PerTerrain(cache, mutex, terrain, MakeBridgeParts);
}

const std::vector<SceneryPart>& DistantHillParts(const EnvironmentTerrainRef& terrain) {
    static std::mutex mutex;
    static TerrainCache cache;
    return PerTerrain(cache, mutex, terrain, MakeDistantHillParts);
}

const std::vector<SceneryPart>& LakeParts(const EnvironmentTerrainRef& terrain) {
    static std::mutex mutex;
    static TerrainCache cache;
    return PerTerrain(cache, mutex, terrain, MakeLakes);
}
