#pragma once
// The player trucks' models, from a vehicle's `visual` description and its
// wheels: a cab-over or long-hood cab (windscreen, side windows, grille,
// lamps, mirrors, optional sleeper, roof fairing, bull bar, light bar),
// chassis rails, fuel tanks, fenders, exhaust stacks and the fifth wheel.
// The colliders stay the plain boxes of VehiclePrefabs; the model fills them.

#include <memory>

#include "scenes/models/VehicleModel.h"

struct VehicleDef;

/// A fresh build of `def`'s model (meshes and all).
std::shared_ptr<const VehicleModel> BuildTruckModel(const VehicleDef& def);
/// `def`'s model, built on first use and kept for the process (one per distinct look).
std::shared_ptr<const VehicleModel> TruckModel(const VehicleDef& def);
