#include "scenes/SceneCatalog.h"

#include "engine/render/Camera.h"
#include "engine/scene/SceneManager.h"
#include "game/analytics/AdjustCustomEvent.h"
#include "game/analytics/firebasecall.h"
#include "game/menus/SoundManager.h"
#include "scenes/GameplayScene.h"

namespace {

void MainCamera(World& world) {
    GameObject* cam = world.CreateGameObject("Main Camera");
    cam->tag = "MainCamera";
    cam->AddComponent<Camera>();
}

/// A persistent service object of the first scene: one component on its own object.
template <class T>
void Service(World& world, const char* name) {
    GameObject* go = world.CreateGameObject(name);
    world.DontDestroyOnLoad(go);
    go->AddComponent<T>();
}

}  // namespace

// The persistent services are made here, in the first scene, and live for the run.
void BuildSplash(World& world) {
    MainCamera(world);
    Service<firebasecall>(world, "firebasecall");
    Service<AdjustCustomEvent>(world, "AdjustCustomEvent");
    SoundManager::Build(world);
}

void BuildMenuScene(World& world) { MainCamera(world); }

void BuildGamePlayOffroadScene(World& world) { BuildGamePlayOffroad(world); }

void RegisterScenes(SceneManager& scenes) {
    scenes.Register("splash", BuildSplash);
    scenes.Register("MenuScene", BuildMenuScene);
    scenes.Register("GamePlayOffroad", BuildGamePlayOffroadScene);
}
