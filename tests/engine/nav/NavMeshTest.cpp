/*
 * Bakes navigation meshes from small made-up geometry and checks what can be asked of them: paths,
 * nearest points, raycasts, edges, area masks and costs. A NavMeshSource collects the shapes,
 * NavMesh::Build turns it into a mesh or returns null with an error text, and the queries then run
 * on that mesh. Later tests cover threaded builds, the cache file with its input hash, and
 * NavigationWorld, which holds one mesh for a scene. Positions are compared loosely because the
 * surface is built from 0.3 m cells and kept an agent radius away from edges.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>

#include "engine/core/Core.h"
#include "engine/math/Mathf.h"
#include "engine/nav/NavMesh.h"
#include "engine/nav/NavigationWorld.h"

namespace {

// A mask has one bit per area index: Walkable is area 0, so this is 1.
const int kWalkableMask = 1 << NavMesh::GetAreaFromName("Walkable");

NavMeshBuildSettings TestSettings() {
    NavMeshBuildSettings s;
    s.cellSize = 0.3f;
    // Counted in cells: 64 cells of 0.3 m make a tile 19.2 m wide, so the 40 m ground spans
    // several tiles.
    s.tileSize = 64;
    return s;
}

// Uses EXPECT, since a function that returns a value cannot use ASSERT. A failed build therefore
// comes back as null, and callers have to ASSERT the pointer before using it.
std::unique_ptr<NavMesh> BuildOrNull(const NavMeshSource& source, NavMeshBuildSettings settings = TestSettings()) {
    std::string error;
    std::unique_ptr<NavMesh> mesh = NavMesh::Build(source, settings, error);
    EXPECT_TRUE(mesh) << error;
    return mesh;
}

// A 40 m square of flat ground centred on the origin.
NavMeshSource FlatGround() {
    NavMeshSource source;
    source.AddQuad(-20, -20, 20, 20, 0);
    return source;
}

// A heightfield rising along X at `degrees`, 20 m wide, one sample per metre.
NavMeshSource Slope(float degrees) {
    // 21 samples span 20 gaps, one metre each. Heights are stored row by row along Z with X
    // running fastest, so z is the outer loop.
    const int n = 21;
    std::vector<float> heights;
    for (int z = 0; z < n; ++z)
        for (int x = 0; x < n; ++x) heights.push_back(std::tan(degrees * Mathf::Deg2Rad) * static_cast<float>(x));
    NavMeshSource source;
    source.AddHeightfield(n, n, heights, {0, 0, 0}, {20, 20});
    return source;
}

// True when p lies inside a box of the given half extents (turned by yaw about Y) around centre.
bool InsideFootprint(Vector3 p, Vector3 centre, Vector3 half, float yaw) {
    // Undoing the yaw brings the point into the box's own axes, where the test is two plain
    // comparisons. Height is ignored, and the strict comparison counts a point exactly on a side
    // as outside.
    const Vector3 local = Quaternion::Inverse(Quaternion::Euler(0, yaw, 0)) * (p - centre);
    return std::fabs(local.x) < half.x && std::fabs(local.z) < half.z;
}

}  // namespace

TEST(NavMeshTest, GroundMustWindClockwiseSeenFromAbove) {
    std::unique_ptr<NavMesh> mesh = BuildOrNull(FlatGround());
    ASSERT_TRUE(mesh);
    NavMeshHit hit;
    ASSERT_TRUE(mesh->SamplePosition({5, 1, 5}, hit, 2, NavMesh::AllAreas));
    EXPECT_NEAR(hit.position.y, 0, 0.11f);  // half a cell height

    // The same square wound the other way faces down: solid, but nothing to walk on.
    NavMeshSource flipped;
    // The winding decides which way a triangle faces. For 0, 2, 1 the edges run along +X and then
    // +Z, and their cross product points to -Y, so the face looks down.
    flipped.AddTriangles({{-20, 0, -20}, {-20, 0, 20}, {20, 0, -20}, {20, 0, 20}}, {0, 2, 1, 2, 3, 1});
    std::string error;
    EXPECT_FALSE(NavMesh::Build(flipped, TestSettings(), error));
    EXPECT_EQ(error, "navigation build: nothing in the source is walkable");
}

TEST(NavMeshTest, PathGoesAroundABoxObstacleNeverThroughIt) {
    const Vector3 centre{0, 1, 0}, half{3, 1, 3};
    // At 45 degrees the box reaches 3 * 1.414, about 4.24 m, to each side of the route instead of
    // 3, and its sides no longer line up with the cell grid.
    for (float yaw : {0.0f, 45.0f}) {
        SCOPED_TRACE("yaw " + std::to_string(yaw));
        NavMeshSource source = FlatGround();
        source.AddBoxObstacle(centre, half, yaw);
        std::unique_ptr<NavMesh> mesh = BuildOrNull(source);
        ASSERT_TRUE(mesh);

        NavMeshPath path;
        // The ends lie half a metre to either side of the X axis, so the straight line between
        // them crosses the middle of the box.
        ASSERT_TRUE(mesh->CalculatePath({-10, 0, 0.5f}, {10, 0, -0.5f}, NavMesh::AllAreas, path));
        EXPECT_EQ(path.status, NavMeshPathStatus::PathComplete);
        // Start, end and at least one bend.
        ASSERT_GE(path.corners.size(), 3u);
        EXPECT_NEAR(path.corners.front().x, -10, 0.01f);
        EXPECT_NEAR(path.corners.back().x, 10, 0.01f);
        // The straight line is just over 20 m; a real detour has to be clearly longer.
        EXPECT_GT(path.Length(), 20.0f + 0.5f);
        for (size_t i = 1; i < path.corners.size(); ++i)
            for (float t = 0; t <= 1.0f; t += 0.02f) {
                // Corners alone could all be clear while a segment between them cuts through the
                // box, so points are tested along the segment at steps of 0.02.
                const Vector3 p = Vector3::Lerp(path.corners[i - 1], path.corners[i], t);
                EXPECT_FALSE(InsideFootprint(p, centre, half, yaw)) << "segment " << i << " at t " << t;
            }

        // Nobody stands inside the box: the nearest point is outside it, agent radius included.
        NavMeshHit hit;
        ASSERT_TRUE(mesh->SamplePosition({0, 0, 0}, hit, 6, NavMesh::AllAreas));
        // The footprint is grown by 0.4 m, a little less than the agent radius of about 0.5 m, to
        // leave room for cell rounding.
        EXPECT_FALSE(InsideFootprint(hit.position, centre, half + Vector3{0.4f, 0, 0.4f}, yaw));
    }
}

TEST(NavMeshTest, SamplePositionSnapsDownWithinTheDistanceOnly) {
    std::unique_ptr<NavMesh> mesh = BuildOrNull(Slope(10));
    ASSERT_TRUE(mesh);
    // About 1.76 m. The cases are placed relative to this height, so a point at ground + 1.5 is
    // found within 2 m but not within 1 m.
    const float ground = std::tan(10 * Mathf::Deg2Rad) * 10;  // at x = 10
    struct Case {
        Vector3 point;
        float maxDistance;
        bool found;
    } cases[] = {
        {{10, ground + 1.5f, 10}, 2.0f, true},
        {{10, ground + 1.5f, 10}, 1.0f, false},
        {{10, ground - 0.5f, 10}, 1.0f, true},   // just under the surface
        {{40, ground, 10}, 5.0f, false},          // beside the terrain
        {{10, ground + 1.5f, 10}, 0.0f, false},
        {{NAN, 0, 10}, 5.0f, false},
    };
    // The misses cover a point too high, one beyond the terrain, a search distance of zero and a
    // NaN coordinate; the last must fail quietly and not find some arbitrary polygon.
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.point.y) + " within " + std::to_string(c.maxDistance));
        NavMeshHit hit;
        EXPECT_EQ(mesh->SamplePosition(c.point, hit, c.maxDistance, NavMesh::AllAreas), c.found);
        // The flag in the result has to agree with the return value on a miss as well, even though
        // the hit object is new for each case.
        EXPECT_EQ(hit.hit, c.found);
        if (!c.found) continue;
        // One cell of slack sideways: the nearest point on a slope need not be straight below the
        // query.
        EXPECT_NEAR(hit.position.x, 10, 0.3f);
        EXPECT_NEAR(hit.position.z, 10, 0.3f);
        EXPECT_NEAR(hit.position.y, ground, 0.25f);
        EXPECT_NEAR(hit.distance, Vector3::Distance(c.point, hit.position), 1e-4f);
        // The mask in a hit is the area's bit, not its index: area 0 is reported as 1.
        EXPECT_EQ(hit.mask, kWalkableMask);
    }
}

TEST(NavMeshTest, SlopesSteeperThanTheLimitAreNotWalkable) {
    struct Case {
        float degrees;
        bool walkable;
    } cases[] = {{5, true}, {30, true}, {60, false}, {75, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.degrees) + " degrees");
        NavMeshBuildSettings settings = TestSettings();
        settings.agentMaxSlope = 45;
        std::string error;
        std::unique_ptr<NavMesh> mesh = NavMesh::Build(Slope(c.degrees), settings, error);
        // The slope is the only geometry, so when it is too steep nothing walkable remains and the
        // build itself fails. That makes a null mesh the expected result for 60 and 75 degrees.
        EXPECT_EQ(static_cast<bool>(mesh), c.walkable) << error;
        if (!mesh) continue;
        // Height of the surface at x = 18, for instance about 10.4 m at 30 degrees. The ends stay
        // 2 m inside the terrain because the mesh stops short of its border.
        const float top = std::tan(c.degrees * Mathf::Deg2Rad) * 18;
        NavMeshPath path;
        ASSERT_TRUE(mesh->CalculatePath({2, 0, 10}, {18, top, 10}, NavMesh::AllAreas, path));
        EXPECT_EQ(path.status, NavMeshPathStatus::PathComplete);
        EXPECT_NEAR(path.corners.back().y, top, 0.5f);
    }
}

TEST(NavMeshTest, UnreachableEndsGiveAPartialOrInvalidPath) {
    // Two grounds with a 4 m gap from x = -2 to 2, and nothing joining them.
    NavMeshSource islands;
    islands.AddQuad(-20, -10, -2, 10, 0);
    islands.AddQuad(2, -10, 20, 10, 0);
    std::unique_ptr<NavMesh> mesh = BuildOrNull(islands);
    ASSERT_TRUE(mesh);

    NavMeshPath path;
    // A partial path still returns true, so a caller who must arrive has to look at the status and
    // not only at the return value.
    EXPECT_TRUE(mesh->CalculatePath({-10, 0, 0}, {10, 0, 0}, NavMesh::AllAreas, path));
    EXPECT_EQ(path.status, NavMeshPathStatus::PathPartial);
    ASSERT_FALSE(path.corners.empty());
    // The ground ends at x = -2 and the mesh about half a metre earlier, so the path should stop
    // near -2.5.
    EXPECT_LT(path.corners.back().x, -2.0f);  // as near as the first island goes
    EXPECT_GT(path.corners.back().x, -3.5f);

    // In the gap, 30 m overhead, and beyond the ground: none is close enough to be snapped onto
    // the mesh.
    for (Vector3 offMesh : {Vector3{0, 0, 0}, Vector3{10, 30, 0}, Vector3{100, 0, 100}}) {
        // The path object still holds corners from the partial result, or the status of an earlier
        // failure, so this also proves that a failed call clears what it was given.
        EXPECT_FALSE(mesh->CalculatePath({-10, 0, 0}, offMesh, NavMesh::AllAreas, path));
        EXPECT_EQ(path.status, NavMeshPathStatus::PathInvalid);
        EXPECT_TRUE(path.corners.empty());
        EXPECT_FALSE(mesh->CalculatePath(offMesh, {-10, 0, 0}, NavMesh::AllAreas, path));
    }
}

TEST(NavMeshTest, AreaMasksAndNotWalkableGeometry) {
    // Three strips across Z: walkable west, a 6 m middle strip of `middle`, walkable east.
    const auto strips = [](int middle) {
        NavMeshSource source;
        source.AddQuad(-20, -10, -3, 10, 0);
        source.AddQuad(-3, -10, 3, 10, 0, middle);
        source.AddQuad(3, -10, 20, 10, 0);
        return source;
    };
    const int road = 3, jump = NavMesh::GetAreaFromName("Jump"), notWalkable = NavMesh::GetAreaFromName("Not Walkable");
    // A masked-off strip and a Not Walkable one both leave a partial path. The difference is that
    // the mask can be widened to let the road through, while AllAreas cannot bring back geometry
    // that never became mesh.
    struct Case {
        int middle;
        int mask;
        NavMeshPathStatus status;
    } cases[] = {
        {road, NavMesh::AllAreas, NavMeshPathStatus::PathComplete},
        {road, kWalkableMask, NavMeshPathStatus::PathPartial},
        {road, kWalkableMask | (1 << road), NavMeshPathStatus::PathComplete},
        {jump, NavMesh::AllAreas, NavMeshPathStatus::PathComplete},
        {notWalkable, NavMesh::AllAreas, NavMeshPathStatus::PathPartial},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("middle area " + std::to_string(c.middle) + ", mask " + std::to_string(c.mask));
        std::unique_ptr<NavMesh> mesh = BuildOrNull(strips(c.middle));
        ASSERT_TRUE(mesh);
        NavMeshPath path;
        EXPECT_TRUE(mesh->CalculatePath({-10, 0, 0}, {10, 0, 0}, c.mask, path));
        EXPECT_EQ(path.status, c.status);

        NavMeshHit hit;
        // Sampled with AllAreas whatever the path's mask was, so this tells whether the strip
        // exists in the mesh, not whether the path could use it.
        const bool onMiddle = mesh->SamplePosition({0, 0.5f, 0}, hit, 1, NavMesh::AllAreas);
        EXPECT_EQ(onMiddle, c.middle != notWalkable);
        if (onMiddle) {
            EXPECT_EQ(hit.mask, 1 << c.middle);
        }
    }
}

TEST(NavMeshTest, AreaNamesAndCosts) {
    EXPECT_EQ(NavMesh::GetAreaFromName("Walkable"), 0);
    EXPECT_EQ(NavMesh::GetAreaFromName("Not Walkable"), 1);
    EXPECT_EQ(NavMesh::GetAreaFromName("Jump"), 2);
    // Names are matched with case, and an unknown one gives -1. That value must not be used as a
    // shift count to make a mask.
    EXPECT_EQ(NavMesh::GetAreaFromName("walkable"), -1);
    EXPECT_EQ(NavMesh::GetAreaName(2), "Jump");
    EXPECT_EQ(NavMesh::GetAreaName(7), "");

    // A costly strip straight ahead is walked around when the detour is cheaper.
    NavMeshSource source;
    source.AddQuad(-20, -20, 20, -2, 0);
    source.AddQuad(-20, -2, 20, 2, 0, 3);
    source.AddQuad(-20, 2, 20, 20, 0);
    std::unique_ptr<NavMesh> mesh = BuildOrNull(source);
    ASSERT_TRUE(mesh);
    NavMeshPath cheap, costly;
    ASSERT_TRUE(mesh->CalculatePath({-15, 0, 0}, {15, 0, 0}, NavMesh::AllAreas, cheap));
    // At the default cost the straight 30 m line along the strip is the best route.
    EXPECT_NEAR(cheap.Length(), 30, 0.1f);
    // Staying on the strip would now cost 30 * 10 = 300. Leaving it means crossing about 2 m of
    // strip at each end, roughly 40, plus about 30 m of ordinary ground, so the longer walk wins.
    // No rebuild is needed for the new cost.
    mesh->SetAreaCost(3, 10);
    EXPECT_EQ(mesh->GetAreaCost(3), 10);
    ASSERT_TRUE(mesh->CalculatePath({-15, 0, 0}, {15, 0, 0}, NavMesh::AllAreas, costly));
    EXPECT_GT(costly.Length(), 31);
    mesh->SetAreaCost(3, 0.1f);  // below 1 would break the shortest-first search
    // The value is raised to 1, not refused: a refused call would have left the 10.
    EXPECT_EQ(mesh->GetAreaCost(3), 1);
}

TEST(NavMeshTest, RaycastAndClosestEdge) {
    NavMeshSource source = FlatGround();
    source.AddBoxObstacle({0, 1, 0}, {3, 1, 3});
    std::unique_ptr<NavMesh> mesh = BuildOrNull(source);
    ASSERT_TRUE(mesh);

    NavMeshHit hit;
    EXPECT_TRUE(mesh->Raycast({-10, 0, 0}, {10, 0, 0}, hit, NavMesh::AllAreas));
    EXPECT_TRUE(hit.hit);
    EXPECT_NEAR(hit.position.x, -3.5f, 0.35f);  // box side less the agent radius
    // The normal points back towards the start of the ray, out of the blocking edge.
    EXPECT_NEAR(hit.normal.x, -1, 0.05f);
    EXPECT_NEAR(hit.distance, 6.5f, 0.35f);

    // At z = 8 the line passes well clear of the box, which ends at z = 3. An unblocked ray
    // reports its own end point as the position.
    EXPECT_FALSE(mesh->Raycast({-10, 0, 8}, {10, 0, 8}, hit, NavMesh::AllAreas));
    EXPECT_FALSE(hit.hit);
    EXPECT_NEAR(hit.position.x, 10, 1e-3f);

    // The ground ends at x = 20 and the mesh about half a metre inside it, so the edge is 2.5 m
    // from x = 17. The other edges are much further away.
    ASSERT_TRUE(mesh->FindClosestEdge({17, 0, 10}, hit, NavMesh::AllAreas));
    EXPECT_NEAR(hit.position.x, 19.5f, 0.35f);
    EXPECT_NEAR(hit.distance, 2.5f, 0.35f);
    // This point is 40 m off the ground, so there is no polygon to start the search from.
    EXPECT_FALSE(mesh->FindClosestEdge({0, 0, 60}, hit, NavMesh::AllAreas));
}

TEST(NavMeshTest, TilesJoinUpAndThreadsDoNotChangeTheResult) {
    // 60 m at 0.3 m cells in 32-cell tiles: 7 × 7 tiles.
    const int n = 61;
    std::vector<float> heights;
    // Waves between -1 and 1 give the tile borders varied heights, so tiles that do not meet would
    // break the path across them.
    for (int z = 0; z < n; ++z)
        for (int x = 0; x < n; ++x) heights.push_back(std::sin(static_cast<float>(x) * 0.2f) * std::cos(static_cast<float>(z) * 0.15f));
    NavMeshSource source;
    source.AddHeightfield(n, n, heights, {-30, 0, -30}, {60, 60});
    source.AddBoxObstacle({0, 0, 0}, {4, 3, 10}, 30);
    NavMeshBuildSettings settings = TestSettings();
    settings.tileSize = 32;
    settings.buildThreads = 1;
    std::unique_ptr<NavMesh> single = BuildOrNull(source, settings);
    settings.buildThreads = 4;
    std::unique_ptr<NavMesh> pooled = BuildOrNull(source, settings);
    ASSERT_TRUE(single && pooled);
    // 60 / 0.3 is 200 cells, and 200 / 32 is 6.25, rounded up to 7 tiles along each side.
    EXPECT_EQ(single->tileCount(), 49);
    EXPECT_EQ(single->polygonCount(), pooled->polygonCount());

    NavMeshPath a, b;
    ASSERT_TRUE(single->CalculatePath({-25, 0, -25}, {25, 0, 25}, NavMesh::AllAreas, a));
    ASSERT_TRUE(pooled->CalculatePath({-25, 0, -25}, {25, 0, 25}, NavMesh::AllAreas, b));
    EXPECT_EQ(a.status, NavMeshPathStatus::PathComplete);
    ASSERT_EQ(a.corners.size(), b.corners.size());
    // Both meshes must give the same route corner by corner; equal polygon counts alone would not
    // show that the tiles were joined alike.
    for (size_t i = 0; i < a.corners.size(); ++i) EXPECT_EQ(a.corners[i], b.corners[i]);
}

TEST(NavMeshTest, BadInputIsNamedInTheError) {
    struct Case {
        const char* name;
        // Damages a good source or good settings in one way, so that the reported error has a
        // single cause.
        std::function<void(NavMeshSource&, NavMeshBuildSettings&)> spoil;
        std::string error;
    } cases[] = {
        {"empty", [](NavMeshSource& s, NavMeshBuildSettings&) { s.Clear(); },
         "navigation source: no triangles to build from"},
        {"heights", [](NavMeshSource& s, NavMeshBuildSettings&) { s.AddHeightfield(3, 3, {0, 0, 0}, {}, {1, 1}); },
         "navigation source: heightfield 0: heights has 3 values, samplesX × samplesZ is 9"},
        {"index", [](NavMeshSource& s, NavMeshBuildSettings&) { s.AddTriangles({{0, 0, 0}, {0, 0, 1}, {1, 0, 0}}, {0, 1, 3}); },
         "navigation source: triangle soup 1: index 2 is 3, outside the 3 vertices"},
        {"area", [](NavMeshSource& s, NavMeshBuildSettings&) { s.AddQuad(0, 0, 1, 1, 0, 16); },
         "navigation source: triangle soup 1: area 16 is outside 0..15"},
        {"nan", [](NavMeshSource& s, NavMeshBuildSettings&) { s.AddTriangles({{0, NAN, 0}}, {}); },
         "navigation source: triangle soup 1: vertex 0 is not a finite point"},
        {"cell", [](NavMeshSource&, NavMeshBuildSettings& b) { b.cellSize = 0; },
         "navigation build settings: cellSize is 0, must be above 0"},
        {"slope", [](NavMeshSource&, NavMeshBuildSettings& b) { b.agentMaxSlope = 95; },
         "navigation build settings: agentMaxSlope is 95, must be 0..90 degrees"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The ground is triangle soup 0, so shapes added by a case are reported as soup 1. In
        // "index 2 is 3", the 2 is the place in the index list and the 3 the value found there,
        // one past the last of three vertices.
        NavMeshSource source = FlatGround();
        NavMeshBuildSettings settings = TestSettings();
        c.spoil(source, settings);
        std::string error;
        EXPECT_FALSE(NavMesh::Build(source, settings, error));
        EXPECT_EQ(error, c.error);
    }
}

TEST(NavMeshTest, CacheIsReusedOnlyForTheSameInputs) {
    // The directory name includes the address of dir itself. That is allowed inside its own
    // initializer, because only the address is taken and the unfinished object is not read.
    const std::filesystem::path dir = std::filesystem::temp_directory_path() /
                                      ("crudehaul_nav_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
                                       "_" + std::to_string(reinterpret_cast<uintptr_t>(&dir)));
    std::filesystem::create_directories(dir);
    const std::string file = (dir / "level.navcache").string();
    NavMeshSource source = FlatGround();
    source.AddBoxObstacle({0, 1, 0}, {3, 1, 3});
    const NavMeshBuildSettings settings = TestSettings();

    std::string error;
    // With no file there yet, this call has to build the mesh and also write it to disk.
    std::unique_ptr<NavMesh> built = NavMesh::BuildCached(source, settings, file, error);
    ASSERT_TRUE(built) << error;
    ASSERT_TRUE(std::filesystem::exists(file));
    std::unique_ptr<NavMesh> loaded = NavMesh::Load(file, error);
    ASSERT_TRUE(loaded) << error;
    // The stored hash covers geometry and settings together; it is what later decides whether the
    // file may be reused.
    EXPECT_EQ(loaded->inputHash(), source.Hash(settings));
    EXPECT_EQ(loaded->polygonCount(), built->polygonCount());
    NavMeshPath a, b;
    ASSERT_TRUE(built->CalculatePath({-10, 0, 0}, {10, 0, 0}, NavMesh::AllAreas, a));
    ASSERT_TRUE(loaded->CalculatePath({-10, 0, 0}, {10, 0, 0}, NavMesh::AllAreas, b));
    ASSERT_EQ(a.corners.size(), b.corners.size());
    for (size_t i = 0; i < a.corners.size(); ++i) EXPECT_EQ(a.corners[i], b.corners[i]);

    // Other inputs: the stale cache is rebuilt over, and the box is gone from the new mesh.
    NavMeshSource moved = FlatGround();
    EXPECT_NE(moved.Hash(settings), source.Hash(settings));
    {
        LogCapture log;
        std::unique_ptr<NavMesh> rebuilt = NavMesh::BuildCached(moved, settings, file, error);
        ASSERT_TRUE(rebuilt) << error;
        EXPECT_TRUE(log.Contains("Navigation: cache " + file + " is for other inputs; rebuilding"));
        NavMeshHit hit;
        // The ray crosses where the box stood. It would be blocked if the old mesh had been loaded
        // despite the changed source.
        EXPECT_FALSE(rebuilt->Raycast({-10, 0, 0}, {10, 0, 0}, hit, NavMesh::AllAreas));
    }
    // The file now carries the new hash, so the rebuild also replaced the cache on disk.
    EXPECT_EQ(NavMesh::Load(file, error)->inputHash(), moved.Hash(settings));

    // A damaged cache is refused by name and rebuilt.
    std::filesystem::resize_file(file, std::filesystem::file_size(file) / 2);
    EXPECT_FALSE(NavMesh::Load(file, error));
    // Searching backwards from position 0 can match only at the start, so this is a prefix test.
    // The rest of the message is left open, since it depends on where the data runs out.
    EXPECT_EQ(error.rfind("navigation cache " + file + ": ", 0), 0u) << error;
    // For BuildCached a bad file is no failure: it builds afresh, and the next line shows that the
    // file is whole again.
    EXPECT_TRUE(NavMesh::BuildCached(moved, settings, file, error));
    EXPECT_TRUE(NavMesh::Load(file, error)) << error;
    { std::ofstream(file, std::ios::trunc) << "not a mesh"; }
    EXPECT_FALSE(NavMesh::Load(file, error));
    EXPECT_EQ(error, "navigation cache " + file + ": not a navigation cache");
    // A file that cannot be opened gets its own message, distinct from one that opens but has the
    // wrong content.
    EXPECT_FALSE(NavMesh::Load((dir / "missing").string(), error));
    EXPECT_EQ(error, "cannot open navigation cache " + (dir / "missing").string());
    std::filesystem::remove_all(dir);
}

TEST(NavigationWorldTest, HoldsTheSceneMeshUntilTheSceneGoes) {
    World w;
    NavigationWorld& nav = w.Service<NavigationWorld>();
    NavMeshPath path;
    NavMeshHit hit;
    // Before the first build the queries simply return false, so callers need not check for a mesh
    // first.
    EXPECT_FALSE(nav.navMesh());
    EXPECT_FALSE(nav.CalculatePath({0, 0, 0}, {1, 0, 0}, NavMesh::AllAreas, path));
    EXPECT_FALSE(nav.SamplePosition({0, 0, 0}, hit, 2, NavMesh::AllAreas));

    {
        LogCapture log;
        // Build here returns only a bool; the reason for a failure goes to the log at error level.
        EXPECT_FALSE(nav.Build(NavMeshSource{}, TestSettings()));
        EXPECT_TRUE(log.Contains(LogLevel::Error, "Navigation: navigation source: no triangles to build from"));
    }
    ASSERT_TRUE(nav.Build(FlatGround(), TestSettings()));
    EXPECT_TRUE(nav.CalculatePath({-5, 0, 0}, {5, 0, 0}, kWalkableMask, path));
    EXPECT_EQ(path.status, NavMeshPathStatus::PathComplete);
    EXPECT_TRUE(nav.SamplePosition({0, 1, 0}, hit, 2, kWalkableMask));
    // Comparing the pointer, and not just testing for a mesh, shows that the very same object
    // survives the failed build.
    const NavMesh* first = nav.navMesh();
    EXPECT_FALSE(nav.Build(NavMeshSource{}, TestSettings()));
    EXPECT_EQ(nav.navMesh(), first);  // a failed build keeps the old mesh

    // The request takes effect in the following step. The nav reference stays in use afterwards,
    // so the service outlives the scene while the mesh does not.
    w.RequestSceneSwitch("next", [](World&) {});
    w.Step();
    EXPECT_FALSE(nav.navMesh());
}
