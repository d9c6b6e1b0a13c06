#pragma once
// How a navigation mesh is built from level geometry. All lengths in metres,
// angles in degrees. The defaults suit walking characters on a truck-game
// level: kilometre-sized terrain, props a few metres across.
//
// Recast works on a voxel grid of `cellSize` × `cellHeight` cells; lengths
// given here are turned into whole cells at build time, so a value smaller
// than one cell is rounded (up for height and radius, down for climb).

#include <cstdint>

/// How walkable cells are split into regions before they become polygons.
enum class NavMeshPartition : uint8_t {
    /// Best polygons, slowest; the usual choice for open terrain.
    Watershed,
    /// Fastest; long thin polygons, fine for large flat ground.
    Monotone,
    /// Between the two; good for many small overlapping layers (bridges).
    Layers,
};

struct NavMeshBuildSettings {
    /// Horizontal voxel size (m), 0.05..2. Smaller is finer and slower.
    float cellSize = 0.4f;
    /// Vertical voxel size (m), 0.05..2. The mesh surface lies within half of it of the ground.
    float cellHeight = 0.2f;
    /// Clearance an agent needs above the ground (m).
    float agentHeight = 2.0f;
    /// Agent radius (m): the mesh keeps this far from walls and obstacles.
    float agentRadius = 0.5f;
    /// Highest step an agent walks up (m), e.g. kerbs and rocks.
    float agentMaxClimb = 0.9f;
    /// Steepest walkable ground (degrees, 0..90).
    float agentMaxSlope = 45.0f;
    /// Islands of walkable ground narrower than this (m, side of a square) are dropped.
    float regionMinSize = 3.2f;
    /// Regions smaller than this (m, side of a square) merge into a neighbour when they can.
    float regionMergeSize = 8.0f;
    /// Longest polygon edge along the mesh border (m); 0 for no limit.
    float edgeMaxLength = 12.0f;
    /// How far a simplified border may stray from the voxel outline (m), 0.1..1.5.
    float edgeMaxError = 0.52f;
    /// Most vertices of a polygon, 3..6.
    int vertsPerPoly = 6;
    /// Spacing of height samples on the detail mesh (m); 0 for polygon corners only.
    float detailSampleDistance = 2.4f;
    /// How far the detail mesh may stray from the voxel surface (m).
    float detailSampleMaxError = 0.2f;
    /// Side of a tile in cells (16..1024). Big levels are built tile by tile.
    int tileSize = 128;
    NavMeshPartition partition = NavMeshPartition::Watershed;
    /// Threads for building tiles; 0 for one per core. The result does not depend on it.
    int buildThreads = 0;
};
