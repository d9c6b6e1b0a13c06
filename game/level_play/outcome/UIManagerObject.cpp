#include "game/level_play/outcome/UIManagerObject.h"

#include <cmath>
#include <cstdio>

#include "engine/audio/AudioListener.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Text.h"
#include "game/ads/AdsManager.h"
#include "game/analytics/AnalyticsEvents.h"
#include "game/common/Publish.h"
#include "game/common/SceneChange.h"
#include "game/common/ShowObject.h"
#include "game/level_play/LevelManger.h"
#include "game/menus/SoundManager.h"
#include "game/saved_progress/PrefsManager.h"

namespace {

/// "200", "12.5": the way the timer text shows a plain number.
std::string NumberText(float value) {
    if (std::floor(value) == value && std::fabs(value) < 1e9f) return std::to_string(static_cast<long long>(value));
    char buf[32];
    std::snprintf(buf, sizeof buf, "%g", static_cast<double>(value));
    return buf;
}

using AnalyticsEvents::LevelStage;

}  // namespace

// ---- lifecycle ----

UIManagerObject::UIManagerObject() {
    // First in line, so every other subscriber already reads the new phase in the flags.
    outcome_.PhaseChanged.Subscribe([this](LevelOutcome::Phase) { Mirror(); });
}

void UIManagerObject::Awake() {
    Publish::LastOneWins(instance, this);
    if (!PrefsManager::Rules().showsMapAndSpeedometer) {
        if (Canvas* map = MapCanvas.get()) map->gameObject().SetActive(false);
        Show(speedoMeter, false);
    }
}

void UIManagerObject::OnEnable() {
    if (!PrefsManager::Rules().showsFreeRoamObjective) {
        time().SetTimeScale(1);
        if (PrefsManager::GetLevelMode() != 1) Invoke("ShowObjective", [this] { ShowObjective(); }, 0.01f);
    } else {
        objective_.OpenForFreeRoam();
    }
    outcome_.Begin();
    Mirror();
    if (AdsManager* ads = AdsManager::Insatance.get()) ads->ShowBanner();
    AnalyticsEvents::Send(AnalyticsEvents::CurrentLevelEventName(LevelStage::Start));
}

void UIManagerObject::Start() {
    currLevel = PrefsManager::GetCurrentLevel();
    PrefsManager::SetTryAnimal(0);  // a lent vehicle is lent for one level only
    SetControlls(PrefsManager::GetControlls());
    SetText(timerText, NumberText(timer));
    AudioListener::SetVolume(world(), PrefsManager::GetSound());
    if (SoundManager* sound = SoundManager::Instance.get()) sound->PlayAudio(sound->BgSound);
    totalChance = kChancesPerLevel;
    AnalyticsEvents::SendProgression(world(), ProgressionStatus::Start, currLevel);
    // One reset per level, and none where a reset makes no sense.
    if (currLevel == 1 || !PrefsManager::Rules().showsResetButton) Show(resetBtn, false);
}

// ---- objective panel ----

void UIManagerObject::ShowObjective() { objective_.OpenForLevel(); }

void UIManagerObject::DisableObjectivePanel() { objective_.Close(); }

// ---- completion ----

void UIManagerObject::ShowLevelCompleteAfter(float time) {
    if (!outcome_.ScheduleCompletion()) return;
    Mirror();
    complete_.Schedule(time);
}

void UIManagerObject::ShowLevelComplete() {
    outcome_.CompletionShown();
    Mirror();
    complete_.Open();
}

void UIManagerObject::HideLevelComplete() { complete_.Close(); }

// ---- failure ----

void UIManagerObject::ShowLevelFailAfter(float /*time*/, std::string statment) {
    const LevelOutcome::FailStep step = outcome_.Failure(totalChance);
    if (step == LevelOutcome::FailStep::Ignored) return;
    failStatment = std::move(statment);
    switch (step) {
        case LevelOutcome::FailStep::FreeRevive: fail_.OfferFreeRevive(); break;
        case LevelOutcome::FailStep::VideoRevive: fail_.OfferVideoRevive(); break;
        case LevelOutcome::FailStep::FailScreen:
            LevelFail();
            outcome_.HoldAfterFailure();
            break;
        case LevelOutcome::FailStep::Ignored: break;
    }
    Mirror();
}

void UIManagerObject::ShowFreeReviveAfter() { fail_.ShowFreeRevive(); }

void UIManagerObject::LevelFail() {
    // The fail screen is a result screen: it shuts the way to pause, revives and completion.
    if (!outcome_.Fail()) return;
    Mirror();
    fail_.OpenFailScreen();
}

void UIManagerObject::HideLevelFail() {
    fail_.CloseFailScreen();
    outcome_.Close();
    Mirror();
}

void UIManagerObject::Reset() {
    fail_.Reset();
    // The fail screen shut the way to the other screens; driving on must be able to pause, crash and win.
    if (outcome_.phase() == LevelOutcome::Phase::Failed) outcome_.Close();
    Mirror();
}

void UIManagerObject::SetTimeZero() { time().SetTimeScale(0); }

void UIManagerObject::FreeContinue() {
    fail_.FreeContinue();
    outcome_.Close();
    Mirror();
}

void UIManagerObject::VideoContinue() {
    fail_.VideoContinue();
    outcome_.Close();
    Mirror();
}

// ---- time-up ----

void UIManagerObject::ShowTimeUpAfter(float time, std::string statment) {
    if (!outcome_.TimeUp()) return;
    Mirror();
    timeUp_.Schedule(time, statment);
}

void UIManagerObject::TimeUp() { timeUp_.Open(); }

void UIManagerObject::HideTimeUp() {
    timeUp_.Close();
    outcome_.Close();
    Mirror();
}

void UIManagerObject::ShowContinue() { Show(ContinuePannel, true); }

void UIManagerObject::HideContinue() { Show(ContinuePannel, false); }

// ---- pause ----

void UIManagerObject::ShowPauseMenu() {
    if (!outcome_.Pause()) return;
    Mirror();
    pause_.Open();
}

void UIManagerObject::HidePauseMenu() {
    outcome_.Resume();
    Mirror();
    pause_.Close();
}

void UIManagerObject::SetControlls(int value) { pause_.SetControlls(value); }

// ---- driving buttons ----

void UIManagerObject::ResetCar() {
    if (LevelManger* manager = LevelManger::instance.get()) manager->RespawnNow();
    Show(resetBtn, false);
}

void UIManagerObject::PlayHornSound() {
    if (SoundManager* sound = SoundManager::Instance.get()) sound->PlayHornSound();
}

// ---- leaving the level ----

void UIManagerObject::RedirectToHome() {
    if (AdsManager* ads = AdsManager::Insatance.get()) ads->HideBanner();
    SoundManager::PlayClick();
    LeaveFor("MenuScene");
}

void UIManagerObject::RedirectHome() {
    SoundManager::PlayClick();
    if (AdsManager* ads = AdsManager::Insatance.get()) ads->HideBanner();
    LeaveFor("MenuScene");
}

void UIManagerObject::ReplayButtonEvent() {
    SoundManager::PlayClick();
    if (AdsManager* ads = AdsManager::Insatance.get()) ads->HideBanner();
    LeaveFor("GamePlayOffroad");
}

void UIManagerObject::LeaveFor(const std::string& scene) {
    CancelInvoke("SetTimeZero");
    time().SetTimeScale(1);
    LoadThroughLoadingScreen(world(), Loading, scene, "UIManagerObject", "Loading");
}

// ---- dialog bubbles ----

void UIManagerObject::ShowCheckpointDialog() { bubbles_.Praise(); }

void UIManagerObject::HideCheckPointDialog() { bubbles_.Hide(); }

void UIManagerObject::ShowCustomDialog(std::string text, float timeToShow) { bubbles_.Say(text, timeToShow); }

void UIManagerObject::ShowDialogAnim(std::string Statments, bool islandsliding, float time) {
    bubbles_.Warn(Statments, islandsliding, time);
}

void UIManagerObject::MakeDialogOff() { bubbles_.Off(); }

// ---- cut-scenes and overlay ----

void UIManagerObject::StartCutSceneScreen() { cutScene_.Begin(); }

void UIManagerObject::EndCutSceneScreen() { cutScene_.End(); }

void UIManagerObject::PlayCameraShutter() { shutter_.Play(); }

void UIManagerObject::UpdateCoinValue(int /*val*/) {}

void UIManagerObject::ShowUi() {
    Show(uicamera, true);
    // Flight sections hook in here: their controller hides its own canvas while an overlay shows.
}

void UIManagerObject::HideUi() {
    Show(uicamera, false);
    // Flight sections hook in here: their controller shows its canvas again.
}

// ---- state and wiring ----

void UIManagerObject::Mirror() {
    isAnyPanel = !outcome_.open();
    gamePaused = outcome_.paused();
    isSingleRevive = outcome_.videoReviveOffered();
    failedFnCalled = levelFailed = outcome_.failShown();
    levelComplete = outcome_.completeShown();
}

void UIManagerObject::Validate(std::vector<std::string>& missing) const {
    // The screens and widgets a player sees or presses through this controller. Left out: the overlay
    // camera and the intro camera (markers without a picture here), the continue panel nothing opens, and
    // timerText, which the level timer writes.
    Require(missing, "pauseMenu", pauseMenu);
    Require(missing, "levelCompleteMenu", levelCompleteMenu);
    Require(missing, "timeUpDialog", timeUpDialog);
    Require(missing, "levelFailMenu", levelFailMenu);
    Require(missing, "ObjectivePanel", ObjectivePanel);
    Require(missing, "objectiveText", objectiveText);
    Require(missing, "freeRevivePanel", freeRevivePanel);
    Require(missing, "ReviewPanel", ReviewPanel);
    Require(missing, "Loading", Loading);
    Require(missing, "DialogShow", DialogShow);
    Require(missing, "dialogText", dialogText);
    Require(missing, "landslidingImage", landslidingImage);
    Require(missing, "resetBtn", resetBtn);
    Require(missing, "levelFailText", levelFailText);
    Require(missing, "LevelCompleteConfiti", LevelCompleteConfiti);
    Require(missing, "cameraShutter", cameraShutter);
    Require(missing, "AllControlsbuttons", AllControlsbuttons);
    Require(missing, "CutSceneObject", CutSceneObject);
    Require(missing, "speedoMeter", speedoMeter);
    Require(missing, "MapCanvas", MapCanvas);
    Require(missing, "arrow", arrow);
    Require(missing, "stering", stering);
    Require(missing, "tild", tild);
}
