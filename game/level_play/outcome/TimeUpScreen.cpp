/*
 * Leads to the dialog in two steps: Schedule sets a delayed call to the controller's TimeUp, which
 * comes back to Open. Both delayed calls are placed on the controller, under its names.
 */
#include "game/level_play/outcome/TimeUpScreen.h"

#include "game/common/ShowObject.h"
#include "game/level_play/SceneRefs.h"
#include "game/level_play/outcome/UIManagerObject.h"
#include "game/saved_progress/Data.h"
#include "game/saved_progress/PrefsManager.h"

void TimeUpScreen::Schedule(float seconds, const std::string& statment) {
    ui_.Invoke("TimeUp", [&ui = ui_] { ui.TimeUp(); }, seconds);
    Data::SendFailEvent(PrefsManager::GetCurrentLevel(), statment);
}

void TimeUpScreen::Open() {
    ui_.ShowUi();
    Show(refs_.timeUpDialog, true);
    ui_.Invoke("SetTimeZero", [&ui = ui_] { ui.SetTimeZero(); }, 0.3f);
}

void TimeUpScreen::Close() {
    // Closing within 0.3 s of opening would otherwise leave the stop pending, and time would
    // freeze after the dialog is gone.
    ui_.CancelInvoke("SetTimeZero");
    Show(refs_.timeUpDialog, false);
    ui_.time().SetTimeScale(1);
    ui_.HideUi();
}
