#include "game/menus/SceneSwitch_Qn.h"

#include "engine/render/Screen.h"
#include "engine/scene/SceneLoader.h"
#include "engine/scene/SceneManager.h"
#include "game/ads/AdsManager.h"
#include "game/saved_progress/PrefsManager.h"

namespace {
constexpr const char* kMenuScene = "MenuScene";
}

void SceneSwitch_Qn::Awake() {
    StartCoroutine(Switch());
    world().Service<Screen>().neverSleep = true;
    PrefsManager::SetComeFromSplash(1);
}

Routine SceneSwitch_Qn::Switch() {
    co_await WaitForSeconds{kFirstWait};
    AdsManager* ads = AdsManager::Insatance.get();
    const bool ready = ads && ads->AppOpenReady();
    Log::Info(ready ? "Already load" : "Already not load");
    const int seconds = ready ? kLoadedSeconds : kNotLoadedSeconds;
    if (SceneLoader* l = loader.get()) {
        l->LoadScene(kMenuScene, seconds);
    } else {
        // Never leave the player on the splash: go without the loading screen.
        Log::Error("SceneSwitch_Qn on '" + name() + "': no scene loader set; loading \"MenuScene\" directly");
        world().Service<SceneManager>().LoadScene(kMenuScene);
        co_return;
    }
    // The advert comes up one second before the loading screen's time is over.
    co_await WaitForSeconds{static_cast<float>(seconds - 1)};
    if (AdsManager* later = AdsManager::Insatance.get()) later->ShowAdIfReady();
}
