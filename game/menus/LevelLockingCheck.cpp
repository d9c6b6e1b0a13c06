/*
 * Draws one level button from the saved unlock counter and starts the play-once request. Start
 * writes the number, OnEnable compares the counter with ID and switches the child parts, and
 * TempUnlock records the level before asking for a video. The static helpers are shared with
 * LevelSelecionHandler, which repaints buttons through them after a skip.
 */
#include "game/menus/LevelLockingCheck.h"

#include <string>

#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/analytics/AnalyticsEvents.h"
#include "game/common/ShowObject.h"
#include "game/menus/LevelSelecionHandler.h"
#include "game/saved_progress/Data.h"
#include "game/saved_progress/PrefsManager.h"

GameObject* LevelLockingCheck::Part(GameObject& button, int index) { return ChildAt(&button, index); }

void LevelLockingCheck::ShowPart(GameObject* button, int index, bool on) {
    if (GameObject* part = ChildAt(button, index)) part->SetActive(on);
}

void LevelLockingCheck::MakeInteractable(GameObject* button) {
    if (Button* b = button ? button->GetComponent<Button>() : nullptr) {
        b->interactable = true;
        b->SetEnabled(true);
    }
}

int LevelLockingCheck::UnlockCounter(int selectMode) {
    return selectMode == 0 ? PrefsManager::GetLevelLocking() : PrefsManager::GetParkingModeLevelLocking();
}

void LevelLockingCheck::Start() {
    GameObject* number = Part(gameObject(), kNumber);
    Text* text = number ? number->GetComponentInChildren<Text>(true) : nullptr;
    if (text) text->text = std::to_string(ID);
}

void LevelLockingCheck::OnEnable() {
    const int unlocked = UnlockCounter(PrefsManager::GetLevelMode());
    GameObject* button = &gameObject();
    // With counter 4, buttons 1 to 3 end on the open marker, 4 on the current marker, 5 loses its
    // badge, and 6 onwards stay as built.
    if (unlocked >= ID) {
        ShowPart(button, kLock, false);
        ShowPart(button, kBadge, false);
        MakeInteractable(button);
        ShowPart(button, kOpen, true);
    }
    // Must follow the block above, which has just shown the open marker on this same button.
    if (unlocked == ID) {
        ShowPart(button, kOpen, false);
        ShowPart(button, kCurrent, true);
    }
    // The next locked level is offered through the skip-level video instead.
    if (unlocked + 1 == ID) ShowPart(button, kBadge, false);
}

void LevelLockingCheck::TempUnlock() {
    // The level is stored before the request because the code 11 grant reads `tempLevelNo` when it
    // arrives.
    if (LevelSelecionHandler* handler = LevelSelecionHandler::instance.get()) handler->tempLevelNo = ID;
    Data::RequestRewardedAd(11);
    AnalyticsEvents::Send("VideoTryLevel_Requested");
}
