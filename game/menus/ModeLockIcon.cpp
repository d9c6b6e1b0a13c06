/*
 * Asks MainMenuManager's unlock rule at each refresh and switches the padlock only when it
 * disagrees with the answer.
 */
#include "game/menus/ModeLockIcon.h"

#include "game/common/ShowObject.h"
#include "game/menus/MainMenuManager.h"

void ModeLockIcon::Refresh() {
    const bool open = mode == Mode::Parking ? MainMenuManager::ParkingModeOpen() : MainMenuManager::FreeModeOpen();
    GameObject* g = icon.get();
    if (g && g->activeSelf() == open) g->SetActive(!open);
}
