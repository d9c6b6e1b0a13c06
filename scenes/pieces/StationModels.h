#pragma once
// The refinery station's models, in the station's frame (origin on the ground
// where the truck stops, +Z along the road the way the truck faces, +X to its
// right, where the plant stands). Made once per process.

#include "engine/math/Vector3.h"
#include "scenes/pieces/PieceKit.h"

namespace pieces {

/// Where the filling arm turns (m, station frame): on its column beside the tanker.
inline constexpr Vector3 kArmPivot{3.9f, 5.0f, -4.0f};
/// Where oil leaves the arm's nozzle (m, station frame), over the tanker's hatch.
inline constexpr Vector3 kNozzle{0.3f, 3.7f, -4.0f};

struct StationModels {
    /// Storage tanks, pipes, the gantry, the control hut and the roadside sign, on a concrete pad.
    Model plant;
    /// The filling arm about its pivot: the boom reaches along -X over the tanker, a hose hangs at its tip.
    Model arm;
    /// Oil pouring from the nozzle (origin at the nozzle, falling along -Y).
    Model oilStream;
    /// A downward arrow about its own vertical (origin at its middle).
    Model arrow;
    /// The canopy over the filling place before and after the station is done up (origin at its middle).
    Model canopyOld, canopyNew;
    /// The patrol notice board, its post reaching 4.5 m down to the ground (origin at the board's middle).
    Model patrolSign;

    static const StationModels& Get();
};

}  // namespace pieces
