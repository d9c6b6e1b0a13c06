/*
 * Carries out each step of a failed level by switching panels, the shared overlay and the time
 * scale. Delayed steps are queued on the UI object under a name, and the methods that resume play
 * cancel them by that same name. The two strings must therefore stay identical.
 */
#include "game/level_play/outcome/FailFlow.h"

#include "game/analytics/AnalyticsEvents.h"
#include "game/common/ShowObject.h"
#include "game/level_play/LevelManger.h"
#include "game/level_play/SceneRefs.h"
#include "game/level_play/outcome/UIManagerObject.h"
#include "game/menus/SoundManager.h"
#include "game/saved_progress/Data.h"
#include "game/saved_progress/PrefsManager.h"

void FailFlow::OfferFreeRevive() {
    // The chance is spent when the offer is made, not when the player accepts it.
    --UIManagerObject::totalChance;
    ui_.Invoke("ShowFreeReviveAfter", [&ui = ui_] { ui.ShowFreeReviveAfter(); }, 1.0f);
    ui_.ShowUi();
}

void FailFlow::ShowFreeRevive() {
    Show(refs_.freeRevivePanel, true);
    // Counted when the panel appears, a second after the chance was spent, so the two tallies can
    // differ for that second.
    ++ui_.freeRevivesOffered;
}

void FailFlow::OfferVideoRevive() {
    Show(refs_.ReviewPanel, true);
    ui_.ShowUi();
}

void FailFlow::FreeContinue() {
    SoundManager::PlayClick();
    // An offer still waiting out its second would otherwise come up after play has resumed.
    ui_.CancelInvoke("ShowFreeReviveAfter");
    Show(refs_.freeRevivePanel, false);
    if (LevelManger* manager = LevelManger::instance.get()) manager->RespawnNow();
    ui_.HideUi();
    ui_.time().SetTimeScale(1);
}

void FailFlow::VideoContinue() {
    SoundManager::PlayClick();
    // As the video buttons of Data do: the grant of code 5 respawns the vehicle when the video pays.
    Data::RequestRewardedAd(5);
    Show(refs_.ReviewPanel, false);
    ui_.HideUi();
    ui_.time().SetTimeScale(1);
}

void FailFlow::OpenFailScreen() {
    ui_.ShowUi();
    Data::SendFailEvent(PrefsManager::GetCurrentLevel(), UIManagerObject::kFailReason);
    AnalyticsEvents::SendProgression(ui_.world(), ProgressionStatus::Fail, ui_.currLevel);
    Show(refs_.levelFailMenu, true);
    // The short delay leaves game time running while the screen opens; CloseFailScreen and Reset
    // both cancel it.
    ui_.Invoke("SetTimeZero", [&ui = ui_] { ui.SetTimeZero(); }, 0.3f);
    AnalyticsEvents::Send(AnalyticsEvents::CurrentLevelEventName(AnalyticsEvents::LevelStage::Failed));
}

void FailFlow::CloseFailScreen() {
    ui_.CancelInvoke("SetTimeZero");  // a screen closed within 0.3 s must not stop the game afterwards
    Show(refs_.levelFailMenu, false);
    ui_.HideUi();
    ui_.time().SetTimeScale(1);
}

void FailFlow::Reset() {
    // Cancelled before time is set running, or the pending call would freeze the game again.
    ui_.CancelInvoke("SetTimeZero");
    Show(refs_.levelFailMenu, false);
    ui_.time().SetTimeScale(1);
}
