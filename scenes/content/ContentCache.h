#pragma once
// What the scenes read from content/, loaded with its fallbacks:
// a bad file is logged ("Content: file: path: problem") and replaced, never fatal.
//
//  - an environment that does not load becomes a flat plain of the same name;
//  - a level that does not load is played as the first loadable level of its
//    list (as an out-of-range level number is), or as a plain drive ahead;
//  - a vehicle list that does not load becomes twelve stock trucks;
//  - a coin store that does not load offers its three stock offers.
//
// Environment terrains (heights, bridges, navigation input) are costly to make
// and are kept for the process, keyed by the file's text, so a second scene
// load reuses them. The vehicle list and the store are kept the same way (a
// file that does not load is read, and reported, again on every load).

#include <memory>
#include <string>
#include <vector>

#include "engine/nav/NavMeshBuildSettings.h"
#include "engine/nav/NavMeshSource.h"
#include "scenes/content/EnvironmentDef.h"
#include "scenes/content/LevelDef.h"
#include "scenes/content/StoreDef.h"
#include "scenes/content/VehicleDef.h"

/// An environment ready to be built into a scene.
struct LoadedEnvironment {
    EnvironmentTerrainRef terrain;
    /// Ground, water (not walkable) and bridge decks for the navigation mesh.
    std::shared_ptr<const NavMeshSource> navSource;
    /// Where the built mesh is cached on disk.
    std::string navCachePath;
};

/// Navigation settings for a truck-sized agent on a kilometre-sized terrain.
NavMeshBuildSettings TruckNavSettings();

/// The environment `name` ("offroad", "parking"), from the process cache when its file is unchanged.
LoadedEnvironment LoadEnvironmentCached(const std::string& name);
/// Level `number` of `mode`, or its fallback. `errors` receives what was wrong (also logged).
LevelDef LoadLevelOrFallback(const std::string& mode, int number, ContentErrors* errors = nullptr);
/// Every level of every mode whose file loads and stands in environment `name` ("offroad", "parking"), in
/// list order (objective, parking, free roam); from the cache, and quiet: a file that does not load is left
/// out here and reported where the scene loads it.
std::vector<LevelDef> LevelsOnEnvironment(const std::string& name);
/// Every vehicle, or twelve stock trucks when vehicles.json does not load.
std::vector<VehicleDef> LoadVehiclesOrFallback(ContentErrors* errors = nullptr);
/// The coin store's offers, or 1 video for 500, 3 for 2,000 and 5 for 4,000 coins when store.json does not load.
StoreDef LoadStoreOrFallback(ContentErrors* errors = nullptr);
/// Writes each problem to the log as "Content: " + message.
void LogContentErrors(const ContentErrors& errors);
/// Forgets the cached environments, vehicles and store (tests that rewrite content).
void ClearContentCache();
