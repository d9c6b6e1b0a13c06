#pragma once
// Scene-wide manager of the gameplay scene: picks the environment and the one
// prepared level content from the saved mode, level and vehicle, spawns the
// vehicle at the level's start marker and offers the operations that move,
// freeze, release and respawn it during the level.
//
// Set-up runs in Awake, before any frame, so the vehicle's own first frame
// already sees the level's trailer flag. Every scene reference may be unset:
// an operation whose target is missing does nothing.

#include <string>
#include <vector>

#include "engine/core/Core.h"
#include "game/common/GameMode.h"
#include "game/level_play/SceneRefs.h"
#include "game/level_play/TriggerObject.h"

class CounterUp;
class Image;
class LevelProperties;
class LineRenderer;
class MiniMap;
class Slider;
class VehicleController;
class Rigidbody;

class LevelManger : public Component {
public:
    /// The live manager (last one wins, lives with its scene).
    static inline Ref<LevelManger> instance;
    /// The level being played was opened once by a rewarded video from the level selection.
    static inline bool TempLevel = false;

    /// Highest level index of each list that is still taken as asked; above it level 1 is played.
    static constexpr int kChallangeIndexBound = RulesOf(GameMode::Challange).levelCount;
    static constexpr int kParkingIndexBound = RulesOf(GameMode::Parking).levelCount;

    Ref<GameObject> offRoadEnv, parkingEnv;
    /// Vehicle templates, indexed by "SELECTEDPlayer".
    std::vector<PrefabRef> Players;
    /// Prepared inactive objective levels, index = level number - 1.
    std::vector<GameObject*> AllLevelContent;
    /// Prepared inactive parking levels, index = level number - 1.
    std::vector<GameObject*> parkingLevels;
    /// Settings of the active level (or of the free-roam content).
    Ref<LevelProperties> CurrentLevelProperties;
    /// The spawned player vehicle.
    Ref<GameObject> selectPlayer;
    Ref<VehicleController> vehicleController;
    /// Parent of the free-roam coins.
    Ref<GameObject> AllCoins;
    /// Start marker of free roam.
    Ref<GameObject> carPositionFreeMode;
    /// Free-roam content; carries a LevelProperties.
    Ref<GameObject> freemode;
    /// The pointer arrow carried by the vehicle that drives the checkpoint route.
    Ref<GameObject> ArrowSelectedPlayer;
    /// The scene's shared objects, as the builder hands them over; the names below are its parts.
    GameplayRefs refs;
    /// Driving-controls canvas and the driving camera rig.
    Ref<GameObject>& drive_canvas = refs.drive_canvas;
    Ref<GameObject>& drive_camera = refs.drive_camera;
    /// Start-flying and stop-flying buttons.
    Ref<GameObject>& flybutton = refs.flybutton;
    Ref<GameObject>& flyendButton = refs.flyendButton;
    /// Cameras of the parking end view and the crash view.
    Ref<GameObject> parkingEndCamera, killCam;
    /// The camera rig whose settings the vehicle view configuration adjusts.
    Ref<GameObject> cameraSettarget;
    /// Throttle slider handed to the flight controller.
    Ref<Slider> slider;
    /// Follows the spawned vehicle.
    Ref<MiniMap>& map = refs.map;
    /// The route line shown on the mini-map; DrawMapPath draws into it.
    Ref<LineRenderer>& lineRenderer = refs.lineRenderer;
    /// Progress ring shown while the vehicle stands in a coupling or refinery zone.
    Ref<Image>& attachFiller = refs.attachFiller;
    /// Coins collected since the scene loaded.
    int coinsCounter = 0;
    /// Elapsed-time counter of the level.
    Ref<CounterUp>& counterUp = refs.counterUp;
    /// Carries the text widget that shows the respawns left, or "Ad".
    Ref<GameObject>& textRespawn = refs.textRespawn;
    /// Respawn count shown at start.
    int respawnText = 5;
    Ref<GameObject>& FreeModeTimer = refs.FreeModeTimer;
    Ref<GameObject>& hornButton = refs.hornButton;

    /// Takes the scene's shared objects; the driving camera rig is also the one the view settings adjust.
    void Configure(const GameplayRefs& scene) {
        refs = scene;
        cameraSettarget = scene.drive_camera;
    }

    void Validate(std::vector<std::string>& missing) const override;
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Start() override;

    /// The respawn button: respawn from the chance budget, or ask for a video once it is spent.
    void GamePlayRespawn();
    /// Puts the vehicle back at the last checkpoint passed, or at the start.
    void RespawnNow();
    /// Freezes the vehicle body for 0.2 s of game time.
    Routine KinematicControl();
    /// Refinery: park vehicle and trailer at `position`, frozen, valve open.
    void SetPosition(GameObject* position);
    /// Parking spot: park vehicle and trailer at `position`, frozen, trailer straight. `isOpen` is not used.
    void SetPosition(GameObject* position, bool isOpen);
    /// Refinery done: release vehicle and trailer, close the valve.
    void AfterRefaineryProcess();
    /// Switches the valve animation off.
    void EndAnimator();
    /// End of the coupling cut-scene: place the vehicle at `position` and couple the trailer(s).
    void EndAttach(GameObject* position, bool isSecondTrailer);
    /// On OnCarAttach: the coupling cut-scene takes the view.
    void StartAttached();
    /// Counts collected coins; in free roam they are banked at once.
    void AddCoins(int coinstoAdd);
    /// Lifts the vehicle 5 m and sets it upright, keeping its heading.
    void ResetPlayer();
    /// Disables the audio source on the manager's own object.
    void RemoveAudioSource();
    void FlybuttonHandler();
    void FlyEndEnable();

    /// The "Mode" read at set-up.
    const std::string& gameMode() const { return gameMode_; }
    /// That mode as a type (a text naming no mode plays as Challange) and the rules it plays by.
    GameMode mode() const { return rules_->mode; }
    const ModeRules& rules() const { return *rules_; }

private:
    /// The content to play from `list`, with the index guards; null when there is none.
    GameObject* PickContent(const std::vector<GameObject*>& list, int index, int bound, const char* listName) const;
    void SpawnVehicle(GameObject* marker);
    void ShowRespawnText(const std::string& text);
    Rigidbody* VehicleBody() const;
    TriggerObject* VehicleTriggers() const;
    Rigidbody* FirstTrailerBody() const;
    bool LevelHasTrailer() const;
    void KinematicBodies(bool on);
    /// Puts a trailer back on its recorded seat, straight behind the vehicle (or at the recorded angle).
    static void StraightenTrailer(GameObject* trailer, const TriggerObject::TrailerPlacement& seat,
                                  bool recordedRotation);

    std::string gameMode_;
    const ModeRules* rules_ = &kUnknownModeRules;
};
