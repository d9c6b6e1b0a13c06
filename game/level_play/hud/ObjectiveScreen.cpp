#include "game/level_play/hud/ObjectiveScreen.h"

#include "game/common/ShowObject.h"
#include "game/level_play/LevelManger.h"
#include "game/level_play/LevelProperties.h"
#include "game/level_play/SceneRefs.h"
#include "game/level_play/outcome/UIManagerObject.h"
#include "game/saved_progress/PrefsManager.h"

void ObjectiveScreen::OpenForLevel() {
    if (refs_.ObjectivePanel) ui_.time().SetTimeScale(0);
    if (PrefsManager::GetLevelMode() == 0 && PrefsManager::GetCurrentLevel() == 1) {
        SetText(refs_.objectiveText, UIManagerObject::kFirstLevelObjective);
    } else if (LevelManger* manager = LevelManger::instance.get()) {
        if (LevelProperties* props = manager->CurrentLevelProperties.get())
            SetText(refs_.objectiveText, props->statment);
    }
    // The level-six intro shows its objective after its own animation; it hooks in here once it exists.
    Show(refs_.ObjectivePanel, true);
    ui_.ShowUi();
}

void ObjectiveScreen::OpenForFreeRoam() {
    // Without a panel nothing could close it again, so time only stops when there is one.
    if (refs_.ObjectivePanel) ui_.time().SetTimeScale(0);
    SetText(refs_.objectiveText, UIManagerObject::kFreeRoamObjective);
    Show(refs_.ObjectivePanel, true);
    // Runs on game time, so only once the panel has been closed.
    ui_.Invoke("ShowUi", [&ui = ui_] { ui.ShowUi(); }, 0.01f);
}

void ObjectiveScreen::Close() {
    ui_.time().SetTimeScale(1);
    Show(refs_.ObjectivePanel, false);
    ui_.HideUi();
    Show(refs_.AnimatedCamera, false);
}
