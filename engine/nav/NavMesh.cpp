/*
 * Wraps a Detour navigation mesh and its query object, and answers questions about walking on it:
 * nearest point, path, straight ray, closest border and sliding move. A mesh comes from the
 * builder or from a cache file, and both routes end in Init, which takes over the mesh and creates
 * the query. The position queries snap their start to a polygon through Nearest, using a filter
 * made from the area mask and the stored area costs, then pass that polygon's ref to Detour. The
 * cache carries a hash of the build inputs, so changed inputs lead to a rebuild.
 */
#include "engine/nav/NavMesh.h"

#include <DetourAlloc.h>
#include <DetourNavMesh.h>
#include <DetourNavMeshQuery.h>

#include <cfloat>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <type_traits>
#include <vector>

#include "engine/core/Log.h"
#include "engine/nav/NavMeshBuilder.h"

// Detour compiled with DT_POLYREF64 has 64-bit refs; the build then stops here.
static_assert(std::is_same_v<dtPolyRef, unsigned int>, "NavMesh.h passes polygon refs as unsigned int");

namespace {

// Node pool of one path search. When it runs out, Detour returns the best route found so far,
// which CalculatePath can then report as partial.
constexpr int kSearchNodes = 8192;
// A longer route keeps its first 2048 polygons, so it no longer ends in the goal polygon and
// counts as partial.
constexpr int kMaxPathPolys = 2048;
constexpr int kMaxCorners = 1024;
constexpr float kEdgeSearchRadius = 50.0f;
constexpr char kMagic[4] = {'C', 'H', 'N', 'M'};
// Raise this when the layout written by Save changes, so that Load refuses older files instead of
// misreading them.
constexpr uint32_t kFileVersion = 1;

// The position is the area number, so the order matters: the constructor sets the Jump cost
// through index 2.
constexpr std::string_view kAreaNames[] = {"Walkable", "Not Walkable", "Jump"};

// Detour takes a point as three floats in a row, which is how Vector3 holds x, y and z. The
// pointer is good only while the vector lives.
const float* F(const Vector3& v) { return &v.x; }
Vector3 V(const float* f) { return {f[0], f[1], f[2]}; }
bool Finite(Vector3 v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

}  // namespace

int NavMesh::GetAreaFromName(std::string_view name) {
    for (size_t i = 0; i < std::size(kAreaNames); ++i)
        if (kAreaNames[i] == name) return static_cast<int>(i);
    return -1;
}

std::string_view NavMesh::GetAreaName(int area) {
    // The sign is tested before the cast, since a negative number would turn into a huge index.
    // Unnamed areas give an empty view.
    return area >= 0 && static_cast<size_t>(area) < std::size(kAreaNames) ? kAreaNames[area] : std::string_view{};
}

NavMesh::NavMesh() {
    areaCosts_.fill(1.0f);
    areaCosts_[2] = 2.0f;  // jumping is slower than walking
}

// The query refers to the mesh, so it goes first. Detour's free functions accept null, which
// query_ is when its allocation failed in Init.
NavMesh::~NavMesh() {
    dtFreeNavMeshQuery(query_);
    dtFreeNavMesh(mesh_);
}

bool NavMesh::Init(dtNavMesh* mesh, std::string& error) {
    // Ownership passes before anything can fail: on a false return the destructor frees the mesh,
    // and the caller must not.
    mesh_ = mesh;
    query_ = dtAllocNavMeshQuery();
    if (!query_ || dtStatusFailed(query_->init(mesh_, kSearchNodes))) {
        error = "navigation: out of memory for the path search";
        return false;
    }
    return true;
}

std::unique_ptr<NavMesh> NavMesh::Build(const NavMeshSource& source, const NavMeshBuildSettings& settings,
                                        std::string& error) {
    error.clear();
    dtNavMesh* mesh = NavMeshBuilder::Build(source, settings, error);
    if (!mesh) return nullptr;
    std::unique_ptr<NavMesh> nav(new NavMesh());
    if (!nav->Init(mesh, error)) return nullptr;
    // Kept with the mesh so that Save can stamp the file with it.
    nav->inputHash_ = source.Hash(settings);
    return nav;
}

// Reuses the cache only if its stamp equals the hash of the present inputs; otherwise builds and
// saves again. Cache troubles go to the log, and error is written only by Build.
std::unique_ptr<NavMesh> NavMesh::BuildCached(const NavMeshSource& source, const NavMeshBuildSettings& settings,
                                              const std::string& cachePath, std::string& error) {
    const uint64_t stamp = source.Hash(settings);
    std::error_code ec;
    // With an error code, a file system failure does not throw but counts as no cache.
    if (std::filesystem::exists(cachePath, ec)) {
        std::string loadError;
        std::unique_ptr<NavMesh> cached = Load(cachePath, loadError);
        if (cached && cached->inputHash() == stamp) return cached;
        Log::Info(cached ? "Navigation: cache " + cachePath + " is for other inputs; rebuilding"
                         : "Navigation: " + loadError + "; rebuilding");
    }
    std::unique_ptr<NavMesh> built = Build(source, settings, error);
    if (!built) return nullptr;
    std::string saveError;
    // A failed save costs only a rebuild next time, so the mesh is still returned.
    if (!built->Save(cachePath, saveError)) Log::Warning("Navigation: " + saveError);
    return built;
}

// ---- cache file: magic, version, input stamp, Detour mesh parameters, then each tile's bytes ----

bool NavMesh::Save(const std::string& path, std::string& error) const {
    const std::string temp = path + ".tmp";
    {
        // The enclosing block closes the stream before the rename, which Windows can refuse for an
        // open file.
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        if (!out) {
            error = "cannot write navigation cache " + path;
            return false;
        }
        const dtNavMeshParams* params = mesh_->getParams();
        std::vector<const dtMeshTile*> tiles;
        for (int i = 0; i < mesh_->getMaxTiles(); ++i) {
            // The cast picks Detour's public const overload of getTile; the non-const one is
            // private.
            const dtMeshTile* tile = static_cast<const dtNavMesh*>(mesh_)->getTile(i);
            // Slots in the tile table can be empty. The used ones are gathered first because their
            // count is written ahead of them.
            if (tile && tile->header && tile->dataSize > 0) tiles.push_back(tile);
        }
        const uint32_t count = static_cast<uint32_t>(tiles.size());
        out.write(kMagic, 4);
        // Values are written as they lie in memory, so a reader needs the same byte order and
        // struct layout. Load must read them in this same order.
        out.write(reinterpret_cast<const char*>(&kFileVersion), sizeof kFileVersion);
        out.write(reinterpret_cast<const char*>(&inputHash_), sizeof inputHash_);
        out.write(reinterpret_cast<const char*>(params), sizeof *params);
        out.write(reinterpret_cast<const char*>(&count), sizeof count);
        for (const dtMeshTile* tile : tiles) {
            const int32_t size = tile->dataSize;
            out.write(reinterpret_cast<const char*>(&size), sizeof size);
            out.write(reinterpret_cast<const char*>(tile->data), size);
        }
        // Pushes out buffered bytes so that a full disk shows up in the test below, before the old
        // cache is replaced.
        out.flush();
        if (!out) {
            error = "writing navigation cache " + path + " failed";
            out.close();
            std::remove(temp.c_str());
            return false;
        }
    }
    // Written aside and renamed, so a crash never leaves half a cache under the real name.
    std::error_code ec;
    std::filesystem::rename(temp, path, ec);
    if (ec) {
        error = "cannot replace navigation cache " + path + ": " + ec.message();
        std::remove(temp.c_str());
        return false;
    }
    return true;
}

std::unique_ptr<NavMesh> NavMesh::Load(const std::string& path, std::string& error) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = "cannot open navigation cache " + path;
        return nullptr;
    }
    const auto fail = [&](const std::string& problem) {
        error = "navigation cache " + path + ": " + problem;
        return nullptr;
    };
    char magic[4] = {};
    uint32_t version = 0;
    uint64_t stamp = 0;
    dtNavMeshParams params{};
    uint32_t count = 0;
    in.read(magic, 4);
    in.read(reinterpret_cast<char*>(&version), sizeof version);
    // The version is read before this test, so a file shorter than eight bytes also ends here.
    if (!in || std::memcmp(magic, kMagic, 4) != 0) return fail("not a navigation cache");
    if (version != kFileVersion) return fail("version " + std::to_string(version) + " is not " +
                                             std::to_string(kFileVersion));
    in.read(reinterpret_cast<char*>(&stamp), sizeof stamp);
    in.read(reinterpret_cast<char*>(&params), sizeof params);
    in.read(reinterpret_cast<char*>(&count), sizeof count);
    if (!in) return fail("cut short in the header");
    // Bounds the tile loop below by the capacity the mesh is about to be given.
    if (params.maxTiles <= 0 || count > static_cast<uint32_t>(params.maxTiles)) return fail("tile count is wrong");

    dtNavMesh* mesh = dtAllocNavMesh();
    if (!mesh || dtStatusFailed(mesh->init(&params))) {
        dtFreeNavMesh(mesh);
        return fail("mesh parameters are not usable");
    }
    for (uint32_t i = 0; i < count; ++i) {
        int32_t size = 0;
        in.read(reinterpret_cast<char*>(&size), sizeof size);
        // The cap of 256 MiB keeps a damaged size field from asking for a huge allocation.
        if (!in || size <= 0 || size > (256 << 20)) {
            dtFreeNavMesh(mesh);
            return fail("tile " + std::to_string(i) + " has a bad size");
        }
        // Has to come from dtAlloc, because Detour releases tile data with dtFree.
        auto* data = static_cast<unsigned char*>(dtAlloc(static_cast<size_t>(size), DT_ALLOC_PERM));
        in.read(reinterpret_cast<char*>(data), size);
        // DT_TILE_FREE_DATA hands the data to the mesh only if addTile succeeds. After a failure
        // it is still ours and is freed separately; tiles added earlier go with the mesh.
        if (!in || dtStatusFailed(mesh->addTile(data, size, DT_TILE_FREE_DATA, 0, nullptr))) {
            dtFree(data);
            dtFreeNavMesh(mesh);
            return fail("tile " + std::to_string(i) + " is cut short or damaged");
        }
    }
    std::unique_ptr<NavMesh> nav(new NavMesh());
    // On failure nav already owns the mesh and frees it on return.
    if (!nav->Init(mesh, error)) return nullptr;
    nav->inputHash_ = stamp;
    return nav;
}

// ---- queries ----

namespace {
dtQueryFilter MakeFilter(int areaMask, const std::array<float, NavMesh::kAreaCount>& costs) {
    dtQueryFilter filter;
    // Detour's polygon flags have 16 bits, and a polygon passes if it shares at least one with the
    // mask. A mask of -1 becomes 0xffff and includes every flag.
    filter.setIncludeFlags(static_cast<unsigned short>(static_cast<unsigned int>(areaMask) & 0xffffu));
    filter.setExcludeFlags(0);
    for (int i = 0; i < NavMesh::kAreaCount; ++i) filter.setAreaCost(i, costs[static_cast<size_t>(i)]);
    return filter;
}
}  // namespace

// Finds the polygon nearest p within a box reaching halfExtents to each side. The filter leaves
// out areas not in the mask; onMesh is written only on success.
bool NavMesh::Nearest(Vector3 p, Vector3 halfExtents, int areaMask, unsigned int& ref, Vector3& onMesh) const {
    ref = 0;
    if (!Finite(p)) return false;
    const dtQueryFilter filter = MakeFilter(areaMask, areaCosts_);
    float nearest[3] = {p.x, p.y, p.z};
    // An empty box is no failure to Detour: it reports success with ref 0, hence the second test.
    if (dtStatusFailed(query_->findNearestPoly(F(p), F(halfExtents), &filter, &ref, nearest)) || ref == 0) return false;
    onMesh = V(nearest);
    return true;
}

// Reads the height of the polygon's surface at p's x and z, and gives back p.y if Detour cannot
// supply one.
float NavMesh::SurfaceHeight(unsigned int ref, Vector3 p) const {
    float h = p.y;
    if (dtStatusSucceed(query_->getPolyHeight(ref, F(p), &h))) return h;
    // Just outside the polygon (rounding at an edge): its nearest point's height.
    float closest[3];
    if (dtStatusSucceed(query_->closestPointOnPoly(ref, F(p), closest, nullptr))) return closest[1];
    return p.y;
}

bool NavMesh::SamplePosition(Vector3 source, NavMeshHit& hit, float maxDistance, int areaMask) const {
    hit = NavMeshHit{};
    // Written as a negation so that NaN is refused along with zero and negative distances.
    if (!(maxDistance > 0) || !std::isfinite(maxDistance)) return false;
    unsigned int ref = 0;
    Vector3 onMesh;
    if (!Nearest(source, {maxDistance, maxDistance, maxDistance}, areaMask, ref, onMesh)) return false;
    const float distance = Vector3::Distance(source, onMesh);
    // The search box reaches beyond the sphere: with maxDistance 1 its corners are about 1.73
    // away.
    if (distance > maxDistance) return false;
    unsigned char area = 0;
    mesh_->getPolyArea(ref, &area);
    // The mask holds the one bit of the area found: area 2 gives 4.
    hit = NavMeshHit{true, onMesh, Vector3::up, distance, 1 << area};
    return true;
}

// Works in two stages: findPath searches for a chain of polygons, then findStraightPath pulls a
// line tight through it and returns the corners. A route that stops short still returns true, with
// status PathPartial.
bool NavMesh::CalculatePath(Vector3 from, Vector3 to, int areaMask, NavMeshPath& path) const {
    path.ClearCorners();
    unsigned int startRef = 0, endRef = 0;
    Vector3 start, end;
    if (!Nearest(from, queryExtents_, areaMask, startRef, start) || !Nearest(to, queryExtents_, areaMask, endRef, end))
        return false;
    const dtQueryFilter filter = MakeFilter(areaMask, areaCosts_);
    dtPolyRef polys[kMaxPathPolys];
    int polyCount = 0;
    const dtStatus found = query_->findPath(startRef, endRef, F(start), F(end), &filter, polys, &polyCount, kMaxPathPolys);
    if (dtStatusFailed(found) || polyCount == 0) return false;
    // If the goal cannot be reached, Detour gives the route to the polygon it found nearest to it,
    // so the last ref differs.
    bool partial = polys[polyCount - 1] != endRef;
    if (partial) {
        // Lead to the point of the last reachable polygon nearest the asked end.
        float closest[3];
        if (dtStatusSucceed(query_->closestPointOnPoly(polys[polyCount - 1], F(end), closest, nullptr))) end = V(closest);
    }
    std::vector<float> corners(static_cast<size_t>(kMaxCorners) * 3);
    int cornerCount = 0;
    const dtStatus straight = query_->findStraightPath(F(start), F(end), polys, polyCount, corners.data(), nullptr,
                                                       nullptr, &cornerCount, kMaxCorners, 0);
    if (dtStatusFailed(straight) || cornerCount == 0) return false;
    // The route has more corners than the buffer holds, so the list ends early.
    if (dtStatusDetail(straight, DT_BUFFER_TOO_SMALL)) partial = true;
    path.corners.reserve(static_cast<size_t>(cornerCount));
    for (int i = 0; i < cornerCount; ++i) path.corners.push_back(V(&corners[static_cast<size_t>(i) * 3]));
    path.status = partial ? NavMeshPathStatus::PathPartial : NavMeshPathStatus::PathComplete;
    return true;
}

bool NavMesh::Raycast(Vector3 from, Vector3 to, NavMeshHit& hit, int areaMask) const {
    hit = NavMeshHit{};
    unsigned int startRef = 0;
    Vector3 start;
    if (!Finite(to) || !Nearest(from, queryExtents_, areaMask, startRef, start)) {
        // Off the mesh nothing can walk anywhere: blocked where it stands.
        hit.position = from;
        return true;
    }
    const dtQueryFilter filter = MakeFilter(areaMask, areaCosts_);
    // Detour gives the wall's position as a fraction of the way from start to to, or FLT_MAX if
    // the ray arrives. Over 10 units, t = 0.25 stops after 2.5.
    float t = FLT_MAX;
    float normal[3] = {0, 0, 0};
    dtPolyRef visited[256];
    int visitedCount = 0;
    if (dtStatusFailed(query_->raycast(startRef, F(start), F(to), &filter, &t, normal, visited, &visitedCount, 256)) ||
        visitedCount == 0) {
        hit.position = start;
        return true;
    }
    const dtPolyRef last = visited[visitedCount - 1];
    unsigned char area = 0;
    mesh_->getPolyArea(last, &area);
    hit.mask = 1 << area;
    const bool blocked = t <= 1.0f;
    Vector3 p = blocked ? Vector3::LerpUnclamped(start, to, t) : to;
    // Detour's ray ignores height, so y is taken from the surface of the last polygon crossed.
    p.y = SurfaceHeight(last, p);
    hit.hit = blocked;
    hit.position = p;
    hit.normal = blocked ? V(normal) : Vector3::zero;
    // Measured from the snapped start, not from the point the caller gave.
    hit.distance = Vector3::Distance(start, p);
    return blocked;
}

bool NavMesh::FindClosestEdge(Vector3 source, NavMeshHit& hit, int areaMask) const {
    hit = NavMeshHit{};
    unsigned int ref = 0;
    Vector3 start;
    if (!Nearest(source, queryExtents_, areaMask, ref, start)) return false;
    const dtQueryFilter filter = MakeFilter(areaMask, areaCosts_);
    float distance = 0;
    float edge[3] = {start.x, start.y, start.z};
    float normal[3] = {0, 0, 0};
    if (dtStatusFailed(query_->findDistanceToWall(ref, F(start), kEdgeSearchRadius, &filter, &distance, edge, normal)))
        return false;
    // With no border in range Detour returns the search radius itself as the distance, so equality
    // also means nothing was found.
    if (distance >= kEdgeSearchRadius) return false;  // no border that near
    unsigned char area = 0;
    mesh_->getPolyArea(ref, &area);
    hit = NavMeshHit{true, V(edge), V(normal), distance, 1 << area};
    return true;
}

// Moves towards to and slides along borders instead of stopping at them. It searches only nearby
// polygons, so it suits short steps rather than routes.
bool NavMesh::MoveAlongSurface(Vector3 from, Vector3 to, int areaMask, Vector3& result) const {
    unsigned int ref = 0;
    Vector3 start;
    if (!Finite(to) || !Nearest(from, queryExtents_, areaMask, ref, start)) return false;
    const dtQueryFilter filter = MakeFilter(areaMask, areaCosts_);
    float moved[3];
    dtPolyRef visited[32];
    int visitedCount = 0;
    if (dtStatusFailed(query_->moveAlongSurface(ref, F(start), F(to), &filter, moved, visited, &visitedCount, 32)) ||
        visitedCount == 0)
        return false;
    result = V(moved);
    // Detour does not set the moved point on the surface, so its height comes from the polygon
    // where the move ended.
    result.y = SurfaceHeight(visited[visitedCount - 1], result);
    return true;
}

void NavMesh::SetAreaCost(int area, float cost) {
    if (area < 0 || area >= kAreaCount || !std::isfinite(cost)) return;
    // Costs below 1 are raised, so 0.5 is stored as 1. Detour's search estimates the remaining
    // cost from plain distance, and cheaper areas would make that too high and could hide the best
    // route.
    areaCosts_[static_cast<size_t>(area)] = cost < 1.0f ? 1.0f : cost;
}

float NavMesh::GetAreaCost(int area) const {
    // An unknown area gives 0, a value SetAreaCost never stores.
    return area >= 0 && area < kAreaCount ? areaCosts_[static_cast<size_t>(area)] : 0.0f;
}

int NavMesh::tileCount() const {
    int n = 0;
    for (int i = 0; i < mesh_->getMaxTiles(); ++i) {
        const dtMeshTile* tile = static_cast<const dtNavMesh*>(mesh_)->getTile(i);
        // A slot without a header holds no tile.
        if (tile && tile->header) ++n;
    }
    return n;
}

int NavMesh::polygonCount() const {
    int n = 0;
    for (int i = 0; i < mesh_->getMaxTiles(); ++i) {
        const dtMeshTile* tile = static_cast<const dtNavMesh*>(mesh_)->getTile(i);
        // Detour's count includes the polygons it makes for off-mesh links.
        if (tile && tile->header) n += tile->header->polyCount;
    }
    return n;
}
