/*
 * Checks what the player gets once a level is over: the elapsed time, the unlocked level and the
 * menu buttons, the coins counting up and the offer of a video revive. Simulated frames stand in
 * for time, so delays are tested just before and just after they fall due. Opening the complete
 * screen means activating its object, which banks the coins, raises the unlock counter and
 * schedules the stars and the count-up; the tests therefore build it inactive and set prefs and
 * coins first. Static flags outlive a test, so the fixtures reset the level and advert ones.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/scene/SceneLoader.h"
#include "engine/scene/SceneManager.h"
#include "game/level_play/outcome/LevelCompleteScript.h"
#include "game/level_play/outcome/MoneyCounterAdd.h"
#include "game/level_play/outcome/MoneyCounterFail.h"
#include "game/level_play/outcome/ReviweFail.h"
#include "game/level_play/outcome/StarActive.h"
#include "game/menus/MainMenuManager.h"
#include "tests/game/level_play/LevelPlayScene.h"

namespace {

using namespace level_play_test;

// ---- the elapsed-time counter ----

TEST(CounterUpTest, CountsGameTimeUntilStoppedAndReadsAsMinutesSecondsAndAThirdGroup) {
    World w;
    // At 0.02 s a frame, 50 counted frames make 1 s; the tolerance lets the count be off by one
    // frame.
    w.simulatedClock()->SetFrameStep(0.02);
    CounterUp* counter = w.CreateGameObject("Counter")->AddComponent<CounterUp>();
    counter->stopTimer = true;  // cleared at its first frame
    w.RunFrames(51);            // the first frame starts it, 50 more count 1 s
    EXPECT_NEAR(counter->secondsCount, 1.0f, 0.021f);
    counter->stopTimer = true;
    w.RunFrames(50);
    EXPECT_NEAR(counter->secondsCount, 1.0f, 0.021f);

    // 125 s folds into 2 minutes and 5 s. The reads that follow must not add those 2 minutes
    // again, so the text has to stay the same each time.
    counter->secondsCount = 125;
    EXPECT_EQ(counter->GetTime(), "02:05:00");
    EXPECT_EQ(counter->timer, "02:05:00");
    EXPECT_EQ(counter->GetTimeForEvent(), "02:05");  // the fold happened once
    EXPECT_EQ(counter->GetTime(), "02:05:00");

    counter->MiliSecondCount = 150;  // out of range: replaced by a two-digit figure
    counter->GetTime();
    // The test expects no exact figure for the replacement, only that it fits in two digits.
    EXPECT_GE(counter->MiliSecondCount, 0);
    EXPECT_LE(counter->MiliSecondCount, 99);
}

TEST(CounterUpTest, AReadWhileStillCountingKeepsTheMinutesFoldedBefore) {
    World w;
    CounterUp* counter = w.CreateGameObject("Counter")->AddComponent<CounterUp>();
    counter->secondsCount = 125;
    EXPECT_EQ(counter->GetTimeForEvent(), "02:05");
    // 125 s and 65 s make 190 s, which reads as 3 minutes 10 s. A fold that kept only the 5 s left
    // over and the new 65 s would show 01:10.
    counter->secondsCount += 65;  // counted on after the first read
    EXPECT_EQ(counter->GetTime(), "03:10:00");
}

// ---- the level-complete screen's unlock rule and its buttons ----

class LevelCompleteButtonsTest : public ::testing::Test {
protected:
    // The screen is wired while inactive, so nothing opens before a test has set its prefs. The
    // restart button starts hidden, so that showing it is the script's doing. The two scenes have
    // empty builders because only the switch itself matters here.
    LevelCompleteButtonsTest() : scenes(w.Service<SceneManager>()) {
        w.simulatedClock()->SetFrameStep(0.02);
        for (const char* name : {"MenuScene", "GamePlayOffroad"}) scenes.Register(name, [](World&) {});
        ResetStatics();
        loading = w.CreateGameObject("Loading");
        loader = w.CreateGameObject("LoadingBar", loading)->AddComponent<SceneLoader>();
        loading->SetActive(false);
        screen = w.CreateGameObject("levelCompleteMenu");
        screen->SetActive(false);
        next = w.CreateGameObject("NextButton", screen);
        restart = w.CreateGameObject("RestartButton", screen);
        restart->SetActive(false);
        stars = w.CreateGameObject("Stars", screen);
        script = screen->AddComponentWith<LevelCompleteScript>([&](LevelCompleteScript& s) {
            s.nextbutton = next;
            s.restartButton = restart;
            s.LOADING = loading;
            s.starobj = stars;
        });
    }
    ~LevelCompleteButtonsTest() override { ResetStatics(); }
    // These flags are static and would carry over from one test to the next, so they are reset
    // both before and after each test.
    static void ResetStatics() {
        LevelManger::TempLevel = false;
        LevelCompleteScript::oneTimeInstantiate = false;
        MainMenuManager::GoToLevelScreen = false;
    }
    static void Played(const std::string& mode, int levelMode, int level) {
        PrefsManager::SetGameMode(mode);
        PrefsManager::SetLevelMode(levelMode);
        PrefsManager::SetCurrentLevel(level);
    }
    // Activating the screen counts as an opening; the frame after it lets first-frame work finish
    // before the test looks.
    void Open() {
        screen->SetActive(true);
        w.RunFrames(1);
    }

    // The declaration order matters: the world comes after the prefs store, and scenes refers to a
    // service of w, so it must be initialised after w.
    ScopedPrefStore prefs;
    World w;
    SceneManager& scenes;
    GameObject *loading, *screen, *next, *restart, *stars;
    SceneLoader* loader;
    LevelCompleteScript* script;
};

// The counter to raise follows the mode: ParkingMode has its own, and the other one must stay put.
// A raise happens when the played level is at or above the counter, and it adds one instead of
// jumping to the level: level 9 against a counter of 7 gives 8.
TEST_F(LevelCompleteButtonsTest, OpeningRaisesTheUnlockCounterOnlyForTheHighestUnlockedLevel) {
    struct Row {
        const char* mode;
        int levelMode, level, unlockLevel, unlockParking;
        bool tempLevel;
        int expectLevel, expectParking;
    };
    const Row rows[] = {
        {"challange", 0, 3, 7, 1, false, 7, 1},     // an earlier level opens nothing
        {"challange", 0, 7, 7, 1, false, 8, 1},     // the highest unlocked opens the next
        {"challange", 0, 25, 25, 1, false, 26, 1},  // the last level still counts up
        {"challange", 0, 9, 7, 1, false, 8, 1},     // above the counter: up by one only
        {"ParkingMode", 1, 5, 3, 5, false, 3, 6},   // parking raises its own counter
        {"ParkingMode", 1, 2, 3, 5, false, 3, 5},
        {"challange", 0, 7, 7, 1, true, 7, 1},      // a level lent by a video unlocks nothing
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(std::string(r.mode) + " level " + std::to_string(r.level) + (r.tempLevel ? " (lent)" : ""));
        Played(r.mode, r.levelMode, r.level);
        // Both counters are set before opening, because the opening compares the played level with
        // them.
        PrefsManager::SetLevelLocking(r.unlockLevel);
        PrefsManager::SetParkingModeLevelLocking(r.unlockParking);
        LevelManger::TempLevel = r.tempLevel;
        Open();
        EXPECT_EQ(PrefsManager::GetLevelLocking(), r.expectLevel);
        EXPECT_EQ(PrefsManager::GetParkingModeLevelLocking(), r.expectParking);
        EXPECT_TRUE(next->activeSelf());
        // Closed so that the next row's Open is a new opening and the unlock rule runs again.
        screen->SetActive(false);
    }
}

TEST_F(LevelCompleteButtonsTest, FreeRoamOffersOnlyTheRestart) {
    Played("free", 0, 1);
    Open();
    EXPECT_FALSE(next->activeSelf());
    EXPECT_TRUE(restart->activeSelf());
}

TEST_F(LevelCompleteButtonsTest, NextPlaysLevelTwoAtOnceAndReturnsToTheMenuAfterThat) {
    struct Row {
        int level;
        const char* scene;
    };
    for (const Row r : {Row{1, "GamePlayOffroad"}, Row{2, "MenuScene"}, Row{24, "MenuScene"}}) {
        SCOPED_TRACE(r.level);
        // A store for each row, so that flags set by one row's button cannot satisfy the checks of
        // the next.
        ScopedPrefStore fresh;
        Played("challange", 0, r.level);
        // A counter of 25 lies above the levels played here, so the opening unlocks nothing and
        // the checks see the button's work alone.
        PrefsManager::SetLevelLocking(25);
        Open();
        w.time().SetTimeScale(0);  // the count-up froze the screen
        script->NextButtonEvent();
        EXPECT_FALSE(screen->activeSelf());
        EXPECT_TRUE(loading->activeSelf());
        EXPECT_EQ(loader->loadingScene(), r.scene);
        // The stored level moves on by one whichever scene is loaded: 1 becomes 2, and 24 becomes
        // 25.
        EXPECT_EQ(PrefsManager::GetCurrentLevel(), r.level + 1);
        EXPECT_EQ(PrefsManager::GetFirstTimeGame(), 1);
        EXPECT_EQ(PrefsManager::GetComeForSelection(), 1);
        EXPECT_EQ(w.time().timeScale(), 1.0f);
        EXPECT_FALSE(MainMenuManager::GoToLevelScreen);
        // Leave the loader idle for the next row.
        loading->SetActive(false);
    }
}

// A lent level gives no progress: the current level stays at 4 and the selection flag at 0, and
// GoToLevelScreen tells the menu to show its level list. TempLevel is cleared as well, so the loan
// ends with this level.
TEST_F(LevelCompleteButtonsTest, NextAfterALentLevelGoesHomeToTheLevelList) {
    Played("challange", 0, 4);
    LevelManger::TempLevel = true;
    Open();
    script->NextButtonEvent();
    EXPECT_FALSE(LevelManger::TempLevel);
    EXPECT_TRUE(MainMenuManager::GoToLevelScreen);
    EXPECT_EQ(PrefsManager::GetCurrentLevel(), 4);
    EXPECT_EQ(PrefsManager::GetComeForSelection(), 0);
    EXPECT_EQ(loader->loadingScene(), "MenuScene");
    // Up to 200 frames, 4 s at 0.02 s each, give the loader time to finish the switch.
    w.RunUntil([&] { return scenes.activeScene() == "MenuScene"; }, 200);
    EXPECT_EQ(scenes.activeScene(), "MenuScene");
}

TEST_F(LevelCompleteButtonsTest, ReplayReloadsTheSameLevelAndHomeLeavesForTheMenu) {
    Played("challange", 0, 6);
    Open();
    script->ReplayButtonEvent();
    EXPECT_TRUE(LevelCompleteScript::oneTimeInstantiate);
    EXPECT_EQ(PrefsManager::GetCurrentLevel(), 6);
    EXPECT_EQ(PrefsManager::GetFirstTimeGame(), 1);
    EXPECT_FALSE(screen->activeSelf());
    EXPECT_EQ(loader->loadingScene(), "GamePlayOffroad");

    // The loader is made idle and the flags are set to the opposite of what going home should
    // leave, so the checks cannot pass on what the replay did.
    loading->SetActive(false);
    PrefsManager::SetFirstTimeGame(0);
    LevelManger::TempLevel = true;
    w.time().SetTimeScale(0);
    script->RedirectHome();
    // One frame runs before the stars are looked up, so their removal may take until the end of
    // the frame.
    w.RunFrames(1);
    EXPECT_FALSE(LevelManger::TempLevel);
    EXPECT_EQ(w.time().timeScale(), 1.0f);
    EXPECT_EQ(PrefsManager::GetFirstTimeGame(), 1);
    EXPECT_EQ(w.Find("Stars"), nullptr);
    EXPECT_EQ(loader->loadingScene(), "MenuScene");
}

TEST_F(LevelCompleteButtonsTest, WithoutALoadingScreenTheSceneStillChanges) {
    // With no loading object there is no SceneLoader to go through, so the script has to change
    // the scene by itself, and one frame must be enough for it.
    script->LOADING.reset();
    Played("challange", 0, 1);
    Open();
    script->NextButtonEvent();
    w.RunFrames(1);
    EXPECT_EQ(scenes.activeScene(), "GamePlayOffroad");
}

// ---- the coin counters, on a played level ----

class CoinCounterScene : public LevelPlayScene {
protected:
    // AdType is static; left at 4 it would still select the double-reward grant in the next test.
    ~CoinCounterScene() override { Data::AdType = 0; }

    /// Level 1 with `reward`, `coins` collected and `balance` saved; the complete screen closed.
    void Load(int collected, int reward, int balance, const std::string& mode = "challange") {
        Choose(mode, 1);
        ui = MakeUi();
        GameObject* content = LevelContent("Level1", false);
        content->GetComponent<LevelProperties>()->Reward = reward;
        MakeManager({content});
        // The free-roam content gets the same reward, so a test can pick either mode and work with
        // the same figures.
        freeContent->GetComponent<LevelProperties>()->Reward = reward;
        Frames(2);
        manager->coinsCounter = collected;
        PrefsManager::SetCoinsValue(balance);

        menu = Object("levelCompleteMenu");
        // Built inactive: banking and the count-up begin with the first SetActive(true), when
        // coins and balance are already in place.
        menu->SetActive(false);
        for (const char* name : {"CoinsText", "RewardText", "BalanceText"})
            texts.push_back(Object(name, Vector3::zero, menu)->AddComponent<Text>());
        timeText = Object("timetocompleteLevel", Vector3::zero, menu)->AddComponent<Text>();
        allButton = Object("AllButton", Vector3::zero, menu);
        // AllButton starts hidden because its appearance is how the helpers below know that the
        // count-up is over.
        allButton->SetActive(false);
        stars = Object("Stars", Vector3::zero, menu);
        stars->SetActive(false);
        star = Object("Star", Vector3::zero, stars);
        Object("StarHolder", Vector3::zero, stars)->AddComponentWith<StarActive>([&](StarActive& s) { s.Star = star; });
        doubleButton = Object("DoubleRewardButton", Vector3::zero, menu);
        menu->AddComponentWith<LevelCompleteScript>([&](LevelCompleteScript& s) { s.timetocompleteLevel = timeText; });
        counter = menu->AddComponentWith<MoneyCounterAdd>([&](MoneyCounterAdd& m) {
            // Text 0 shows the coins, 1 the reward and 2 the balance; CountRow::text uses the same
            // indexes.
            m.rewradMoneyText = {texts[0], texts[1], texts[2]};
            m.AllButton = allButton;
            m.startsObj = stars;
            m.DoubleRewardBtn = doubleButton;
            m.rate = 0.02f;
        });
    }
    /// Opens the screen and runs until its count-up is over (at most 10 s); records every
    /// value text `i` shows along the way, repeats left out.
    std::vector<std::string> OpenAndRecord(size_t i) {
        menu->SetActive(true);
        std::vector<std::string> shown;
        w.RunUntil(
            [&] {
                // The figure is recorded before the end check, so one written in the same frame as
                // the buttons appear is still kept.
                const std::string& t = texts[i]->text;
                if (!t.empty() && (shown.empty() || shown.back() != t)) shown.push_back(t);
                return allButton->activeSelf();
            },
            500);
        return shown;
    }
    void RunToTheEnd() {
        w.RunUntil([&] { return allButton->activeSelf(); }, 500);
    }
    static void WatchDoubleRewardVideo() {
        // Type 4 selects the double-reward grant, and it must be set before RewardedAdWatched,
        // which pays out the grant of the current type.
        Data::AdType = 4;
        Data::RewardedAdWatched();
    }

    UIManagerObject* ui = nullptr;
    GameObject *menu = nullptr, *allButton = nullptr, *stars = nullptr, *star = nullptr, *doubleButton = nullptr;
    std::vector<Text*> texts;
    Text* timeText = nullptr;
    MoneyCounterAdd* counter = nullptr;
};

struct CountRow {
    const char* name;
    int coins, reward, balance;
    size_t text;
    std::vector<std::string> shown;
};

// Lists step, twice step and so on up to count times step, then last if it differs. Multiples(33,
// 30, 1000) gives 33 to 990 and then 1000. count must be at least 1, since back() is read after
// the loop.
std::vector<std::string> Multiples(int step, int count, int last) {
    std::vector<std::string> out;
    for (int k = 1; k <= count; ++k) out.push_back(std::to_string(step * k));
    if (std::to_string(last) != out.back()) out.push_back(std::to_string(last));
    return out;
}

class CountUpTest : public CoinCounterScene, public ::testing::WithParamInterface<CountRow> {};

TEST_P(CountUpTest, FiguresCountInWholeStepsAndEndOnTheExactValue) {
    const CountRow& r = GetParam();
    Load(r.coins, r.reward, r.balance);
    EXPECT_EQ(OpenAndRecord(r.text), r.shown);
}

// A figure's step is its value divided by its ticks in whole numbers: 7 / 3 = 2, 1000 / 30 = 33,
// 1507 / 30 = 50. What the division drops is made up by ending on the exact value. A value below
// its number of ticks has step 0, so it shows 0 and then jumps, as 2 coins or a reward of 20 do.
INSTANTIATE_TEST_SUITE_P(
    Figures, CountUpTest,
    ::testing::Values(CountRow{"SevenCoinsInThreeTicks", 7, 1000, 0, 0, {"2", "4", "6", "7"}},
                      CountRow{"RewardInThirtyTicks", 7, 1000, 0, 1, Multiples(33, 30, 1000)},
                      CountRow{"BalanceAfterBanking", 7, 1000, 500, 2, Multiples(50, 30, 1507)},
                      CountRow{"CoinsBelowTheirTicks", 2, 1000, 0, 0, {"0", "2"}},
                      CountRow{"RewardBelowItsTicks", 0, 20, 0, 1, {"0", "20"}}),
    [](const ::testing::TestParamInfo<CountRow>& row) { return std::string(row.param.name); });

TEST_F(CoinCounterScene, OpeningBanksOnceStopsTheClockShowsStarsAndFreezesAtTheEnd) {
    Load(7, 1000, 500);
    counterUp->secondsCount = 125;
    menu->SetActive(true);
    EXPECT_TRUE(counterUp->stopTimer);
    EXPECT_EQ(timeText->text, "02:05:00");
    // 500 saved, 7 collected and the reward of 1000 make 1507, which is in the prefs before the
    // texts have counted up to it.
    EXPECT_EQ(PrefsManager::GetCoinsValue(), 1507);  // banked as the screen opens
    EXPECT_EQ(PrefsManager::GetLevelLocking(), 2);
    // The stars are due 0.5 s after the opening, so they are looked for at 0.4 s and at 0.6 s.
    // Each star is hidden 0.5 s after that, at 1.0 s, which the check at 1.2 s sees.
    Simulate(0.4f);
    EXPECT_FALSE(stars->activeSelf());
    Simulate(0.2f);
    EXPECT_TRUE(stars->activeSelf());
    EXPECT_TRUE(star->activeSelf());
    Simulate(0.6f);
    EXPECT_FALSE(star->activeSelf());  // each star fades soon after the stars show
    EXPECT_FALSE(allButton->activeSelf());

    RunToTheEnd();
    EXPECT_EQ(w.time().timeScale(), 0.0f);
    EXPECT_TRUE(counter->addCointList.empty());
    EXPECT_EQ(texts[0]->text, "7");
    EXPECT_EQ(texts[1]->text, "1000");
    EXPECT_EQ(texts[2]->text, "1507");
    EXPECT_EQ(PrefsManager::GetCoinsValue(), 1507);  // counting banks nothing more

    // Closing brings the faded star back, ready for the next opening. That opening adds another
    // 1007, and 1507 becomes 2514.
    menu->SetActive(false);
    EXPECT_TRUE(star->activeSelf());
    menu->SetActive(true);  // each opening banks once
    EXPECT_EQ(PrefsManager::GetCoinsValue(), 2514);
}

TEST_F(CoinCounterScene, ReopenedQuicklyTheScreenBanksForEachOpeningAndCountsOnceFromTheLatest) {
    Load(7, 1000, 500);
    menu->SetActive(true);
    Simulate(0.3f);
    menu->SetActive(false);
    Simulate(0.1f);
    menu->SetActive(true);
    EXPECT_EQ(PrefsManager::GetCoinsValue(), 2514) << "each opening banks once";
    // The first opening's count-up was taken back with it; only the latest one's runs, 3 s after it.
    Simulate(2.9f);
    // 0.4 s lay between the two openings, so a count-up surviving from the first would have
    // started 2.6 s after the second, and this check at 2.9 s would see it.
    EXPECT_FALSE(counter->counting());
    Simulate(0.2f);
    EXPECT_TRUE(counter->counting());
    RunToTheEnd();
    EXPECT_EQ(texts[0]->text, "7");
    EXPECT_EQ(texts[1]->text, "1000");
    EXPECT_EQ(texts[2]->text, "2514");
    EXPECT_EQ(PrefsManager::GetCoinsValue(), 2514);
}

TEST_F(CoinCounterScene, AStarsHideStillPendingFromAnEarlierOpeningLands) {
    Load(7, 1000, 500);
    menu->SetActive(true);
    Simulate(0.7f);  // the stars showed at 0.5 s; each star's hide is due at 1.0 s
    ASSERT_TRUE(stars->activeSelf());
    ASSERT_TRUE(star->activeSelf());
    menu->SetActive(false);
    // Closing shows the star again but does not cancel its pending hide.
    EXPECT_TRUE(star->activeSelf());
    Simulate(0.1f);
    menu->SetActive(true);  // the stars come back at once, and their hide is scheduled again
    // The reopening came at 0.8 s, so this step ends at 1.05 s: past the old hide at 1.0 s but
    // before the new one, due at 1.3 s. Only the old hide can have switched the star off.
    Simulate(0.25f);
    EXPECT_FALSE(star->activeSelf()) << "the hide scheduled by the earlier opening";
    // The new hide falls due in this step too, on a star that is already hidden.
    Simulate(0.5f);
    EXPECT_FALSE(star->activeSelf());
}

TEST_F(CoinCounterScene, FreeRoamCoinsAreNotBankedTwice) {
    // 500 saved plus the reward of 300 is 800; adding the 7 coins here as well would give 807. The
    // screen still counts them up as a figure of their own.
    Load(7, 300, 500, "free");
    menu->SetActive(true);
    EXPECT_EQ(PrefsManager::GetCoinsValue(), 800);  // the coins went in as they were picked up
    RunToTheEnd();
    EXPECT_EQ(texts[0]->text, "7");
    EXPECT_EQ(texts[2]->text, "800");
}

TEST_F(CoinCounterScene, DoubleRewardDuringTheCountCorrectsTheBalanceButNotTheRewardText) {
    Load(7, 1000, 500);
    ASSERT_TRUE(Data::IsGrantBound(4));
    menu->SetActive(true);
    // The count-up starts 3 s after the opening, so at 3.1 s the video pays out in the middle of
    // it.
    Simulate(3.1f);
    ASSERT_TRUE(counter->counting());
    WatchDoubleRewardVideo();
    EXPECT_FALSE(doubleButton->activeSelf());
    // The second 1000 is banked at once: 1507 becomes 2507.
    EXPECT_EQ(PrefsManager::GetCoinsValue(), 2507);
    RunToTheEnd();
    // The running count keeps the reward it began with, but its balance ends on the corrected
    // figure, so that text agrees with the prefs.
    EXPECT_EQ(texts[1]->text, "1000");
    EXPECT_EQ(texts[2]->text, "2507");
    EXPECT_EQ(PrefsManager::GetCoinsValue(), 2507);
}

TEST_F(CoinCounterScene, DoubleRewardAfterTheCountShowsTheDoubledFigures) {
    Load(7, 1000, 500);
    menu->SetActive(true);
    RunToTheEnd();
    // With nothing left to count, the grant itself has to bring the reward and balance texts up to
    // date.
    WatchDoubleRewardVideo();
    EXPECT_FALSE(doubleButton->activeSelf());
    EXPECT_EQ(texts[1]->text, "2000");
    EXPECT_EQ(texts[2]->text, "2507");
    EXPECT_EQ(PrefsManager::GetCoinsValue(), 2507);
}

TEST_F(CoinCounterScene, FailCounterCountsOnTheFrozenFailScreenAndBanksNothing) {
    Load(7, 1000, 500);
    GameObject* failMenu = ui->levelFailMenu.get();
    std::vector<Text*> failTexts;
    for (const char* name : {"CoinsText", "BalanceText", "TimeText"})
        failTexts.push_back(Object(name, Vector3::zero, failMenu)->AddComponent<Text>());
    GameObject* buttons = Object("buttons", Vector3::zero, failMenu);
    buttons->SetActive(false);
    failMenu->AddComponentWith<MoneyCounterFail>([&](MoneyCounterFail& m) {
        m.rewradMoneyText = {failTexts[0], failTexts[1], failTexts[2]};
        m.AllButton = buttons;
    });
    counterUp->secondsCount = 75;
    ui->LevelFail();
    // The time is written as the screen opens, without counting: 75 s is 1 minute 15 s.
    EXPECT_EQ(failTexts[2]->text, "01:15:00");
    // The fail screen stops time soon after it opens, so the count must go on without game time.
    // RunUntil gives up after 500 frames, which is why the buttons are asserted next.
    w.RunUntil([&] { return buttons->activeSelf(); }, 500);
    ASSERT_TRUE(buttons->activeSelf());
    EXPECT_EQ(w.time().timeScale(), 0.0f);
    EXPECT_EQ(failTexts[0]->text, "7");
    // 500, not 507: the coins of a failed level are shown but not added to the balance.
    EXPECT_EQ(failTexts[1]->text, "500");
    EXPECT_EQ(PrefsManager::GetCoinsValue(), 500);
}

// ---- the video revive offer ----

TEST_F(CoinCounterScene, VideoReviveOfferRunsOutInAboutSevenPointSevenSecondsAndFailsTheLevel) {
    Load(0, 1000, 0);
    w.time().SetTimeScale(1);
    GameObject* panel = ui->ReviewPanel.get();
    Image* bar = Object("fillngBar", Vector3::zero, panel)->AddComponent<Image>();
    Text* lose = Object("textLose", Vector3::zero, panel)->AddComponent<Text>();
    GameObject* watch = Object("WatchVideoButton", Vector3::zero, panel);
    // The button starts hidden, so seeing it later means the offer itself switched it on.
    watch->SetActive(false);
    GameObject* failPanel = Object("FailPanel", Vector3::zero, panel);
    ReviweFail* offer = panel->AddComponentWith<ReviweFail>([&](ReviweFail& r) {
        r.fillngBar = bar;
        r.textLose = lose;
        r.buttonVieo = watch;
        r.FailPanel = failPanel;
    });
    // With no free chance left, the first failure goes straight to the video revive.
    UIManagerObject::totalChance = 0;
    ui->ShowLevelFailAfter(2, "Crashed");
    ASSERT_TRUE(panel->activeSelf());
    EXPECT_TRUE(watch->activeSelf());
    EXPECT_FALSE(lose->gameObject().activeSelf());

    // The checks at 7.6 s and 7.8 s lie on either side of the moment the bar runs dry. The offer
    // then fails the level on its own, swaps the button for the text and hides its panel.
    Simulate(7.6f);
    EXPECT_FALSE(offer->isComplete);
    EXPECT_FALSE(ui->levelFailed);
    EXPECT_GT(bar->fillAmount(), 0.0f);
    Simulate(0.2f);
    EXPECT_TRUE(offer->isComplete);
    EXPECT_TRUE(ui->levelFailed);
    EXPECT_EQ(lose->text, "You lose chance to Continue Level.");
    EXPECT_TRUE(lose->gameObject().activeSelf());
    EXPECT_FALSE(watch->activeSelf());
    EXPECT_FALSE(failPanel->activeSelf());
}

}  // namespace
