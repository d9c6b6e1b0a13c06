#pragma once
// The trailer-coupling cut-scene of levels that begin without a trailer: once
// the vehicle has stood long enough in the "Attach" zone, the real vehicle is
// hidden, a dummy of it backs onto the tanker under the cut-scene camera, time
// runs slow for a moment, the checkpoint route starts and the real vehicle
// comes back at `truckPosition` with the trailer coupled.

#include <vector>

#include "engine/anim/AnimatorController.h"
#include "engine/core/Core.h"
#include "game/level_play/LevelSettings.h"

class TruckAttachHandler : public Component {
public:
    /// Cut-scene dummy of each vehicle, by "SELECTEDPlayer"; its first child is the animated model.
    std::vector<PrefabRef> DummiesTruck;
    /// Optional; the chosen vehicle's entry is switched on at the first frame.
    std::vector<GameObject*> trucks;
    /// Optional parent of the dummy; the handler's own object when unset.
    Ref<GameObject> truckSpawnPosition;
    /// The cut-scene camera; its smooth follow is aimed at the dummy.
    Ref<GameObject> camera;
    /// Where the real vehicle reappears.
    Ref<GameObject> truckPosition;
    /// The cut-scene's options as the level's content gives them.
    CouplingDef settings;
    /// The cut-scene couples a second trailer behind the first.
    bool& isSecondTruck = settings.isSecondTruck;
    /// When set, the dummy's model plays `secondAnimator` instead of its own.
    bool secondAnim = false;
    AnimatorControllerRef secondAnimator;
    /// Optional; switched on and off when the cut-scene starts.
    Ref<GameObject> showArrows, hideArrows;
    /// The dummy made at the first frame.
    Ref<GameObject> spawnTruck;
    /// The player vehicle, taken from LevelManger.
    Ref<GameObject> selectedPLayer;

    void Validate(std::vector<std::string>& missing) const override;
    void OnEnable() override;
    void OnDisable() override;
    void Start() override;

    /// Takes the cut-scene's options, the dummies, its camera and the marker where the vehicle reappears.
    void Configure(const CouplingDef& def, std::vector<PrefabRef> dummies, GameObject* cutCamera,
                   GameObject* reappearAt) {
        settings = def;
        DummiesTruck = std::move(dummies);
        camera = cutCamera;
        truckPosition = reappearAt;
    }

    /// On OnCarAttach: start the cut-scene.
    void StartAttached();
    /// Shows / hides the chosen dummy's model (animation and button bindings).
    void AttachForCutScene();
    void UnAttachForCutScene();

private:
    Routine Coupling();
    /// The dummy's first child (the animated model), or null.
    GameObject* DummyModel() const;
    void EndCutScene();
    void SetSlowMotion(bool on);
    // The cut-scene slowed time down and has not restored it yet.
    bool slowMotion_ = false;
};
