#pragma once
// Models of the pieces along a level's route, each in its own frame (+Y up,
// +Z the way its piece faces). Made once per process.

#include <string>

#include "scenes/pieces/PieceKit.h"

namespace pieces {

struct RouteModels {
    /// A checkpoint gate across the road: striped pillars 16.6 m apart and a chequered banner, origin
    /// 0.7 m above the ground (where checkpoints stand), the pillars reaching 1.7 m below it.
    Model gate;
    /// The arrow floating over a gate: pointing along +Z, raised towards the driver behind it.
    Model gateArrow;
    /// A bonus ring to drive through: an upright hoop 5 m across facing ±Z, about its centre.
    Model bonusRing;
    /// A gold coin standing on edge, faces along ±Z, about its own centre.
    Model coin;
    /// The destination depot around a yard 12 m square, origin on the ground in the yard's middle, the
    /// way in from -Z: a shed to the right, an unloading bay at the far end, a sign and flags at the left.
    Model depot;
    /// A bus shelter with its bench and a stop sign, origin on the ground, open to -X (the road).
    Model shelter;
    /// Someone waiting: a simple figure standing at the origin, facing +Z.
    Model person;

    static const RouteModels& Get();
};

}  // namespace pieces
