#pragma once
// Where scenery must not stand on an environment: its roads (the running
// surface, and for trees and rocks the shoulder too), lakes and bridges, and
// for every level played on it the route a truck and tanker drive (start,
// coupling, checkpoints, stations, passenger zones, the destination, parking
// approaches) and the level's pieces (stations, depot, coins, rings, zones,
// parking bays, hurdles and scans, start positions).
//
// Scenery is drawn, never collided with: it keeps out of the way a player
// drives so nothing is seen passing through a truck.
//
// Every shape is a capsule on the ground (a segment, or a point, with a radius);
// a coarse grid of cells lists the shapes that reach each cell.

#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/math/Vector2.h"

class EnvironmentTerrain;
struct LevelDef;

/// Half the width (m) of the lane kept clear along a route between its points: a truck and tanker
/// cutting the line a little.
inline constexpr float kRouteClearance = 6.5f;

class SceneryKeepOut {
public:
    /// What a shape stands for: roads are the only kind with a shoulder.
    enum class Kind : uint8_t { Road, Water, Bridge, Route, Piece };

    struct Shape {
        Vector2 a, b;
        /// Kept clear within this distance of the segment a..b (m).
        float radius;
        /// Roads: the shoulder beyond `radius` that trees, rocks, bushes and grass keep off too (m).
        float shoulder;
        Kind kind;
    };

    /// The keep-out of `terrain` (roads, lakes, bridges) and of every level in `levels`.
    SceneryKeepOut(const EnvironmentTerrain& terrain, const std::vector<LevelDef>& levels);

    /// True when something of `radius` (m) at `p` (x, z) would reach a shape; `withShoulder` false lets it
    /// stand on a road's shoulder (fences, signs), never on its running surface.
    bool Blocked(Vector2 p, float radius, bool withShoulder = true) const;

    const std::vector<Shape>& shapes() const { return shapes_; }
    /// A digest of every shape: equal keep-outs give equal digests (the placement cache's key).
    uint64_t Digest() const;

    /// A box on the ground (x, z), empty when max < min.
    struct Area {
        Vector2 min{1, 1}, max{0, 0};
        bool empty() const { return max.x < min.x || max.y < min.y; }
        /// Inside the box grown by `margin` (m).
        bool Contains(Vector2 p, float margin = 0) const {
            return !empty() && p.x >= min.x - margin && p.x <= max.x + margin && p.y >= min.y - margin &&
                   p.y <= max.y + margin;
        }
    };
    /// The parking yard: the box round every parking course of the levels, with room to drive round
    /// them; empty where no level has a parking bay. Light poles stand in it, its fence round it, and
    /// nothing grows in it.
    const Area& yard() const { return yard_; }

    /// Adds a shape (tests, and the builders above).
    void Add(const Shape& s);

private:
    void AddLevel(const LevelDef& level);
    void Index(size_t shape);

    Vector2 origin_;
    float cell_ = 32;
    int cols_ = 0, rows_ = 0;
    std::vector<Shape> shapes_;
    Area yard_;
    /// Per cell, the shapes reaching it.
    std::vector<std::vector<uint32_t>> cells_;
};
