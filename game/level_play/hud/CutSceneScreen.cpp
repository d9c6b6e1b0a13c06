#include "game/level_play/hud/CutSceneScreen.h"

#include "engine/ui/Canvas.h"
#include "game/ads/AdOnNoTouch.h"
#include "game/common/ShowObject.h"
#include "game/level_play/outcome/UIManagerObject.h"
#include "sdk/vehicle/MobileInputManager.h"

void CutSceneScreen::Begin() {
    Show(ui_.CutSceneObject, true);
    Show(ui_.AllControlsbuttons, false);
    if (Canvas* map = ui_.MapCanvas.get()) map->SetEnabled(false);
    AdOnNoTouch::CutSceneActive = true;  // no idle advert over a cut-scene
}

void CutSceneScreen::End() {
    Show(ui_.CutSceneObject, false);
    Show(ui_.AllControlsbuttons, true);
    if (Canvas* map = ui_.MapCanvas.get()) map->SetEnabled(true);
    // Buttons held when the cut-scene began must not drive on afterwards.
    if (MobileInputManager* input = ui_.world().FindService<MobileInputManager>()) input->SetNeutral();
    AdOnNoTouch::CutSceneActive = false;
    if (AdOnNoTouch* idle = AdOnNoTouch::instance.get()) idle->OnAdClosed();
}
