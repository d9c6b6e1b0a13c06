/*
 * Shows the loading screen and hands the scene name to its loader, or turns to the scene manager
 * when no loader is found.
 */
#include "game/common/SceneChange.h"

#include "engine/scene/SceneLoader.h"
#include "engine/scene/SceneManager.h"

void LoadThroughLoadingScreen(World& world, const Ref<GameObject>& loadingScreen, const std::string& scene,
                              const char* owner, const char* field) {
    GameObject* screen = loadingScreen.get();
    if (screen) screen->SetActive(true);
    if (SceneLoader* loader = screen ? screen->GetComponentInChildren<SceneLoader>(true) : nullptr) {
        loader->LoadScene(scene);
        return;
    }
    Log::Warning(std::string(owner) + ": no scene loader under " + field + "; loading \"" + scene + "\" directly");
    // Without a SceneManager service the call ends here with no scene change requested.
    if (SceneManager* scenes = world.FindService<SceneManager>()) scenes->LoadScene(scene);
}
