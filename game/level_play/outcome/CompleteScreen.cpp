/*
 * Plays out a win in two stages, using the UI manager object to run everything that happens later.
 * Schedule starts the effects and queues the UI's ShowLevelComplete, while Open raises the overlay
 * and menu and then sends the reports. The manager singleton is looked up afresh at each use and
 * may be null, in which case only the parts that depend on it are skipped.
 */
#include "game/level_play/outcome/CompleteScreen.h"

#include "game/analytics/AnalyticsEvents.h"
#include "game/common/SceneNames.h"
#include "game/common/ShowObject.h"
#include "game/level_play/LevelManger.h"
#include "game/level_play/LevelProperties.h"
#include "game/level_play/SceneRefs.h"
#include "game/level_play/hud/CounterUp.h"
#include "game/level_play/outcome/UIManagerObject.h"
#include "game/menus/SoundManager.h"
#include "game/saved_progress/Data.h"
#include "game/saved_progress/PrefsManager.h"

namespace {

/// The confetti of the played objective level's destination ("FinishEffect" on its Finish volume), if it has one.
GameObject* DestinationConfetti() {
    LevelManger* manager = LevelManger::instance.get();
    if (!manager || PrefsManager::Mode() != GameMode::Challange) return nullptr;
    // Levels count from 1 and AllLevelContent from 0, so level 1 reads entry 0. A stored level of
    // 0 gives -1, which must be turned away before the cast to size_t makes it a huge index.
    const int index = PrefsManager::GetCurrentLevel() - 1;
    if (index < 0 || index >= static_cast<int>(manager->AllLevelContent.size())) return nullptr;
    GameObject* content = manager->AllLevelContent[static_cast<size_t>(index)];
    if (!content) return nullptr;
    const Transform& root = content->transform();
    for (int i = 0; i < root.childCount(); ++i) {
        const Transform* child = root.GetChild(i);
        // The first direct child tagged Finish settles the search: if it has no FinishEffect the
        // result is null, and later children are not tried.
        if (!child->gameObject().CompareTag(Tags::Finish)) continue;
        const Transform* effect = child->Find("FinishEffect");
        return effect ? &effect->gameObject() : nullptr;
    }
    return nullptr;
}

}  // namespace

void CompleteScreen::Schedule(float seconds) {
    ui_.StartCoroutine(Confetti());
    // An objective level is won at its destination: the confetti goes up there.
    if (GameObject* confetti = DestinationConfetti()) confetti->SetActive(true);
    if (SoundManager* sound = SoundManager::Instance.get()) sound->PlayAudio(sound->LevelComplete);
    // The lambda captures the UI object rather than this, so the delayed call does not depend on
    // the CompleteScreen itself.
    ui_.Invoke("ShowLevelComplete", [&ui = ui_] { ui.ShowLevelComplete(); }, seconds);
}

Routine CompleteScreen::Confetti() {
    co_await WaitForSeconds{0.5f};
    LevelManger* manager = LevelManger::instance.get();
    // The driving canvas goes in every mode; the checks below only decide whether the end show
    // follows.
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
    // Undoes what Confetti switched on, so the effect does not keep running with the menu up.
    Show(refs_.LevelCompleteConfiti, false);
    AnalyticsEvents::SendProgression(ui_.world(), ProgressionStatus::Complete, ui_.currLevel);
    std::string eventTime;
    // Without a manager or counter the time stays an empty string, and the completion event is
    // still sent.
    if (LevelManger* manager = LevelManger::instance.get())
        if (CounterUp* counter = manager->counterUp.get()) eventTime = counter->GetTimeForEvent();
    Data::SendCompleteEvent(PrefsManager::GetCurrentLevel(), eventTime, PrefsManager::GetSelectedPlayerValue());
    AnalyticsEvents::Send(AnalyticsEvents::CurrentLevelEventName(AnalyticsEvents::LevelStage::Complete));
}

void CompleteScreen::Close() { Show(refs_.levelCompleteMenu, false); }
