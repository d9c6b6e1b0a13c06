/*
 * Ties the pause menu to the overlay, the time scale and the listener volume, so that Close undoes
 * what Open did. Open passes the stored scheme through the same setter that serves a new choice,
 * which keeps the marks, the preference and the input manager in step.
 */
#include "game/level_play/outcome/PauseScreen.h"

#include "engine/audio/AudioListener.h"
#include "game/common/ShowObject.h"
#include "game/level_play/SceneRefs.h"
#include "game/level_play/outcome/UIManagerObject.h"
#include "game/menus/SoundManager.h"
#include "game/saved_progress/PrefsManager.h"
#include "sdk/vehicle/MobileInputManager.h"

void PauseScreen::Open() {
    ui_.ShowUi();
    Show(refs_.pauseMenu, true);
    SoundManager::PlayClick();
    AudioListener::SetVolume(ui_.world(), 0);
    ui_.time().SetTimeScale(0);
    SetControlls(PrefsManager::GetControlls());
}

void PauseScreen::Close() {
    ui_.time().SetTimeScale(1);
    ui_.HideUi();
    Show(refs_.pauseMenu, false);
    // The volume is read from the preferences again, not remembered from Open, so a sound setting
    // changed meanwhile takes effect here.
    AudioListener::SetVolume(ui_.world(), PrefsManager::GetSound());
    SoundManager::PlayClick();
}

void PauseScreen::SetControlls(int value) {
    if (value >= 0 && value <= 2) {
        // A value of 1 shows arrow and hides the other two.
        Show(refs_.stering, value == 0);
        Show(refs_.arrow, value == 1);
        Show(refs_.tild, value == 2);
    }
    PrefsManager::SetControlls(value);
    if (MobileInputManager* input = ui_.world().FindService<MobileInputManager>()) input->ApplyControlScheme();
}
