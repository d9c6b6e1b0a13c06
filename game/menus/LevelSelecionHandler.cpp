/*
 * Runs the level selection canvas and the rewards that open levels on it. OnEnable picks the panel
 * from the saved level mode, scrolls it, decides on the skip button and sets the first focus.
 * Button handlers store the chosen mode or ask for a video, and the two grant methods later apply
 * the reward. The unlock counters in PrefsManager are the shared state: LevelLockingCheck draws
 * from them, and a skip both repaints the buttons and raises the counter.
 */
#include "game/menus/LevelSelecionHandler.h"

#include <algorithm>
#include <string>

#include "engine/ui/Button.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiScreen.h"
#include "game/ads/Adscaller_Qn.h"
#include "game/analytics/AnalyticsEvents.h"
#include "game/common/Publish.h"
#include "game/common/SceneChange.h"
#include "game/common/ShowObject.h"
#include "game/level_play/LevelManger.h"
#include "game/menus/DogSelectionManager.h"
#include "game/menus/LevelLockingCheck.h"
#include "game/menus/MainMenuManager.h"
#include "game/menus/SoundManager.h"
#include "game/saved_progress/Data.h"
#include "game/saved_progress/PrefsManager.h"

namespace {

// Initialising these two constants is what ties reward codes 11 and 12 to their methods; the
// requests elsewhere use the same numbers, so both ends must change together.
const bool kTryLevelBound = Data::BindGrant(11, &LevelSelecionHandler::UnlockTempLevelOnVideo);
const bool kSkipLevelBound = Data::BindGrant(12, &LevelSelecionHandler::UnlockLevelonVideo);

constexpr const char* kGameplayScene = "GamePlayOffroad";

void SetUnlockCounter(int selectMode, int value) {
    if (selectMode == 0)
        PrefsManager::SetLevelLocking(value);
    else
        PrefsManager::SetParkingModeLevelLocking(value);
}

// Below 5 the list stays at its start. From there the position is counter × factor: objective
// level 5 gives 5 × 0.04 = 0.2, and the last levels, 25 × 0.04 and 40 × 0.025, both give 1.
void ScrollTo(const Ref<ScrollRect>& view, int unlocked, float factor) {
    if (ScrollRect* s = view.get())
        s->SetHorizontalNormalizedPosition(unlocked < LevelSelecionHandler::kScrollFrom
                                               ? 0.0f
                                               : static_cast<float>(unlocked) * factor);
}

// Gives null for an index outside the list, which callers use to detect that no such level exists.
GameObject* ButtonAt(const std::vector<Ref<GameObject>>& list, int index) {
    if (index < 0 || index >= static_cast<int>(list.size())) return nullptr;
    return list[static_cast<size_t>(index)].get();
}

}  // namespace

void LevelSelecionHandler::Awake() {
    (void)kTryLevelBound;
    (void)kSkipLevelBound;
    Publish::LastOneWins(instance, this);
}

void LevelSelecionHandler::OnEnable() {
    // Opening the canvas ends any play-once state; UnlockTempLevelOnVideo sets it again when a
    // reward arrives.
    LevelManger::TempLevel = false;
    if (MainMenuManager::GoToLevelScreen) {
        // Back from a play-once level: the player just saw its result, no interstitial now.
        MainMenuManager::GoToLevelScreen = false;
    } else if (Adscaller_Qn* ads = adsCaller.get()) {
        ads->SetEnabled(true);
    }
    // Hides each panel first, so a panel left open by an earlier mode does not stay beside the new
    // one.
    for (const Ref<GameObject>& panel : Levels) Show(panel, false);

    const int selectMode = PrefsManager::GetLevelMode();
    if (selectMode == 0) {
        if (!Levels.empty()) Show(Levels[0], true);
        ScrollTo(scrollView, PrefsManager::GetLevelLocking(), kObjectiveScroll);
    } else if (selectMode == 1) {
        if (Levels.size() > 1) Show(Levels[1], true);
        ScrollTo(scrollView2, PrefsManager::GetParkingModeLevelLocking(), kParkingScroll);
    }
    RefreshSkipButton();
    FocusCurrentLevel(selectMode);
}

void LevelSelecionHandler::FocusCurrentLevel(int selectMode) {
    // A pad player lands on the level they are most likely to play next.
    UiScreen* screen = GetComponent<UiScreen>();
    if (!screen || (selectMode != 0 && selectMode != 1)) return;
    const std::vector<Ref<GameObject>>& buttons = selectMode == 0 ? LevelContent : LevelContentParking;
    // The clamp below needs a lower bound no greater than its upper one, so an empty list has to
    // leave here.
    if (buttons.empty()) return;
    // Counter 0 focuses level 1, and a counter beyond the list focuses its last button;
    // subtracting 1 then turns the level number into an index.
    const int current = std::clamp(LevelLockingCheck::UnlockCounter(selectMode), 1, static_cast<int>(buttons.size()));
    if (GameObject* button = buttons[static_cast<size_t>(current - 1)].get())
        screen->firstFocus = button->GetComponent<Button>();
}

void LevelSelecionHandler::OnDisable() {
    if (Adscaller_Qn* ads = adsCaller.get()) ads->SetEnabled(false);
}

void LevelSelecionHandler::Update() {
    if (Text* text = coin1.get()) text->text = std::to_string(PrefsManager::GetCoinsValue());
}

int LevelSelecionHandler::LevelCount(int selectMode) const {
    return static_cast<int>(selectMode == 0 ? LevelContent.size() : LevelContentParking.size());
}

void LevelSelecionHandler::RefreshSkipButton() {
    const int selectMode = PrefsManager::GetLevelMode();
    // With 25 objective buttons, counter 24 still offers a skip to level 25, while counter 25
    // hides the button.
    Show(skipLevelButton, LevelLockingCheck::UnlockCounter(selectMode) < LevelCount(selectMode));
}

// ---- buttons ----

void LevelSelecionHandler::FreeMode() {
    SoundManager::PlayClick();
    Show(Modes, false);
    PrefsManager::SetGameMode(GameMode::Free);
    LoadThroughLoadingScreen(world(), loading, kGameplayScene, "LevelSelecionHandler", "loading");
}

void LevelSelecionHandler::ChallangeMode(int modselect) {
    SoundManager::PlayClick();
    ModeSelected(modselect);
}

// Stores the mode even when `modselect` has no panel in Levels; in that case no panel is shown.
// RefreshSkipButton comes last because it reads the level mode stored here.
void LevelSelecionHandler::ModeSelected(int modselect) {
    Show(Modes, false);
    PrefsManager::SetGameMode(GameMode::Challange);
    PrefsManager::SetLevelMode(modselect);
    Log::Info("GameMode " + std::to_string(PrefsManager::GetLevelMode()));
    if (modselect >= 0 && modselect < static_cast<int>(Levels.size())) Show(Levels[static_cast<size_t>(modselect)], true);
    RefreshSkipButton();
}

void LevelSelecionHandler::UnlockModes() {
    // Both locks depend on the objective counter: the first goes from 11 upwards, the second from
    // 21. A missing button or lock child is skipped.
    const int unlocked = PrefsManager::GetLevelLocking();
    // Each mode button's first child is its lock.
    if (GameObject* lock = ChildAt(Desertmode.get(), 0); lock && unlocked > 10) lock->SetActive(false);
    if (GameObject* lock = ChildAt(snowmode.get(), 0); lock && unlocked > 20) lock->SetActive(false);
}

void LevelSelecionHandler::WatchVideoToSkipLevel() {
    Data::RequestRewardedAd(12);
    AnalyticsEvents::Send("VideoUnlockLevel_Requested");
}

void LevelSelecionHandler::UnlockLevelonVideo() {
    // Folds each nonzero mode into 1, so the list, the counter read and the counter written all
    // belong together.
    const int selectMode = PrefsManager::GetLevelMode() == 0 ? 0 : 1;
    const std::vector<Ref<GameObject>>& list = selectMode == 0 ? LevelContent : LevelContentParking;
    const int unlocked = LevelLockingCheck::UnlockCounter(selectMode);
    // The list is zero-based, so the counter itself is the index of the next locked level: counter
    // 4 gives index 4, which is level 5.
    GameObject* next = ButtonAt(list, unlocked);
    if (!next) {
        // Every level is open already: raising the counter past the list would unlock nothing
        // and leave no current level.
        Log::Warning("LevelSelecionHandler: no locked level after level " + std::to_string(unlocked) +
                     " to skip to; the reward changes nothing");
        RefreshSkipButton();
        return;
    }
    // Repaints the new level by hand into the look LevelLockingCheck::OnEnable gives the current
    // level, since the buttons are already on screen.
    LevelLockingCheck::ShowPart(next, LevelLockingCheck::kBadge, false);
    LevelLockingCheck::ShowPart(next, LevelLockingCheck::kOpen, false);
    LevelLockingCheck::ShowPart(next, LevelLockingCheck::kLock, false);
    LevelLockingCheck::ShowPart(next, LevelLockingCheck::kCurrent, true);
    LevelLockingCheck::MakeInteractable(next);
    // The level that was current becomes a plain open one. With counter 0 the index is -1, so
    // there is no previous button and the two calls do nothing.
    GameObject* previous = ButtonAt(list, unlocked - 1);
    LevelLockingCheck::ShowPart(previous, LevelLockingCheck::kCurrent, false);
    LevelLockingCheck::ShowPart(previous, LevelLockingCheck::kOpen, true);
    // Saved before RefreshSkipButton, which rereads the counter to see whether another locked
    // level remains.
    SetUnlockCounter(selectMode, unlocked + 1);
    AnalyticsEvents::Send("VideoUnlockLevel_Shown");
    RefreshSkipButton();
}

// Grants one play of the level TempUnlock stored. The level and the TempLevel flag are set before
// loading starts, and the unlock counter is left alone, so the level stays locked in the list.
void LevelSelecionHandler::UnlockTempLevelOnVideo() {
    PrefsManager::SetCurrentLevel(tempLevelNo);
    LevelManger::TempLevel = true;
    if (DogSelectionManager* vehicles = DogSelectionManager::instance.get()) vehicles->LoadGamePlay();
    AnalyticsEvents::Send("VideoTryLevel_Shown");
}

void LevelSelecionHandler::UnlockAllLevels() {
    for (const auto* list : {&LevelContent, &LevelContentParking})
        for (const Ref<GameObject>& button : *list) {
            // Null list entries are harmless here, because both helpers skip a null button.
            LevelLockingCheck::ShowPart(button.get(), LevelLockingCheck::kBadge, false);
            LevelLockingCheck::ShowPart(button.get(), LevelLockingCheck::kLock, false);
            LevelLockingCheck::MakeInteractable(button.get());
        }
}
