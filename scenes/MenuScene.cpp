/*
 * Assembles the whole menu by loading its content once, running the separate screen builders and
 * then joining their results. Each builder returns a small struct of pointers, and later steps
 * take the earlier structs as input, so the order of calls in BuildMenu follows these
 * dependencies. The vehicle selection's manager comes near the end because it refers to nearly all
 * the other parts. The MenuScene returned at the end only gathers pointers to what was made.
 */
#include "scenes/MenuScene.h"

#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/menus/DogSelectionManager.h"
#include "game/menus/LevelSelecionHandler.h"
#include "game/settings/GameSettings.h"
#include "scenes/MenuScreens.h"
#include "scenes/content/ContentCache.h"
#include "scenes/content/ContentFolder.h"

using namespace menu_screens;

namespace {

MenuContent LoadMenuContent() {
    MenuContent c;
    c.vehicles = LoadVehiclesOrFallback();
    c.store = LoadStoreOrFallback();
    // Only the links are kept from the settings; the rest of the loaded object is dropped here.
    c.links = LoadGameSettingsLogged(ContentPath("settings.json")).links;
    return c;
}

/// The vehicle selection's manager on its own object, wired to every part of the menu.
DogSelectionManager* VehicleSelection(World& w, const MenuContent& content, const MainCanvas& main,
                                      const LevelCanvas& levels, const VehicleCanvas& screen,
                                      const LoadingScreen& loading, const Showroom& showroom) {
    GameObject* go = w.CreateGameObject("DogSelectionManager");
    return go->AddComponentWith<DogSelectionManager>([&](DogSelectionManager& d) {
        // Vehicle models, prices and specifications are parallel lists indexed by vehicle number.
        // Showroom and content must therefore list the vehicles in the same order, which holds
        // because BuildShowroom is given the same content.vehicles.
        for (GameObject* v : showroom.vehicles) d.selectedCarArray.emplace_back(v);
        for (const VehicleDef& v : content.vehicles) {
            d.Prices.push_back(v.price);
            // The order is speed, power, brake, handling, and the values are stored by position.
            d.SpecificationValue.push_back(Specification{{v.stats.speed, v.stats.power, v.stats.brake, v.stats.handling}});
        }
        for (GameObject* bar : screen.bars) d.sp_bar.emplace_back(bar);
        for (GameObject* t : showroom.trailers) d.trailers.emplace_back(t);
        // The screen hands over whole objects, while the manager wants their Button components.
        d.nextBtn = screen.nextBtn->GetComponent<Button>();
        d.backBtn = screen.backBtn->GetComponent<Button>();
        d.dogSelectionCanvas = screen.canvas;
        d.menuCanvas = main.canvas;
        d.levelSelectionCanvas = levels.canvas;
        d.Env = showroom.Env;
        d.LOADING = loading.root;
        d.lockSprite = screen.lockSprite;
        d.PriceText = screen.PriceText;
        d.Play = screen.Play;
        d.unlockPlayerButton = screen.unlockPlayerButton;
        d.tryBtn = screen.tryBtn;
        d.watchVideosCountBtn = screen.watchVideosCountBtn;
        d.notCash = screen.notCash;
        d.successPannel = screen.successPannel;
        d.coinText = screen.coinText;
        d.ls_cointext = loading.coins;
        d.cameraObject = showroom.camera;
        d.orbitByDrag = showroom.orbit;
        d.camPosHolder = showroom.camPosHolder;
        d.constraintSource = showroom.constraintSource;
    });
}

}  // namespace

MenuScene BuildMenu(World& w) {
    // Lives only until this function returns, so the builders may read it but nothing they create
    // may keep a reference into it.
    const MenuContent content = LoadMenuContent();
    MenuScene out;
    // Made first, drawn last: the loading screen every part leaves the menu through.
    const LoadingScreen loading = BuildLoadingScreen(w);
    const MainCanvas main = BuildMainCanvas(w, content);
    const LevelCanvas levels = BuildLevelCanvas(w, main, loading);
    const VehicleCanvas screen = BuildVehicleCanvas(w, content.vehicles);
    const Showroom showroom = BuildShowroom(w, content.vehicles);
    DogSelectionManager* dog = VehicleSelection(w, content, main, levels, screen, loading, showroom);
    // Comes last because the screen's buttons call the manager, which in turn needed the screen's
    // widgets first.
    BindVehicleCanvas(screen, dog);

    out.menuCanvas = main.canvas;
    out.levelSelectionCanvas = levels.canvas;
    out.dogSelectionCanvas = screen.canvas;
    out.LOADING = loading.root;
    out.Env = showroom.Env;
    out.mainMenu = main.manager;
    out.levelSelection = levels.handler;
    out.dogSelection = dog;
    out.store = main.store;
    out.calendar = main.calendar;
    out.vehicles = showroom.vehicles;
    out.camera = showroom.camera;
    return out;
}
