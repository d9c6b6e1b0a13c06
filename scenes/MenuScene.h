#pragma once
// "MenuScene": the main canvas "menuCanvas" (MainMenuManager, with the mode
// choice, settings, dialogs, daily reward and coin store), the level
// selection "levelSelectionCanvas" (LevelSelecionHandler and one
// LevelLockingCheck per level button), the vehicle selection
// "dogSelectionCanvas" (DogSelectionManager on its own object), the shared
// loading screen "LOADING" and the 3D showroom "Env" behind the vehicle
// selection. Every object carries the name its component's field has, so
// tests, scripted input (`press <name>`) and the front end find it.
//
// The content it reads: vehicles.json (the showroom, prices, bars, video
// counts), store.json (the coin store's offers) and settings.json's "links".
// At start only the main canvas shows, over its own opaque backdrop; the
// showroom, its camera and the other canvases wait hidden.

#include <vector>

#include "engine/core/World.h"

class DailyRewardCalendar;
class DogSelectionManager;
class LevelSelecionHandler;
class MainMenuManager;
class StoreScript;

/// What the builder made, for the scene catalogue and tests.
struct MenuScene {
    GameObject* menuCanvas = nullptr;
    GameObject* levelSelectionCanvas = nullptr;
    GameObject* dogSelectionCanvas = nullptr;
    GameObject* LOADING = nullptr;
    /// The showroom root (hidden until the vehicle selection opens).
    GameObject* Env = nullptr;
    MainMenuManager* mainMenu = nullptr;
    LevelSelecionHandler* levelSelection = nullptr;
    DogSelectionManager* dogSelection = nullptr;
    /// On "StorePanel".
    StoreScript* store = nullptr;
    /// On "dailyreward".
    DailyRewardCalendar* calendar = nullptr;
    /// The showroom vehicles under "Env/Vehicles", index = vehicle number.
    std::vector<GameObject*> vehicles;
    /// "ShowroomCamera" (tag "MainCamera").
    GameObject* camera = nullptr;
};

/// Builds every object of "MenuScene".
MenuScene BuildMenu(World& world);
