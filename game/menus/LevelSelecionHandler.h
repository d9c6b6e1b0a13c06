#pragma once
// The level selection canvas of "MenuScene": the objective list (25 buttons)
// or the parking list (40 buttons) as "selectMode" says, each button with a
// LevelLockingCheck. A level is playable once its list's unlock counter U
// reaches its number; level U + 1 can be skipped to with a video (code 12),
// a level further ahead played once with a video (code 11).
//
// When every level of the list is already open there is no level to skip to:
// the skip button (`skipLevelButton`) is not offered and a skip reward that
// still arrives writes nothing.
//
// The interstitial placement (`adsCaller`) is switched on by each entry that
// does not come from a play-once level's next button, and off again when the
// canvas closes, so every such entry asks for one interstitial.

#include <vector>

#include "engine/core/Core.h"

class Adscaller_Qn;
class ScrollRect;
class Text;

class LevelSelecionHandler : public Component {
public:
    /// The live handler.
    static inline Ref<LevelSelecionHandler> instance;

    /// Scroll factors per unlocked level, and the counter below which a list stays at its start.
    static constexpr float kObjectiveScroll = 0.04f, kParkingScroll = 0.025f;
    static constexpr int kScrollFrom = 5;

    /// Asks for an interstitial whenever it is enabled.
    Ref<Adscaller_Qn> adsCaller;
    /// Index 0 objective list, 1 parking list.
    std::vector<Ref<GameObject>> Levels;
    /// Level buttons in level order (index = number - 1).
    std::vector<Ref<GameObject>> LevelContent, LevelContentParking;
    Ref<GameObject> Modes;
    /// Mode buttons whose first child is a lock icon.
    Ref<GameObject> Desertmode, snowmode;
    /// Loading screen holding the scene loader.
    Ref<GameObject> loading;
    Ref<Text> coin1;
    Ref<ScrollRect> scrollView, scrollView2;
    /// The skip-level video button; hidden while the list has no locked level left.
    Ref<GameObject> skipLevelButton;
    /// The level chosen for play-once-by-video, waiting for its reward.
    int tempLevelNo = 0;

    void Validate(std::vector<std::string>& missing) const override {
        RequireEach(missing, "Levels", Levels);
        RequireEach(missing, "LevelContent", LevelContent);
        RequireEach(missing, "LevelContentParking", LevelContentParking);
        Require(missing, "adsCaller", adsCaller);
        Require(missing, "Modes", Modes);
        Require(missing, "Desertmode", Desertmode);
        Require(missing, "snowmode", snowmode);
        Require(missing, "loading", loading);
        Require(missing, "coin1", coin1);
        Require(missing, "scrollView", scrollView);
        Require(missing, "scrollView2", scrollView2);
        Require(missing, "skipLevelButton", skipLevelButton);
    }
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

    // ---- buttons ----
    void FreeMode();
    void ChallangeMode(int modselect);
    void ModeSelected(int modselect);
    void UnlockModes();
    void WatchVideoToSkipLevel();
    /// Reward code 12.
    void UnlockLevelonVideo();
    /// Reward code 11.
    void UnlockTempLevelOnVideo();
    /// The unlock-all-levels offer: opens every button of both lists.
    void UnlockAllLevels();

    /// Number of level buttons of the list `selectMode` names (0 objective, else parking).
    int LevelCount(int selectMode) const;

private:
    void RefreshSkipButton();
    /// The current level's button is the one focused first.
    void FocusCurrentLevel(int selectMode);
};
