#include "scenes/SceneCatalog.h"

#include "engine/render/Camera.h"
#include "engine/scene/SceneManager.h"
#include "scenes/GameplayScene.h"

namespace {

void MainCamera(World& world) {
    GameObject* cam = world.CreateGameObject("Main Camera");
    cam->tag = "MainCamera";
    cam->AddComponent<Camera>();
}

}  // namespace

void BuildSplash(World& world) { MainCamera(world); }

void BuildMenuScene(World& world) { MainCamera(world); }

void BuildGamePlayOffroadScene(World& world) { BuildGamePlayOffroad(world); }

void RegisterScenes(SceneManager& scenes) {
    scenes.Register("splash", BuildSplash);
    scenes.Register("MenuScene", BuildMenuScene);
    scenes.Register("GamePlayOffroad", BuildGamePlayOffroadScene);
}
