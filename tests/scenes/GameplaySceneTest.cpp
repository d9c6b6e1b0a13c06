// The gameplay scene built from content: every level's start marker stands on
// the ground, its objectives are reachable over the navigation mesh, and a
// truck with its tanker stands still at the start.

#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/Core.h"
#include "engine/nav/NavigationWorld.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/prefs/ScopedPrefStore.h"
#include "engine/scene/SceneManager.h"
#include "game/level_play/LevelManger.h"
#include "game/level_play/LevelProperties.h"
#include "game/level_play/objectives/OilParkRefainery.h"
#include "game/level_play/objectives/OilRefainery.h"
#include "game/level_play/objectives/TruckAttachHandler.h"
#include "game/saved_progress/PrefsManager.h"
#include "scenes/GameplayScene.h"
#include "scenes/LevelContent.h"
#include "scenes/SceneCatalog.h"
#include "scenes/VehiclePrefabs.h"
#include "sdk/vehicle/MobileInputManager.h"
#include "sdk/vehicle/Trailer.h"
#include "sdk/vehicle/TrailerCoupling.h"
#include "sdk/vehicle/VehicleController.h"

namespace {

std::string Describe(Vector3 v) {
    return "(" + std::to_string(v.x) + ", " + std::to_string(v.y) + ", " + std::to_string(v.z) + ")";
}

class GameplaySceneTest : public ::testing::Test {
protected:
    // At 0.02 s a frame, one simulated second is 50 frames, whatever the speed of the machine.
    GameplaySceneTest() { w.simulatedClock()->SetFrameStep(0.02); }

    // Declared before the world, so the preference store is set up first and is still there while
    // the world is torn down.
    ScopedPrefStore prefs;
    World w;
};

/// Ground under `p` by a ray from 3 m above, or NaN without a hit.
float GroundBelow(PhysicsWorld& physics, Vector3 p) {
    RaycastHit hit;
    const uint32_t ground = LayerMask::GetMask("Ground");
    // The ray is 20 m long and starts 3 m up, so it finds ground down to 17 m below `p`. The layer
    // mask and the ignored triggers keep other colliders, such as trigger zones, from passing as
    // ground.
    if (!physics.Raycast(p + Vector3{0, 3, 0}, Vector3::down, hit, 20, ground, QueryTriggerInteraction::Ignore))
        return NAN;
    return hit.point.y;
}

// The null assertion leaves only this helper, so the calling test carries on with its next
// objective. A path that gets only part of the way counts as unreachable.
void ExpectReachable(NavigationWorld& nav, Vector3 from, GameObject* to, const std::string& what) {
    ASSERT_NE(to, nullptr) << what;
    NavMeshPath path;
    nav.CalculatePath(from, to->transform().position(), NavMesh::AllAreas, path);
    EXPECT_EQ(path.status, NavMeshPathStatus::PathComplete) << what << " at " << Describe(to->transform().position());
}

}  // namespace

TEST_F(GameplaySceneTest, BuildsEveryLevelInactive) {
    // Without the level manager no level is picked and started, so the active flags below are
    // those the builder left.
    const GameplayScene scene = BuildGamePlayOffroad(w, {.levelManager = false});
    ASSERT_EQ(scene.AllLevelContent.size(), 25u);
    ASSERT_EQ(scene.parkingLevels.size(), 40u);
    ASSERT_GE(scene.Players.size(), 12u);
    EXPECT_FALSE(scene.offRoadEnv->activeSelf());
    EXPECT_FALSE(scene.parkingEnv->activeSelf());
    for (GameObject* c : scene.AllLevelContent) {
        EXPECT_FALSE(c->activeSelf());
        const LevelContent* lc = c->GetComponent<LevelContent>();
        ASSERT_NE(lc, nullptr);
        EXPECT_NE(lc->playerposition.get(), nullptr);
        // Every level ends somewhere: a destination, a station that completes it, or a drop-off.
        bool completingStation = false;
        // Gathers over all stations: one completing station anywhere in the level is enough.
        for (const LevelStationDef& s : lc->def.stations) completingStation |= s.isCompleteLevel;
        EXPECT_TRUE(lc->finish || completingStation || lc->passengerDropoff) << c->name;
        if (lc->finish) {
            EXPECT_EQ(lc->finish->tag, "Finish");
        }
        EXPECT_EQ(lc->stations.size(), lc->def.stations.size()) << c->name;
        // The two sides must agree in both directions: a level that starts with its trailer
        // coupled has no attach marker, and one that starts uncoupled must have one.
        EXPECT_EQ(lc->attach.get() != nullptr, !lc->def.properties.isTrailor) << c->name;
        if (lc->attach) {
            EXPECT_EQ(lc->attach->tag, "Attach");
        }
    }
    // Numbers past the last level fall back to the first one. They do not wrap round: 27 over 25
    // levels would wrap to index 1, but index 0 is expected, and likewise for 42 over 40 parking
    // levels.
    EXPECT_EQ(scene.Content(kModeChallange, 27), scene.AllLevelContent[0]);
    EXPECT_EQ(scene.Content(kModeParking, 42), scene.parkingLevels[0]);
    EXPECT_EQ(scene.Content(kModeFree, 1), scene.freemode);
    EXPECT_FALSE(scene.AllCoins->activeSelf());
    EXPECT_EQ(scene.carPositionFreeMode->name, "carPositionFreeMode");
}

TEST_F(GameplaySceneTest, EveryLevelsComponentsKeepTheirContentSettingsWhole) {
    const GameplayScene scene = BuildGamePlayOffroad(w, {.levelManager = false});
    std::vector<GameObject*> all = scene.AllLevelContent;
    all.insert(all.end(), scene.parkingLevels.begin(), scene.parkingLevels.end());
    all.push_back(scene.freemode);
    for (GameObject* c : all) {
        const LevelContent* lc = c->GetComponent<LevelContent>();
        const LevelProperties* props = c->GetComponent<LevelProperties>();
        ASSERT_TRUE(lc && props) << c->name;
        // Compares the settings as one value, so the test does not have to name the single fields
        // that are copied from the content.
        EXPECT_TRUE(props->settings == lc->def.properties) << c->name;
        EXPECT_EQ(props->playerposition.get(), lc->playerposition.get());
        EXPECT_EQ(props->levelTime, lc->def.properties.levelTime);  // the game's names read the settings
        for (size_t i = 0; i < lc->stations.size(); ++i) {
            const StationDef& def = lc->def.stations[i];
            // The station component sits on the station's first child, not on the station object
            // itself. A builder that puts another child first would break this lookup.
            GameObject* sequence = &lc->stations[i]->transform().GetChild(0)->gameObject();
            if (const OilRefainery* r = sequence->GetComponent<OilRefainery>())
                EXPECT_TRUE(r->settings == def) << c->name << " station " << i + 1;
            else if (const OilParkRefainery* p = sequence->GetComponent<OilParkRefainery>())
                EXPECT_TRUE(p->settings == def) << c->name << " station " << i + 1;
            else
                ADD_FAILURE() << c->name << " station " << i + 1 << " has no station component";
        }
        if (lc->def.attach) {
            const TruckAttachHandler* h = c->GetComponentInChildren<TruckAttachHandler>(true);
            ASSERT_NE(h, nullptr) << c->name;
            // The handler's settings are only the coupling part of the attach definition, so the
            // definition is narrowed to that base before the two are compared.
            EXPECT_TRUE(h->settings == static_cast<const CouplingDef&>(*lc->def.attach)) << c->name;
            EXPECT_EQ(h->truckPosition.get(), lc->truckPosition.get());
        }
    }
}

TEST_F(GameplaySceneTest, SceneCatalogRegistersTheThreeScenes) {
    SceneManager& scenes = w.Service<SceneManager>();
    RegisterScenes(scenes);
    EXPECT_EQ(scenes.BuildIndexOf("splash"), 0);
    EXPECT_EQ(scenes.BuildIndexOf("MenuScene"), 1);
    EXPECT_EQ(scenes.BuildIndexOf("GamePlayOffroad"), 2);
    ASSERT_TRUE(scenes.LoadScene("GamePlayOffroad"));
    w.Step();
    EXPECT_EQ(scenes.activeScene(), "GamePlayOffroad");
    // The `true` includes inactive objects. It is needed because levels are built switched off,
    // and the total covers the challenge levels, the parking levels and free mode.
    EXPECT_EQ(w.FindObjectsOfType<LevelContent>(true).size(), 25u + 40u + 1u);
}

// One environment at a time, as the level manager switches them on.
TEST_F(GameplaySceneTest, StartMarkersStandOnGroundAndObjectivesAreReachable) {
    const GameplayScene scene = BuildGamePlayOffroad(w, {.levelManager = false});
    PhysicsWorld& physics = w.Service<PhysicsWorld>();
    NavigationWorld& nav = w.Service<NavigationWorld>();
    struct Env {
        GameObject* root;
        const std::vector<GameObject*>* levels;
    };
    for (const Env& env : {Env{scene.offRoadEnv, &scene.AllLevelContent}, Env{scene.parkingEnv, &scene.parkingLevels}}) {
        SCOPED_TRACE(env.root->name);
        // Both environments are set on every pass, so exactly one is active. Otherwise the ground
        // and navigation mesh of the one tested before could answer for the current one.
        scene.offRoadEnv->SetActive(env.root == scene.offRoadEnv);
        scene.parkingEnv->SetActive(env.root == scene.parkingEnv);
        ASSERT_NE(nav.navMesh(), nullptr);
        // A copy, because free mode is appended for the off-road pass and the scene's own list
        // must stay as built.
        std::vector<GameObject*> contents = *env.levels;
        if (env.root == scene.offRoadEnv) contents.push_back(scene.freemode);
        for (GameObject* c : contents) {
            SCOPED_TRACE(c->name);
            const LevelContent* lc = c->GetComponent<LevelContent>();
            const Vector3 start = lc->playerposition->transform().position();
            const float ground = GroundBelow(physics, start);
            // Stops the test on a missing hit, since every check after this one starts from a
            // marker that has ground under it.
            ASSERT_FALSE(std::isnan(ground)) << "nothing under the start marker at " << Describe(start);
            // The marker hangs kMarkerHeight above its place, so that height is taken off before
            // comparing with the ground. The remaining difference may be up to 1 m either way.
            EXPECT_NEAR(start.y - kMarkerHeight, ground, 1.0f);
            // Each objective is optional, so a null one is passed over here. Without these guards
            // the helper would report it as a failure.
            if (lc->attach) ExpectReachable(nav, start, lc->attach, "Attach");
            if (lc->truckPosition) ExpectReachable(nav, start, lc->truckPosition, "truckPosition");
            for (GameObject* cp : lc->checkpoints) ExpectReachable(nav, start, cp, cp->name);
            if (lc->finish) ExpectReachable(nav, start, lc->finish, "Finish");
            if (lc->parkingSpot) ExpectReachable(nav, start, lc->parkingSpot, "ParkingSpot");
        }
        // Water is no way through: the middle of every lake is off the mesh.
        const EnvironmentDef& def = (env.root == scene.offRoadEnv ? scene.offRoadTerrain : scene.parkingTerrain)->def();
        for (const LakeDef& lake : def.lakes) {
            NavMeshHit hit;
            // The search radius is 2 m, so the test asks for more than a hole at the centre: no
            // mesh may lie within 2 m of it.
            EXPECT_FALSE(nav.SamplePosition({lake.centre.x, def.waterLevel, lake.centre.y}, hit, 2.0f, NavMesh::AllAreas))
                << "lake at " << lake.centre.x << ", " << lake.centre.y;
        }
    }
}

// Through the level manager, as a player gets there from the menu: the saved
// mode, level and (unlocked) vehicle are played, and the truck (with its tanker when the
// level starts coupled) settles at the start marker.
TEST(GameplaySceneLevels, SavedLevelIsPlayedAndTheTruckStandsAtTheStart) {
    struct Case {
        const char* mode;
        int number;
        int vehicle;
    };
    for (const Case c : {Case{kModeChallange, 1, 0}, Case{kModeChallange, 25, 11}, Case{kModeParking, 1, 3},
                         Case{kModeParking, 40, 7}, Case{kModeFree, 1, 5}}) {
        SCOPED_TRACE(std::string(c.mode) + " " + std::to_string(c.number));
        // Store and world are created afresh for each case, so no saved value, level or vehicle
        // carries over from the case before.
        ScopedPrefStore prefs;
        const bool parking = std::string(c.mode) == kModeParking;
        PrefsManager::SetGameMode(c.mode);
        PrefsManager::SetLevelMode(parking ? 1 : 0);
        PrefsManager::SetCurrentLevel(c.number);
        PrefsManager::SetSelectedPlayerValue(c.vehicle);
        // Has to be saved before the scene is built, like the choices above it: the checks right
        // after the build already expect the chosen level and vehicle to be in play, without a
        // frame in between.
        PrefsManager::SetPlayerState(c.vehicle, 1);  // bought in the shop: a level plays only an open vehicle
        World w;
        w.simulatedClock()->SetFrameStep(0.02);
        const GameplayScene scene = BuildGamePlayOffroad(w);
        ASSERT_NE(scene.levelManger, nullptr);
        GameObject* content = scene.Content(c.mode, c.number);
        EXPECT_TRUE(content->activeInHierarchy());
        EXPECT_EQ(scene.offRoadEnv->activeSelf(), !parking);
        EXPECT_EQ(scene.parkingEnv->activeSelf(), parking);
        const LevelContent* lc = content->GetComponent<LevelContent>();
        GameObject* truck = scene.levelManger->selectPlayer.get();
        ASSERT_NE(truck, nullptr);
        EXPECT_EQ(truck->GetComponent<VehicleContent>()->def.index, c.vehicle);
        if (std::string(c.mode) != kModeFree) {
            EXPECT_FLOAT_EQ(truck->GetComponent<VehicleController>()->speedLimit, lc->def.properties.speedLimiter);
        }

        // The player holds the handbrake: the stock vehicle has no hold of its own and
        // would creep down the road's grade.
        VehicleInput hold;
        hold.handbrake = true;
        w.Service<MobileInputManager>().SetInput(hold);
        w.RunFor(1.0);
        // Taken after one second of settling and compared after a second one. The 0.05 m limit
        // therefore catches a truck that creeps slowly but is still within the wider 0.5 m of its
        // start marker.
        const Vector3 settled = truck->transform().position();
        w.RunFor(1.0);
        const Vector3 start = lc->playerposition->transform().position();
        const Vector3 moved = truck->transform().position() - start;
        EXPECT_LT(std::hypot(moved.x, moved.z), 0.5f);
        EXPECT_NEAR(moved.y, 0, 0.5f) << "the truck sank or was dropped";
        EXPECT_LT(Vector3::Distance(truck->transform().position(), settled), 0.05f) << "still moving after 1 s";
        // The dot product of two unit up vectors is the cosine of the tilt: 0.97 allows roughly 14
        // degrees, enough for a sloping road but not for a truck on its side.
        EXPECT_GT(Vector3::Dot(truck->transform().up(), Vector3::up), 0.97f);
        EXPECT_LT(std::fabs(truck->GetComponent<VehicleController>()->speed()), 0.5f);
        // Checked after two seconds of physics, so a coupling that breaks while the truck settles
        // fails here too, as does a truck that picks up a trailer it should not have.
        EXPECT_EQ(truck->GetComponent<TrailerCoupling>()->IsAttached(), lc->def.properties.isTrailor);
    }
}
