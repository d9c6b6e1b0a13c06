#include "bench/physics/LevelLayout.h"

#include <algorithm>
#include <cmath>

#include "engine/math/Mathf.h"

namespace level_bench {

namespace {

constexpr float kCell = kTerrainSize / static_cast<float>(kTerrainSamples - 1);
constexpr float kLookahead = 15.0f;  // m
constexpr float kWheelbase = 4.6f;   // m, front axle to the middle of the rear pair

// The loop, clockwise from above, by angle: 0 is the start at -x, heading +z.
Vector3 OnLoop(float angle) {
    return kLoopCentre + Vector3{-std::cos(angle), 0.0f, std::sin(angle)} * kLoopRadius;
}
float AngleOnLoop(Vector3 p) { return std::atan2(p.z - kLoopCentre.z, -(p.x - kLoopCentre.x)); }
// Travel direction at that angle: the derivative of OnLoop.
float HeadingAt(float angle) { return std::atan2(std::sin(angle), std::cos(angle)) * Mathf::Rad2Deg; }
Vector3 OutwardAt(float angle) { return Vector3{-std::cos(angle), 0.0f, std::sin(angle)}; }

Vector3 OnGround(Vector3 p, float above) { return {p.x, GroundHeight(p.x, p.z) + above, p.z}; }

Layout Build() {
    Layout layout;
    constexpr float kTurn = 2.0f * Mathf::PI;
    for (int i = 0; i < kCheckpointCount; ++i) {
        const float a = kTurn * (static_cast<float>(i) + 0.5f) / kCheckpointCount;
        layout.checkpoints.push_back({OnGround(OnLoop(a), kCheckpointSize.y * 0.5f - 0.5f), HeadingAt(a)});
    }
    // Coins in the lane and a little to either side, so some are picked up and some missed.
    constexpr float kCoinOffsets[] = {0.0f, 2.5f, 0.0f, -2.5f};
    for (int i = 0; i < kCoinCount; ++i) {
        const float a = kTurn * (static_cast<float>(i) + 0.25f) / kCoinCount;
        layout.coins.push_back(OnGround(OnLoop(a) + OutwardAt(a) * kCoinOffsets[i % 4], 1.0f));
    }
    // Props on the outside of the turn, clear of the road.
    for (int i = 0; i < kPropCount; ++i) {
        const float a = kTurn * (static_cast<float>(i) + 0.5f) / kPropCount;
        layout.props.push_back({OnGround(OnLoop(a) + OutwardAt(a) * 14.0f, kPropSize.y * 0.5f - 0.3f),
                                HeadingAt(a) + 30.0f});
    }
    return layout;
}

}  // namespace

float HillHeight(float x, float z) {
    // Two long swells crossing: gentle enough for a loaded rig at 40 km/h.
    const float u = x - kTerrainOrigin.x, v = z - kTerrainOrigin.z;
    const float h = 4.0f + 2.0f * std::sin(u * 2.0f * Mathf::PI / 140.0f) * std::cos(v * 2.0f * Mathf::PI / 170.0f) +
                    1.5f * std::sin(v * 2.0f * Mathf::PI / 110.0f + 1.0f);
    return std::clamp(h, 0.0f, kTerrainHeight);
}

const std::vector<float>& TerrainHeights() {
    static const std::vector<float> heights = [] {
        std::vector<float> h(static_cast<size_t>(kTerrainSamples) * kTerrainSamples);
        for (int z = 0; z < kTerrainSamples; ++z)
            for (int x = 0; x < kTerrainSamples; ++x)
                h[static_cast<size_t>(z) * kTerrainSamples + static_cast<size_t>(x)] =
                    HillHeight(kTerrainOrigin.x + static_cast<float>(x) * kCell,
                               kTerrainOrigin.z + static_cast<float>(z) * kCell);
        return h;
    }();
    return heights;
}

float GroundHeight(float x, float z) {
    const std::vector<float>& h = TerrainHeights();
    const float gx = std::clamp((x - kTerrainOrigin.x) / kCell, 0.0f, static_cast<float>(kTerrainSamples - 1));
    const float gz = std::clamp((z - kTerrainOrigin.z) / kCell, 0.0f, static_cast<float>(kTerrainSamples - 1));
    const int ix = std::min(static_cast<int>(gx), kTerrainSamples - 2);
    const int iz = std::min(static_cast<int>(gz), kTerrainSamples - 2);
    const float fx = gx - static_cast<float>(ix), fz = gz - static_cast<float>(iz);
    auto at = [&](int cx, int cz) {
        return h[static_cast<size_t>(cz) * kTerrainSamples + static_cast<size_t>(cx)];
    };
    // The height field splits each cell along the diagonal from (x, z+1) to (x+1, z).
    if (fx + fz <= 1.0f) return at(ix, iz) + fx * (at(ix + 1, iz) - at(ix, iz)) + fz * (at(ix, iz + 1) - at(ix, iz));
    return at(ix + 1, iz + 1) + (1.0f - fx) * (at(ix, iz + 1) - at(ix + 1, iz + 1)) +
           (1.0f - fz) * (at(ix + 1, iz) - at(ix + 1, iz + 1));
}

Placement TruckStart() {
    const Vector3 p = OnLoop(0);
    return {{p.x, GroundHeight(p.x, p.z) + 0.75f, p.z}, HeadingAt(0)};
}

const Layout& GetLayout() {
    static const Layout layout = Build();
    return layout;
}

VehicleInput DriveInput(Vector3 truckPosition, Vector3 truckForward, float speedKmh) {
    VehicleInput input;
    input.throttle = 1.0f;
    // Pure pursuit: the front wheel angle whose arc passes through the point ahead.
    const Vector3 target = OnLoop(AngleOnLoop(truckPosition) + kLookahead / kLoopRadius);
    const Vector3 to = target - truckPosition;
    const float alpha = std::atan2(truckForward.z * to.x - truckForward.x * to.z,
                                   truckForward.x * to.x + truckForward.z * to.z);
    const float wheelDegrees = std::atan(2.0f * kWheelbase * std::sin(alpha) / kLookahead) * Mathf::Rad2Deg;
    // Back through the controller's speed-dependent steering lock to a stick position.
    const DriverAids aids = DriveAids();
    const float lock = Mathf::Lerp(aids.lowSpeedSteerAngle, aids.highSpeedSteerAngle,
                                   Mathf::Abs(speedKmh) / aids.highSpeedSteerAngleAtSpeed);
    input.steer = Mathf::Clamp(wheelDegrees / lock, -1.0f, 1.0f);
    return input;
}

DriverAids DriveAids() {
    DriverAids aids;
    aids.speedLimit = kSpeedLimit;
    return aids;
}

}  // namespace level_bench
