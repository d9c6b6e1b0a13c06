#pragma once
// The oil tanker semi-trailer's model: an elliptical tank with dished ends,
// bands, hatches and a walkway with rails on top, a ladder at the back, the
// chassis with its landing legs, king pin plate, mudguards, lamps and valves.

#include <memory>

#include "scenes/models/VehicleModel.h"

/// A fresh build.
std::shared_ptr<const VehicleModel> BuildTankerModel();
/// Built on first use and kept for the process.
std::shared_ptr<const VehicleModel> TankerModel();
