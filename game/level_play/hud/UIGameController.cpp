/*
 * Shows or hides the hint panel and passes the height slider and boost buttons on to the flying
 * vehicle. Enabling the screen reads the stored tutorial value: at 1 the panel opens and the time
 * scale is left as it is, otherwise the scale is set to 1. The control methods look the helicopter
 * up afresh on each call, so a vehicle swapped in during the level needs no rebinding.
 */
#include "game/level_play/hud/UIGameController.h"

#include "engine/ui/Slider.h"
#include "game/common/Publish.h"
#include "game/level_play/LevelManger.h"
#include "game/saved_progress/PrefsManager.h"
#include "sdk/vehicle/HelicopterController.h"

void UIGameController::Awake() { Publish::LastOneWins(runtime, this); }

void UIGameController::OnEnable() {
    if (PrefsManager::GetTutorial() == 1) ShowInfo();
    else time().SetTimeScale(1);
}

void UIGameController::ShowInfo() { ShowInfoPanel(true); }

void UIGameController::ShowInfoPanel(bool isShow) {
    if (GameObject* panel = InfoPanel.get()) panel->SetActive(isShow);
}

void UIGameController::HideInfo() {
    ShowInfoPanel(false);
    time().SetTimeScale(1);
}

void UIGameController::HideInfoDontSeeAgain() {
    HideInfo();
    // OnEnable opens the panel only for 1, so the stored 0 keeps it closed the next time the
    // screen is enabled.
    PrefsManager::SetTutorial(0);
}

void UIGameController::Controll_Height() {
    HelicopterController* heli = Helicopter();
    if (Slider* s = slider.get(); heli && s) heli->engineForce = s->value();
}

void UIGameController::Boostups() {
    if (HelicopterController* heli = Helicopter()) heli->boost = true;
}

void UIGameController::BoostDown() {
    if (HelicopterController* heli = Helicopter()) heli->boost = false;
}

HelicopterController* UIGameController::Helicopter() const {
    if (LevelManger* manager = LevelManger::instance.get())
        if (GameObject* vehicle = manager->selectPlayer.get())
            if (auto* heli = vehicle->GetComponentInChildren<HelicopterController>()) return heli;
    // The winged vehicle of a flight section takes the truck's place and may not sit under it.
    return world().FindObjectOfType<HelicopterController>();
}
