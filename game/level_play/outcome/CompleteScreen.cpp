#include "game/level_play/outcome/CompleteScreen.h"

#include "game/analytics/AnalyticsEvents.h"
#include "game/common/ShowObject.h"
#include "game/level_play/LevelManger.h"
#include "game/level_play/LevelProperties.h"
#include "game/level_play/SceneRefs.h"
#include "game/level_play/hud/CounterUp.h"
#include "game/level_play/outcome/UIManagerObject.h"
#include "game/menus/SoundManager.h"
#include "game/saved_progress/Data.h"
#include "game/saved_progress/PrefsManager.h"

void CompleteScreen::Schedule(float seconds) {
    ui_.StartCoroutine(Confetti());
    if (SoundManager* sound = SoundManager::Instance.get()) sound->PlayAudio(sound->LevelComplete);
    ui_.Invoke("ShowLevelComplete", [&ui = ui_] { ui.ShowLevelComplete(); }, seconds);
}

Routine CompleteScreen::Confetti() {
    co_await WaitForSeconds{0.5f};
    LevelManger* manager = LevelManger::instance.get();
    if (manager) Show(manager->drive_canvas, false);
    if (!PrefsManager::Rules().playsLevelEndAnimation || !manager) co_return;
    const int index = PrefsManager::GetCurrentLevel() - 1;
    if (index < 0 || index >= static_cast<int>(manager->AllLevelContent.size())) co_return;
    GameObject* content = manager->AllLevelContent[static_cast<size_t>(index)];
    LevelProperties* props = content ? content->GetComponent<LevelProperties>() : nullptr;
    if (props && props->showEndAnimation) {
        Show(refs_.LevelCompleteConfiti, true);
        Show(manager->selectPlayer, false);
    }
}

void CompleteScreen::Open() {
    ui_.ShowUi();
    Show(refs_.levelCompleteMenu, true);
    Show(refs_.LevelCompleteConfiti, false);
    AnalyticsEvents::SendProgression(ui_.world(), ProgressionStatus::Complete, ui_.currLevel);
    std::string eventTime;
    if (LevelManger* manager = LevelManger::instance.get())
        if (CounterUp* counter = manager->counterUp.get()) eventTime = counter->GetTimeForEvent();
    Data::SendCompleteEvent(PrefsManager::GetCurrentLevel(), eventTime, PrefsManager::GetSelectedPlayerValue());
    AnalyticsEvents::Send(AnalyticsEvents::CurrentLevelEventName(AnalyticsEvents::LevelStage::Complete));
}

void CompleteScreen::Close() { Show(refs_.levelCompleteMenu, false); }
