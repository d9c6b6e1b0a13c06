#pragma once
// Screen controller of the gameplay scene, as far as the objectives need it:
// shows the outcome of a level after a delay, the free and video revives of
// the shared budget `totalChance`, the checkpoint bubble and the cut-scene
// letterbox. What was shown is kept in plain fields, so the headless runner
// and tests can read how a level ended.

#include <string>
#include <vector>

#include "engine/core/Core.h"

class Canvas;
class Text;

class UIManagerObject : public Component {
public:
    /// The live controller (last one wins, lives with its scene).
    static inline Ref<UIManagerObject> instance;
    /// Respawns and free revives left; 6 again at each screen's first frame; survives scene loads.
    static inline int totalChance = 6;
    static constexpr int kChancesPerLevel = 6;

    Ref<GameObject> pauseMenu, levelCompleteMenu, timeUpDialog, levelFailMenu;
    /// The free continue offer (uses one of totalChance).
    Ref<GameObject> freeRevivePanel;
    /// The video revive offer.
    Ref<GameObject> ReviewPanel;
    /// The dialog bubble; its first child holds the bubble's text.
    Ref<GameObject> DialogShow;
    /// Praise lines for a passed checkpoint.
    std::vector<std::string> AllCheckpointDialog = {"Great You look very nice Rider", "Surprise Get More Checkpoints",
                                                    "Wow great skill set"};
    /// The reset-vehicle button.
    Ref<GameObject> resetBtn;
    /// Headline of the level-fail screen.
    Ref<Text> levelFailText;
    /// End confetti and end scene.
    Ref<GameObject> LevelCompleteConfiti;
    /// Camera that renders the overlay screens.
    Ref<GameObject> uicamera;
    /// All driving buttons.
    Ref<GameObject> AllControlsbuttons;
    /// The cut-scene letterbox.
    Ref<GameObject> CutSceneObject;
    /// The mini-map canvas.
    Ref<Canvas> MapCanvas;
    /// "LEVEL" read at the first frame.
    int currLevel = 0;
    /// A result, time-up or pause screen is open or scheduled.
    bool isAnyPanel = false;
    /// The video revive offer was already made in this scene.
    bool isSingleRevive = false;
    /// The level-fail screen was already shown in this scene.
    bool failedFnCalled = false;

    /// The level-complete screen has been shown.
    bool levelComplete = false;
    /// The level-fail screen has been shown.
    bool levelFailed = false;
    /// Cause given with the last failure asked for.
    std::string failStatment;
    /// Free continues offered in this scene.
    int freeRevivesOffered = 0;

    void Awake() override;
    void Start() override;

    /// Completion: the level-complete screen after `time` s, unless another screen is open or scheduled.
    void ShowLevelCompleteAfter(float time);
    void ShowLevelComplete();
    /// Failure with revives: a free continue while totalChance lasts, then one video revive, then LevelFail.
    void ShowLevelFailAfter(float time, std::string statment);
    void ShowFreeReviveAfter();
    /// The level-fail screen, once per scene.
    void LevelFail();
    void SetTimeZero();
    /// A praise bubble for 1.5 s.
    void ShowCheckpointDialog();
    void HideCheckPointDialog();
    void StartCutSceneScreen();
    void EndCutSceneScreen();
    /// Has no effect (the coin count is shown by the result screens).
    void UpdateCoinValue(int val);
    void ShowUi();
    void HideUi();

private:
    Routine Confetti();
};
