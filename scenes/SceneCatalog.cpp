#include "scenes/SceneCatalog.h"

#include "engine/core/WiringCheck.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderSettings.h"
#include "engine/scene/SceneManager.h"
#include "game/ads/AdMob.h"
#include "game/ads/AdMob_Qn.h"
#include "game/ads/AdsManager.h"
#include "game/ads/RewardedAdsController.h"
#include "game/ads/UmpManager.h"
#include "game/analytics/ABTestController.h"
#include "game/analytics/AdjustCustomEvent.h"
#include "game/analytics/AdsIds_Qn.h"
#include "game/analytics/firebasecall.h"
#include "game/common/SceneNames.h"
#include "game/menus/SoundManager.h"
#include "game/saved_progress/Data.h"
#include "game/settings/GameSettings.h"
#include "scenes/GameplayScene.h"
#include "scenes/MenuScene.h"
#include "scenes/SplashScreen.h"
#include "scenes/content/ContentFolder.h"

namespace {

void MainCamera(World& world) {
    GameObject* cam = world.CreateGameObject("Main Camera");
    cam->tag = Tags::MainCamera;
    cam->AddComponent<Camera>();
}

/// The sky, fog and ambient light belong to one scene (the world keeps them across
/// loads): each scene starts from the defaults, so the showroom's hall does not fog a level.
void FreshLook(World& world) { world.Service<RenderSettings>() = RenderSettings(world); }

/// A persistent service object of the first scene: one component on its own object.
template <class T>
void Service(World& world, const char* name) {
    GameObject* go = world.CreateGameObject(name);
    world.DontDestroyOnLoad(go);
    go->AddComponent<T>();
}

/// The advert layer and the reward dispatcher, on one persistent object, with
/// the account values (SDK key, unit ids) from content/settings.json.
void Adverts(World& world) {
    const GameSettings settings = LoadGameSettingsLogged(ContentPath("settings.json"));
    GameObject* go = world.CreateGameObject("AdsManager");
    world.DontDestroyOnLoad(go);
    go->SetActive(false);  // every part configured before any wakes
    go->AddComponent<AdsManager>()->ApplySettings(settings.ads);
    go->AddComponent<RewardedAdsController>();
    go->AddComponent<AdMob_Qn>()->ApplySettings(settings.ads);
    go->AddComponent<AdMob>();
    go->AddComponent<UmpManager>()->ApplySettings(settings.ads);
    go->AddComponent<Data>();
    go->SetActive(true);
}

}  // namespace

void BuildPersistentServices(World& world) {
    if (world.FindObjectOfType<firebasecall>(true)) return;  // made once per run
    Service<firebasecall>(world, "firebasecall");
    Service<AdjustCustomEvent>(world, "AdjustCustomEvent");
    // The remote switches listen for the game-analytics configuration for the whole run.
    Service<ABTestController>(world, "ABTestController");
    Service<AdsIds_Qn>(world, "AdsIds_Qn");
    SoundManager::Build(world);
    Adverts(world);
}

void BuildSplash(World& world) {
    FreshLook(world);
    MainCamera(world);
    BuildPersistentServices(world);
    BuildSplashScreen(world);
}

void BuildMenuScene(World& world) {
    FreshLook(world);
    BuildMenu(world);
}

void BuildGamePlayOffroadScene(World& world) {
    FreshLook(world);
    BuildGamePlayOffroad(world);
}

/// A scene's builder followed by the check of its required references.
template <void (*Build)(World&)>
void Checked(World& world, const char* scene) {
    Build(world);
    ReportWiring(world, scene);
}

void RegisterScenes(SceneManager& scenes) {
    scenes.Register("splash", [](World& w) { Checked<BuildSplash>(w, "splash"); });
    scenes.Register("MenuScene", [](World& w) { Checked<BuildMenuScene>(w, "MenuScene"); });
    scenes.Register("GamePlayOffroad", [](World& w) { Checked<BuildGamePlayOffroadScene>(w, "GamePlayOffroad"); });
}
