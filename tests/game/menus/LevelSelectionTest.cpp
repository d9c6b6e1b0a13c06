/*
 * Checks the level selection canvas: which level buttons are open, what the skip and play-once
 * videos change, how the lists scroll and where the mode choices lead. LevelScreen builds the
 * canvas switched off, and each Open call stands for one visit, in which the handler sets up the
 * buttons from the stored counters. Most tests write preferences, open the screen, press or call
 * something and compare short state strings. Two tests at the end go through the ad layer, while
 * the others report the reward themselves.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Core.h"
#include "engine/prefs/ScopedPrefStore.h"
#include "engine/scene/SceneLoader.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/Button.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiQuery.h"
#include "game/ads/Adscaller_Qn.h"
#include "game/level_play/LevelManger.h"
#include "game/menus/LevelLockingCheck.h"
#include "game/menus/LevelSelecionHandler.h"
#include "game/menus/LevelSelectionManager.h"
#include "game/menus/MainMenuManager.h"
#include "game/saved_progress/Data.h"
#include "game/saved_progress/PrefsManager.h"
#include "tests/game/ads/AdsFixture.h"

namespace {

/// The level selection canvas as the menu scene builds it: both lists with
/// locked buttons (children Face, Current, Lock, Open, Badge, Number), the
/// skip button, the mode tabs, the loading screen and a switched-off
/// interstitial placement.
struct LevelScreen {
    // Sizes of the two lists. The tests for the last level and for the scroll positions rely on
    // these numbers.
    static constexpr int kObjective = 25, kParking = 40;

    GameObject* canvas = nullptr;
    LevelSelecionHandler* handler = nullptr;
    std::vector<GameObject*> objective, parking;
    GameObject* skip = nullptr;
    GameObject* modes = nullptr;
    GameObject* loading = nullptr;
    GameObject* desertLock = nullptr;
    GameObject* snowLock = nullptr;
    ScrollRect* scroll = nullptr;
    ScrollRect* scroll2 = nullptr;
    Adscaller_Qn* ads = nullptr;
    Text* coins = nullptr;

    explicit LevelScreen(World& w) {
        canvas = w.CreateGameObject("levelSelectionCanvas");
        // Off until Open is called, so the handler's work on entry runs with its fields filled in
        // and the test's preferences stored.
        canvas->SetActive(false);
        GameObject* objectiveList = w.CreateGameObject("ObjectiveLevels", canvas);
        GameObject* parkingList = w.CreateGameObject("ParkingLevels", canvas);
        scroll = objectiveList->AddComponent<ScrollRect>();
        scroll2 = parkingList->AddComponent<ScrollRect>();
        // Level ids start at 1 and the vectors at 0, so level n is found at index n - 1.
        for (int id = 1; id <= kObjective; ++id)
            objective.push_back(LevelButton(w, objectiveList, "Level" + std::to_string(id), id));
        for (int id = 1; id <= kParking; ++id)
            parking.push_back(LevelButton(w, parkingList, "ParkingLevel" + std::to_string(id), id));
        skip = w.CreateGameObject("SkipLevelButton", canvas);
        // Has no parent, so opening and closing the canvas does not touch its active state.
        modes = w.CreateGameObject("Modes");
        GameObject* desert = w.CreateGameObject("Desertmode", canvas);
        desertLock = w.CreateGameObject("Lock", desert);
        GameObject* snow = w.CreateGameObject("snowmode", canvas);
        snowLock = w.CreateGameObject("Lock", snow);
        coins = w.CreateGameObject("coin1", canvas)->AddComponent<Text>();
        loading = w.CreateGameObject("LOADING");
        w.CreateGameObject("Loader", loading)->AddComponent<SceneLoader>();
        loading->SetActive(false);
        GameObject* placement = w.CreateGameObject("Interstitial", canvas);
        ads = placement->AddComponent<Adscaller_Qn>();
        // Starts switched off, so a placement found enabled later was enabled by the screen.
        ads->SetEnabled(false);
        handler = canvas->AddComponentWith<LevelSelecionHandler>([&](LevelSelecionHandler& h) {
            // The order matters: level mode 0 shows the first list and level mode 1 the second.
            h.Levels = {objectiveList, parkingList};
            for (GameObject* b : objective) h.LevelContent.push_back(b);
            for (GameObject* b : parking) h.LevelContentParking.push_back(b);
            h.skipLevelButton = skip;
            h.Modes = modes;
            h.Desertmode = desert;
            h.snowmode = snow;
            h.loading = loading;
            h.coin1 = coins;
            h.scrollView = scroll;
            h.scrollView2 = scroll2;
            h.adsCaller = ads;
        });
        // Added after the handler exists, because the listener captures its pointer.
        skip->AddComponent<Button>()->onClick.AddListener([h = handler] { h->WatchVideoToSkipLevel(); });
    }

    static GameObject* LevelButton(World& w, GameObject* parent, const std::string& name, int id) {
        GameObject* b = w.CreateGameObject(name, parent);
        // Starts out not pressable, so a button that can be pressed later was opened by the
        // screen.
        b->AddComponent<Button>()->interactable = false;
        b->AddComponentWith<LevelLockingCheck>([id](LevelLockingCheck& c) { c.ID = id; });
        // The children are found by position through LevelLockingCheck's part constants, so their
        // order here must not change.
        w.CreateGameObject("Face", b);
        w.CreateGameObject("Current", b)->SetActive(false);
        w.CreateGameObject("Lock", b);
        w.CreateGameObject("Open", b)->SetActive(false);
        GameObject* badge = w.CreateGameObject("Badge", b);
        // The badge has a button of its own, so the video for a locked level can be asked for
        // while the level's main button stays disabled.
        badge->AddComponent<Button>()->onClick.AddListener(
            [check = b->GetComponent<LevelLockingCheck>()] { check->TempUnlock(); });
        w.CreateGameObject("Number", b)->AddComponent<Text>();
        return b;
    }

    /// The markers a button shows, and whether it can be pressed: "Current+", "Open+", "Lock Badge".
    static std::string State(GameObject* b) {
        // Joins the names of the visible markers with spaces, in the order Current, Lock, Open,
        // Badge, and adds "+" if the button can be pressed. A pressable button without any marker
        // therefore gives just "+".
        std::string s;
        for (int part : {LevelLockingCheck::kCurrent, LevelLockingCheck::kLock, LevelLockingCheck::kOpen,
                         LevelLockingCheck::kBadge}) {
            GameObject* p = LevelLockingCheck::Part(*b, part);
            if (p->activeSelf()) s += (s.empty() ? "" : " ") + p->name;
        }
        const Button* button = b->GetComponent<Button>();
        // Both flags count, since either one being off stops the button from being pressed.
        if (button->interactable && button->enabled()) s += "+";
        return s;
    }

    /// Opens the canvas (as the mode choice does) and lets its first frame run.
    void Open(World& w) {
        canvas->SetActive(true);
        w.RunFrames(1);
    }
    void Close() { canvas->SetActive(false); }
};

// These values are static and outlive a World, so they would leak from one test into the next. The
// fixtures call this both before and after each test.
void ResetStatics() {
    LevelManger::TempLevel = false;
    MainMenuManager::GoToLevelScreen = false;
    Data::AdType = 0;
}

class LevelSelectionTest : public ::testing::Test {
protected:
    // Members are built in this order and destroyed in reverse. The preferences therefore exist
    // before the world and outlast it, and the screen comes last because it needs the world.
    ScopedPrefStore prefs;
    World w;
    LogCapture log;
    SceneManager& scenes = w.Service<SceneManager>();
    LevelScreen screen{w};

    LevelSelectionTest() {
        ResetStatics();
        // The order of registration gives the build indices: GamePlayOffroad comes third and so
        // has index 2, which the minimal list loads.
        for (const char* name : {"splash", "MenuScene", "GamePlayOffroad"}) scenes.Register(name, [](World&) {});
        w.CreateGameObject("firebasecall")->AddComponent<firebasecall>();
    }
    ~LevelSelectionTest() override { ResetStatics(); }

    /// The sender logs every event it is handed, before and after its service is up.
    bool Sent(const std::string& name) const {
        return log.Contains("True " + name) || log.Contains("False " + name);
    }
    // Takes level ids, counted from 1, and includes both ends.
    std::vector<std::string> Parts(const std::vector<GameObject*>& list, int from, int to) const {
        std::vector<std::string> out;
        for (int id = from; id <= to; ++id) out.push_back(LevelScreen::State(list[static_cast<size_t>(id - 1)]));
        return out;
    }
};

}  // namespace

TEST_F(LevelSelectionTest, ButtonsOpenUpToTheCounterMarkTheNewestAndOfferOnlyTheNextBySkipping) {
    struct Case {
        int selectMode, unlocked;
    };
    for (const Case c : {Case{0, 1}, Case{0, 7}, Case{1, 1}, Case{1, 12}}) {
        SCOPED_TRACE("selectMode " + std::to_string(c.selectMode) + ", U " + std::to_string(c.unlocked));
        // Each case gets its own preferences and world, so the buttons start locked and no counter
        // carries over from the case before.
        ScopedPrefStore store;
        World world;
        LevelScreen s(world);
        PrefsManager::SetLevelMode(c.selectMode);
        if (c.selectMode == 0) PrefsManager::SetLevelLocking(c.unlocked);
        else PrefsManager::SetParkingModeLevelLocking(c.unlocked);
        s.Open(world);

        const std::vector<GameObject*>& list = c.selectMode == 0 ? s.objective : s.parking;
        EXPECT_TRUE(list[0]->activeInHierarchy());
        EXPECT_FALSE((c.selectMode == 0 ? s.parking : s.objective)[0]->activeInHierarchy()) << "the other list is hidden";
        // With a counter of 7, levels 1 to 6 are open, 7 is current, 8 shows a bare lock and the
        // levels from 9 on carry the video badge.
        for (int id = 1; id < c.unlocked; ++id) EXPECT_EQ(LevelScreen::State(list[id - 1]), "Open+") << id;
        EXPECT_EQ(LevelScreen::State(list[c.unlocked - 1]), "Current+");
        EXPECT_EQ(LevelScreen::State(list[c.unlocked]), "Lock") << "offered through the skip video instead";
        for (size_t i = static_cast<size_t>(c.unlocked) + 1; i < list.size(); ++i)
            EXPECT_EQ(LevelScreen::State(list[i]), "Lock Badge") << i + 1;
        // Index 4 is the fifth button, so its number label has to read 5.
        EXPECT_EQ(list[4]->transform().GetChild(LevelLockingCheck::kNumber)->gameObject().GetComponent<Text>()->text, "5");
        EXPECT_TRUE(s.skip->activeSelf());
        // A locked button cannot be pressed; an open one can.
        EXPECT_FALSE(list[static_cast<size_t>(c.unlocked)]->GetComponent<Button>()->Press());
        EXPECT_TRUE(list[0]->GetComponent<Button>()->Press());
    }
}

TEST_F(LevelSelectionTest, ASkipRewardOpensTheNextLevelAsCurrentAndRaisesTheCounter) {
    PrefsManager::SetLevelMode(0);
    PrefsManager::SetLevelLocking(7);
    screen.Open(w);
    // Goes through the button's listener, so the wiring is tested along with the handler; the
    // request leaves code 12 for the reward.
    EXPECT_TRUE(UiQuery::Press(screen.canvas, "SkipLevelButton"));
    EXPECT_EQ(Data::AdType, 12);

    Data::RewardedAdWatched();  // the ad layer reports the video watched
    // Level 7 changes from current to open and 8 becomes current. Level 9 keeps its badge for now,
    // although it is the next one to skip to; the next visit takes the badge away.
    EXPECT_EQ(Parts(screen.objective, 6, 9), (std::vector<std::string>{"Open+", "Open+", "Current+", "Lock Badge"}));
    EXPECT_EQ(PrefsManager::GetLevelLocking(), 8);
    EXPECT_EQ(PrefsManager::GetParkingModeLevelLocking(), 1) << "only the shown list";
    EXPECT_TRUE(Sent("VideoUnlockLevel_Requested"));
    EXPECT_TRUE(Sent("VideoUnlockLevel_Shown"));

    // The next visit builds the same from the counter, with level 9 now the skip offer.
    screen.Close();
    screen.Open(w);
    EXPECT_EQ(Parts(screen.objective, 7, 10), (std::vector<std::string>{"Open+", "Current+", "Lock", "Lock Badge"}));
}

TEST_F(LevelSelectionTest, WithEveryLevelOpenTheSkipButtonIsGoneAndALateSkipRewardWritesNothing) {
    PrefsManager::SetLevelMode(0);
    // One below the 25 levels of this list, so a single reward opens the last one.
    PrefsManager::SetLevelLocking(24);
    screen.Open(w);
    ASSERT_TRUE(screen.skip->activeSelf());
    screen.handler->UnlockLevelonVideo();
    EXPECT_EQ(PrefsManager::GetLevelLocking(), 25);
    EXPECT_EQ(LevelScreen::State(screen.objective[24]), "Current+");
    EXPECT_FALSE(screen.skip->activeSelf()) << "nothing left to skip to";

    screen.Close();
    screen.Open(w);
    EXPECT_FALSE(screen.skip->activeSelf());
    // The first reward has logged its event already; without clearing, the check that the second
    // one sends nothing would fail.
    log.Clear();
    screen.handler->UnlockLevelonVideo();  // a reward that still arrives
    EXPECT_EQ(PrefsManager::GetLevelLocking(), 25);
    EXPECT_EQ(LevelScreen::State(screen.objective[24]), "Current+");
    EXPECT_FALSE(Sent("VideoUnlockLevel_Shown"));
    EXPECT_TRUE(log.Contains(LogLevel::Warning,
                             "LevelSelecionHandler: no locked level after level 25 to skip to; the reward changes nothing"));
    EXPECT_EQ(screen.scroll->horizontalNormalizedPosition(), 1.0f);
}

TEST_F(LevelSelectionTest, APlayOnceRewardStoresTheLevelButLeavesItLockedForTheNextVisit) {
    PrefsManager::SetLevelMode(1);
    PrefsManager::SetParkingModeLevelLocking(3);
    // Different from the level tried below, so that the change to 10 can be seen.
    PrefsManager::SetCurrentLevel(2);
    screen.Open(w);
    // Index 9 is level 10. With the counter at 3, level 4 is the skip offer and the levels from 5
    // on have a badge to press.
    GameObject* badge = LevelLockingCheck::Part(*screen.parking[9], LevelLockingCheck::kBadge);
    ASSERT_TRUE(badge->GetComponent<Button>()->Press());
    EXPECT_EQ(Data::AdType, 11);
    EXPECT_EQ(screen.handler->tempLevelNo, 10);

    Data::RewardedAdWatched();
    EXPECT_EQ(PrefsManager::GetCurrentLevel(), 10);
    EXPECT_TRUE(LevelManger::TempLevel);
    // A play-once level leaves the counter alone, which is why the level is locked again on the
    // next visit.
    EXPECT_EQ(PrefsManager::GetParkingModeLevelLocking(), 3);
    EXPECT_TRUE(Sent("VideoTryLevel_Requested"));
    EXPECT_TRUE(Sent("VideoTryLevel_Shown"));

    screen.Close();
    screen.Open(w);
    EXPECT_FALSE(LevelManger::TempLevel) << "cleared on entry: no play-once level is pending";
    EXPECT_EQ(LevelScreen::State(screen.parking[9]), "Lock Badge");
}

TEST_F(LevelSelectionTest, OnlyTheReturnFromAPlayOnceLevelLeavesTheInterstitialAlone) {
    PrefsManager::SetLevelMode(0);
    // Set as on the return from a play-once level. Entering the screen clears it, so the second
    // visit counts as an ordinary one and enables the interstitial.
    MainMenuManager::GoToLevelScreen = true;
    screen.Open(w);
    EXPECT_FALSE(MainMenuManager::GoToLevelScreen);
    EXPECT_FALSE(screen.ads->enabled());

    screen.Close();
    screen.Open(w);
    EXPECT_TRUE(screen.ads->enabled());
    screen.Close();
    EXPECT_FALSE(screen.ads->enabled()) << "off between visits, so the next entry asks again";
}

TEST_F(LevelSelectionTest, EachListScrollsToItsCounterAndAnUnknownListShowsNothing) {
    struct Case {
        int selectMode, unlocked;
        float position;
    };
    // From level 5 on, the position is the counter divided by the length of the list: 5 / 25 =
    // 0.2, 10 / 25 = 0.4 and, for parking, 20 / 40 = 0.5. Counters up to 4 stay at 0, although 4 /
    // 25 would give 0.16.
    const Case cases[] = {{0, 4, 0}, {0, 5, 0.2f}, {0, 10, 0.4f}, {0, 25, 1}, {1, 4, 0}, {1, 20, 0.5f}, {1, 40, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE("selectMode " + std::to_string(c.selectMode) + ", U " + std::to_string(c.unlocked));
        PrefsManager::SetLevelMode(c.selectMode);
        // Both counters get the same value, so the differing positions come from the length of the
        // list that the mode selects.
        PrefsManager::SetLevelLocking(c.unlocked);
        PrefsManager::SetParkingModeLevelLocking(c.unlocked);
        screen.Close();
        screen.Open(w);
        const ScrollRect* view = c.selectMode == 0 ? screen.scroll : screen.scroll2;
        EXPECT_NEAR(view->horizontalNormalizedPosition(), c.position, 1e-6f);
    }
    // There are lists for modes 0 and 1 only, so with 2 both must be hidden.
    PrefsManager::SetLevelMode(2);
    screen.Close();
    screen.Open(w);
    EXPECT_FALSE(screen.objective[0]->activeInHierarchy());
    EXPECT_FALSE(screen.parking[0]->activeInHierarchy());
}

TEST_F(LevelSelectionTest, ModeTabsOpenAboveTenAndTwentyAndUnlockAllOpensBothListsWithoutCounters) {
    const struct {
        int unlocked;
        bool desertLocked, snowLocked;
    } cases[] = {{10, true, true}, {11, false, true}, {20, false, true}, {21, false, false}};
    // The tabs need a counter above 10 and above 20, so each limit is tried with the last locked
    // and the first open value.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.unlocked);
        // UnlockModes may have hidden the locks in the case before, so both are put back first.
        screen.desertLock->SetActive(true);
        screen.snowLock->SetActive(true);
        PrefsManager::SetLevelLocking(c.unlocked);
        screen.handler->UnlockModes();
        EXPECT_EQ(screen.desertLock->activeSelf(), c.desertLocked);
        EXPECT_EQ(screen.snowLock->activeSelf(), c.snowLocked);
    }

    PrefsManager::SetLevelMode(0);
    PrefsManager::SetLevelLocking(1);
    screen.Open(w);
    // Level 1 keeps its current marker and the other buttons become pressable without any marker.
    // The counters stay at 1, so this opening is not recorded in them.
    screen.handler->UnlockAllLevels();
    EXPECT_EQ(LevelScreen::State(screen.objective[0]), "Current+");
    for (size_t i = 1; i < screen.objective.size(); ++i) EXPECT_EQ(LevelScreen::State(screen.objective[i]), "+") << i;
    for (GameObject* b : screen.parking) EXPECT_EQ(LevelScreen::State(b), "+");
    EXPECT_EQ(PrefsManager::GetLevelLocking(), 1);
    EXPECT_EQ(PrefsManager::GetParkingModeLevelLocking(), 1);
}

TEST_F(LevelSelectionTest, ModeChoicesWriteTheModesAndFreeModeLeavesThroughTheLoadingScreen) {
    PlayerPrefs::SetInt(PrefsManager::coinsEarned, 1234);
    PrefsManager::SetLevelMode(0);
    screen.Open(w);
    EXPECT_EQ(screen.coins->text, "1234");

    // Called while the canvas is open, so the parking list has to appear at once, without a new
    // visit.
    screen.handler->ChallangeMode(1);
    EXPECT_EQ(PrefsManager::GetGameMode(), "challange");
    EXPECT_EQ(PrefsManager::GetLevelMode(), 1);
    EXPECT_TRUE(log.Contains("GameMode 1"));
    EXPECT_TRUE(screen.parking[0]->activeInHierarchy());
    EXPECT_FALSE(screen.modes->activeSelf());

    // ChallangeMode has just hidden it; it is shown again so that FreeMode can be seen hiding it
    // too.
    screen.modes->SetActive(true);
    screen.handler->FreeMode();
    EXPECT_EQ(PrefsManager::GetGameMode(), "free");
    EXPECT_FALSE(screen.modes->activeSelf());
    EXPECT_TRUE(screen.loading->activeSelf());
    SceneLoader* loader = screen.loading->GetComponentInChildren<SceneLoader>(true);
    EXPECT_TRUE(loader->isLoading());
    EXPECT_EQ(loader->loadingScene(), "GamePlayOffroad");

    // Without a loading screen the player still gets to the level.
    World other;
    other.Service<SceneManager>().Register("GamePlayOffroad", [](World&) {});
    LevelScreen bare(other);
    // Cleared before the canvas opens, so the handler has no loading screen at any point of this
    // visit.
    bare.handler->loading = nullptr;
    bare.Open(other);
    bare.handler->FreeMode();
    // No frame has run since the request, so the scene switch is still pending rather than done.
    EXPECT_TRUE(other.sceneSwitchPending());
    EXPECT_TRUE(log.Contains(LogLevel::Warning,
                             "LevelSelecionHandler: no scene loader under loading; loading \"GamePlayOffroad\" directly"));
}

TEST_F(LevelSelectionTest, TheMinimalListStoresTheLevelAndLoadsBuildIndexTwo) {
    LevelSelectionManager* minimal = w.CreateGameObject("LevelSelectionManager")->AddComponent<LevelSelectionManager>();
    minimal->SetLevelValue(14);
    EXPECT_EQ(PrefsManager::GetCurrentLevel(), 14);
    minimal->LoadGamePlay();
    // The scene change takes effect with the next frame, so the name is read after one.
    w.RunFrames(1);
    EXPECT_EQ(w.sceneName(), "GamePlayOffroad");
}

// ---- through the ad layer ----

class LevelSelectionVideoTest : public AdsFixture {
protected:
    // The same statics are used here, but this fixture builds on AdsFixture and so has to reset
    // them itself.
    LevelSelectionVideoTest() { ResetStatics(); }
    ~LevelSelectionVideoTest() override { ResetStatics(); }
};

TEST_F(LevelSelectionVideoTest, AWatchedSkipVideoOpensTheNextLevelAndReportsRequestAndShow) {
    StartAds();
    PrefsManager::SetLevelMode(0);
    PrefsManager::SetLevelLocking(7);
    LevelScreen screen(world);
    screen.Open(world);
    ASSERT_TRUE(UiQuery::Press(screen.canvas, "SkipLevelButton"));
    ASSERT_TRUE(ads.overlay().showing());
    // The video is showing but not finished, so the press alone must not raise the counter.
    EXPECT_EQ(PrefsManager::GetLevelLocking(), 7) << "nothing before the video is watched";
    RunUntilClosed();

    EXPECT_EQ(PrefsManager::GetLevelLocking(), 8);
    EXPECT_EQ(LevelScreen::State(screen.objective[7]), "Current+");
    EXPECT_TRUE(Sent("VideoUnlockLevel_Requested"));
    EXPECT_TRUE(Sent("VideoUnlockLevel_Shown"));
}

TEST_F(LevelSelectionVideoTest, NoVideoLeavesTheListAsItWasAndKeepsTheChosenLevel) {
    FillNothing();
    StartAds();
    // With no ads to fill the request and no network, the press ends in the toast instead of a
    // video.
    manager->networkReachable = [] { return false; };
    PrefsManager::SetLevelMode(0);
    PrefsManager::SetLevelLocking(2);
    LevelScreen screen(world);
    screen.Open(world);
    // Index 5 is level 6. With the counter at 2, level 3 is the skip offer, so level 6 carries a
    // badge.
    ASSERT_TRUE(LevelLockingCheck::Part(*screen.objective[5], LevelLockingCheck::kBadge)->GetComponent<Button>()->Press());
    world.RunFor(1);
    EXPECT_EQ(ads.toast().History().back(), "No Video Available, Try Again Later");
    // The level is noted at the press, but the current level and the play-once flag wait for the
    // reward, which does not come here.
    EXPECT_EQ(screen.handler->tempLevelNo, 6);
    EXPECT_EQ(PrefsManager::GetCurrentLevel(), 1);
    EXPECT_FALSE(LevelManger::TempLevel);
    EXPECT_TRUE(Sent("VideoTryLevel_Requested"));
    EXPECT_FALSE(Sent("VideoTryLevel_Shown"));
}
