/*
 * Stores a chosen level and loads gameplay by build index; SetLevelValue must come first for the
 * choice to be saved before the load.
 */
#include "game/menus/LevelSelectionManager.h"

#include "engine/scene/SceneManager.h"
#include "game/saved_progress/PrefsManager.h"

void LevelSelectionManager::SetLevelValue(int lValue) { PrefsManager::SetCurrentLevel(lValue); }

void LevelSelectionManager::LoadGamePlay() { world().Service<SceneManager>().LoadScene(kGameplayBuildIndex); }
