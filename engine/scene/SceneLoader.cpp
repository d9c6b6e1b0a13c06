/*
 * Shows a loading screen, waits in real time in a coroutine, then asks SceneManager for the
 * switch. The loading_ flag guards the whole run: LoadScene sets it, and the end of Load or
 * OnDisable clears it.
 */
#include "engine/scene/SceneLoader.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Routine.h"
#include "engine/core/World.h"
#include "engine/scene/SceneManager.h"

void SceneLoader::LoadScene(const std::string& sceneName) { LoadScene(sceneName, minimumLoadingTime); }

void SceneLoader::LoadScene(const std::string& sceneName, int seconds) {
    if (loading_) {
        Log::Warning("SceneLoader: already loading '" + scene_ + "'; '" + sceneName + "' ignored");
        return;
    }
    GameObject& screen = loadingScreen ? *loadingScreen : gameObject();
    if (!world().Service<SceneManager>().Has(sceneName)) {
        Log::Error("SceneLoader: no scene named '" + sceneName + "'");
        if (loadingScreen) loadingScreen->SetActive(false);
        return;
    }
    // Shown before the check below, because this component may sit on the screen or beneath it and
    // become active only now.
    screen.SetActive(true);
    if (!gameObject().activeInHierarchy()) {
        Log::Error("SceneLoader on '" + name() + "' is switched off; cannot load '" + sceneName + "'");
        return;
    }
    loading_ = true;
    scene_ = sceneName;
    seconds_ = std::max(0, seconds);
    started_ = time().realtimeSinceStartup();
    StartCoroutine(Load(sceneName, seconds_));
}

float SceneLoader::progress() const {
    if (!loading_) return 0;
    // Also avoids dividing by zero. With 2 seconds asked for, 0.5 s after the start gives 0.25.
    if (seconds_ <= 0) return 1;
    const double t = (time().realtimeSinceStartup() - started_) / seconds_;
    return static_cast<float>(std::clamp(t, 0.0, 1.0));
}

// The name is taken by value so the coroutine keeps its own copy across the waits.
Routine SceneLoader::Load(std::string sceneName, int seconds) {
    if (seconds > 0) co_await WaitForSecondsRealtime{static_cast<float>(seconds)};
    world().Service<SceneManager>().LoadScene(sceneName);
    co_await NextFrame{};  // reached only by a loader that survives the switch
    loading_ = false;
}

void SceneLoader::OnDisable() { loading_ = false; }
