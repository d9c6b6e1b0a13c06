#pragma once
// The gameplay scene "GamePlayOffroad": both environments, every level content
// (inactive, one is switched on by the level manager), the free-roam content
// and the vehicle templates, all from content/; the driving controls and the
// overlay screens (GameplayScreens.h), shared by every level.
//
// Cost: environments are made once per process (ContentCache), a navigation
// mesh only when its environment is switched on, and vehicles are templates
// (instantiated when spawned), so a load is a few milliseconds of objects. The
// pieces' models (stations, gates, coins, the depot) are made once per process
// too and shared by every piece of a kind (scenes/pieces/).

#include <vector>

#include "engine/core/Prefab.h"
#include "engine/core/World.h"
#include "scenes/GameplayScreens.h"
#include "scenes/content/EnvironmentDef.h"
#include "scenes/content/LevelDef.h"
#include "scenes/content/VehicleDef.h"

class Image;
class LevelContent;
class LevelManger;

/// What the builder made, for the level manager and tests.
struct GameplayScene {
    GameObject* offRoadEnv = nullptr;
    GameObject* parkingEnv = nullptr;
    EnvironmentTerrainRef offRoadTerrain;
    EnvironmentTerrainRef parkingTerrain;
    /// Index = level number - 1; every root inactive, with a LevelContent.
    std::vector<GameObject*> AllLevelContent;
    std::vector<GameObject*> parkingLevels;
    GameObject* freemode = nullptr;
    GameObject* AllCoins = nullptr;
    GameObject* carPositionFreeMode = nullptr;
    /// Vehicle templates by vehicle number.
    std::vector<PrefabRef> Players;
    std::vector<VehicleDef> vehicles;
    /// The scene's manager, or null when built without one.
    LevelManger* levelManger = nullptr;
    /// The driving controls (always built: the stations share its ring).
    DriveControls drive;
    /// What level play shares of them (and the camera rig, once the manager is built), as handed out.
    GameplayRefs refs;
    /// The overlay screens and their controller; empty when built without the manager.
    GameplayScreens screens;

    /// The content of `mode` and `number` as the level manager picks it (out-of-range numbers give level 1).
    GameObject* Content(const std::string& mode, int number) const;
};

/// Height above the ground at which vehicle markers are placed (m): the body's origin sits at axle height.
inline constexpr float kMarkerHeight = 0.7f;

/// Builds the level content `def` under `parent` (inactive root) on `terrain`; `dummies`
/// are the coupling cut-scene's vehicle stand-ins, by vehicle number. Stations and passenger
/// zones point at the shared widgets of `refs` (any may be unset). Without `withCourse` a parking
/// level gets its markers only, not its bay, hurdles and scan (a level that will not be played).
GameObject* BuildLevelContent(World& world, const LevelDef& def, const EnvironmentTerrain& terrain,
                              GameObject* parent, const std::string& name,
                              const std::vector<PrefabRef>& dummies = {}, const GameplayRefs& refs = {},
                              bool withCourse = true);
/// Builds the environment object (inactive) with its terrain, bridges and water.
GameObject* BuildEnvironment(World& world, const std::string& name, const std::string& objectName,
                             EnvironmentTerrainRef& terrainOut);

struct GameplayBuildOptions {
    /// Adds the LevelManger (which plays the saved mode, level and vehicle at once) and the
    /// screen controller. Off for tests that switch contents on by hand: then every parking course
    /// gets its pieces (bays, hurdles, scans), else only the course the level manager will play.
    bool levelManager = true;
};

/// Builds the whole gameplay scene into `world`.
GameplayScene BuildGamePlayOffroad(World& world, const GameplayBuildOptions& options = {});
