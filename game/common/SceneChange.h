#pragma once
// Every scene change of the game goes one way: switch on the object holding
// the loading screen, find the scene loader among its children and ask it for
// the scene by name. A scene built without its loading screen still changes
// scene (logged), so the player is never left stuck on a finished screen.

#include <string>

#include "engine/core/Core.h"

/// Loads `scene` through the loader under `loadingScreen`. `owner` and `field` name the
/// caller's class and its loading-screen field in the warning
/// ("LevelSelecionHandler: no scene loader under loading; loading "GamePlayOffroad" directly").
void LoadThroughLoadingScreen(World& world, const Ref<GameObject>& loadingScreen, const std::string& scene,
                              const char* owner, const char* field);
