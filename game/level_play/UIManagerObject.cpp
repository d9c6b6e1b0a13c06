/*
 * Turns the end of a level into screens: a request to complete or fail switches on the overlay
 * camera and a menu or offer, at once or through a delayed Invoke. isAnyPanel is the gate between
 * the two delayed requests: each returns while it is set and sets it itself, so the first one wins
 * until the flag is cleared. LevelFail does not look at that gate and relies on its own latch,
 * failedFnCalled.
 */
#include "game/level_play/UIManagerObject.h"

#include "engine/ui/Canvas.h"
#include "engine/ui/Text.h"
#include "game/common/Publish.h"
#include "game/level_play/LevelManger.h"
#include "game/level_play/LevelProperties.h"
#include "game/menus/SoundManager.h"
#include "game/saved_progress/PrefsManager.h"
#include "sdk/vehicle/MobileInputManager.h"

namespace {
void Show(const Ref<GameObject>& obj, bool on) {
    if (GameObject* g = obj.get()) g->SetActive(on);
}
}  // namespace

void UIManagerObject::Awake() {
    Publish::LastOneWins(instance, this);
    if (PrefsManager::GetGameMode() == PrefsManager::ParkingMode)
        if (Canvas* map = MapCanvas.get()) map->gameObject().SetActive(false);
}

void UIManagerObject::Start() {
    currLevel = PrefsManager::GetCurrentLevel();
    totalChance = kChancesPerLevel;
    const std::string mode = PrefsManager::GetGameMode();
    // One reset per level, and none where a reset makes no sense.
    if (currLevel == 1 || mode == "free" || mode == PrefsManager::ParkingMode) Show(resetBtn, false);
}

void UIManagerObject::ShowLevelCompleteAfter(float time) {
    if (isAnyPanel) return;
    // With a time of 3, the confetti comes up at 0.5 s and the menu at 3 s, where
    // ShowLevelComplete switches the confetti off again. That order needs a time above the 0.5 s
    // that Confetti waits.
    StartCoroutine(Confetti());
    if (SoundManager* sound = SoundManager::Instance.get()) sound->PlayAudio(sound->LevelComplete);
    Invoke("ShowLevelComplete", [this] { ShowLevelComplete(); }, time);
    isAnyPanel = true;
}

Routine UIManagerObject::Confetti() {
    co_await WaitForSeconds{0.5f};
    LevelManger* manager = LevelManger::instance.get();
    if (manager) Show(manager->drive_canvas, false);
    if (PrefsManager::GetGameMode() == PrefsManager::ParkingMode || !manager) co_return;
    // Levels count from 1, so level 1 reads entry 0; a number outside the list ends the routine
    // with just the drive canvas hidden.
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
}

void UIManagerObject::ShowLevelFailAfter(float /*time*/, std::string statment) {
    if (isAnyPanel) return;
    failStatment = std::move(statment);
    // With one chance left, a failure takes it down to 0 and offers the free revive; the next
    // finds 0 and opens ReviewPanel, and the one after that goes to LevelFail. Each step needs
    // isAnyPanel cleared in between.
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
    if (failedFnCalled) return;
    failedFnCalled = true;
    ShowUi();
    Show(levelFailMenu, true);
    levelFailed = true;
    // The menu gets 0.3 s of running time before the scale drops to 0, which also holds up
    // whatever still waits on game time.
    Invoke("SetTimeZero", [this] { SetTimeZero(); }, 0.3f);
}

void UIManagerObject::SetTimeZero() { time().SetTimeScale(0); }

void UIManagerObject::ShowCheckpointDialog() {
    GameObject* bubble = DialogShow.get();
    if (!bubble) return;
    // With three lines the pick is 0, 1 or 2, as Range leaves out its upper bound. Without lines
    // or a child the bubble still opens, its text unchanged.
    if (!AllCheckpointDialog.empty() && bubble->transform().childCount() > 0) {
        const int pick = random().Range(0, static_cast<int>(AllCheckpointDialog.size()));
        if (Text* text = bubble->transform().GetChild(0)->gameObject().GetComponent<Text>())
            text->text = AllCheckpointDialog[static_cast<size_t>(pick)];
    }
    bubble->SetActive(true);
    Invoke("HideCheckPointDialog", [this] { HideCheckPointDialog(); }, 1.5f);
}

void UIManagerObject::HideCheckPointDialog() { Show(DialogShow, false); }

void UIManagerObject::StartCutSceneScreen() {
    Show(CutSceneObject, true);
    Show(AllControlsbuttons, false);
    if (Canvas* map = MapCanvas.get()) map->SetEnabled(false);
}

void UIManagerObject::EndCutSceneScreen() {
    Show(CutSceneObject, false);
    Show(AllControlsbuttons, true);
    if (Canvas* map = MapCanvas.get()) map->SetEnabled(true);
    // Buttons held when the cut-scene began must not drive on afterwards.
    if (MobileInputManager* input = world().FindService<MobileInputManager>()) input->SetNeutral();
}

void UIManagerObject::UpdateCoinValue(int /*val*/) {}

void UIManagerObject::ShowUi() { Show(uicamera, true); }

void UIManagerObject::HideUi() { Show(uicamera, false); }
