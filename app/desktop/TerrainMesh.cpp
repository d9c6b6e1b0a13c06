/*
 * Samples the height function once per grid corner and derives positions, normals, colours and
 * chunk bounds from those samples. All grid vertices are added before the first chunk is cut,
 * because chunk indices are computed from grid position alone and skirt vertices are appended
 * behind them. Each chunk then writes one run of indices per detail level, and the levels share
 * the same vertices.
 */
#include "app/desktop/TerrainMesh.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <unordered_map>

#include "engine/math/Mathf.h"

namespace {

constexpr Color kSand{0.78f, 0.71f, 0.52f};
constexpr Color kGrass{0.29f, 0.48f, 0.19f};
constexpr Color kDryGrass{0.52f, 0.54f, 0.27f};
constexpr Color kDirt{0.47f, 0.37f, 0.26f};
constexpr Color kRock{0.52f, 0.50f, 0.47f};

/// A little per-vertex variety so large flats do not look like plastic.
float Speckle(int x, int z) {
    // Unsigned arithmetic wraps, so the hash is well defined for large products, and the same
    // corner gets the same value on each build.
    uint32_t h = static_cast<uint32_t>(x) * 73856093u ^ static_cast<uint32_t>(z) * 19349663u;
    h ^= h >> 13;
    h *= 0x5bd1e995u;
    h ^= h >> 15;
    // The low ten bits give 0 to 1023, scaled to 0..1.
    return static_cast<float>(h & 1023u) / 1023.0f;
}

}  // namespace

Color TerrainColor(float heightFraction, float slope, float aboveWater) {
    const float t = Mathf::Clamp01(heightFraction);
    // Each blend works on the result of the one before, so later ones win: steepness covers
    // height, and sand by the water covers both.
    Color c = Color::Lerp(kGrass, kDryGrass, Mathf::InverseLerp(0.25f, 0.65f, t));
    c = Color::Lerp(c, kRock, Mathf::InverseLerp(0.72f, 0.9f, t));
    c = Color::Lerp(c, kDirt, Mathf::InverseLerp(0.18f, 0.35f, slope));
    c = Color::Lerp(c, kRock, Mathf::InverseLerp(0.45f, 0.7f, slope));
    // At 1.2 m above the water the blend is (1.2 - 0.4) / 1.6 = 0.5, half sand and half ground.
    c = Color::Lerp(kSand, c, Mathf::InverseLerp(0.4f, 2.0f, aboveWater));
    c.a = 1;
    return c;
}

MeshData BuildTerrainMesh(const TerrainHeightFn& height, const TerrainMeshSettings& s,
                          std::vector<TerrainChunk>* chunks) {
    MeshData d;
    const float sx = std::max(1.0f, s.size.x), sz = std::max(1.0f, s.size.z);
    // At the upper limit the grid has 1025 × 1025 corners.
    const int cells = std::clamp(s.maxCells, 1, 1024);
    const int nx = cells, nz = cells;
    const float dx = sx / static_cast<float>(nx), dz = sz / static_cast<float>(nz);

    std::vector<float> h(static_cast<size_t>((nx + 1) * (nz + 1)));
    float lo = Mathf::Infinity, hi = -Mathf::Infinity;
    for (int z = 0; z <= nz; ++z)
        for (int x = 0; x <= nx; ++x) {
            float v = height ? height(static_cast<float>(x) * dx, static_cast<float>(z) * dz) : 0.0f;
            // An infinite height would stretch lo or hi and so spoil the height fraction of the
            // whole terrain; a NaN would spoil the normals around it.
            if (!std::isfinite(v)) v = 0;
            h[static_cast<size_t>(z * (nx + 1) + x)] = v;
            lo = std::min(lo, v);
            hi = std::max(hi, v);
        }
    // Clamping lets the normals below ask for neighbours beyond the border, such as x - 1 at x =
    // 0.
    const auto at = [&](int x, int z) {
        x = std::clamp(x, 0, nx);
        z = std::clamp(z, 0, nz);
        return h[static_cast<size_t>(z * (nx + 1) + x)];
    };
    // The floor avoids dividing by zero on level ground.
    const float span = std::max(1e-3f, hi - lo);

    d.vertices.reserve(h.size());
    for (int z = 0; z <= nz; ++z)
        for (int x = 0; x <= nx; ++x) {
            const float y = at(x, z);
            // Central differences: smooth shading without storing face normals.
            const Vector3 n = Vector3{(at(x - 1, z) - at(x + 1, z)) / (2 * dx), 1.0f,
                                      (at(x, z - 1) - at(x, z + 1)) / (2 * dz)}
                                  .normalized();
            const float slope = 1.0f - n.y;
            // Without water, 1e6 lies far beyond the 2 m where sand ends.
            const float aboveWater = s.waterLevel >= 0 ? y - s.waterLevel : 1e6f;
            // The factor brings 1 - n.y into the range of the colour thresholds: a 45° face has
            // n.y of about 0.707, giving 0.293 * 2.5 = 0.73, past the 0.7 where rock is complete.
            Color c = TerrainColor((y - lo) / span, slope * 2.5f, aboveWater);
            if (s.roadPaint) {
                const float px = static_cast<float>(x) * dx, pz = static_cast<float>(z) * dz;
                const float road = Mathf::Clamp01(s.roadPaint(px, pz));
                if (road > 0) c = Color::Lerp(c, kRoadColor, road);
            }
            // Brightness varies from 0.93 to 1.03, applied after the road paint so that roads are
            // speckled too.
            const float k = 0.93f + 0.1f * Speckle(x, z);
            c = Color{c.r * k, c.g * k, c.b * k, 1};
            d.AddVertex({static_cast<float>(x) * dx, y, static_cast<float>(z) * dz}, n, c);
        }
    d.indices.reserve(static_cast<size_t>(nx * nz * 8));
    const auto row = static_cast<uint32_t>(nx + 1);
    const auto grid = [&](int x, int z) { return static_cast<uint32_t>(z) * row + static_cast<uint32_t>(x); };
    // A terrain 600 m high gets skirts of 2 + 30 = 32 m.
    const float skirtDepth = 2.0f + 0.05f * std::max(0.0f, s.size.y);
    for (int cz = 0; cz < nz; cz += kTerrainChunkCells)
        for (int cx = 0; cx < nx; cx += kTerrainChunkCells) {
            // The last chunk of a row may be smaller: 100 cells end with a chunk from 96 to 100.
            // Corners at ex and ez are shared with the next chunk.
            const int ex = std::min(nx, cx + kTerrainChunkCells), ez = std::min(nz, cz + kTerrainChunkCells);
            TerrainChunk chunk;
            float clo = Mathf::Infinity, chi = -Mathf::Infinity;
            for (int z = cz; z <= ez; ++z)
                for (int x = cx; x <= ex; ++x) {
                    clo = std::min(clo, at(x, z));
                    chi = std::max(chi, at(x, z));
                }
            chunk.min = {static_cast<float>(cx) * dx, clo - skirtDepth, static_cast<float>(cz) * dz};
            chunk.max = {static_cast<float>(ex) * dx, chi, static_cast<float>(ez) * dz};

            // Skirts: strips hanging from the chunk's borders, so that a coarse chunk next to a
            // fine one shows no crack where their edges part.
            std::unordered_map<uint32_t, uint32_t> lowered;
            // Gives the lowered twin of a border vertex, made on first use. The map lives as long
            // as the chunk, so both detail levels reuse the same twins.
            const auto low = [&](uint32_t top) {
                auto [it, fresh] = lowered.try_emplace(top, static_cast<uint32_t>(d.vertices.size()));
                if (fresh) {
                    // Copied by value, since push_back may move the array. The twin keeps the
                    // normal and colour of its top vertex, so the skirt blends in with the ground.
                    MeshVertex v = d.vertices[top];
                    v.position[1] -= skirtDepth;
                    d.vertices.push_back(v);
                }
                return it->second;
            };
            const auto skirt = [&](uint32_t p, uint32_t q) {
                const uint32_t p2 = low(p), q2 = low(q);
                d.AddTriangle(p, p2, q);
                d.AddTriangle(q, p2, q2);
            };
            for (int lod = 0; lod < kTerrainLods; ++lod) {
                const int step = 1 << lod;
                std::vector<int> xs, zs;
                for (int x = cx; x < ex; x += step) xs.push_back(x);
                // The far border is added whatever the step, so a chunk 5 cells wide at step 2
                // uses 0, 2, 4, 5 and still reaches its neighbour.
                xs.push_back(ex);
                for (int z = cz; z < ez; z += step) zs.push_back(z);
                zs.push_back(ez);
                TerrainChunk::Range& r = chunk.lods[lod];
                r.firstIndex = static_cast<uint32_t>(d.indices.size());
                for (size_t j = 0; j + 1 < zs.size(); ++j)
                    for (size_t i = 0; i + 1 < xs.size(); ++i) {
                        const uint32_t a = grid(xs[i], zs[j]), b = grid(xs[i + 1], zs[j]), c = grid(xs[i], zs[j + 1]),
                                       e = grid(xs[i + 1], zs[j + 1]);
                        // Corners run a, c, b so that the triangle's normal points up, towards +Y.
                        d.AddTriangle(a, c, b);
                        d.AddTriangle(b, c, e);
                    }
                for (size_t i = 0; i + 1 < xs.size(); ++i) {
                    skirt(grid(xs[i], cz), grid(xs[i + 1], cz));
                    skirt(grid(xs[i], ez), grid(xs[i + 1], ez));
                }
                for (size_t j = 0; j + 1 < zs.size(); ++j) {
                    skirt(grid(cx, zs[j]), grid(cx, zs[j + 1]));
                    skirt(grid(ex, zs[j]), grid(ex, zs[j + 1]));
                }
                // Counted after the skirts, so they are drawn with their level: a full chunk's
                // fine level has 6144 ground and 768 skirt indices.
                r.indexCount = static_cast<uint32_t>(d.indices.size()) - r.firstIndex;
            }
            if (chunks) chunks->push_back(chunk);
        }
    return d;
}
