#pragma once
// The parts of "MenuScene" as its builder puts them together (see
// MenuScene.h). Each part builds its widgets and the components that live on
// them; MenuScene.cpp adds the vehicle selection's manager and ties the parts.

#include <string>
#include <vector>

#include "engine/core/World.h"
#include "game/menus/MainMenuManager.h"
#include "scenes/content/StoreDef.h"
#include "scenes/content/VehicleDef.h"

class Button;
class DailyRewardCalendar;
class DogSelectionManager;
class LevelSelecionHandler;
class SceneLoader;
class ScrollRect;
class StoreScript;
class Text;

namespace menu_screens {

/// Canvas drawing order: the main canvas at the bottom, the loading screen over everything.
inline constexpr int kMainOrder = 0, kLevelOrder = 1, kVehicleOrder = 2, kLoadingOrder = 20;

/// What the menu reads from content.
struct MenuContent {
    std::vector<VehicleDef> vehicles;
    StoreDef store;
    MenuLinks links;
};

/// "LOADING": the loading screen every scene change of the menu goes through.
struct LoadingScreen {
    GameObject* root = nullptr;
    SceneLoader* loader = nullptr;
    /// The balance it shows (DogSelectionManager's `ls_cointext`).
    Text* coins = nullptr;
};
LoadingScreen BuildLoadingScreen(World& w);

/// "menuCanvas" with its panels; the MainMenuManager on it is wired and its buttons bound.
struct MainCanvas {
    GameObject* canvas = nullptr;
    MainMenuManager* manager = nullptr;
    GameObject* ModeSelection = nullptr;
    GameObject* Modes = nullptr;
    StoreScript* store = nullptr;
    DailyRewardCalendar* calendar = nullptr;
};
MainCanvas BuildMainCanvas(World& w, const MenuContent& content);

/// "levelSelectionCanvas": both level lists, the LevelSelecionHandler wired and its buttons bound.
struct LevelCanvas {
    GameObject* canvas = nullptr;
    LevelSelecionHandler* handler = nullptr;
};
LevelCanvas BuildLevelCanvas(World& w, const MainCanvas& main, const LoadingScreen& loading);

/// "dogSelectionCanvas": the widgets DogSelectionManager drives.
struct VehicleCanvas {
    GameObject* canvas = nullptr;
    GameObject* nextBtn = nullptr;
    GameObject* backBtn = nullptr;
    GameObject* Play = nullptr;
    GameObject* unlockPlayerButton = nullptr;
    GameObject* tryBtn = nullptr;
    GameObject* watchVideosCountBtn = nullptr;
    GameObject* lockSprite = nullptr;
    Text* PriceText = nullptr;
    Text* coinText = nullptr;
    /// "SpeedBar", "PowerBar", "BrakeBar", "HandlingBar", each with a `filled`.
    std::vector<GameObject*> bars;
    GameObject* notCash = nullptr;
    GameObject* notCashOk = nullptr;
    GameObject* successPannel = nullptr;
    GameObject* VehicleBackButton = nullptr;
};
VehicleCanvas BuildVehicleCanvas(World& w, const std::vector<VehicleDef>& vehicles);
/// Binds the vehicle canvas's buttons to `manager`.
void BindVehicleCanvas(const VehicleCanvas& canvas, DogSelectionManager* manager);

/// "Env": the showroom and its camera rig.
struct Showroom {
    GameObject* Env = nullptr;
    /// Index = vehicle number.
    std::vector<GameObject*> vehicles;
    /// "Trailers/Tanker".
    std::vector<GameObject*> trailers;
    GameObject* camera = nullptr;
    /// The camera's orbit-by-drag component.
    Component* orbit = nullptr;
    GameObject* camPosHolder = nullptr;
    GameObject* constraintSource = nullptr;
};
Showroom BuildShowroom(World& w, const std::vector<VehicleDef>& vehicles);

}  // namespace menu_screens
