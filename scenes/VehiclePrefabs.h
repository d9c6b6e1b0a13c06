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
#include "engine/render/Mesh.h"
#include "scenes/content/VehicleDef.h"

/// On each vehicle: the content entry it was made from (camera framing, look).
class VehicleContent : public Component {
public:
    VehicleDef def;
};

/// Where the tanker's king pin meets a truck's fifth wheel at `attachPoint` (m, truck-local).
Vector3 TrailerSeat(Vector3 attachPoint);

// ---- the models the renderer draws, shared by the gameplay vehicles, the
// coupling cut-scene's stand-ins and the menu's showroom. Parts only: no
// colliders, no physics. Frames are the body's (origin at axle height). ----

/// A coloured shape the renderer draws (no collider): `size` in metres, turned by
/// `euler` (degrees); `gloss` 0..1, or negative for the renderer's default.
GameObject* ModelPart(World& w, GameObject* parent, const std::string& name, Vector3 localPos, Vector3 size,
                      Color colour, PrimitiveType shape = PrimitiveType::Box, Vector3 euler = Vector3::zero,
                      float gloss = -1);
/// The truck's model (scenes/models/TruckModel), one child of `parent` per material.
void AddTruckLook(World& w, GameObject* parent, const VehicleDef& def);
/// The tanker's model (scenes/models/TankerModel), one child of `parent` per material.
void AddTankerLook(World& w, GameObject* parent);
/// One "Wheel<n>" per wheel of the truck, centred at axle height, with its own rims and twin
/// rears: for bodies without a VehicleController or Trailer, whose wheels the renderer does not draw.
void AddTruckWheelLooks(World& w, GameObject* parent, const VehicleDef& def);
/// The same with the tanker's wheels.
void AddTankerWheelLooks(World& w, GameObject* parent);

PrefabRef MakeVehiclePrefab(const VehicleDef& def);
std::vector<PrefabRef> MakeVehiclePrefabs(const std::vector<VehicleDef>& defs);
/// The coupling cut-scene's stand-in of a vehicle: no physics; child 0 the truck
/// model with its wheels (off until the cut-scene), child 1 the tanker it backs onto.
PrefabRef MakeDummyPrefab(const VehicleDef& def);
std::vector<PrefabRef> MakeDummyPrefabs(const std::vector<VehicleDef>& defs);
