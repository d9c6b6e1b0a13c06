#include "scenes/GameplayScene.h"

#include "engine/core/LayerMask.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/TerrainCollider.h"
#include "engine/render/Camera.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Terrain.h"
#include "engine/anim/ParticleSystem.h"
#include "engine/ui/Image.h"
#include "game/cameras/SmoothFollow_CE.h"
#include "game/common/SceneNames.h"
#include "game/level_play/LevelManger.h"
#include "game/level_play/LevelProperties.h"
#include "game/level_play/hud/CounterUp.h"
#include "game/level_play/objectives/Continue.h"
#include "game/level_play/objectives/ContinueEnd.h"
#include "game/level_play/objectives/OilParkRefainery.h"
#include "game/level_play/objectives/OilRefainery.h"
#include "game/level_play/objectives/TruckAttachHandler.h"
#include "game/level_play/route/Checkpoint.h"
#include "game/level_play/route/CheckpointController.h"
#include "game/saved_progress/PrefsManager.h"
#include "game/scenery/Spinner.h"
#include "game/scenery/SwingIn.h"
#include "scenes/CameraRigPrefab.h"
#include "scenes/EnvironmentNavMesh.h"
#include "scenes/LevelContent.h"
#include "scenes/LevelPlacing.h"
#include "scenes/ParkingCourse.h"
#include "scenes/VehiclePrefabs.h"
#include "scenes/content/ContentCache.h"
#include "scenes/pieces/Confetti.h"
#include "scenes/pieces/PieceKit.h"
#include "scenes/pieces/RouteModels.h"
#include "scenes/pieces/StationModels.h"
#include "sdk/minimap/MapItem.h"
#include "sdk/minimap/MiniMap.h"
#include "sdk/vehicle/MobileInputManager.h"

namespace {

GameObject* Volume(World& w, GameObject* parent, const std::string& name, const char* tag, const EnvironmentTerrain& t,
                   const LevelVolume& v) {
    // A volume on the ground stands on it; one with a height is centred there.
    GameObject* go = Marker(w, parent, name, t, v.at, v.at.hasY ? 0.0f : v.size.y * 0.5f);
    go->tag = tag;
    go->AddComponentWith<BoxCollider>([&](BoxCollider& b) {
        b.SetSize(v.size);
        b.SetIsTrigger(true);
    });
    return go;
}

GameObject* Coin(World& w, GameObject* parent, int n, const EnvironmentTerrain& t, const LevelPlacement& p) {
    LevelVolume v{p, {1.5f, 1.5f, 1.5f}};
    if (!p.hasY) v.at.position.y = 0;
    GameObject* go = Volume(w, parent, Numbered("coin", n), Tags::Coin, t, v);
    if (!p.hasY) go->transform().SetPosition(go->transform().position() + Vector3{0, 0.5f, 0});
    // The disc turns on a child: the trigger stays as the level put it.
    GameObject* spin = pieces::DrawChild(w, go, "Spin", pieces::RouteModels::Get().coin);
    spin->AddComponent<Spinner>();
    return go;
}

const Color kFillRing{0.25f, 1.0f, 0.4f, 1};
const Color kPickupRing{0.3f, 0.6f, 1.0f, 1};
const Color kDropoffRing{1.0f, 0.35f, 0.3f, 1};
const Color kFinishRing{1.0f, 0.8f, 0.15f, 1};

/// A ring of light on the floor of volume `v`, on a new child `name` of its object `volume`.
GameObject* ZoneRing(World& w, GameObject* volume, const char* name, const LevelVolume& v, const char* ring,
                     Color colour) {
    GameObject* go = pieces::DrawChild(w, volume, name, pieces::GroundRing(ring, colour),
                                       {0, -v.size.y * 0.5f + 0.05f, 0}, 0, false);
    go->transform().SetLocalScale({v.size.x, 1, v.size.z});
    return go;
}

/// A mini-map icon on `go` (the screens draw `icon` by name).
MapItem* Icon(GameObject* go, const char* icon, Color colour) {
    return go->AddComponentWith<MapItem>([&](MapItem& m) {
        m.icon = icon;
        m.color = colour;
        m.size = 26;
        m.clampToBorder = true;
        m.sortOrder = 1;
    });
}

const Color kStationIcon{0.25f, 0.65f, 1.0f, 1};
const Color kCheckpointIcon{1.0f, 0.8f, 0.1f, 1};
const Color kDestinationIcon{0.3f, 0.9f, 0.35f, 1};

/// A refinery station "Station NN": the component on its child named after it, with the
/// zone under that (the zone is destroyed when its ring fills), the parking marker, the station's camera
/// (off), the filling arm (off), the effect and arrow, and the kind's extra props.
GameObject* Station(World& w, GameObject* root, int n, const EnvironmentTerrain& t, const LevelStationDef& s,
                    const GameplayRefs& refs) {
    const bool park = s.kind == kStationPark;
    GameObject* station = Marker(w, root, Numbered("Station", n), t, s.position, 0);
    // The component switches its own object off when the ring is full: it sits on a child,
    // so the building and the camera it hands back to stay.
    GameObject* sequence = w.CreateGameObject(park ? "OilRefainery" : "OilParkRefainery", station);
    GameObject* zone = Volume(w, sequence, park ? "ParkZone" : "FuelParkZone", park ? kStationPark : kStationFuelPark,
                              t, s.zone);
    ZoneRing(w, zone, "ZoneMarker", s.zone, "FillRing", kFillRing);
    GameObject* position = Marker(w, station, "position", t, s.position, kMarkerHeight);
    // Shown on the map while the station still has work to do: the component's object goes off when done.
    Icon(sequence, "map-station", kStationIcon);

    // In the station's own frame (it faces along the road): the plant stands to the truck's right,
    // the arm swings from its column over the tanker.
    const pieces::StationModels& look = pieces::StationModels::Get();
    const Vector3 right = Vector3::right;
    const Vector3 forward = Vector3::forward;
    pieces::DrawChild(w, station, "StationBuilding", look.plant);
    GameObject* arm = pieces::DrawChild(w, station, "FillingArm", look.arm, pieces::kArmPivot);
    // It comes round from along the road to over the tanker each time it is shown.
    arm->AddComponentWith<SwingIn>([](SwingIn& sw) {
        sw.fromEuler = {0, -90, 0};
        sw.seconds = 2.0f;
    });
    arm->SetActive(false);
    GameObject* effect = pieces::DrawChild(w, station, "Effect", look.oilStream, pieces::kNozzle);
    effect->SetActive(false);
    GameObject* arrow = w.CreateGameObject("Arrow", station);
    arrow->transform().SetLocalPosition(Vector3{0, 7.0f, 0} - forward * 4.0f);
    pieces::DrawChild(w, arrow, "Spin", look.arrow)->AddComponentWith<Spinner>([](Spinner& sp) {
        sp.degreesPerSecond = 90;
    });
    arrow->SetActive(false);

    // Looks at the tanker from ahead and to the left, above the cab.
    GameObject* cam = w.CreateGameObject("StationCamera", station);
    const Quaternion facing = Quaternion::Euler(0, s.position.yaw, 0);
    const Vector3 at = position->transform().position() - facing * forward * 3.0f + Vector3{0, 1.5f, 0};
    const Vector3 eye =
        position->transform().position() + facing * forward * 10.0f - facing * right * 9.0f + Vector3{0, 6, 0};
    cam->transform().SetPositionAndRotation(eye, Quaternion::LookRotation(at - eye));
    cam->AddComponentWith<Camera>([](Camera& c) {
        c.depth = 1;
        c.cullingMask &= ~LayerMask::GetMask(Layers::UI);  // the route line belongs to the mini-map
    });
    cam->SetActive(false);

    StationParts parts;
    parts.position = position;
    parts.camera = cam;
    parts.animatedObject = arm;
    parts.fillingImage = refs.fillingRing;
    parts.effect = effect;
    parts.arrow = arrow;
    parts.driveCamera = refs.drive_camera;
    if (park) {
        sequence->AddComponentWith<OilRefainery>([&](OilRefainery& r) { r.Configure(s, parts); });
        return station;
    }
    // The canopy over the filling place, worn before and done up after.
    const Vector3 canopy{2.0f, 6.35f, -4.0f};
    GameObject* oldMesh = pieces::DrawChild(w, station, "OldMesh", look.canopyOld, canopy);
    oldMesh->SetActive(false);
    GameObject* newMesh = pieces::DrawChild(w, station, "NewMesh", look.canopyNew, canopy);
    newMesh->SetActive(false);
    GameObject* patrol = pieces::DrawChild(w, station, "PatrolImage", look.patrolSign,
                                           right * 3.8f + Vector3{0, 4, 0} + forward * 3.0f);
    patrol->SetActive(false);
    parts.oldmesh = oldMesh;
    parts.newmesh = newMesh;
    parts.Image_ = patrol;
    sequence->AddComponentWith<OilParkRefainery>([&](OilParkRefainery& r) { r.Configure(s, parts); });
    return station;
}

/// A passenger zone: an untagged trigger volume (the zones react to the player) whose
/// first child is its ring on the ground; a bus shelter stands beside it, on the level's root
/// so it stays when the zone goes.
GameObject* PassengerZone(World& w, GameObject* root, const char* name, const EnvironmentTerrain& t,
                          const LevelVolume& v, const char* ring, Color colour) {
    GameObject* zone = Volume(w, root, name, "Untagged", t, v);
    ZoneRing(w, zone, "Marker", v, ring, colour);
    GameObject* stop = Marker(w, root, std::string(name) + "Stop", t, v.at, 0);
    stop->transform().SetPosition(stop->transform().TransformPoint({v.size.x * 0.5f + 1.8f, 0, 0}));
    pieces::Draw(w, stop, pieces::RouteModels::Get().shelter);
    return zone;
}

/// Someone standing at `p`.
GameObject* Person(World& w, GameObject* parent, const char* name, const EnvironmentTerrain& t, const LevelPlacement& p) {
    GameObject* go = Marker(w, parent, name, t, p, 0);
    pieces::DrawChild(w, go, "Body", pieces::RouteModels::Get().person);
    return go;
}

}  // namespace

GameObject* BuildLevelContent(World& w, const LevelDef& def, const EnvironmentTerrain& t, GameObject* parent,
                              const std::string& name, const std::vector<PrefabRef>& dummies,
                              const GameplayRefs& refs, bool withCourse) {
    GameObject* root = w.CreateGameObject(name, parent);
    root->SetActive(false);
    LevelContent* c = root->AddComponentWith<LevelContent>([&](LevelContent& lc) { lc.def = def; });

    c->playerposition = Marker(w, root, "playerposition", t, def.playerposition, kMarkerHeight);
    root->AddComponentWith<LevelProperties>(
        [&](LevelProperties& lp) { lp.Configure(def.properties, c->playerposition.get()); });
    if (def.attach) {
        c->attach = Volume(w, root, "Attach", Tags::Attach, t, def.attach->zone);
        c->truckPosition = Marker(w, root, "truckPosition", t, def.attach->truckPosition, kMarkerHeight);
        // The handler lives beside the zone: the zone's object is destroyed when its ring fills.
        GameObject* cutCamera = w.CreateGameObject("AttachCamera", root);
        cutCamera->transform().SetPosition(c->attach->transform().position() + Vector3{0, 6, 0});
        cutCamera->AddComponentWith<Camera>([](Camera& cam) { cam.cullingMask &= ~LayerMask::GetMask(Layers::UI); });
        cutCamera->AddComponentWith<SmoothFollow_CE>([](SmoothFollow_CE& f) {
            f.distance = 14;
            f.height = 6;
        });
        cutCamera->SetActive(false);
        GameObject* handler = w.CreateGameObject("AttachCutScene", root);
        handler->transform().SetPositionAndRotation(c->attach->transform().position(),
                                                    c->attach->transform().rotation());
        handler->AddComponentWith<TruckAttachHandler>([&](TruckAttachHandler& h) {
            h.Configure(*def.attach, dummies, cutCamera, c->truckPosition.get());
        });
    }
    if (def.finish) {
        c->finish = Volume(w, root, "Finish", Tags::Finish, t, *def.finish);
        // The first child throws the confetti when the level completes; the trigger switches off the
        // second (the ring) on arrival.
        GameObject* confetti = w.CreateGameObject("FinishEffect", c->finish);
        confetti->transform().SetLocalPosition({0, -def.finish->size.y * 0.5f + 1.0f, 0});
        pieces::AddConfetti(confetti, 3.0f);
        confetti->SetActive(false);
        ZoneRing(w, c->finish, "FinishMarker", *def.finish, "FinishRing", kFinishRing);
        Icon(c->finish, "map-destination", kDestinationIcon);
        // The depot stands round the trigger from the start, the way in facing where the truck comes from.
        GameObject* depot = Marker(w, root, "Depot", t, def.finish->at, 0);
        Vector3 from = c->playerposition->transform().position();
        if (!def.checkpoints.empty()) from = Grounded(t, def.checkpoints.back(), 0);
        Vector3 way = depot->transform().position() - from;
        way.y = 0;
        if (way.sqrMagnitude() > 1) depot->transform().SetRotation(Quaternion::LookRotation(way));
        pieces::Draw(w, depot, pieces::RouteModels::Get().depot);
    }
    for (size_t i = 0; i < def.stations.size(); ++i)
        c->stations.push_back(Station(w, root, int(i) + 1, t, def.stations[i], refs));
    if (def.passenger) {
        const LevelPassengerDef& ride = def.passenger.value();
        GameObject* waiting = Person(w, root, "Passenger", t, ride.passenger);
        GameObject* arrived = Person(w, root, "PassengerArrived", t, {ride.dropoff.at.position, false, 0});
        arrived->SetActive(false);
        c->passengerDropoff =
            PassengerZone(w, root, "PassengerDropoff", t, ride.dropoff, "DropoffRing", kDropoffRing);
        c->passengerDropoff->AddComponentWith<ContinueEnd>([&](ContinueEnd& e) {
            e.continueImage = refs.passengerRing;
            e.fade = refs.fadeImage;
            e.controller = arrived;
        });
        // The drop-off appears once the passenger is aboard.
        c->passengerDropoff->SetActive(false);
        c->passengerPickup =
            PassengerZone(w, root, "PassengerPickup", t, ride.pickup, "PickupRing", kPickupRing);
        c->passengerPickup->AddComponentWith<Continue>([&](Continue& k) {
            k.continueImage = refs.passengerRing;
            k.FadeImage = refs.fadeImage;
            k.controller = c->passengerDropoff;
            k.pessanger = waiting;
        });
    }
    if (!def.checkpoints.empty()) {
        GameObject* chain = w.CreateGameObject("Checkpoints", root);
        std::vector<Ref<Checkpoint>> list;
        for (size_t i = 0; i < def.checkpoints.size(); ++i) {
            GameObject* cp = Marker(w, chain, Numbered("Checkpoint", int(i) + 1), t, def.checkpoints[i], kMarkerHeight);
            // Where the level starts uncoupled, checkpoint 0 is the coupling place: the
            // cut-scene passes it, and driving through it first would skip checkpoint 1.
            if (!(def.attach && i == 0)) {
                // A gate across the road; untagged, so it is not taken for a bonus ring.
                cp->AddComponentWith<BoxCollider>([](BoxCollider& b) {
                    b.SetCenter({0, 2, 0});
                    b.SetSize({16, 6, 4});
                    b.SetIsTrigger(true);
                });
            }
            pieces::DrawChild(w, cp, "Gate", pieces::RouteModels::Get().gate);
            Icon(cp, "map-checkpoint", kCheckpointIcon);
            list.push_back(cp->AddComponent<Checkpoint>());
            // The controller switches on the current checkpoint only.
            cp->SetActive(false);
            c->checkpoints.push_back(cp);
        }
        // What the chain leads to: the destination, else the station that ends the level (its
        // component's object, zone included: the station wakes when the chain is done), else
        // the passenger's pick-up. It appears when the chain is done.
        GameObject* finalPoint = c->finish;
        if (!finalPoint)
            for (size_t i = 0; i < def.stations.size() && !finalPoint; ++i)
                if (def.stations[i].isCompleteLevel && !def.stations[i].isOilRefinery)
                    finalPoint = &c->stations[i]->transform().GetChild(0)->gameObject();
        if (!finalPoint && c->passengerPickup) finalPoint = c->passengerPickup;
        // Each gate's arrow points on to what follows it.
        for (size_t i = 0; i < c->checkpoints.size(); ++i) {
            GameObject* cp = c->checkpoints[i].get();
            const GameObject* next = i + 1 < c->checkpoints.size() ? c->checkpoints[i + 1].get() : finalPoint;
            Vector3 way = next ? next->transform().position() - cp->transform().position() : cp->transform().forward();
            way.y = 0;
            GameObject* arrow = pieces::DrawChild(w, cp, "Arrow", pieces::RouteModels::Get().gateArrow, {0, 7.6f, 0});
            if (way.sqrMagnitude() > 1e-4f) arrow->transform().SetRotation(Quaternion::LookRotation(way));
        }
        // The controller shows the last point's icon when the chain is done.
        if (finalPoint)
            if (MapItem* item = finalPoint->GetComponent<MapItem>()) item->SetEnabled(false);
        chain->AddComponentWith<CheckpointController>([&](CheckpointController& cc) {
            cc.CheckpointsList = list;
            cc.FinalPoint = finalPoint;
        });
        if (finalPoint) finalPoint->SetActive(false);
    }
    if (withCourse) BuildParkingCourse(w, def, t, root, *c, refs.drive_canvas.get());
    if (!def.coins.empty()) {
        c->coins = w.CreateGameObject("Coins", root);
        for (size_t i = 0; i < def.coins.size(); ++i) Coin(w, c->coins, int(i) + 1, t, def.coins[i]);
    }
    if (!def.rings.empty()) {
        GameObject* rings = w.CreateGameObject("Rings", root);
        for (size_t i = 0; i < def.rings.size(); ++i) {
            LevelVolume v{def.rings[i], {7, 6, 7}};
            GameObject* ring = Volume(w, rings, Numbered("CheckPoint", int(i) + 1), Tags::CheckPoint, t, v);
            // Turning slowly, so it shows its hoop from any road that leads to it.
            pieces::DrawChild(w, ring, "Ring", pieces::RouteModels::Get().bonusRing)
                ->AddComponentWith<Spinner>([](Spinner& sp) { sp.degreesPerSecond = 45; });
        }
    }
    for (size_t i = 0; i < def.water.size(); ++i) Volume(w, root, Numbered("Water", int(i) + 1), Tags::Water, t, def.water[i]);
    for (size_t i = 0; i < def.fail.size(); ++i) Volume(w, root, Numbered("Fail", int(i) + 1), Tags::Fail, t, def.fail[i]);
    return root;
}

namespace {

/// The parking course the level manager will play from the saved mode and level (a level beyond the
/// list plays level 1, as its pick does), or 0 in the other modes.
int PlayedParkingCourse() {
    if (PrefsManager::Mode() != GameMode::Parking) return 0;
    const int level = PrefsManager::GetCurrentLevel();
    return level >= 1 && level <= kParkingLevels ? level : 1;
}

}  // namespace

GameObject* GameplayScene::Content(const std::string& mode, int number) const {
    const GameMode m = ParseGameMode(mode);
    if (m == GameMode::Free) return freemode;
    const auto& list = m == GameMode::Parking ? parkingLevels : AllLevelContent;
    if (list.empty()) return nullptr;
    const int index = number - 1;
    return index >= 0 && index < int(list.size()) ? list[size_t(index)] : list[0];
}

namespace {

/// The level manager with every reference the scene can give it, switched on last
/// so its set-up (in Awake) sees the whole scene; the screen controller before it.
LevelManger* AddLevelManger(World& w, GameplayScene& scene) {
    GameObject* rig = scene.refs.drive_camera.get();
    scene.screens = BuildGameplayScreens(w, scene.drive);
    // The parking views and the blinker; every mode has them, only parking levels switch them on.
    const ParkingCameras cameras = BuildParkingCameras(w);

    GameObject* go = w.CreateGameObject("LevelManger");
    go->SetActive(false);
    LevelManger* lm = go->AddComponentWith<LevelManger>([&](LevelManger& m) {
        m.Configure(scene.refs);
        m.offRoadEnv = scene.offRoadEnv;
        m.parkingEnv = scene.parkingEnv;
        m.Players = scene.Players;
        m.AllLevelContent = scene.AllLevelContent;
        m.parkingLevels = scene.parkingLevels;
        m.AllCoins = scene.AllCoins;
        m.carPositionFreeMode = scene.carPositionFreeMode;
        m.freemode = scene.freemode;
        m.killCam = cameras.killCam;
        m.parkingEndCamera = cameras.parkingEndCamera;
    });
    go->SetActive(true);
    // After the spawn: the rig's cameras take the manager's vehicle when enabled.
    rig->SetActive(true);
    return lm;
}

}  // namespace

GameplayScene BuildGamePlayOffroad(World& w, const GameplayBuildOptions& options) {
    GameplayScene scene;
    // The driving controls: they read the player's keys, pad, touches or script into the vehicle.
    w.Service<MobileInputManager>();
    scene.vehicles = LoadVehiclesOrFallback();
    scene.Players = MakeVehiclePrefabs(scene.vehicles);
    const std::vector<PrefabRef> dummies = MakeDummyPrefabs(scene.vehicles);
    const LevelDef free = LoadLevelOrFallback(kModeFree, 1);
    // The driving controls come first: every level's stations and passenger zones share their widgets.
    scene.drive = BuildDriveControls(w, w.CreateGameObject("drive_canvas"), free.timeForFreeCoin);
    scene.refs = SharedRefs(scene.drive);
    // The rig (switched on after the spawn) before the levels: their stations hand the view back to it.
    // Its bottom bar and drag area go on the driving canvas after the controls.
    if (options.levelManager)
        scene.refs.drive_camera = BuildCameraRig(w, SelectedVehicleDef(scene.vehicles), scene.drive.canvas).rig;
    scene.offRoadEnv = BuildEnvironment(w, "offroad", "offRoadEnv", scene.offRoadTerrain);
    scene.parkingEnv = BuildEnvironment(w, "parking", "parkingEnv", scene.parkingTerrain);

    GameObject* levels = w.CreateGameObject("AllLevelContent");
    for (int n = 1; n <= kChallangeLevels; ++n)
        scene.AllLevelContent.push_back(BuildLevelContent(w, LoadLevelOrFallback(kModeChallange, n),
                                                          *scene.offRoadTerrain, levels, Numbered("Level", n), dummies,
                                                          scene.refs));
    GameObject* parking = w.CreateGameObject("parkingLevels");
    // A scene plays one level and is loaded again for the next: the other courses' pieces would only
    // be built and thrown away.
    const bool everyCourse = !options.levelManager;
    const int played = PlayedParkingCourse();
    for (int n = 1; n <= kParkingLevels; ++n)
        scene.parkingLevels.push_back(BuildLevelContent(w, LoadLevelOrFallback(kModeParking, n),
                                                        *scene.parkingTerrain, parking, Numbered("Parking", n), dummies,
                                                        scene.refs, everyCourse || n == played));

    scene.freemode = BuildLevelContent(w, free, *scene.offRoadTerrain, nullptr, "freemode", {}, scene.refs);
    LevelContent* fc = scene.freemode->GetComponent<LevelContent>();
    scene.carPositionFreeMode = fc->playerposition;
    scene.carPositionFreeMode->name = "carPositionFreeMode";
    // Free-roam coins are switched on and off apart from their content.
    scene.AllCoins = fc->coins ? fc->coins.get() : w.CreateGameObject("Coins", scene.freemode);
    scene.AllCoins->name = "AllCoins";
    scene.AllCoins->SetActive(false);

    if (options.levelManager) scene.levelManger = AddLevelManger(w, scene);
    return scene;
}
