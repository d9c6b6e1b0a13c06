#pragma once
// One level as its content file describes it: the LevelProperties values, the
// start marker and the objective objects with their tags. Positions are world
// metres; a position given as (x, z) is put on the ground when the level is built.

#include <optional>
#include <string>
#include <vector>

#include "engine/math/Vector3.h"
#include "game/common/GameMode.h"
#include "game/common/SceneNames.h"
#include "game/level_play/LevelSettings.h"
#include "scenes/content/ContentError.h"
#include "scenes/content/ParkingCourseDef.h"

/// The game modes' names, as saved in "Mode", and the lengths of their level lists (GameMode.h).
inline constexpr const char* kModeChallange = ModeName(GameMode::Challange);
inline constexpr const char* kModeParking = ModeName(GameMode::Parking);
inline constexpr const char* kModeFree = ModeName(GameMode::Free);
inline constexpr int kChallangeLevels = RulesOf(GameMode::Challange).levelCount;
inline constexpr int kParkingLevels = RulesOf(GameMode::Parking).levelCount;

/// The coupling zone of a level that starts without a trailer; its options are the cut-scene's.
struct LevelAttachDef : CouplingDef {
    LevelVolume zone;
    /// Where the vehicle reappears with the trailer coupled.
    LevelPlacement truckPosition;
};

/// The two kinds of refinery station; the zone's tag names the kind.
inline constexpr const char* kStationPark = Tags::Park;
inline constexpr const char* kStationFuelPark = Tags::FuelPark;

/// A refinery station along the route where the tanker is filled; its options are the station's.
struct LevelStationDef : StationDef {
    /// kStationPark (the OilRefainery station) or kStationFuelPark (the OilParkRefainery station).
    std::string kind = kStationPark;
    /// Tagged with `kind`: the truck standing in it starts the station; sized for the parked rig.
    LevelVolume zone;
    /// Where the cut-scene parks the truck: in the zone, facing along the road.
    LevelPlacement position;
};

/// A passenger level's zones: pick the passenger up, then drop them off (which completes the level).
struct LevelPassengerDef {
    /// The pick-up zone.
    LevelVolume pickup;
    /// The drop-off zone, shown once the passenger is aboard.
    LevelVolume dropoff;
    /// Where the waiting passenger stands.
    LevelPlacement passenger;
};

struct LevelDef {
    /// Relative path of the file it came from.
    std::string file;
    std::string mode;
    int number = 1;
    std::string environment;
    LevelPropertiesDef properties;
    LevelPlacement playerposition;
    std::optional<LevelAttachDef> attach;
    /// The checkpoint chain, in driving order.
    std::vector<LevelPlacement> checkpoints;
    /// The destination: required in objective levels, not allowed where a station or a drop-off ends the level.
    std::optional<LevelVolume> finish;
    /// Parking levels: the bay where the truck must be parked.
    std::optional<LevelParkingSpotDef> parkingSpot;
    /// Parking levels: what must not be touched on the way.
    std::vector<LevelHurdleDef> hurdles;
    /// Parking levels: the security scan before the bay, or none.
    std::optional<LevelScanDef> scan;
    std::vector<LevelPlacement> coins;
    /// Bonus rings, tagged "CheckPoint".
    std::vector<LevelPlacement> rings;
    std::vector<LevelVolume> water;
    std::vector<LevelVolume> fail;
    /// Refinery stations, in driving order (objective levels).
    std::vector<LevelStationDef> stations;
    /// Passenger pick-up and drop-off, or none.
    std::optional<LevelPassengerDef> passenger;
    /// Free roam only: the time allowance (s).
    int timeForFreeCoin = 0;
};

/// Relative path of a level's file: levels/challange/07.json, levels/parking/12.json, levels/free.json.
/// `mode` is a stored mode name; any other text reads as the objective list (RulesOfStored).
std::string LevelFile(const std::string& mode, int number);
/// Reads the level `number` (1-based) of `mode`; false with the problems added to `errors`.
bool LoadLevel(const std::string& mode, int number, LevelDef& out, ContentErrors& errors);
/// Reads a level file by relative path; `mode` and `number` are what the file must say.
bool LoadLevelFile(const std::string& relativeFile, const std::string& mode, int number, LevelDef& out,
                   ContentErrors& errors);
