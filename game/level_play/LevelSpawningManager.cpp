/*
 * Looks up the level template for the saved level number and instantiates it into spawnedLevel;
 * when the number has no usable template, an error is logged and spawnedLevel stays unset.
 */
#include "game/level_play/LevelSpawningManager.h"

#include <string>

#include "game/saved_progress/PrefsManager.h"

void LevelSpawningManager::Start() {
    // The wrap is saved too, so 19 is the highest number that gets past here, and it uses index
    // 18.
    if (PrefsManager::GetCurrentLevel() >= 20) PrefsManager::SetCurrentLevel(1);
    const int level = PrefsManager::GetCurrentLevel();
    const int index = level - 1;
    if (index < 0 || index >= static_cast<int>(levels.size()) || !levels[static_cast<size_t>(index)]) {
        Log::Error("LevelSpawningManager: LEVEL " + std::to_string(level) + " has no level template (" +
                   std::to_string(levels.size()) + " levels)");
        return;
    }
    spawnedLevel = levels[static_cast<size_t>(index)]->Instantiate(world());
}
