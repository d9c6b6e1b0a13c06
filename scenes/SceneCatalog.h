#pragma once
// The game's scenes in build order: "splash", "MenuScene", "GamePlayOffroad".

class SceneManager;
class World;

/// Registers every scene's builder with `scenes`.
void RegisterScenes(SceneManager& scenes);

/// The services that live for the whole run (analytics senders, sound, adverts,
/// rewards), made in the first scene. Idempotent, so a run that starts straight
/// in another scene makes them before it.
void BuildPersistentServices(World& world);

/// The splash: its camera, the persistent services and the splash screen, which
/// loads the menu through its loading screen (see SplashScreen.h).
void BuildSplash(World& world);
/// The menu (see MenuScene.h).
void BuildMenuScene(World& world);
/// The gameplay scene (see GameplayScene.h for what it returns to tests).
void BuildGamePlayOffroadScene(World& world);
