// "MenuScene" as its builder makes it: every object of the agreed names table
// with its component and screen, every scene reference of the menu's
// components set, the level buttons built locked, and the showroom made
// from vehicles.json.

#include <gtest/gtest.h>

#include <tuple>

#include <functional>
#include <string>
#include <vector>

#include "engine/anim/Animation.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Core.h"
#include "engine/physics/Rigidbody.h"
#include "engine/prefs/ScopedPrefStore.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/SceneLoader.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiQuery.h"
#include "engine/ui/UiScreen.h"
#include "engine/ui/VectorIcon.h"
#include "game/ads/Adscaller_Qn.h"
#include "game/ads/WatchVideoToUnlockCar.h"
#include "game/menus/DogSelectionManager.h"
#include "game/menus/LevelLockingCheck.h"
#include "game/menus/LevelSelecionHandler.h"
#include "game/menus/MainMenuManager.h"
#include "game/menus/StoreScript.h"
#include "game/menus/filled.h"
#include "game/saved_progress/PrefsManager.h"
#include "game/scenery/ShowroomCameraRotator.h"
#include "scenes/LoadingProgressBar.h"
#include "scenes/MenuScene.h"
#include "scenes/SceneCatalog.h"
#include "scenes/content/ContentCache.h"
#include "sdk/constraints/LookAtConstraint.h"
#include "sdk/dailyreward/DailyRewardCalendar.h"
#include "sdk/tween/TweenAnimation.h"
#include "sdk/vehicle/VehicleController.h"

namespace {

/// The first object called `name`, active or not.
GameObject* Named(const World& w, std::string_view name) {
    // Objects sharing a name resolve to whichever one AllObjects lists first, so a second copy
    // goes unseen here; the last loop of the first test counts copies for the names where that
    // matters.
    for (GameObject* go : w.AllObjects())
        if (go->name == name) return go;
    // A misspelt or unbuilt name ends here as null. Many checks below dereference the result at
    // once, so a new name should first be added to the names table, where a missing object is
    // reported by name.
    return nullptr;
}

// Takes null and answers null, and does the same for an index past the last child, so calls can be
// nested: ChildOf(ChildOf(dialog, 0), 1) gives null if any link is absent. The index must not be
// negative.
GameObject* ChildOf(GameObject* go, int index) {
    if (!go || index >= go->transform().childCount()) return nullptr;
    return &go->transform().GetChild(index)->gameObject();
}

// gtest builds a new fixture for each test, so each one starts with its own world and a freshly
// built menu; a screen opened or a level unlocked in one test is not carried into the next.
class MenuSceneTest : public ::testing::Test {
protected:
    // The order matters: the scenes are registered before one is loaded by name, and the step has
    // to run before the lookup, because until then there are no menu objects to find. The lookup
    // passes true so that a component on a hidden screen is found as well.
    MenuSceneTest() {
        RegisterScenes(scenes);
        scenes.LoadScene("MenuScene");
        w.Step();  // built at the end of this frame
        menu = w.FindObjectOfType<DogSelectionManager>(true);
    }
    GameObject* Get(std::string_view name) const { return Named(w, name); }

    // Declared before the world, so it is constructed first and destroyed last: the preference
    // scope is in place for as long as the world exists, including while the constructor builds
    // the menu.
    ScopedPrefStore prefs;
    World w;
    // Initialised from w, so it must stay below it: members are initialised in the order of
    // declaration, whatever the constructor does.
    SceneManager& scenes = w.Service<SceneManager>();
    // Stays null if the scene has no such component. Only the scene reference test asserts it; the
    // showroom tests use it directly.
    DogSelectionManager* menu = nullptr;
};

// Tells the first test which component to demand of an object. Object demands none: the name must
// exist, and the screen columns are still checked if they are given.
enum class Kind { Object, Button, Text, Slider, ScrollRect, Canvas };

// An aggregate filled by position, so the order of the fields is part of the table's format.
// Fields left out keep their defaults: {"Env"} is a plain Object with no screen, and
// {"PlayButton", Kind::Button} is a button with no screen.
struct Entry {
    const char* name;
    Kind kind = Kind::Object;
    /// The UiScreen's screenName and its back button, when the object is a screen.
    const char* screen = nullptr;
    // Null for a screen with no back button to check, such as "LOADING" or "PrivacyDialog"; the
    // test then skips the back button and says nothing about whether one is set. It is read only
    // when screen is given too.
    const char* back = nullptr;
};

// Names are matched exactly, case included: "CoinText" on the main canvas and "coinText" in the
// vehicle selection are two entries, as are "Play" and "PlayButton". Renaming an object in the
// scene means changing its entry here.
std::vector<Entry> NamesTable() {
    std::vector<Entry> t = {
        {"menuCanvas", Kind::Canvas, "MainMenu", "ExitButton"},
        {"levelSelectionCanvas", Kind::Canvas, "LevelSelection", "LevelBackButton"},
        {"dogSelectionCanvas", Kind::Canvas, "VehicleSelection", "VehicleBackButton"},
        {"LOADING", Kind::Canvas, "Loading"},
        {"Env"},
        // main canvas
        {"PlayButton", Kind::Button}, {"SettingsButton", Kind::Button}, {"StoreButton", Kind::Button},
        {"DailyRewardButton", Kind::Button}, {"RateUsButton", Kind::Button}, {"MoreGamesButton", Kind::Button},
        {"PrivacyButton", Kind::Button}, {"ExitButton", Kind::Button}, {"CoinText", Kind::Text},
        {"ModeSelection", Kind::Object, "ModeSelection", "ModeBackButton"}, {"Modes"},
        {"ChallangeModeButton", Kind::Button}, {"ParkingModeButton", Kind::Button}, {"FreeModeButton", Kind::Button},
        {"errorParkingMode", Kind::Object, "ParkingLocked", "ParkingLockedClose"},
        {"WatchVideoParkingButton", Kind::Button},
        {"errorFreeMode", Kind::Object, "FreeLocked", "FreeLockedClose"}, {"WatchVideoFreeButton", Kind::Button},
        {"settingPannel", Kind::Object, "Settings", "SettingsBackButton"},
        {"QualityLow", Kind::Button}, {"QualityMedium", Kind::Button}, {"QualityHigh", Kind::Button},
        {"lMark"}, {"MMark"}, {"HMark"},
        {"ControlsSteering", Kind::Button}, {"ControlsArrows", Kind::Button}, {"ControlsTilt", Kind::Button},
        {"stering"}, {"arrow"}, {"tild"},
        {"volume_value", Kind::Slider}, {"soundOff", Kind::Button}, {"soundOn", Kind::Button},
        {"MediationDebuggerButton", Kind::Button},
        {"ExitDialog", Kind::Object, "Exit", "NoButton"}, {"YesButton", Kind::Button},
        {"PrivacyDialog", Kind::Object, "Privacy"}, {"AcceptPolicyButton", Kind::Button},
        {"PrivacyPolicyLink", Kind::Button},
        {"dailyreward", Kind::Object, "DailyReward", "DailyRewardClose"}, {"ClaimButton", Kind::Button},
        {"rewarded"},
        {"StorePanel", Kind::Object, "Store", "StoreCloseButton"},
        {"StoreOffer0", Kind::Button}, {"StoreOffer1", Kind::Button}, {"StoreOffer2", Kind::Button},
        // level selection
        {"ObjectiveLevels", Kind::ScrollRect}, {"ParkingLevels", Kind::ScrollRect},
        {"SkipLevelButton", Kind::Button}, {"Desertmode", Kind::Button}, {"snowmode", Kind::Button},
        {"coin1", Kind::Text},
        // vehicle selection
        {"nextBtn", Kind::Button}, {"backBtn", Kind::Button}, {"Play", Kind::Button},
        {"unlockPlayerButton", Kind::Button}, {"tryBtn", Kind::Button}, {"watchVideosCountBtn", Kind::Button},
        {"PriceTag"}, {"PriceText", Kind::Text}, {"lockSprite"}, {"VehicleName", Kind::Text},
        {"SpeedBar"}, {"PowerBar"}, {"BrakeBar"}, {"HandlingBar"}, {"coinText", Kind::Text},
        {"notCash", Kind::Object, "NotEnoughCoins", "notCashOk"}, {"successPannel"},
        // the showroom
        {"Vehicles"}, {"ShowroomCamera"}, {"camPosHolder"}, {"constraintSource"},
    };
    return t;
}

}  // namespace

// Walks the names table first, then checks the parts that have no entry of their own because they
// are reached by child index or by a path under a parent. An added child or a changed sibling
// order can therefore fail this test even when every name is right.
TEST_F(MenuSceneTest, EveryNamedObjectIsBuiltWithItsComponentAndScreen) {
    ASSERT_EQ(scenes.activeScene(), "MenuScene");
    for (const Entry& e : NamesTable()) {
        SCOPED_TRACE(e.name);
        GameObject* go = Get(e.name);
        // An assertion rather than an expectation, since the lines below dereference go. The first
        // missing object ends the test, so later entries are not reported until it is built.
        ASSERT_NE(go, nullptr);
        switch (e.kind) {
            case Kind::Button: EXPECT_NE(go->GetComponent<Button>(), nullptr); break;
            case Kind::Text: EXPECT_NE(go->GetComponent<Text>(), nullptr); break;
            case Kind::Slider: EXPECT_NE(go->GetComponent<Slider>(), nullptr); break;
            case Kind::ScrollRect: EXPECT_NE(go->GetComponent<ScrollRect>(), nullptr); break;
            case Kind::Canvas:
                EXPECT_NE(go->GetComponent<Canvas>(), nullptr);
                EXPECT_EQ(go->transform().parent(), nullptr) << "a canvas of its own, under no other";
                break;
            case Kind::Object: break;
        }
        if (e.screen) {
            const UiScreen* screen = go->GetComponent<UiScreen>();
            ASSERT_NE(screen, nullptr);
            EXPECT_EQ(screen->screenName, e.screen);
            if (e.back) {
                // Checked before the name is read through it: a screen whose back button was never
                // assigned fails here instead of crashing on the next line.
                ASSERT_NE(screen->back.get(), nullptr);
                EXPECT_EQ(screen->back->gameObject().name, e.back);
            }
        }
    }
    // Parts the components find by position or under a parent.
    for (int day = 1; day <= 7; ++day) {
        // The tiles are numbered from one, "Day1" to "Day7", while lists such as the vehicles
        // count from zero; the Day3 check below takes vehicle [2], the third one, for that reason.
        GameObject* tile = Get("Day" + std::to_string(day));
        ASSERT_NE(tile, nullptr) << day;
        // All three states must exist as direct paths under each tile, whichever of them is
        // showing.
        for (const char* state : {"Claimed", "Today", "Later"})
            EXPECT_NE(tile->transform().Find(state), nullptr) << "Day" << day << " " << state;
        EXPECT_NE(tile->transform().Find("Prize"), nullptr);
    }
    // find returning 0 means the prize text begins with the third vehicle's name, and more text
    // may follow it. A name further along, or absent, gives another value and fails.
    EXPECT_EQ(Get("Day3")->transform().Find("Prize")->gameObject().GetComponent<Text>()->text.find(
                  LoadVehiclesOrFallback()[2].name),
              0u);
    EXPECT_NE(ChildOf(Get("rewarded"), 0)->GetComponent<Text>(), nullptr);
    EXPECT_NE(Get("successPannel")->GetComponentInChildren<Text>(true), nullptr);
    EXPECT_EQ(&Get("PriceText")->transform().parent()->gameObject(), Get("PriceTag"));
    // The count includes inactive children, so even a hidden second label under this button would
    // fail.
    EXPECT_EQ(Get("watchVideosCountBtn")->GetComponentsInChildren<Text>(true).size(), 1u) << "one text to count on";
    // The dialog's first child holds the pages. Asserting on page 1 through ChildOf covers a
    // missing dialog, holder or second page in one go, and a second page implies a first, so both
    // dereferences below have an object.
    GameObject* privacyPages = ChildOf(Get("PrivacyDialog"), 0);
    ASSERT_NE(ChildOf(privacyPages, 1), nullptr);
    EXPECT_TRUE(ChildOf(privacyPages, 0)->activeSelf());
    EXPECT_FALSE(ChildOf(privacyPages, 1)->activeSelf());
    // The lock has to be the tab's first child: the chapter tab test below reads its state by
    // index 0, not by name.
    for (const char* tab : {"Desertmode", "snowmode"}) EXPECT_EQ(ChildOf(Get(tab), 0)->name, "Lock") << tab;
    for (const char* bar : {"SpeedBar", "PowerBar", "BrakeBar", "HandlingBar"}) {
        EXPECT_NE(Get(bar)->GetComponent<filled>(), nullptr) << bar;
        const Image* fill = ChildOf(Get(bar), 0)->GetComponent<Image>();
        ASSERT_NE(fill, nullptr) << bar;
        EXPECT_EQ(fill->type, ImageType::Filled) << bar;
    }
    EXPECT_EQ(Get("ChallangeModeButton")->transform().parent()->gameObject().name, "Modes");
    // Pressing names the first object of that name: each button's name is used once.
    for (const char* button : {"Play", "PlayButton", "Level1", "StoreOffer0", "ClaimButton", "soundOn"}) {
        int count = 0;
        // The comparison gives 0 or 1, so the sum is the number of objects with that name, hidden
        // ones included. Whole names are compared: "Level10" does not count towards "Level1".
        for (GameObject* go : w.AllObjects()) count += go->name == button;
        EXPECT_EQ(count, 1) << button;
    }
}

// The hidden objects are checked by their own flag, not by whether they can be seen: "StorePanel"
// must itself be off, since an inactive parent alone would show it again as soon as that parent
// opened. The main canvas is checked the other way, through its whole chain of parents.
TEST_F(MenuSceneTest, OnlyTheMainCanvasShowsAtStart) {
    EXPECT_TRUE(Get("menuCanvas")->activeInHierarchy());
    for (const char* hidden : {"levelSelectionCanvas", "dogSelectionCanvas", "LOADING", "Env", "ModeSelection",
                               "settingPannel", "StorePanel", "ExitDialog", "errorParkingMode", "errorFreeMode",
                               "rewarded"})
        EXPECT_FALSE(Get(hidden)->activeSelf()) << hidden;
    // Its own backdrop covers the screen while the showroom is hidden.
    const Image* backdrop = ChildOf(Get("menuCanvas"), 0)->GetComponent<Image>();
    ASSERT_NE(backdrop, nullptr);
    // Fully opaque, compared exactly: any transparency would let through what lies behind the
    // menu.
    EXPECT_EQ(backdrop->color.a, 1.0f);
}

// A reference left unset would otherwise show up only when the code using it runs. Gathering them
// in one table lets a single run name every unset field; a reference added to one of these
// components needs a row here to be covered.
TEST_F(MenuSceneTest, EverySceneReferenceOfTheMenusComponentsIsSet) {
    // Pairs a field's name with whether it is set. A pointer of any type picks the first
    // constructor, as C++ prefers the conversion to const void* over the one to bool; lists and
    // combined conditions use the second.
    struct Hookup {
        Hookup(const char* f, const void* target) : field(f), set(target != nullptr) {}
        Hookup(const char* f, bool ok) : field(f), set(ok) {}
        const char* field;
        bool set;
    };
    const MainMenuManager* mm = w.FindObjectOfType<MainMenuManager>(true);
    const LevelSelecionHandler* lv = w.FindObjectOfType<LevelSelecionHandler>(true);
    const StoreScript* store = w.FindObjectOfType<StoreScript>(true);
    const DailyRewardCalendar* calendar = w.FindObjectOfType<DailyRewardCalendar>(true);
    // The table below reads through all five pointers while it is being built, so they must be
    // known to exist before it.
    ASSERT_TRUE(mm && lv && menu && store && calendar);
    // An empty list counts as unset; otherwise a list that the scene never filled would pass
    // without one entry being looked at. A single null entry fails the whole list, and the message
    // gives the list's name but not the index.
    const auto all = [](const auto& list) {
        for (const auto& r : list)
            if (!r.get()) return false;
        return !list.empty();
    };
    const Hookup refs[] = {
        {"MainMenuManager.soundOn", mm->soundOn.get()}, {"MainMenuManager.soundOff", mm->soundOff.get()},
        {"MainMenuManager.ExitDialog", mm->ExitDialog.get()}, {"MainMenuManager.settingPannel", mm->settingPannel.get()},
        {"MainMenuManager.Modes", mm->Modes.get()}, {"MainMenuManager.ModeSelection", mm->ModeSelection.get()},
        {"MainMenuManager.rewarded", mm->rewarded.get()}, {"MainMenuManager.volume_value", mm->volume_value.get()},
        {"MainMenuManager.CoinText", mm->CoinText.get()}, {"MainMenuManager.lMark", mm->lMark.get()},
        {"MainMenuManager.MMark", mm->MMark.get()}, {"MainMenuManager.HMark", mm->HMark.get()},
        {"MainMenuManager.arrow", mm->arrow.get()}, {"MainMenuManager.stering", mm->stering.get()},
        {"MainMenuManager.tild", mm->tild.get()}, {"MainMenuManager.PrivacyDialog", mm->PrivacyDialog.get()},
        {"MainMenuManager.dailyreward", mm->dailyreward.get()},
        {"MainMenuManager.errorParkingMode", mm->errorParkingMode.get()},
        {"MainMenuManager.errorFreeMode", mm->errorFreeMode.get()},
        {"MainMenuManager.links", !mm->links.storeAppPage.empty() && !mm->links.packageId.empty() &&
                                      !mm->links.storeDeveloperPage.empty() && !mm->links.developerId.empty() &&
                                      !mm->links.privacyPolicy.empty()},
        {"LevelSelecionHandler.adsCaller", lv->adsCaller.get()}, {"LevelSelecionHandler.Levels", all(lv->Levels)},
        {"LevelSelecionHandler.LevelContent", all(lv->LevelContent)},
        {"LevelSelecionHandler.LevelContentParking", all(lv->LevelContentParking)},
        {"LevelSelecionHandler.Modes", lv->Modes.get()}, {"LevelSelecionHandler.Desertmode", lv->Desertmode.get()},
        {"LevelSelecionHandler.snowmode", lv->snowmode.get()}, {"LevelSelecionHandler.loading", lv->loading.get()},
        {"LevelSelecionHandler.coin1", lv->coin1.get()}, {"LevelSelecionHandler.scrollView", lv->scrollView.get()},
        {"LevelSelecionHandler.scrollView2", lv->scrollView2.get()},
        {"LevelSelecionHandler.skipLevelButton", lv->skipLevelButton.get()},
        {"DogSelectionManager.selectedCarArray", all(menu->selectedCarArray)},
        {"DogSelectionManager.sp_bar", all(menu->sp_bar)}, {"DogSelectionManager.trailers", all(menu->trailers)},
        {"DogSelectionManager.nextBtn", menu->nextBtn.get()}, {"DogSelectionManager.backBtn", menu->backBtn.get()},
        {"DogSelectionManager.dogSelectionCanvas", menu->dogSelectionCanvas.get()},
        {"DogSelectionManager.menuCanvas", menu->menuCanvas.get()},
        {"DogSelectionManager.levelSelectionCanvas", menu->levelSelectionCanvas.get()},
        {"DogSelectionManager.Env", menu->Env.get()}, {"DogSelectionManager.LOADING", menu->LOADING.get()},
        {"DogSelectionManager.lockSprite", menu->lockSprite.get()},
        {"DogSelectionManager.PriceText", menu->PriceText.get()}, {"DogSelectionManager.Play", menu->Play.get()},
        {"DogSelectionManager.unlockPlayerButton", menu->unlockPlayerButton.get()},
        {"DogSelectionManager.tryBtn", menu->tryBtn.get()},
        {"DogSelectionManager.watchVideosCountBtn", menu->watchVideosCountBtn.get()},
        {"DogSelectionManager.notCash", menu->notCash.get()},
        {"DogSelectionManager.successPannel", menu->successPannel.get()},
        {"DogSelectionManager.coinText", menu->coinText.get()},
        {"DogSelectionManager.ls_cointext", menu->ls_cointext.get()},
        {"DogSelectionManager.cameraObject", menu->cameraObject.get()},
        {"DogSelectionManager.orbitByDrag", menu->orbitByDrag.get()},
        {"DogSelectionManager.camPosHolder", menu->camPosHolder.get()},
        {"DogSelectionManager.constraintSource", menu->constraintSource.get()},
        {"StoreScript.watchvideoCount", all(store->watchvideoCount)}, {"StoreScript.rewardText", all(store->rewardText)},
        {"StoreScript.money", store->money.get()}, {"StoreScript.cashtext", store->cashtext.get()},
        {"DailyRewardCalendar.tiles", all(calendar->tiles) && calendar->tiles.size() == 7},
        {"DailyRewardCalendar.claimButton", calendar->claimButton.get()},
    };
    // Expectations, so the loop carries on past a failure and reports each unset field.
    for (const Hookup& r : refs) EXPECT_TRUE(r.set) << r.field << " is unset";

    EXPECT_EQ(lv->LevelContent.size(), 25u);
    EXPECT_EQ(lv->LevelContentParking.size(), 40u);
    // The order of the two lists is fixed: objective levels at index 0, parking levels at index 1.
    // Being set is not enough, as swapped lists would pass the table above.
    EXPECT_EQ(lv->Levels[0]->name, "ObjectiveLevels");
    EXPECT_EQ(lv->Levels[1]->name, "ParkingLevels");
    EXPECT_FALSE(lv->adsCaller->enabled()) << "the handler switches the interstitial on";
    EXPECT_EQ(menu->sp_bar.size(), 4u);
    EXPECT_EQ(menu->orbitByDrag->gameObject().name, "ShowroomCamera");
    // The loading screen every part leaves through holds the loader and follows it.
    EXPECT_EQ(lv->loading.get(), menu->LOADING.get());
    // The loading screen starts inactive, so the search has to include inactive objects or it
    // would find no loader.
    const SceneLoader* loader = menu->LOADING->GetComponentInChildren<SceneLoader>(true);
    ASSERT_NE(loader, nullptr);
    const LoadingProgressBar* bar = menu->LOADING->GetComponent<LoadingProgressBar>();
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(bar->loader.get(), loader);
    EXPECT_NE(bar->bar.get(), nullptr);
    // The store's offers and the prices and bars come from content.
    const StoreDef offers = LoadStoreOrFallback();
    // The loop indexes the store's list by the content's offers, so differing lengths must stop
    // the test here.
    ASSERT_EQ(store->numberOfvideo.size(), offers.offers.size());
    for (size_t k = 0; k < offers.offers.size(); ++k) {
        EXPECT_EQ(store->numberOfvideo[k], offers.offers[k].videos);
        EXPECT_EQ(store->reward[k], offers.offers[k].coins);
    }
}

// One button is taken from each list, the last parking level among them. What is checked is the
// state as built, before any progress is applied: the other level tests then show the open state.
TEST_F(MenuSceneTest, LevelButtonsAreBuiltLockedWithTheirSixPartsInOrder) {
    const char* parts[] = {"Face", "Current", "Lock", "Open", "Badge", "Number"};
    // Runs parallel to parts, index by index. A locked button shows its face, lock, badge and
    // number; the current and open marks stay off.
    const bool shown[] = {true, false, true, false, true, true};
    for (const auto& [name, id] : {std::pair{"Level7", 7}, std::pair{"ParkingLevel40", 40}}) {
        SCOPED_TRACE(name);
        GameObject* b = Get(name);
        ASSERT_NE(b, nullptr);
        // Exactly six, which also guarantees that ChildOf returns an object for each index used
        // below.
        ASSERT_EQ(b->transform().childCount(), 6);
        for (int i = 0; i < 6; ++i) {
            // Only the badge, at index 4, carries its level's name: "Level7Badge" for Level7,
            // while the others are plainly "Face" or "Lock". The badge is a button too, as checked
            // below, and buttons are pressed by name, so a shared "Badge" would be ambiguous.
            EXPECT_EQ(ChildOf(b, i)->name, i == 4 ? std::string(name) + parts[i] : std::string(parts[i]));
            EXPECT_EQ(ChildOf(b, i)->activeSelf(), shown[i]) << parts[i];
        }
        EXPECT_FALSE(b->GetComponent<Button>()->interactable);
        ASSERT_NE(b->GetComponent<LevelLockingCheck>(), nullptr);
        EXPECT_EQ(b->GetComponent<LevelLockingCheck>()->ID, id);
        // The named indexes must agree with the order of parts: if the children were rearranged
        // without changing the constants, the number would be looked for on the wrong child.
        EXPECT_EQ(ChildOf(b, LevelLockingCheck::kNumber)->GetComponent<Text>()->text, std::to_string(id));
        EXPECT_NE(ChildOf(b, LevelLockingCheck::kBadge)->GetComponent<Button>(), nullptr);
    }
    // Each list is one scrolling row under its panel.
    const ScrollRect* row = Get("ObjectiveLevels")->GetComponent<ScrollRect>();
    EXPECT_TRUE(row->horizontal);
    EXPECT_FALSE(row->vertical);
    // Level1 must be a direct child of the content the row scrolls, not merely somewhere under the
    // panel.
    EXPECT_EQ(&Get("Level1")->transform().parent()->gameObject(), &row->content->gameObject());
}

TEST_F(MenuSceneTest, AnOpenLevelsPressStoresItAndOpensTheVehicleSelection) {
    // The mode and progress are stored before the canvas is switched on, so they are already in
    // place when the level buttons work out their state. With 3 as the highest unlocked level,
    // Level3 is open and marked current and Level4 is still locked.
    PrefsManager::SetLevelMode(0);
    PrefsManager::SetLevelLocking(3);
    // The screens are swapped by hand instead of pressing through the menu, so this test depends
    // on the level selection alone.
    Get("menuCanvas")->SetActive(false);
    Get("levelSelectionCanvas")->SetActive(true);
    w.Step();
    EXPECT_TRUE(Get("ObjectiveLevels")->activeInHierarchy());
    EXPECT_FALSE(Get("ParkingLevels")->activeInHierarchy());
    GameObject* third = Get("Level3");
    EXPECT_TRUE(third->GetComponent<Button>()->IsInteractable());
    EXPECT_TRUE(ChildOf(third, LevelLockingCheck::kCurrent)->activeSelf());
    EXPECT_FALSE(Get("Level4")->GetComponent<Button>()->IsInteractable());
    ASSERT_TRUE(UiQuery::Press(Get("levelSelectionCanvas"), "Level3"));
    // Read before the next step: the level is stored by the press itself, while the change of
    // screens is only looked at after a frame has run.
    EXPECT_EQ(PrefsManager::GetCurrentLevel(), 3);
    w.Step();
    EXPECT_TRUE(Get("dogSelectionCanvas")->activeInHierarchy());
    EXPECT_TRUE(Get("Env")->activeInHierarchy());
    EXPECT_FALSE(Get("levelSelectionCanvas")->activeInHierarchy());
}

// The cases sit on the edges of the chapters. With 10 unlocked both locks show, 11 opens the
// desert tab, and 21 opens the snow tab while the desert tab stays open.
TEST_F(MenuSceneTest, TheChapterTabsOpenTheirLocksOnceTheirFirstLevelIsReached) {
    for (const auto& [unlocked, desertOpen, snowOpen] : {std::tuple{10, false, false}, std::tuple{11, true, false},
                                                         std::tuple{21, true, true}}) {
        SCOPED_TRACE(unlocked);
        PrefsManager::SetLevelMode(0);
        PrefsManager::SetLevelLocking(unlocked);
        Get("levelSelectionCanvas")->SetActive(true);
        w.Step();
        // The first child is the lock itself, so its being active means the opposite of open,
        // hence the negation.
        EXPECT_EQ(ChildOf(Get("Desertmode"), 0)->activeSelf(), !desertOpen);
        EXPECT_EQ(ChildOf(Get("snowmode"), 0)->activeSelf(), !snowOpen);
        // Switched off again so that the next round's SetActive(true) is a real change from hidden
        // to shown with the new progress, not a call on a canvas that is already active.
        Get("levelSelectionCanvas")->SetActive(false);
    }
}

// One index runs through everything here: vehicle i in the content is entry i of the car array,
// child i of the stand, and entry i of the prices and specifications. The checks tie these
// together, so reordering one without the others fails.
TEST_F(MenuSceneTest, TheShowroomHoldsEveryVehicleAsAModelWithItsMarkerWhereContentSaysSo) {
    const std::vector<VehicleDef> defs = LoadVehiclesOrFallback();
    ASSERT_EQ(defs.size(), 12u);
    // Equal sizes are asserted before the loop, which uses the content's index on the menu's
    // array.
    ASSERT_EQ(menu->selectedCarArray.size(), defs.size());
    GameObject* stand = Get("Vehicles");
    ASSERT_EQ(stand->transform().childCount(), static_cast<int>(defs.size()));
    int marked = 0;
    for (size_t i = 0; i < defs.size(); ++i) {
        SCOPED_TRACE(defs[i].name);
        GameObject* v = menu->selectedCarArray[i].get();
        ASSERT_NE(v, nullptr);
        EXPECT_EQ(v, ChildOf(stand, static_cast<int>(i)));
        EXPECT_EQ(v->name, defs[i].name);
        const WatchVideoToUnlockCar* marker = v->GetComponent<WatchVideoToUnlockCar>();
        // Holds in both directions: a vehicle with a video count must have the marker, and one
        // with a count of 0 must not.
        EXPECT_EQ(marker != nullptr, defs[i].videosToUnlock > 0);
        if (marker) {
            EXPECT_EQ(marker->countToUnlock, defs[i].videosToUnlock);
            ++marked;
        }
        // Its sound holder first, the camera's look point its second child.
        GameObject* sound = ChildOf(v, 0);
        ASSERT_NE(sound, nullptr);
        EXPECT_NE(sound->GetComponent<AudioSource>(), nullptr);
        EXPECT_NE(ChildOf(sound, 1), nullptr);
        // The Play move: a short clip that ends by itself.
        const Animation* anim = v->GetComponent<Animation>();
        ASSERT_NE(anim, nullptr);
        ASSERT_NE(anim->clip, nullptr);
        // A looping clip would never finish, and the roll test below waits for isPlaying to turn
        // false.
        EXPECT_FALSE(anim->clip->loop);
        EXPECT_GT(anim->clip->length, 0.5f);
        // The roll test runs vehicle 0 for 1.5 seconds and expects its clip to be over, so that
        // vehicle's clip has a tighter limit than the 3 seconds allowed here.
        EXPECT_LT(anim->clip->length, 3.0f);
        // A truck on its own wheels, without physics.
        int wheels = 0;
        // rfind with position 0 tests for a prefix only: a name such as "WheelFront" counts,
        // "SpareWheel" does not. Each match adds 1, and the total must equal the number of wheels
        // in the vehicle's physics definition.
        for (MeshRenderer* r : v->GetComponentsInChildren<MeshRenderer>(true))
            wheels += r->gameObject().name.rfind("Wheel", 0) == 0;
        EXPECT_EQ(wheels, static_cast<int>(defs[i].physics.wheels.size()));
        EXPECT_EQ(v->GetComponentInChildren<Rigidbody>(true), nullptr);
        EXPECT_EQ(v->GetComponentInChildren<VehicleController>(true), nullptr);
        EXPECT_EQ(menu->Prices[i], defs[i].price);
        const VehicleStats& s = defs[i].stats;
        // The values are positional: speed, power, brake, handling. Two swapped stats would fail
        // here even though the same four numbers are present.
        EXPECT_EQ(menu->SpecificationValue[i].Values, (std::vector<int>{s.speed, s.power, s.brake, s.handling}));
    }
    EXPECT_GE(marked, 3);
    EXPECT_EQ(menu->selectedCarArray[0]->GetComponent<WatchVideoToUnlockCar>(), nullptr) << "vehicle 0 is always open";

    // The camera rig.
    GameObject* cam = Get("ShowroomCamera");
    EXPECT_EQ(cam->tag, "MainCamera");
    EXPECT_NE(cam->GetComponent<Camera>(), nullptr);
    // The orbit check below compares the pivot with this parent, so the camera may not sit at the
    // top level of the scene.
    ASSERT_NE(cam->transform().parent(), nullptr);
    const ShowroomCameraRotator* orbit = cam->GetComponent<ShowroomCameraRotator>();
    ASSERT_NE(orbit, nullptr);
    EXPECT_EQ(&orbit->pivot->transform(), cam->transform().parent());
    ASSERT_NE(cam->GetComponent<LookAtConstraint>(), nullptr);
    // The constraint and the dolly must both be present but switched off at the start, so that
    // neither moves the camera from its resting place.
    EXPECT_FALSE(cam->GetComponent<LookAtConstraint>()->enabled());
    const TweenAnimation* dolly = cam->GetComponent<TweenAnimation>();
    ASSERT_NE(dolly, nullptr);
    EXPECT_FALSE(dolly->enabled());
    EXPECT_EQ(dolly->property, TweenProperty::LocalPosition);
    EXPECT_EQ(dolly->from, cam->transform().localPosition()) << "rewinding the dolly puts the camera where it rests";
}

TEST_F(MenuSceneTest, ThePlayMoveRollsTheShownTruckForward) {
    GameObject* v = menu->selectedCarArray[0].get();
    // The showroom starts hidden, so it is activated and given one frame before the starting
    // position is read; the distance measured is then the clip's alone.
    Get("Env")->SetActive(true);
    w.Step();
    const Vector3 start = v->transform().localPosition();
    v->GetComponent<Animation>()->Play();
    w.RunFor(1.5);
    // Measured in local space, so the result does not depend on where the stand is placed. Forward
    // is +z: the truck must gain more than 2 units there and keep its height to within 0.0001.
    const Vector3 moved = v->transform().localPosition() - start;
    EXPECT_GT(moved.z, 2.0f);
    EXPECT_NEAR(moved.y, 0, 1e-4f);
    EXPECT_FALSE(v->GetComponent<Animation>()->isPlaying());
}

TEST_F(MenuSceneTest, EveryIconTheMenuAsksForIsOneWeDraw) {
    int icons = 0;
    for (const Image* img : w.FindObjectsOfType<Image>(true)) {
        // Images with no sprite and those whose sprite names a texture are passed over. What
        // remains is a sprite with a name but no texture, and that name has to be found among the
        // vector icons.
        if (!img->sprite || !img->sprite->texture.empty()) continue;
        ++icons;
        EXPECT_NE(FindVectorIcon(img->sprite->name), nullptr)
            << img->gameObject().name << " asks for \"" << img->sprite->name << "\"";
    }
    // Without this the test would pass even if the loop had skipped every image and checked
    // nothing.
    EXPECT_GT(icons, 0);
}
