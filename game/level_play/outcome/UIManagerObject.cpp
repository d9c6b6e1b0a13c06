#include "game/level_play/outcome/UIManagerObject.h"

#include <cmath>
#include <cstdio>

#include "engine/audio/AudioListener.h"
#include "engine/core/Log.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Text.h"
#include "game/ads/AdOnNoTouch.h"
#include "game/ads/AdsManager.h"
#include "game/analytics/AnalyticsEvents.h"
#include "game/common/Publish.h"
#include "game/common/SceneChange.h"
#include "game/common/ShowObject.h"
#include "game/level_play/hud/CounterUp.h"
#include "game/level_play/LevelManger.h"
#include "game/level_play/LevelProperties.h"
#include "game/menus/SoundManager.h"
#include "game/saved_progress/Data.h"
#include "game/saved_progress/PrefsManager.h"
#include "sdk/vehicle/MobileInputManager.h"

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
        // Without a panel nothing could close it again, so time only stops when there is one.
        if (ObjectivePanel) time().SetTimeScale(0);
        SetText(objectiveText, kFreeRoamObjective);
        Show(ObjectivePanel, true);
        // Runs on game time, so only once the panel has been closed.
        Invoke("ShowUi", [this] { ShowUi(); }, 0.01f);
    }
    isAnyPanel = false;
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

void UIManagerObject::ShowObjective() {
    if (ObjectivePanel) time().SetTimeScale(0);
    if (PrefsManager::GetLevelMode() == 0 && PrefsManager::GetCurrentLevel() == 1) {
        SetText(objectiveText, kFirstLevelObjective);
    } else if (LevelManger* manager = LevelManger::instance.get()) {
        if (LevelProperties* props = manager->CurrentLevelProperties.get()) SetText(objectiveText, props->statment);
    }
    // The level-six intro shows its objective after its own animation; it hooks in here once it exists.
    Show(ObjectivePanel, true);
    ShowUi();
}

void UIManagerObject::DisableObjectivePanel() {
    time().SetTimeScale(1);
    Show(ObjectivePanel, false);
    HideUi();
    Show(AnimatedCamera, false);
}

// ---- completion ----

void UIManagerObject::ShowLevelCompleteAfter(float time) {
    if (isAnyPanel) return;
    completeScheduled_ = true;
    StartCoroutine(Confetti());
    if (SoundManager* sound = SoundManager::Instance.get()) sound->PlayAudio(sound->LevelComplete);
    Invoke("ShowLevelComplete", [this] { ShowLevelComplete(); }, time);
    isAnyPanel = true;
}

Routine UIManagerObject::Confetti() {
    co_await WaitForSeconds{0.5f};
    LevelManger* manager = LevelManger::instance.get();
    if (manager) Show(manager->drive_canvas, false);
    if (!PrefsManager::Rules().playsLevelEndAnimation || !manager) co_return;
    const int index = PrefsManager::GetCurrentLevel() - 1;
    if (index < 0 || index >= static_cast<int>(manager->AllLevelContent.size())) co_return;
    GameObject* content = manager->AllLevelContent[static_cast<size_t>(index)];
    LevelProperties* props = content ? content->GetComponent<LevelProperties>() : nullptr;
    if (props && props->showEndAnimation) {
        Show(LevelCompleteConfiti, true);
        Show(manager->selectPlayer, false);
    }
}

void UIManagerObject::ShowLevelComplete() {
    ShowUi();
    Show(levelCompleteMenu, true);
    Show(LevelCompleteConfiti, false);
    levelComplete = true;
    AnalyticsEvents::SendProgression(world(), ProgressionStatus::Complete, currLevel);
    std::string eventTime;
    if (LevelManger* manager = LevelManger::instance.get())
        if (CounterUp* counter = manager->counterUp.get()) eventTime = counter->GetTimeForEvent();
    Data::SendCompleteEvent(PrefsManager::GetCurrentLevel(), eventTime, PrefsManager::GetSelectedPlayerValue());
    AnalyticsEvents::Send(AnalyticsEvents::CurrentLevelEventName(LevelStage::Complete));
}

void UIManagerObject::HideLevelComplete() { Show(levelCompleteMenu, false); }

// ---- failure ----

void UIManagerObject::ShowLevelFailAfter(float /*time*/, std::string statment) {
    if (isAnyPanel) return;
    failStatment = std::move(statment);
    if (totalChance > 0) {
        --totalChance;
        Invoke("ShowFreeReviveAfter", [this] { ShowFreeReviveAfter(); }, 1.0f);
        ShowUi();
    } else if (isSingleRevive) {
        LevelFail();
    } else {
        isSingleRevive = true;
        Show(ReviewPanel, true);
        ShowUi();
    }
    isAnyPanel = true;
}

void UIManagerObject::ShowFreeReviveAfter() {
    Show(freeRevivePanel, true);
    ++freeRevivesOffered;
}

void UIManagerObject::LevelFail() {
    // A level already won stays won (the clock may run out while the complete screen is on its way).
    if (failedFnCalled || completeScheduled_) return;
    failedFnCalled = true;
    // The fail screen is a result screen: no pause or completion may open over it.
    isAnyPanel = true;
    ShowUi();
    Data::SendFailEvent(PrefsManager::GetCurrentLevel(), kFailReason);
    AnalyticsEvents::SendProgression(world(), ProgressionStatus::Fail, currLevel);
    Show(levelFailMenu, true);
    levelFailed = true;
    Invoke("SetTimeZero", [this] { SetTimeZero(); }, 0.3f);
    AnalyticsEvents::Send(AnalyticsEvents::CurrentLevelEventName(LevelStage::Failed));
}

void UIManagerObject::HideLevelFail() {
    CancelInvoke("SetTimeZero");  // a screen closed within 0.3 s must not stop the game afterwards
    Show(levelFailMenu, false);
    HideUi();
    isAnyPanel = false;
    time().SetTimeScale(1);
}

void UIManagerObject::Reset() {
    CancelInvoke("SetTimeZero");
    Show(levelFailMenu, false);
    time().SetTimeScale(1);
}

void UIManagerObject::SetTimeZero() { time().SetTimeScale(0); }

void UIManagerObject::FreeContinue() {
    PlayClick();
    CancelInvoke("ShowFreeReviveAfter");
    Show(freeRevivePanel, false);
    if (LevelManger* manager = LevelManger::instance.get()) manager->RespawnNow();
    HideUi();
    isAnyPanel = false;
    time().SetTimeScale(1);
}

void UIManagerObject::VideoContinue() {
    PlayClick();
    // As the video buttons of Data do: the grant of code 5 respawns the vehicle when the video pays.
    Data::RequestRewardedAd(5);
    Show(ReviewPanel, false);
    HideUi();
    isAnyPanel = false;
    time().SetTimeScale(1);
}

// ---- time-up ----

void UIManagerObject::ShowTimeUpAfter(float time, std::string statment) {
    if (isAnyPanel) return;
    isAnyPanel = true;
    Invoke("TimeUp", [this] { TimeUp(); }, time);
    Data::SendFailEvent(PrefsManager::GetCurrentLevel(), statment);
}

void UIManagerObject::TimeUp() {
    ShowUi();
    Show(timeUpDialog, true);
    Invoke("SetTimeZero", [this] { SetTimeZero(); }, 0.3f);
}

void UIManagerObject::HideTimeUp() {
    CancelInvoke("SetTimeZero");
    Show(timeUpDialog, false);
    time().SetTimeScale(1);
    HideUi();
    isAnyPanel = false;
}

void UIManagerObject::ShowContinue() { Show(ContinuePannel, true); }

void UIManagerObject::HideContinue() { Show(ContinuePannel, false); }

// ---- pause ----

void UIManagerObject::ShowPauseMenu() {
    if (isAnyPanel) return;
    isAnyPanel = true;
    gamePaused = true;
    ShowUi();
    Show(pauseMenu, true);
    PlayClick();
    AudioListener::SetVolume(world(), 0);
    time().SetTimeScale(0);
    SetControlls(PrefsManager::GetControlls());
}

void UIManagerObject::HidePauseMenu() {
    time().SetTimeScale(1);
    gamePaused = false;
    HideUi();
    isAnyPanel = false;
    Show(pauseMenu, false);
    AudioListener::SetVolume(world(), PrefsManager::GetSound());
    PlayClick();
}

void UIManagerObject::SetControlls(int value) {
    if (value >= 0 && value <= 2) {
        Show(stering, value == 0);
        Show(arrow, value == 1);
        Show(tild, value == 2);
    }
    PrefsManager::SetControlls(value);
    if (MobileInputManager* input = world().FindService<MobileInputManager>()) input->ApplyControlScheme();
}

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
    PlayClick();
    LeaveFor("MenuScene");
}

void UIManagerObject::RedirectHome() {
    PlayClick();
    if (AdsManager* ads = AdsManager::Insatance.get()) ads->HideBanner();
    LeaveFor("MenuScene");
}

void UIManagerObject::ReplayButtonEvent() {
    PlayClick();
    if (AdsManager* ads = AdsManager::Insatance.get()) ads->HideBanner();
    LeaveFor("GamePlayOffroad");
}

void UIManagerObject::LeaveFor(const std::string& scene) {
    CancelInvoke("SetTimeZero");
    time().SetTimeScale(1);
    LoadThroughLoadingScreen(world(), Loading, scene, "UIManagerObject", "Loading");
}

// ---- dialog bubbles ----

void UIManagerObject::ShowBubble(const std::string& text, float seconds) {
    GameObject* bubble = DialogShow.get();
    if (!bubble) return;
    if (bubble->transform().childCount() > 0)
        if (Text* label = bubble->transform().GetChild(0)->gameObject().GetComponent<Text>()) label->text = text;
    bubble->SetActive(true);
    // A newer bubble keeps its full time: the older one's hide must not cut it short.
    CancelInvoke("HideCheckPointDialog");
    CancelInvoke("MakeDialogOff");
    Invoke("HideCheckPointDialog", [this] { HideCheckPointDialog(); }, seconds);
}

void UIManagerObject::ShowCheckpointDialog() {
    if (AllCheckpointDialog.empty()) return;
    const int pick = random().Range(0, static_cast<int>(AllCheckpointDialog.size()));
    ShowBubble(AllCheckpointDialog[static_cast<size_t>(pick)], 1.5f);
}

void UIManagerObject::HideCheckPointDialog() { Show(DialogShow, false); }

void UIManagerObject::ShowCustomDialog(std::string text, float timeToShow) { ShowBubble(text, timeToShow); }

void UIManagerObject::ShowDialogAnim(std::string Statments, bool islandsliding, float time) {
    SetText(dialogText, Statments);
    Show(DialogShow, true);
    Show(landslidingImage, islandsliding);
    CancelInvoke("HideCheckPointDialog");
    CancelInvoke("MakeDialogOff");
    Invoke("MakeDialogOff", [this] { MakeDialogOff(); }, time);
}

void UIManagerObject::MakeDialogOff() {
    Show(DialogShow, false);
    Show(landslidingImage, false);
}

// ---- cut-scenes and overlay ----

void UIManagerObject::StartCutSceneScreen() {
    Show(CutSceneObject, true);
    Show(AllControlsbuttons, false);
    if (Canvas* map = MapCanvas.get()) map->SetEnabled(false);
    AdOnNoTouch::CutSceneActive = true;  // no idle advert over a cut-scene
}

void UIManagerObject::EndCutSceneScreen() {
    Show(CutSceneObject, false);
    Show(AllControlsbuttons, true);
    if (Canvas* map = MapCanvas.get()) map->SetEnabled(true);
    // Buttons held when the cut-scene began must not drive on afterwards.
    if (MobileInputManager* input = world().FindService<MobileInputManager>()) input->SetNeutral();
    AdOnNoTouch::CutSceneActive = false;
    if (AdOnNoTouch* idle = AdOnNoTouch::instance.get()) idle->OnAdClosed();
}

void UIManagerObject::PlayCameraShutter() {
    if (SoundManager* sound = SoundManager::Instance.get()) sound->PlayCameraShutterSound();
    StartCoroutine(ShutterFlash());
}

Routine UIManagerObject::ShutterFlash() {
    co_await WaitForSeconds{0.1f};
    Show(cameraShutter, true);
    co_await WaitForSeconds{0.2f};
    Show(cameraShutter, false);
}

void UIManagerObject::UpdateCoinValue(int /*val*/) {}

void UIManagerObject::ShowUi() {
    Show(uicamera, true);
    // Flight sections hook in here: their controller hides its own canvas while an overlay shows.
}

void UIManagerObject::HideUi() {
    Show(uicamera, false);
    // Flight sections hook in here: their controller shows its canvas again.
}

void UIManagerObject::PlayClick() { SoundManager::PlayClick(); }
