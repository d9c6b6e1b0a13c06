/*
 * Turns level geometry into a Detour navigation mesh, one square tile at a time. Build checks the
 * settings, gathers triangle soups, heightfields and boxes into one Geometry, classifies its
 * triangles and sorts them into Tile work items. Worker threads then run BuildTile on those items;
 * they share the Geometry without a lock, so it must be finished before they start, and each
 * writes only to the Tile it has claimed. After the threads join, Build looks for errors and hands
 * the packed tiles to a dtNavMesh in grid order. Problems come back as a null mesh with a message.
 */
#include "engine/nav/NavMeshBuilder.h"

#include <DetourAlloc.h>
#include <DetourNavMesh.h>
#include <DetourNavMeshBuilder.h>
#include <Recast.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <exception>
#include <memory>
#include <sstream>
#include <thread>
#include <vector>

#include "engine/math/Mathf.h"
#include "engine/math/Quaternion.h"

namespace {

// Each area gets one bit in Detour's 16-bit polygon flags, so 16 is the most this scheme can hold.
// The error texts below spell the range out as 0..15.
constexpr int kAreaCount = 16;
constexpr int kNotWalkableArea = 1;

// Recast area ids are ours plus one: Recast keeps 0 for "nothing walks here".
unsigned char RecastArea(int area) { return static_cast<unsigned char>(area + 1); }

bool Finite(Vector3 v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

// Stream formatting keeps messages short: 0.4 prints as "0.4", where std::to_string would give
// "0.400000".
std::string Describe(float value) {
    std::ostringstream s;
    s << value;
    return s.str();
}

// Everything the tiles share, gathered once.
struct Geometry {
    std::vector<float> verts;           // x, y, z per vertex
    std::vector<int> tris;              // 3 per triangle
    // AddSoup and AddHeightfield store the source's own area 0..15 here; ClassifyTriangles later
    // replaces it with the Recast id. It must run exactly once, since a second pass would shift
    // the ids again.
    std::vector<unsigned char> areas;   // Recast area per triangle
    // An upright prism in which ground is removed: a four-cornered outline seen from above,
    // between the heights hmin and hmax.
    struct Cut {
        float corners[12];  // 4 corners, x y z each
        float hmin, hmax;
    };
    std::vector<Cut> cuts;
    // Bounds of all vertices. bmin is also the origin of the tile grid, so BuildTile, the triangle
    // sorting and the finished mesh must all measure from it.
    float bmin[3] = {0, 0, 0};
    float bmax[3] = {0, 0, 0};
};

// Checks everything before appending anything, so a rejected soup leaves the geometry as it was.
// `index` only serves to name the soup in the message.
bool AddSoup(Geometry& g, const NavMeshSource::Soup& soup, size_t index, std::string& error) {
    const std::string what = "navigation source: triangle soup " + std::to_string(index);
    if (soup.area < 0 || soup.area >= kAreaCount) {
        error = what + ": area " + std::to_string(soup.area) + " is outside 0..15";
        return false;
    }
    if (soup.indices.size() % 3 != 0) {
        error = what + ": indices has " + std::to_string(soup.indices.size()) + " entries, not a multiple of 3";
        return false;
    }
    for (size_t i = 0; i < soup.vertices.size(); ++i)
        if (!Finite(soup.vertices[i])) {
            error = what + ": vertex " + std::to_string(i) + " is not a finite point";
            return false;
        }
    for (size_t i = 0; i < soup.indices.size(); ++i)
        if (soup.indices[i] < 0 || static_cast<size_t>(soup.indices[i]) >= soup.vertices.size()) {
            error = what + ": index " + std::to_string(i) + " is " + std::to_string(soup.indices[i]) +
                    ", outside the " + std::to_string(soup.vertices.size()) + " vertices";
            return false;
        }
    // Soup indices count from the soup's own first vertex, so they are moved past the vertices
    // already gathered: with 100 vertices present, index 2 becomes 102.
    const int base = static_cast<int>(g.verts.size() / 3);
    for (Vector3 v : soup.vertices) g.verts.insert(g.verts.end(), {v.x, v.y, v.z});
    for (int i : soup.indices) g.tris.push_back(base + i);
    g.areas.insert(g.areas.end(), soup.indices.size() / 3, static_cast<unsigned char>(soup.area));
    return true;
}

// Turns a grid of heights into two triangles per cell. As with soups, nothing is appended until
// every check has passed.
bool AddHeightfield(Geometry& g, const NavMeshSource::Heightfield& f, size_t index, std::string& error) {
    const std::string what = "navigation source: heightfield " + std::to_string(index);
    if (f.area < 0 || f.area >= kAreaCount) {
        error = what + ": area " + std::to_string(f.area) + " is outside 0..15";
        return false;
    }
    if (f.samplesX < 2 || f.samplesZ < 2) {
        error = what + ": samplesX and samplesZ must be at least 2, are " + std::to_string(f.samplesX) + " and " +
                std::to_string(f.samplesZ);
        return false;
    }
    const size_t expected = static_cast<size_t>(f.samplesX) * static_cast<size_t>(f.samplesZ);
    if (f.heights.size() != expected) {
        error = what + ": heights has " + std::to_string(f.heights.size()) + " values, samplesX × samplesZ is " +
                std::to_string(expected);
        return false;
    }
    // Written as "not above 0" so that NaN, which fails every comparison, is rejected too;
    // infinity needs the separate tests.
    if (!(f.size.x > 0) || !(f.size.y > 0) || !std::isfinite(f.size.x) || !std::isfinite(f.size.y)) {
        error = what + ": size must be above 0 on both axes";
        return false;
    }
    if (!Finite(f.origin)) {
        error = what + ": origin is not a finite point";
        return false;
    }
    for (size_t i = 0; i < f.heights.size(); ++i)
        if (!std::isfinite(f.heights[i])) {
            error = what + ": height " + std::to_string(i) + " is not finite";
            return false;
        }
    const int base = static_cast<int>(g.verts.size() / 3);
    // Samples lie on both edges, so there is one gap fewer than there are samples: 101 samples
    // over 100 m are 1 m apart. size.y is the extent along Z.
    const float dx = f.size.x / static_cast<float>(f.samplesX - 1);
    const float dz = f.size.y / static_cast<float>(f.samplesZ - 1);
    for (int z = 0; z < f.samplesZ; ++z)
        for (int x = 0; x < f.samplesX; ++x)
            g.verts.insert(g.verts.end(), {f.origin.x + dx * static_cast<float>(x),
                                           f.origin.y + f.heights[static_cast<size_t>(z * f.samplesX + x)],
                                           f.origin.z + dz * static_cast<float>(z)});
    for (int z = 0; z + 1 < f.samplesZ; ++z)
        for (int x = 0; x + 1 < f.samplesX; ++x) {
            // Heights are stored row by row along X, so the next row starts samplesX further on.
            // With base 0, samplesX 3, x 1 and z 1 the corners are 4, 5, 7 and 8, giving the
            // triangles 4-7-5 and 5-7-8.
            const int v00 = base + z * f.samplesX + x, v10 = v00 + 1;
            const int v01 = v00 + f.samplesX, v11 = v01 + 1;
            // Clockwise from above, the winding ground needs (see NavMeshSource.h).
            g.tris.insert(g.tris.end(), {v00, v01, v10, v10, v01, v11});
        }
    // One area per triangle must be added here, or the areas of later triangles would no longer
    // line up: 3 by 3 samples make 4 cells and 8 triangles.
    g.areas.insert(g.areas.end(), static_cast<size_t>((f.samplesX - 1) * (f.samplesZ - 1) * 2),
                   static_cast<unsigned char>(f.area));
    return true;
}

// Triangle areas in Recast ids: too steep, facing down, degenerate or
// "Not Walkable" triangles stay solid but carry no ground.
void ClassifyTriangles(Geometry& g, float maxSlopeDegrees) {
    // The upward part of a unit normal is the cosine of the slope, so one comparison tests
    // steepness and facing. For a 45 degree limit this is about 0.707: a 30 degree slope has 0.866
    // and passes, a 50 degree slope has 0.643 and fails, and a downward face is negative.
    const float minUp = std::cos(maxSlopeDegrees * Mathf::Deg2Rad);
    for (size_t t = 0; t < g.areas.size(); ++t) {
        const float* a = &g.verts[static_cast<size_t>(g.tris[t * 3]) * 3];
        const float* b = &g.verts[static_cast<size_t>(g.tris[t * 3 + 1]) * 3];
        const float* c = &g.verts[static_cast<size_t>(g.tris[t * 3 + 2]) * 3];
        const Vector3 e0{b[0] - a[0], b[1] - a[1], b[2] - a[2]};
        const Vector3 e1{c[0] - a[0], c[1] - a[1], c[2] - a[2]};
        const Vector3 n = Vector3::Cross(e0, e1).normalized();
        const bool ground = g.areas[t] != kNotWalkableArea && n.y > minUp;
        g.areas[t] = ground ? RecastArea(g.areas[t]) : RC_NULL_AREA;
    }
}

// Turns each box into a Cut, turned about the vertical axis only. Boxes with a value that is not
// finite are skipped without an error, unlike bad soups and heightfields. `below` is how far the
// cut reaches under the box's bottom.
void AddCuts(Geometry& g, const std::vector<NavMeshSource::Box>& boxes, float below) {
    for (const NavMeshSource::Box& b : boxes) {
        if (!Finite(b.centre) || !Finite(b.halfExtents) || !std::isfinite(b.yawDegrees)) continue;
        const Quaternion turn = Quaternion::Euler(0, b.yawDegrees, 0);
        // Absolute values keep the corners in the same order round the outline even when a half
        // extent is negative.
        const float hx = std::fabs(b.halfExtents.x), hz = std::fabs(b.halfExtents.z);
        const Vector3 local[4] = {{-hx, 0, -hz}, {-hx, 0, hz}, {hx, 0, hz}, {hx, 0, -hz}};
        Geometry::Cut cut{};
        for (int i = 0; i < 4; ++i) {
            const Vector3 p = b.centre + turn * local[i];
            cut.corners[i * 3] = p.x;
            cut.corners[i * 3 + 1] = b.centre.y;
            cut.corners[i * 3 + 2] = p.z;
        }
        // A box standing on the ground covers the ground under it, a little below its bottom too.
        cut.hmin = b.centre.y - std::fabs(b.halfExtents.y) - below;
        // With a centre at height 1, a half height of 1 and `below` 0.9, the cut runs from -0.9 to
        // 2.
        cut.hmax = b.centre.y + std::fabs(b.halfExtents.y);
        g.cuts.push_back(cut);
    }
}

// One unit of work and its result. After BuildTile, a set `error` means failure, set `data` means
// a packed tile, and neither means that nothing in the tile is walkable, which is not an error.
struct Tile {
    // Position in the tile grid; y counts along world Z, following Detour's naming.
    int x = 0, y = 0;
    std::vector<int> tris;  // triangles touching the tile, border included
    // Allocated by Detour and not freed by this struct: it must go to dtFree or be handed over to
    // the mesh.
    unsigned char* data = nullptr;
    int dataSize = 0;
    std::string error;
};

// Recast objects must go back through their own free functions. These deleters let BuildTile
// return early at any step without leaking.
struct HeightfieldFree { void operator()(rcHeightfield* p) const { rcFreeHeightField(p); } };
struct CompactFree { void operator()(rcCompactHeightfield* p) const { rcFreeCompactHeightfield(p); } };
struct ContourFree { void operator()(rcContourSet* p) const { rcFreeContourSet(p); } };
struct PolyMeshFree { void operator()(rcPolyMesh* p) const { rcFreePolyMesh(p); } };
struct DetailFree { void operator()(rcPolyMeshDetail* p) const { rcFreePolyMeshDetail(p); } };

// Turns metres into whole cells. The defaults (cells of 0.4 by 0.2 m) give a height of 10 cells, a
// climb of 4 (4.5 rounded down), a radius of 2 (1.25 rounded up) and a minimum region of 8 by 8,
// so 64 cells. Build and BuildTile both call it, so they agree on the border size.
rcConfig BaseConfig(const NavMeshBuildSettings& s) {
    rcConfig cfg{};
    cfg.cs = s.cellSize;
    cfg.ch = s.cellHeight;
    cfg.walkableSlopeAngle = s.agentMaxSlope;
    cfg.walkableHeight = static_cast<int>(std::ceil(s.agentHeight / s.cellHeight));
    cfg.walkableClimb = static_cast<int>(std::floor(s.agentMaxClimb / s.cellHeight));
    cfg.walkableRadius = static_cast<int>(std::ceil(s.agentRadius / s.cellSize));
    cfg.maxEdgeLen = static_cast<int>(s.edgeMaxLength / s.cellSize);
    cfg.maxSimplificationError = s.edgeMaxError;
    const float minSide = s.regionMinSize / s.cellSize, mergeSide = s.regionMergeSize / s.cellSize;
    cfg.minRegionArea = static_cast<int>(minSide * minSide);
    cfg.mergeRegionArea = static_cast<int>(mergeSide * mergeSide);
    cfg.maxVertsPerPoly = s.vertsPerPoly;
    cfg.tileSize = s.tileSize;
    // Erosion also eats inwards from the outer edge of the grid, so each tile is voxelised with a
    // margin of the agent radius plus 3 cells. With radius 2 the border is 5 and a 128-cell tile
    // uses a grid 138 cells wide.
    cfg.borderSize = cfg.walkableRadius + 3;
    cfg.width = cfg.tileSize + cfg.borderSize * 2;
    cfg.height = cfg.width;
    // A spacing finer than about one cell cannot add detail, so it becomes 0, which turns off
    // sampling inside polygons.
    cfg.detailSampleDist = s.detailSampleDistance < 0.9f * s.cellSize ? 0.0f : s.detailSampleDistance;
    cfg.detailSampleMaxError = s.detailSampleMaxError;
    return cfg;
}

// Runs the Recast steps for one tile, from voxels to regions, contours, polygons and detail mesh,
// then packs the result for Detour. It reads only shared data that stays unchanged and writes only
// to `tile`, which is what allows several to run at once.
void BuildTile(const Geometry& g, const NavMeshBuildSettings& s, Tile& tile) {
    // A context of its own for each tile, with logging and timers off, so that threads share no
    // Recast state.
    rcContext ctx(false);
    rcConfig cfg = BaseConfig(s);
    const float tileWorld = static_cast<float>(cfg.tileSize) * cfg.cs;
    const float border = static_cast<float>(cfg.borderSize) * cfg.cs;
    // The grid reaches one border beyond the tile on each side, so neighbouring tiles see the same
    // geometry along their seam and their edges can meet. With the defaults, tile 1 spans 51.2 to
    // 102.4 m from the origin and its grid 49.2 to 104.4 m, which is 138 cells.
    cfg.bmin[0] = g.bmin[0] + static_cast<float>(tile.x) * tileWorld - border;
    cfg.bmin[1] = g.bmin[1];
    cfg.bmin[2] = g.bmin[2] + static_cast<float>(tile.y) * tileWorld - border;
    cfg.bmax[0] = g.bmin[0] + static_cast<float>(tile.x + 1) * tileWorld + border;
    cfg.bmax[1] = g.bmax[1];
    cfg.bmax[2] = g.bmin[2] + static_cast<float>(tile.y + 1) * tileWorld + border;
    const std::string where = "navigation build: tile (" + std::to_string(tile.x) + ", " + std::to_string(tile.y) + "): ";

    std::unique_ptr<rcHeightfield, HeightfieldFree> solid(rcAllocHeightfield());
    if (!solid || !rcCreateHeightfield(&ctx, *solid, cfg.width, cfg.height, cfg.bmin, cfg.bmax, cfg.cs, cfg.ch)) {
        tile.error = where + "out of memory for the voxel grid";
        return;
    }
    std::vector<int> idx;
    std::vector<unsigned char> triAreas;
    idx.reserve(tile.tris.size() * 3);
    triAreas.reserve(tile.tris.size());
    // Only the triangle indices are picked out for the tile; they still point into the full shared
    // vertex array, which is passed whole below.
    for (int t : tile.tris) {
        const size_t k = static_cast<size_t>(t);
        idx.insert(idx.end(), {g.tris[k * 3], g.tris[k * 3 + 1], g.tris[k * 3 + 2]});
        triAreas.push_back(g.areas[k]);
    }
    // Triangles without ground are rasterised as well, since they must block the space they fill.
    // The climb is the merge threshold: where span tops lie that close together, the walkable area
    // wins.
    if (!rcRasterizeTriangles(&ctx, g.verts.data(), static_cast<int>(g.verts.size() / 3), idx.data(),
                              triAreas.data(), static_cast<int>(triAreas.size()), *solid, cfg.walkableClimb)) {
        tile.error = where + "rasterising the triangles failed";
        return;
    }
    // This filter must come first: it makes low obstacles within climbing height walkable, and the
    // ledge and headroom filters then judge those spans too. In another order it could restore
    // spans they had removed.
    rcFilterLowHangingWalkableObstacles(&ctx, cfg.walkableClimb, *solid);
    rcFilterLedgeSpans(&ctx, cfg.walkableHeight, cfg.walkableClimb, *solid);
    rcFilterWalkableLowHeightSpans(&ctx, cfg.walkableHeight, *solid);

    std::unique_ptr<rcCompactHeightfield, CompactFree> chf(rcAllocCompactHeightfield());
    if (!chf || !rcBuildCompactHeightfield(&ctx, cfg.walkableHeight, cfg.walkableClimb, *solid, *chf)) {
        tile.error = where + "out of memory for the compact grid";
        return;
    }
    // The compact grid holds all that the later steps need, so the voxel grid is freed early to
    // keep memory down while several tiles are being built.
    solid.reset();
    // Cut obstacles before eroding, so the agent radius is kept around them too.
    for (const Geometry::Cut& cut : g.cuts)
        rcMarkConvexPolyArea(&ctx, cut.corners, 4, cut.hmin, cut.hmax, RC_NULL_AREA, *chf);
    if (!rcErodeWalkableArea(&ctx, cfg.walkableRadius, *chf)) {
        tile.error = where + "eroding by the agent radius failed";
        return;
    }
    // Stays false for a partition value outside the enum, which then ends in the error below.
    bool regions = false;
    switch (s.partition) {
        case NavMeshPartition::Watershed:
            // Watershed grows its regions from the distance field, so that must be built first;
            // the other two methods do without it.
            regions = rcBuildDistanceField(&ctx, *chf) &&
                      rcBuildRegions(&ctx, *chf, cfg.borderSize, cfg.minRegionArea, cfg.mergeRegionArea);
            break;
        case NavMeshPartition::Monotone:
            regions = rcBuildRegionsMonotone(&ctx, *chf, cfg.borderSize, cfg.minRegionArea, cfg.mergeRegionArea);
            break;
        case NavMeshPartition::Layers:
            // Layer regions take no merge size, so regionMergeSize has no effect with this
            // partition.
            regions = rcBuildLayerRegions(&ctx, *chf, cfg.borderSize, cfg.minRegionArea);
            break;
    }
    if (!regions) {
        tile.error = where + "building regions failed";
        return;
    }
    std::unique_ptr<rcContourSet, ContourFree> contours(rcAllocContourSet());
    if (!contours || !rcBuildContours(&ctx, *chf, cfg.maxSimplificationError, cfg.maxEdgeLen, *contours)) {
        tile.error = where + "tracing contours failed";
        return;
    }
    if (contours->nconts == 0) return;  // nothing walkable here
    std::unique_ptr<rcPolyMesh, PolyMeshFree> poly(rcAllocPolyMesh());
    if (!poly || !rcBuildPolyMesh(&ctx, *contours, cfg.maxVertsPerPoly, *poly)) {
        tile.error = where + "building polygons failed";
        return;
    }
    std::unique_ptr<rcPolyMeshDetail, DetailFree> detail(rcAllocPolyMeshDetail());
    if (!detail || !rcBuildPolyMeshDetail(&ctx, *poly, *chf, cfg.detailSampleDist, cfg.detailSampleMaxError, *detail)) {
        tile.error = where + "building the detail mesh failed";
        return;
    }
    if (poly->npolys == 0) return;
    // Polygon vertex indices are 16 bits wide and Recast keeps 0xffff for "no vertex", so the
    // count has to stay below it.
    if (poly->nverts >= 0xffff) {
        tile.error = where + "more than 65535 vertices; lower tileSize";
        return;
    }
    for (int i = 0; i < poly->npolys; ++i) {
        // Undoes the shift of RecastArea and sets the flag bit that area masks are matched
        // against: source area 2 went in as id 3, comes back as 2 and gets flag 4. An id outside
        // 1..16 falls back to area 0.
        const int id = poly->areas[i];
        const int area = id >= 1 && id <= kAreaCount ? id - 1 : 0;
        poly->areas[i] = static_cast<unsigned char>(area);
        poly->flags[i] = static_cast<unsigned short>(1u << area);
    }
    // Voxel tops sit up to one cell above the real ground; half a cell down
    // halves the error, so agents stand within cellHeight / 2 of the terrain.
    const float halfCell = cfg.ch * 0.5f;
    for (int i = 0; i < detail->nverts; ++i) detail->verts[i * 3 + 1] -= halfCell;
    dtNavMeshCreateParams params{};
    params.verts = poly->verts;
    params.vertCount = poly->nverts;
    params.polys = poly->polys;
    params.polyAreas = poly->areas;
    params.polyFlags = poly->flags;
    params.polyCount = poly->npolys;
    params.nvp = poly->nvp;
    params.detailMeshes = detail->meshes;
    params.detailVerts = detail->verts;
    params.detailVertsCount = detail->nverts;
    params.detailTris = detail->tris;
    params.detailTriCount = detail->ntris;
    // Detour takes the agent sizes in metres, so the settings are passed on here instead of the
    // rounded cell counts.
    params.walkableHeight = s.agentHeight;
    params.walkableRadius = s.agentRadius;
    params.walkableClimb = s.agentMaxClimb;
    params.tileX = tile.x;
    params.tileY = tile.y;
    params.tileLayer = 0;
    // Recast has already taken the border off these bounds, so they are those of the tile itself;
    // cfg.bmin would place the polygons one border too far out.
    rcVcopy(params.bmin, poly->bmin);
    rcVcopy(params.bmax, poly->bmax);
    // Polygon vertices are stored as cell counts from bmin, so lowering the bounds lowers them by
    // the same half cell as the detail vertices, which hold world heights and were moved one by
    // one.
    params.bmin[1] -= halfCell;
    params.bmax[1] -= halfCell;
    params.cs = cfg.cs;
    params.ch = cfg.ch;
    params.buildBvTree = true;
    if (!dtCreateNavMeshData(&params, &tile.data, &tile.dataSize)) {
        tile.error = where + "packing the tile for Detour failed";
        tile.data = nullptr;
        tile.dataSize = 0;
    }
}

// Smallest number of bits that can number v items: 1 gives 0, 5 gives 3 and 8 gives 3.
int Log2Ceil(unsigned int v) {
    int bits = 0;
    while ((1u << bits) < v) ++bits;
    return bits;
}

}  // namespace

// Returns the message for the first setting that breaks its rule, or an empty string when all
// pass.
std::string NavMeshBuilder::CheckSettings(const NavMeshBuildSettings& s) {
    const auto bad = [](const char* field, float value, const char* rule) {
        return std::string("navigation build settings: ") + field + " is " + Describe(value) + ", " + rule;
    };
    const auto positive = [](float v) { return std::isfinite(v) && v > 0; };
    const auto nonNegative = [](float v) { return std::isfinite(v) && v >= 0; };
    if (!positive(s.cellSize)) return bad("cellSize", s.cellSize, "must be above 0");
    if (!positive(s.cellHeight)) return bad("cellHeight", s.cellHeight, "must be above 0");
    if (!positive(s.agentHeight)) return bad("agentHeight", s.agentHeight, "must be above 0");
    if (!nonNegative(s.agentRadius)) return bad("agentRadius", s.agentRadius, "must be 0 or more");
    if (!nonNegative(s.agentMaxClimb)) return bad("agentMaxClimb", s.agentMaxClimb, "must be 0 or more");
    // Phrased as "not inside the range" so that NaN is refused as well.
    if (!(s.agentMaxSlope >= 0 && s.agentMaxSlope <= 90))
        return bad("agentMaxSlope", s.agentMaxSlope, "must be 0..90 degrees");
    if (!nonNegative(s.regionMinSize)) return bad("regionMinSize", s.regionMinSize, "must be 0 or more");
    if (!nonNegative(s.regionMergeSize)) return bad("regionMergeSize", s.regionMergeSize, "must be 0 or more");
    if (!nonNegative(s.edgeMaxLength)) return bad("edgeMaxLength", s.edgeMaxLength, "must be 0 or more");
    if (!nonNegative(s.edgeMaxError)) return bad("edgeMaxError", s.edgeMaxError, "must be 0 or more");
    if (s.vertsPerPoly < 3 || s.vertsPerPoly > DT_VERTS_PER_POLYGON)
        return bad("vertsPerPoly", static_cast<float>(s.vertsPerPoly), "must be 3..6");
    if (!nonNegative(s.detailSampleDistance))
        return bad("detailSampleDistance", s.detailSampleDistance, "must be 0 or more");
    if (!nonNegative(s.detailSampleMaxError))
        return bad("detailSampleMaxError", s.detailSampleMaxError, "must be 0 or more");
    if (s.tileSize < 16 || s.tileSize > 1024) return bad("tileSize", static_cast<float>(s.tileSize), "must be 16..1024");
    if (s.buildThreads < 0) return bad("buildThreads", static_cast<float>(s.buildThreads), "must be 0 or more");
    return {};
}

// Returns a mesh that the caller owns and must release with dtFreeNavMesh, or null with `error`
// set. On success `error` is left empty, because the settings check overwrites it first.
dtNavMesh* NavMeshBuilder::Build(const NavMeshSource& source, const NavMeshBuildSettings& s, std::string& error) {
    error = CheckSettings(s);
    if (!error.empty()) return nullptr;

    Geometry g;
    for (size_t i = 0; i < source.soups().size(); ++i)
        if (!AddSoup(g, source.soups()[i], i, error)) return nullptr;
    for (size_t i = 0; i < source.heightfields().size(); ++i)
        if (!AddHeightfield(g, source.heightfields()[i], i, error)) return nullptr;
    // Must come before the bounds are taken, as rcCalcBounds reads the first vertex without
    // looking at the count.
    if (g.tris.empty()) {
        error = "navigation source: no triangles to build from";
        return nullptr;
    }
    if (g.verts.size() / 3 > static_cast<size_t>(INT32_MAX / 2)) {
        error = "navigation source: too many vertices";
        return nullptr;
    }
    ClassifyTriangles(g, s.agentMaxSlope);
    // Cuts reach below their box by the climb height or two voxels, whichever is more, so ground
    // lying slightly under the box is still removed. The defaults give 0.9 m, as two voxels are
    // only 0.4 m.
    AddCuts(g, source.boxes(), std::max(s.agentMaxClimb, 2 * s.cellHeight));
    rcCalcBounds(g.verts.data(), static_cast<int>(g.verts.size() / 3), g.bmin, g.bmax);

    int gridW = 0, gridH = 0;
    rcCalcGridSize(g.bmin, g.bmax, s.cellSize, &gridW, &gridH);
    // Rounds up so that a partly filled last tile is kept: 300 cells with tileSize 128 give 427 /
    // 128 = 3 tiles. A source with no width still gets one.
    const int tilesX = std::max(1, (gridW + s.tileSize - 1) / s.tileSize);
    const int tilesZ = std::max(1, (gridH + s.tileSize - 1) / s.tileSize);
    // Detour packs tile, polygon and a reuse counter into one 32-bit reference. Tiles and polygons
    // share 22 bits here, so 14 bits for tiles leave 8, or 256 polygons per tile. A grid of 130 by
    // 130 tiles would need 15 bits and is refused.
    const int tileBits = Log2Ceil(static_cast<unsigned int>(tilesX * tilesZ));
    if (tileBits > 14) {
        error = "navigation build: " + std::to_string(tilesX * tilesZ) + " tiles are too many; raise tileSize";
        return nullptr;
    }

    // Each triangle goes to every tile its footprint touches, border included.
    std::vector<Tile> tiles(static_cast<size_t>(tilesX * tilesZ));
    for (int z = 0; z < tilesZ; ++z)
        for (int x = 0; x < tilesX; ++x) {
            tiles[static_cast<size_t>(z * tilesX + x)].x = x;
            tiles[static_cast<size_t>(z * tilesX + x)].y = z;
        }
    const rcConfig base = BaseConfig(s);
    const float tileWorld = static_cast<float>(s.tileSize) * s.cellSize;
    // One cell wider than the border BuildTile uses, so rounding at a tile's edge cannot leave out
    // a triangle; an extra one costs only a little time.
    const float border = static_cast<float>(base.borderSize + 1) * s.cellSize;
    const size_t triCount = g.tris.size() / 3;
    for (size_t t = 0; t < triCount; ++t) {
        float minX = INFINITY, maxX = -INFINITY, minZ = INFINITY, maxZ = -INFINITY;
        for (int k = 0; k < 3; ++k) {
            const float* v = &g.verts[static_cast<size_t>(g.tris[t * 3 + static_cast<size_t>(k)]) * 3];
            minX = std::min(minX, v[0]);
            maxX = std::max(maxX, v[0]);
            minZ = std::min(minZ, v[2]);
            maxZ = std::max(maxZ, v[2]);
        }
        // Clamping is needed because the border pushes triangles at the level's edge outside the
        // grid, to tile -1 for instance. With the defaults, a triangle from 50 to 60 m past the
        // origin covers 47.6 to 62.4 m with its border and goes to tiles 0 and 1.
        const int x0 = std::clamp(static_cast<int>(std::floor((minX - border - g.bmin[0]) / tileWorld)), 0, tilesX - 1);
        const int x1 = std::clamp(static_cast<int>(std::floor((maxX + border - g.bmin[0]) / tileWorld)), 0, tilesX - 1);
        const int z0 = std::clamp(static_cast<int>(std::floor((minZ - border - g.bmin[2]) / tileWorld)), 0, tilesZ - 1);
        const int z1 = std::clamp(static_cast<int>(std::floor((maxZ + border - g.bmin[2]) / tileWorld)), 0, tilesZ - 1);
        for (int z = z0; z <= z1; ++z)
            for (int x = x0; x <= x1; ++x) tiles[static_cast<size_t>(z * tilesX + x)].tris.push_back(static_cast<int>(t));
    }

    std::vector<Tile*> work;
    for (Tile& tile : tiles)
        if (!tile.tris.empty()) work.push_back(&tile);
    // hardware_concurrency may return 0 when the core count is unknown, hence the minimum of 1.
    unsigned int threads = s.buildThreads > 0 ? static_cast<unsigned int>(s.buildThreads)
                                              : std::max(1u, std::thread::hardware_concurrency());
    threads = std::min<unsigned int>(threads, static_cast<unsigned int>(work.size()));
    // Index of the next unclaimed item. Each increment is atomic, so no two workers get the same
    // tile, and busy tiles do not hold up the other threads.
    std::atomic<size_t> next{0};
    const auto worker = [&] {
        for (size_t i = next++; i < work.size(); i = next++) {
            // An exception leaving a thread would end the whole program, so running out of memory
            // in a vector, for example, becomes an error of that tile.
            try {
                BuildTile(g, s, *work[i]);
            } catch (const std::exception& e) {
                work[i]->error = std::string("navigation build: ") + e.what();
            }
        }
    };
    if (threads <= 1) {
        worker();
    } else {
        std::vector<std::thread> pool;
        for (unsigned int i = 0; i < threads; ++i) pool.emplace_back(worker);
        for (std::thread& t : pool) t.join();
    }

    // Releases what the tiles still own. Tiles already taken by the mesh have a null pointer by
    // then, which dtFree ignores, so nothing is freed twice.
    const auto freeAll = [&] {
        for (Tile& tile : tiles) dtFree(tile.data);
    };
    // Runs in grid order after all threads have finished, so the error reported does not depend on
    // which thread failed first.
    for (const Tile& tile : tiles)
        if (!tile.error.empty()) {
            error = tile.error;
            freeAll();
            return nullptr;
        }

    dtNavMeshParams params{};
    // Origin and tile size must match those used in BuildTile, or Detour would look for polygons
    // in the wrong tile.
    rcVcopy(params.orig, g.bmin);
    params.tileWidth = tileWorld;
    params.tileHeight = tileWorld;
    params.maxTiles = 1 << tileBits;
    // The bits left over from numbering the tiles: 100 tiles take 7 bits, so there are 128 tile
    // slots with up to 32768 polygons each.
    params.maxPolys = 1 << (22 - tileBits);
    dtNavMesh* mesh = dtAllocNavMesh();
    if (!mesh || dtStatusFailed(mesh->init(&params))) {
        dtFreeNavMesh(mesh);
        freeAll();
        error = "navigation build: out of memory for the mesh";
        return nullptr;
    }
    int added = 0;
    for (Tile& tile : tiles) {
        if (!tile.data) continue;
        // DT_TILE_FREE_DATA passes ownership of the data to the mesh, but only when the call
        // succeeds; a refused tile stays with us.
        if (dtStatusFailed(mesh->addTile(tile.data, tile.dataSize, DT_TILE_FREE_DATA, 0, nullptr))) {
            error = "navigation build: Detour refused tile (" + std::to_string(tile.x) + ", " + std::to_string(tile.y) + ")";
            dtFreeNavMesh(mesh);
            freeAll();  // the mesh frees only the tiles it took
            return nullptr;
        }
        tile.data = nullptr;  // the mesh owns it now
        ++added;
    }
    // Every tile came out empty without an error. No tile data exists in that case, so only the
    // mesh has to be freed.
    if (added == 0) {
        dtFreeNavMesh(mesh);
        error = "navigation build: nothing in the source is walkable";
        return nullptr;
    }
    return mesh;
}
