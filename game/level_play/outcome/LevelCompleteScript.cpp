/*
 * Settles a finished level when its screen is enabled, then leads the player on through one of
 * three buttons. OnEnable stops the clock, shows the time and raises the unlock counter of the
 * mode played. Each button stores its preferences and ends in Load, which goes through the loading
 * screen. The static TempLevel flag marks a level that must neither unlock anything nor lead on to
 * the next one.
 */
#include "game/level_play/outcome/LevelCompleteScript.h"

#include "engine/ui/Text.h"
#include "game/ads/AdsManager.h"
#include "game/common/SceneChange.h"
#include "game/common/ShowObject.h"
#include "game/level_play/LevelManger.h"
#include "game/level_play/hud/CounterUp.h"
#include "game/menus/MainMenuManager.h"
#include "game/menus/SoundManager.h"
#include "game/saved_progress/PrefsManager.h"

namespace {
void HideBanner() {
    if (AdsManager* ads = AdsManager::Insatance.get()) ads->HideBanner();
}
}  // namespace

void LevelCompleteScript::Validate(std::vector<std::string>& missing) const {
    Require(missing, "timetocompleteLevel", timetocompleteLevel);
    Require(missing, "nextbutton", nextbutton);
    Require(missing, "restartButton", restartButton);
    Require(missing, "LOADING", LOADING);
}

void LevelCompleteScript::OnEnable() {
    LevelManger* manager = LevelManger::instance.get();
    CounterUp* counter =
        manager && manager->counterUp ? manager->counterUp.get() : world().FindObjectOfType<CounterUp>();
    if (counter) {
        // Stopped before the time is read, so the figure shown is the final one.
        counter->stopTimer = true;
        if (Text* text = timetocompleteLevel.get()) text->text = counter->GetTime();
    }
    if (!LevelManger::TempLevel) {
        // Only finishing the highest unlocked level (or one above it) opens the next.
        const int level = PrefsManager::GetCurrentLevel();
        const int levelMode = PrefsManager::GetLevelMode();
        if (levelMode == 0) {
            const int unlocked = PrefsManager::GetLevelLocking();
            // The counter moves by one step at most: with 5 unlocked, finishing level 5 or level 7
            // gives 6, and replaying level 3 changes nothing.
            if (level >= unlocked) PrefsManager::SetLevelLocking(unlocked + 1);
        } else if (levelMode == 1) {
            const int unlocked = PrefsManager::GetParkingModeLevelLocking();
            if (level >= unlocked) PrefsManager::SetParkingModeLevelLocking(unlocked + 1);
        }
    }
    // Modes without a level list have no next level to go to, so restart takes the place of the
    // next button.
    if (!PrefsManager::Rules().hasLevelList()) {
        Show(nextbutton, false);
        Show(restartButton, true);
    }
    HideBanner();
}

void LevelCompleteScript::NextButtonEvent() {
    gameObject().SetActive(false);
    Show(LOADING, true);
    if (LevelManger::TempLevel) {
        // A level opened by a video leads back to the level list, not on to the next one.
        LevelManger::TempLevel = false;
        // RedirectHome handles the click sound, time scale and scene load for this branch, so it
        // returns before the current level is advanced.
        MainMenuManager::GoToLevelScreen = true;
        RedirectHome();
        return;
    }
    // MoneyCounterAdd sets the time scale to 0 once its count ends, so it has to be restored
    // before leaving.
    time().SetTimeScale(1);
    SoundManager::PlayClick();
    const int next = PrefsManager::GetCurrentLevel() + 1;
    PrefsManager::SetCurrentLevel(next);
    PrefsManager::SetFirstTimeGame(1);
    PrefsManager::SetComeForSelection(1);
    // Level 2 follows level 1 at once; after that the player goes back to the menu.
    Load(next > 2 ? "MenuScene" : "GamePlayOffroad");
}

void LevelCompleteScript::ReplayButtonEvent() {
    Show(LOADING, true);
    PrefsManager::SetCurrentLevel(PrefsManager::GetCurrentLevel());
    // Static, so the request outlives this component when the scene is replaced.
    oneTimeInstantiate = true;
    gameObject().SetActive(false);
    Load("GamePlayOffroad");
    SoundManager::PlayClick();
    PrefsManager::SetFirstTimeGame(1);
    HideBanner();
}

void LevelCompleteScript::RedirectHome() {
    LevelManger::TempLevel = false;
    HideBanner();
    time().SetTimeScale(1);
    PrefsManager::SetFirstTimeGame(1);
    // starobj is optional: Validate does not require it, hence the null check.
    if (GameObject* stars = starobj.get()) world().Destroy(stars);
    Show(LOADING, true);
    Load("MenuScene");
    SoundManager::PlayClick();
}

void LevelCompleteScript::Load(const char* scene) {
    LoadThroughLoadingScreen(world(), LOADING, scene, "LevelCompleteScript", "LOADING");
}
