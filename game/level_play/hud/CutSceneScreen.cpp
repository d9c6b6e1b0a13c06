/*
 * Switches the screen between driving and cut-scene, with End undoing each switch that Begin made.
 */
#include "game/level_play/hud/CutSceneScreen.h"

#include "engine/core/Core.h"
#include "engine/ui/Canvas.h"
#include "game/ads/AdOnNoTouch.h"
#include "game/common/ShowObject.h"
#include "game/level_play/SceneRefs.h"
#include "sdk/vehicle/MobileInputManager.h"

void CutSceneScreen::Begin() {
    Show(refs_.CutSceneObject, true);
    Show(refs_.AllControlsbuttons, false);
    if (Canvas* map = refs_.MapCanvas.get()) map->SetEnabled(false);
    // The flag does not belong to this object, so a Begin without its End would leave it set.
    AdOnNoTouch::CutSceneActive = true;  // no idle advert over a cut-scene
}

void CutSceneScreen::End() {
    Show(refs_.CutSceneObject, false);
    Show(refs_.AllControlsbuttons, true);
    if (Canvas* map = refs_.MapCanvas.get()) map->SetEnabled(true);
    // Buttons held when the cut-scene began must not drive on afterwards.
    if (MobileInputManager* input = host_.world().FindService<MobileInputManager>()) input->SetNeutral();
    // Lowered before OnAdClosed, so the idle clock restarts with the cut-scene already over.
    AdOnNoTouch::CutSceneActive = false;
    if (AdOnNoTouch* idle = AdOnNoTouch::instance.get()) idle->OnAdClosed();
}
