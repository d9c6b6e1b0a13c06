#include "game/menus/LevelLockingCheck.h"

#include <string>

#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/analytics/AnalyticsEvents.h"
#include "game/menus/LevelSelecionHandler.h"
#include "game/saved_progress/Data.h"
#include "game/saved_progress/PrefsManager.h"

namespace {

void ShowPart(GameObject& button, int index, bool on) {
    if (GameObject* part = LevelLockingCheck::Part(button, index)) part->SetActive(on);
}

// The unlock counter of the list "selectMode" names; anything but 0 is the parking list.
int UnlockCounter() {
    return PrefsManager::GetLevelMode() == 0 ? PrefsManager::GetLevelLocking()
                                             : PrefsManager::GetParkingModeLevelLocking();
}

}  // namespace

GameObject* LevelLockingCheck::Part(GameObject& button, int index) {
    Transform& t = button.transform();
    if (index < 0 || index >= t.childCount()) return nullptr;
    return &t.GetChild(index)->gameObject();
}

void LevelLockingCheck::Start() {
    GameObject* number = Part(gameObject(), kNumber);
    Text* text = number ? number->GetComponentInChildren<Text>(true) : nullptr;
    if (text) text->text = std::to_string(ID);
}

void LevelLockingCheck::OnEnable() {
    const int unlocked = UnlockCounter();
    GameObject& button = gameObject();
    if (unlocked >= ID) {
        ShowPart(button, kLock, false);
        ShowPart(button, kBadge, false);
        if (Button* b = button.GetComponent<Button>()) {
            b->interactable = true;
            b->SetEnabled(true);
        }
        ShowPart(button, kOpen, true);
    }
    if (unlocked == ID) {
        ShowPart(button, kOpen, false);
        ShowPart(button, kCurrent, true);
    }
    // The next locked level is offered through the skip-level video instead.
    if (unlocked + 1 == ID) ShowPart(button, kBadge, false);
}

void LevelLockingCheck::TempUnlock() {
    if (LevelSelecionHandler* handler = LevelSelecionHandler::instance.get()) handler->tempLevelNo = ID;
    Data::RequestRewardedAd(11);
    AnalyticsEvents::Send("VideoTryLevel_Requested");
}
