#pragma once
// A small gameplay scene built by hand: flat ground, a truck template with a
// tanker (and an optional second tanker) as the game's vehicles carry them,
// prepared inactive level contents with tagged trigger volumes, the screen
// controller, the camera rig switcher and the level manager. One physics
// step per frame, so a test can count steps by frames.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Core.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/TerrainCollider.h"
#include "engine/prefs/ScopedPrefStore.h"
#include "engine/scene/SceneLoader.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/ads/RewardedAdsController.h"
#include "game/analytics/firebasecall.h"
#include "game/cameras/CameraChanger.h"
#include "game/level_play/LevelManger.h"
#include "game/level_play/LevelProperties.h"
#include "game/level_play/TriggerObject.h"
#include "game/level_play/hud/CounterUp.h"
#include "game/level_play/outcome/UIManagerObject.h"
#include "game/saved_progress/Data.h"
#include "game/saved_progress/PrefsManager.h"
#include "sdk/analytics/AnalyticsServices.h"
#include "sdk/vehicle/Trailer.h"
#include "sdk/vehicle/TrailerCoupling.h"
#include "sdk/vehicle/VehicleController.h"

namespace level_play_test {

/// Notes the physics step in which the player's vehicle first entered its volume.
class EnterProbe : public Component {
public:
    uint64_t enterStep = 0;
    bool entered = false;
    void OnTriggerEnter(Collider& other) override {
        if (entered || !other.gameObject().CompareTag("Player")) return;
        entered = true;
        enterStep = world().Service<PhysicsWorld>().stepCount();
    }
};

/// Counts raises of a static event while it lives, with the physics step of the last one.
class EventCount {
public:
    EventCount(Event<>& e, PhysicsWorld& physics)
        : event_(e), id_(e.Subscribe([this, &physics] {
              ++count;
              step = physics.stepCount();
          })) {}
    ~EventCount() { event_.Unsubscribe(id_); }
    EventCount(const EventCount&) = delete;
    EventCount& operator=(const EventCount&) = delete;
    int count = 0;
    uint64_t step = 0;

private:
    Event<>& event_;
    int id_;
};

class LevelPlayScene : public ::testing::Test {
protected:
    static constexpr Vector3 kStart{0, 0.6f, 0};
    static constexpr Vector3 kFreeStart{-40, 0.6f, 0};

    LevelPlayScene() : physics(w.Service<PhysicsWorld>()) {
        w.simulatedClock()->SetFrameStep(0.02);
        UIManagerObject::totalChance = UIManagerObject::kChancesPerLevel;
        Data::AdType = 0;
        Ground();
    }

    /// Writes what the menu writes before "GamePlayOffroad" loads.
    static void Choose(const std::string& mode, int level, int selectMode = 0, int vehicle = 0) {
        PrefsManager::SetGameMode(mode);
        PrefsManager::SetCurrentLevel(level);
        PrefsManager::SetLevelMode(selectMode);
        PrefsManager::SetSelectedPlayerValue(vehicle);
    }

    // ---- building ----

    GameObject* Object(const std::string& name, Vector3 pos = Vector3::zero, GameObject* parent = nullptr) {
        GameObject* go = w.CreateGameObject(name, parent);
        go->transform().SetPosition(pos);
        return go;
    }

    /// The truck template: body, frame and cab, vehicle controller, fifth wheel,
    /// a tanker child and an inactive second tanker child, and its TriggerObject.
    static PrefabRef TruckTemplate(const std::string& name = "Truck") {
        return std::make_shared<Prefab>(name, [](GameObject& root) {
            World& world = root.world();
            root.tag = "Player";
            root.layer = LayerMask::NameToLayer("Vehicle");
            root.AddComponent<Rigidbody>();
            Box(root, {0, 0.9f, 0.2f}, {2.5f, 0.8f, 7.6f});
            Box(root, {0, 1.9f, 2.3f}, {2.5f, 1.4f, 2.2f});
            root.AddComponent<VehicleController>();
            root.AddComponent<TrailerCoupling>();
            GameObject* tanker = Tanker(world, root, "Tanker", -8.5f);
            GameObject* second = Tanker(world, root, "Tanker2", -19.0f);
            second->SetActive(false);
            GameObject* arrow = world.CreateGameObject("Arrow", &root);
            GameObject* coinFx = world.CreateGameObject("CoinEffect", &root);
            coinFx->SetActive(false);
            GameObject* ringFx = world.CreateGameObject("CheckpointEffect", &root);
            ringFx->SetActive(false);
            root.AddComponentWith<TriggerObject>([&](TriggerObject& t) {
                t.trailerBody = tanker;
                t.secondTrailer = second;
                t.arrow = arrow;
                t.coinEffect = coinFx;
                t.CheckpointEffect = ringFx;
            });
        });
    }

    /// An inactive level content with its start marker at kStart.
    GameObject* LevelContent(const std::string& name, bool isTrailor) {
        GameObject* content = Object(name);
        content->SetActive(false);
        GameObject* marker = Object(name + "Start", kStart, content);
        content->AddComponentWith<LevelProperties>([&](LevelProperties& p) {
            p.playerposition = marker;
            p.isTrailor = isTrailor;
            p.lowSpeedAngle = 17;
            p.speedLimiter = 44;
        });
        return content;
    }

    /// A trigger volume tagged `tag` under `parent`, with an EnterProbe.
    GameObject* Zone(GameObject* parent, const std::string& tag, Vector3 pos, Vector3 size = {14, 8, 34}) {
        GameObject* zone = Object(tag + "Zone", pos, parent);
        zone->tag = tag;
        zone->AddComponentWith<BoxCollider>([&](BoxCollider& b) {
            b.SetSize(size);
            b.SetIsTrigger(true);
        });
        zone->AddComponent<EnterProbe>();
        return zone;
    }

    /// The screen controller with the panels the objectives switch. With `allScreens`
    /// it also has every other screen object the gameplay scene gives it (objective
    /// panel, pause menu with its marks, time-up dialog, loading screen with its
    /// scene loader, overlay camera, shutter, mini-map canvas...); without, it has
    /// no objective panel, so time is never stopped for one.
    UIManagerObject* MakeUi(bool allScreens = false) {
        GameObject* go = Object("MainCanvas");
        auto panel = [&](const std::string& name, bool on, GameObject* parent = nullptr) {
            GameObject* p = Object(name, Vector3::zero, parent ? parent : go);
            p->SetActive(on);
            return p;
        };
        GameObject* bubble = panel("DialogShow", false);
        Text* bubbleText = Object("DialogText", Vector3::zero, bubble)->AddComponent<Text>();
        GameObject* reset = panel("ResetButton", true);
        GameObject* complete = panel("LevelComplete", false);
        GameObject* fail = panel("LevelFail", false);
        GameObject* freeRevive = panel("FreeRevive", false);
        GameObject* review = panel("VideoRevive", false);
        GameObject* cutScene = panel("CutScene", false);
        GameObject* controls = panel("Controls", true);
        return go->AddComponentWith<UIManagerObject>([&](UIManagerObject& ui) {
            ui.DialogShow = bubble;
            ui.resetBtn = reset;
            ui.levelCompleteMenu = complete;
            ui.levelFailMenu = fail;
            ui.freeRevivePanel = freeRevive;
            ui.ReviewPanel = review;
            ui.CutSceneObject = cutScene;
            ui.AllControlsbuttons = controls;
            if (!allScreens) return;
            ui.dialogText = bubbleText;
            ui.ObjectivePanel = panel("ObjectivePanel", false);
            ui.objectiveText = Object("objectiveText", Vector3::zero, ui.ObjectivePanel.get())->AddComponent<Text>();
            ui.pauseMenu = panel("pauseMenu", false);
            ui.stering = panel("stering", false, ui.pauseMenu.get());
            ui.arrow = panel("arrow", false, ui.pauseMenu.get());
            ui.tild = panel("tild", false, ui.pauseMenu.get());
            ui.timeUpDialog = panel("timeUpDialog", false);
            ui.ContinuePannel = panel("ContinuePannel", false);
            ui.Loading = panel("Loading", false);
            ui.Loading->AddComponent<SceneLoader>();
            ui.landslidingImage = panel("landslidingImage", false);
            ui.cameraShutter = panel("cameraShutter", false);
            ui.uicamera = panel("uicamera", false);
            ui.AnimatedCamera = panel("AnimatedCamera", true);
            ui.speedoMeter = panel("speedoMeter", true);
            ui.MapCanvas = panel("MapCanvas", true)->AddComponent<Canvas>();
            ui.timerText = panel("timerText", true)->AddComponent<Text>();
        });
    }

    /// The analytics sender and the game-analytics service, started, so that events are recorded.
    AnalyticsServices& StartAnalytics() {
        AnalyticsServices& services = w.Service<AnalyticsServices>();
        services.gameAnalytics().Initialize();
        Object("firebasecall")->AddComponent<firebasecall>();
        w.RunFor(0.3);  // the sender's start-up check
        return services;
    }

    /// The manager over `contents` / `parking`, with the free-roam objects; its Awake runs now.
    LevelManger* MakeManager(std::vector<GameObject*> contents, std::vector<GameObject*> parking = {}) {
        offRoad = Object("OffRoadEnv");
        offRoad->SetActive(false);
        parkingEnv = Object("ParkingEnv");
        parkingEnv->SetActive(false);
        coins = Object("AllCoins");
        freeMarker = Object("FreeStart", kFreeStart);
        freeContent = Object("FreeMode");
        freeContent->SetActive(false);
        freeContent->AddComponentWith<LevelProperties>([](LevelProperties& p) { p.isTrailor = false; });
        freeTimer = Object("FreeModeTimer");
        freeTimer->SetActive(false);
        horn = Object("HornButton");
        fly = Object("FlyButton");
        driveCanvas = Object("DriveCanvas");
        driveCamera = Object("DriveCamera");
        rig = driveCamera->AddComponent<CameraChanger>();
        GameObject* ring = Object("AttachFiller");
        ringImage = ring->AddComponent<Image>();
        ring->SetActive(false);  // as the scene builds it: shown while the truck stands in a zone
        respawnLabel = Object("TextRespawn")->AddComponent<Text>();
        GameObject* counter = Object("CounterUp");
        counterUp = counter->AddComponent<CounterUp>();
        Object("RewardedAds")->AddComponent<RewardedAdsController>();

        GameObject* go = Object("LevelManger");
        manager = go->AddComponentWith<LevelManger>([&](LevelManger& m) {
            m.offRoadEnv = offRoad;
            m.parkingEnv = parkingEnv;
            m.Players = {TruckTemplate("Truck0"), TruckTemplate("Truck1")};
            m.AllLevelContent = std::move(contents);
            m.parkingLevels = std::move(parking);
            m.AllCoins = coins;
            m.carPositionFreeMode = freeMarker;
            m.freemode = freeContent;
            m.FreeModeTimer = freeTimer;
            m.hornButton = horn;
            m.flybutton = fly;
            m.drive_canvas = driveCanvas;
            m.drive_camera = driveCamera;
            m.attachFiller = ringImage;
            m.textRespawn = &respawnLabel->gameObject();
            m.counterUp = counterUp;
        });
        return manager;
    }

    // ---- reading ----

    GameObject* truck() const { return manager->selectPlayer.get(); }
    TriggerObject* triggers() const { return truck()->GetComponent<TriggerObject>(); }
    Rigidbody* truckBody() const { return truck()->GetComponent<Rigidbody>(); }
    TrailerCoupling* coupling() const { return truck()->GetComponent<TrailerCoupling>(); }
    GameObject* tanker() const { return triggers()->trailerBody.get(); }
    GameObject* secondTanker() const { return triggers()->secondTrailer.get(); }

    /// Moves the truck (and the trailers under it) to `pos`, heading +z.
    void Teleport(Vector3 pos) {
        truck()->transform().SetPositionAndRotation(pos, Quaternion::identity);
    }
    void Frames(int n) { w.RunFrames(n); }
    /// Runs frames until the physics has taken `steps` steps in total.
    void StepTo(uint64_t steps) {
        while (physics.stepCount() < steps) w.Step();
    }
    void Simulate(float seconds) { w.RunFrames(static_cast<int>(seconds / 0.02f + 0.5f)); }

    ScopedPrefStore prefs;  // bound before the world is made, released after it is gone
    World w;
    PhysicsWorld& physics;
    LevelManger* manager = nullptr;
    GameObject *offRoad = nullptr, *parkingEnv = nullptr, *coins = nullptr, *freeMarker = nullptr,
               *freeContent = nullptr, *freeTimer = nullptr, *horn = nullptr, *fly = nullptr,
               *driveCanvas = nullptr, *driveCamera = nullptr;
    CameraChanger* rig = nullptr;
    Image* ringImage = nullptr;
    Text* respawnLabel = nullptr;
    CounterUp* counterUp = nullptr;

private:
    static void Box(GameObject& go, Vector3 center, Vector3 size) {
        go.AddComponentWith<BoxCollider>([&](BoxCollider& b) {
            b.SetCenter(center);
            b.SetSize(size);
        });
    }
    static GameObject* Tanker(World& world, GameObject& truck, const std::string& name, float z) {
        GameObject* go = world.CreateGameObject(name, &truck);
        go->layer = LayerMask::NameToLayer("Vehicle");
        go->transform().SetLocalPosition({0, 0, z});
        go->AddComponent<Rigidbody>();
        Box(*go, {0, 1.5f, -0.2f}, {2.5f, 2.0f, 9.6f});
        go->AddComponent<Trailer>();
        return go;
    }
    void Ground() {
        GameObject* go = Object("Ground", {-400, 0, -400});
        go->layer = LayerMask::NameToLayer("Ground");
        go->AddComponentWith<TerrainCollider>(
            [](TerrainCollider& t) { t.SetHeights(2, 2, std::vector<float>(4, 0.0f), {800, 1, 800}); });
    }
};

}  // namespace level_play_test
