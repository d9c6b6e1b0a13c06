#pragma once
// A vehicle of the shop and of the gameplay scene's vehicle list, as
// content/vehicles.json describes it. Entries are in selection order; the
// entry's `index` is its vehicle number ("SELECTEDPlayer").

#include "game/cameras/CameraFraming.h"
#include <string>
#include <vector>

#include "engine/math/Vector3.h"
#include "engine/render/Color.h"
#include "scenes/content/ContentError.h"
#include "sdk/vehicle/VehicleSettings.h"

/// The bars of the selection screen, 0..100 each.
struct VehicleStats {
    int speed = 50, power = 50, brake = 50, handling = 50;
};

/// How the follow camera frames the vehicle (m): alone, with one trailer, with two.

/// The cab's shape: flat-fronted over the front axle, or behind a long bonnet.
enum class CabStyle { CabOver, LongHood };

/// What the renderer draws. `length`, `width` and `cabHeight` also size the colliders (a body box
/// with a cab box on it); the rest only changes the model.
struct VehicleVisualDef {
    /// The chassis paint: fenders, side skirts, roof fairing, bumper ends.
    Color bodyColour{0.5f, 0.5f, 0.5f};
    /// The cab's (and bonnet's) paint.
    Color cabColour{0.8f, 0.8f, 0.8f};
    /// The stripe along the cab and the sun visor.
    Color accentColour{0.9f, 0.9f, 0.9f};
    Color rimColour{0.62f, 0.64f, 0.66f};
    /// m.
    float length = 7.6f, width = 2.5f, cabHeight = 1.4f;
    CabStyle cabStyle = CabStyle::CabOver;
    /// A sleeper box behind the seats (the cab fills its collider's length).
    bool sleeper = false;
    /// A wind deflector on the roof.
    bool roofFairing = false;
    /// Exhaust stacks behind the cab (0: the pipe ends under the chassis).
    int stacks = 1;
    bool bullBar = false;
    /// Lamps along the roof's front edge.
    bool lightBar = false;
    /// Two tyres on each driven wheel.
    bool twinRears = false;
};

struct VehicleDef {
    int index = 0;
    std::string name;
    /// Coins.
    int price = 0;
    /// Rewarded videos that open the vehicle instead of a trial run (1..50); 0 when it has none.
    int videosToUnlock = 0;
    VehicleStats stats;
    /// Physics tuning for VehicleController::Apply.
    VehicleSettings physics = VehicleSettings::DefaultTruck();
    /// Steering locks (degrees).
    float lowSpeedSteerAngle = 30, highSpeedSteerAngle = 8;
    VehicleCameraDef camera;
    /// The fifth wheel (m, local).
    Vector3 trailerAttachPoint = kDefaultTruckAttachPoint;
    VehicleVisualDef visual;
};

/// Fewest vehicles the list must hold (the daily reward of day 7 unlocks vehicle 11).
inline constexpr int kMinVehicles = 12;
/// Most videos a vehicle may ask for.
inline constexpr int kMaxVideosToUnlock = 50;

/// Reads vehicles.json (or `relativeFile`); false with the problems added to `errors`.
bool LoadVehicles(std::vector<VehicleDef>& out, ContentErrors& errors, const std::string& relativeFile = "vehicles.json");
