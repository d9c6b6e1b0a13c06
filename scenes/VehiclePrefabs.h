#pragma once
// The player vehicle templates of the gameplay scene, one per vehicles.json
// entry: a truck body (Rigidbody, colliders on the "Vehicle" layer,
// VehicleController tuned from the entry, TrailerCoupling at its fifth wheel)
// with its tanker child "trailerBody" (Trailer + Rigidbody, its valve
// "truckKnob"), an inactive "secondTrailer", the pointer "arrow", the pick-up
// effects, the mini-map's route source "DrawMapPath" (with a navigation agent
// that never walks) and icon, and the TriggerObject that ties them to the level.

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Prefab.h"
#include "scenes/content/VehicleDef.h"

/// On each vehicle: the content entry it was made from (camera framing, look).
class VehicleContent : public Component {
public:
    VehicleDef def;
};

/// Where the tanker's king pin meets a truck's fifth wheel at `attachPoint` (m, truck-local).
Vector3 TrailerSeat(Vector3 attachPoint);

PrefabRef MakeVehiclePrefab(const VehicleDef& def);
std::vector<PrefabRef> MakeVehiclePrefabs(const std::vector<VehicleDef>& defs);
/// The coupling cut-scene's stand-in of a vehicle: no physics; child 0 the truck
/// model (off until the cut-scene), child 1 the tanker it backs onto.
PrefabRef MakeDummyPrefab(const VehicleDef& def);
std::vector<PrefabRef> MakeDummyPrefabs(const std::vector<VehicleDef>& defs);
