#pragma once
// The game's scenes in build order: "splash", "MenuScene", "GamePlayOffroad".

class SceneManager;
class World;

/// Registers every scene's builder with `scenes`.
void RegisterScenes(SceneManager& scenes);

void BuildSplash(World& world);
void BuildMenuScene(World& world);
/// The gameplay scene (see GameplayScene.h for what it returns to tests).
void BuildGamePlayOffroadScene(World& world);
