#include "app/desktop/MeshData.h"

#include <gtest/gtest.h>

#include <cmath>

#include "app/desktop/TerrainMesh.h"

namespace {

void ExpectNear(Vector3 a, Vector3 b, float tol = 1e-3f) {
    EXPECT_NEAR(a.x, b.x, tol);
    EXPECT_NEAR(a.y, b.y, tol);
    EXPECT_NEAR(a.z, b.z, tol);
}

void ExpectWellFormed(const MeshData& d) {
    ASSERT_FALSE(d.indices.empty());
    EXPECT_EQ(d.indices.size() % 3, 0u);
    for (uint32_t i : d.indices) ASSERT_LT(i, d.vertices.size());
    for (const MeshVertex& v : d.vertices) {
        const float len = std::sqrt(v.normal[0] * v.normal[0] + v.normal[1] * v.normal[1] + v.normal[2] * v.normal[2]);
        EXPECT_NEAR(len, 1.0f, 1e-3f);
    }
}

TEST(MeshData, PrimitivesFillTheirSizeAroundTheOrigin) {
    struct Case {
        PrimitiveType kind;
        Vector3 size, min, max;
    };
    const Case cases[] = {
        {PrimitiveType::Box, {2, 4, 6}, {-1, -2, -3}, {1, 2, 3}},
        {PrimitiveType::Sphere, {2, 2, 2}, {-1, -1, -1}, {1, 1, 1}},
        {PrimitiveType::Cylinder, {1, 3, 1}, {-0.5f, -1.5f, -0.5f}, {0.5f, 1.5f, 0.5f}},
        {PrimitiveType::Capsule, {1, 4, 1}, {-0.5f, -2, -0.5f}, {0.5f, 2, 0.5f}},
        {PrimitiveType::Plane, {10, 0, 4}, {-5, 0, -2}, {5, 0, 2}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.kind));
        const MeshData d = BuildPrimitive(c.kind, c.size);
        ExpectWellFormed(d);
        ExpectNear(d.Min(), c.min);
        ExpectNear(d.Max(), c.max);
    }
}

TEST(MeshData, CustomMeshesGetFaceNormalsAndSkipBadIndices) {
    Mesh m;
    m.kind = PrimitiveType::Custom;
    m.vertices = {{0, 0, 0}, {0, 0, 1}, {1, 0, 0}};
    m.triangles = {0, 1, 2, 0, 1, 7};  // the second triangle points past the vertices
    const MeshData d = BuildCustom(m);
    ASSERT_EQ(d.indices.size(), 3u);
    // Left-handed, clockwise from above: the face looks up.
    for (const MeshVertex& v : d.vertices) ExpectNear({v.normal[0], v.normal[1], v.normal[2]}, Vector3::up);
}

TEST(TerrainMesh, FollowsTheHeightsAndColoursBySlopeAndWater) {
    TerrainMeshSettings s;
    s.size = {100, 50, 100};
    s.maxCells = 10;
    s.waterLevel = 2;
    // Along x: a shore under the water at 0, a flat meadow from 40 to 80, then a steep wall.
    const auto height = [](float x, float) { return x < 40 ? x * 0.25f : x < 80 ? 10.0f : 10 + (x - 80) * 3; };
    const MeshData d = BuildTerrainMesh(height, s);
    ExpectWellFormed(d);
    EXPECT_GE(d.vertices.size(), 11u * 11u);  // the grid, then its skirts
    ExpectNear(d.Max(), {100, 70, 100});
    const MeshVertex& shore = d.vertices[0];   // x = 0, 2 m below the water line
    const MeshVertex& meadow = d.vertices[6];  // x = 60, flat, 8 m above the water
    const MeshVertex& cliff = d.vertices[9];   // x = 90, on the wall
    EXPECT_GT(shore.color[0], meadow.color[0]);   // sand is redder than grass
    EXPECT_GT(meadow.color[1], meadow.color[2] + 0.1f);  // grass is green
    EXPECT_LT(cliff.normal[1], 0.5f);
    EXPECT_GT(cliff.color[2], meadow.color[2]);   // rock is greyer than grass
}

TEST(TerrainMesh, RoadPaintTurnsTheGroundToRoad) {
    TerrainMeshSettings s;
    s.size = {100, 50, 100};
    s.maxCells = 10;
    s.roadPaint = [](float x, float) { return x < 50 ? 1.0f : 0.0f; };  // a road over the west half
    const MeshData d = BuildTerrainMesh([](float, float) { return 10.0f; }, s);
    const MeshVertex& road = d.vertices[2];     // x = 20
    const MeshVertex& meadow = d.vertices[8];   // x = 80
    const float want[3] = {kRoadColor.r, kRoadColor.g, kRoadColor.b};
    for (int c = 0; c < 3; ++c) EXPECT_NEAR(road.color[c], want[c], 0.06f);
    EXPECT_GT(meadow.color[1], meadow.color[2] + 0.1f);  // still grass
}

TEST(TerrainMesh, ChunksCoverEveryTriangleAtEachDetailWithinTheirBounds) {
    TerrainMeshSettings s;
    s.size = {700, 50, 700};
    s.maxCells = 70;  // not a multiple of the chunk size: the last row of chunks is narrower (and odd)
    std::vector<TerrainChunk> chunks;
    const auto height = [](float x, float z) { return 10 + std::sin(x * 0.02f) * std::cos(z * 0.03f) * 8; };
    const MeshData d = BuildTerrainMesh(height, s, &chunks);
    ASSERT_EQ(chunks.size(), 9u);
    uint32_t next = 0;
    for (const TerrainChunk& c : chunks)
        for (const TerrainChunk::Range& r : c.lods) {
            EXPECT_EQ(r.firstIndex, next);
            next += r.indexCount;
            for (uint32_t i = r.firstIndex; i < r.firstIndex + r.indexCount; ++i) {
                const MeshVertex& v = d.vertices[d.indices[i]];
                EXPECT_TRUE(v.position[0] >= c.min.x - 1e-3f && v.position[0] <= c.max.x + 1e-3f);
                EXPECT_TRUE(v.position[1] >= c.min.y - 1e-3f && v.position[1] <= c.max.y + 1e-3f);
                EXPECT_TRUE(v.position[2] >= c.min.z - 1e-3f && v.position[2] <= c.max.z + 1e-3f);
            }
        }
    EXPECT_EQ(next, d.indices.size());
    // The coarse level has about a quarter of the triangles of the fine one.
    EXPECT_LT(chunks[0].lods[1].indexCount * 3, chunks[0].lods[0].indexCount);
}

TEST(TerrainMesh, SurvivesBadHeightsAndSizes) {
    TerrainMeshSettings s;
    s.size = {0, 0, -5};
    s.maxCells = 0;
    const MeshData d = BuildTerrainMesh([](float, float) { return std::nanf(""); }, s);
    ExpectWellFormed(d);
    for (const MeshVertex& v : d.vertices) EXPECT_TRUE(std::isfinite(v.position[1]));
}

}  // namespace
