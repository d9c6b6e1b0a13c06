/*
 * Checks the main menu by building its scene in a simulated world, calling its button handlers and
 * reading back panels, saved preferences and engine services. A test first writes the preferences
 * it needs, then calls MakeMenu, then steps one frame so that Start reads them; a preference
 * written after that frame misses Start. The preferences are the shared state through which the
 * menu, the reward handling and the mode icons affect one another. The two parameterized suites
 * run the same body over a table, one for choosing a mode and one for the ways of arriving at the
 * menu.
 */
#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <vector>

#include "engine/audio/AudioListener.h"
#include "engine/core/Log.h"
#include "engine/platform/UrlOpener.h"
#include "engine/render/QualitySettings.h"
#include "engine/render/Screen.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "game/menus/DogSelectionManager.h"
#include "game/menus/MainMenuManager.h"
#include "game/menus/ModeLockIcon.h"
#include "game/saved_progress/Data.h"
#include "game/saved_progress/PrefsManager.h"
#include "sdk/dailyreward/DailyRewardCalendar.h"
#include "tests/game/menus/SoundTestScene.h"

namespace {

// The main canvas with the panels and marks it switches, the vehicle screen's
// canvases it hands over to, and the sound manager.
class MainMenuTest : public sound_test::SoundScene {
protected:
    // A fixed step of 0.02 seconds makes timed checks repeatable: RunFor(1.9) covers about 95
    // frames. The sound manager is made here, so it exists before any test builds a menu.
    MainMenuTest() {
        w.simulatedClock()->SetFrameStep(0.02);
        sound = MakeManager();
    }

    // Sets the object's own active flag, which is what activeSelf reports whatever its parents do.
    // Without a parent the object stands at the top of the scene.
    GameObject* Panel(const std::string& name, bool on, GameObject* parent = nullptr) {
        GameObject* go = w.CreateGameObject(name, parent);
        go->SetActive(on);
        return go;
    }

    /// The menu; its Start runs on the first frame (Step()).
    MainMenuManager* MakeMenu() {
        // Both canvases the menu can hand over to begin hidden, so finding one active later shows
        // that the menu opened it.
        levelCanvas = Panel("levelSelectionCanvas", false);
        dogCanvas = Panel("dogSelectionCanvas", false);
        GameObject* screen = Panel("DogSelectionManager", true);
        vehicleScreen = screen->AddComponentWith<DogSelectionManager>([&](DogSelectionManager& d) {
            d.dogSelectionCanvas = dogCanvas;
            d.levelSelectionCanvas = levelCanvas;
            // One vehicle at price 0 is enough here; the two arrays hold one entry each and must
            // stay the same length.
            d.selectedCarArray = {Panel("Vehicle0", false)};
            d.Prices = {0};
        });
        canvas = Panel("menuCanvas", true);
        // Set afterwards because the main canvas does not exist yet when the vehicle screen is
        // configured above.
        vehicleScreen->menuCanvas = canvas;
        MainMenuManager* m = canvas->AddComponentWith<MainMenuManager>([&](MainMenuManager& mm) {
            // The pair starts in the unmuted state: soundOn hidden and soundOff shown. MuteEvent
            // swaps them, so soundOn is the one visible while muted.
            mm.soundOn = Panel("soundOn", false, canvas);
            mm.soundOff = Panel("soundOff", true, canvas);
            mm.ExitDialog = Panel("ExitDialog", false, canvas);
            mm.settingPannel = Panel("settingPannel", false, canvas);
            mm.ModeSelection = Panel("ModeSelection", false, canvas);
            // Child of ModeSelection, which is hidden, yet its own flag is on. Tests that read
            // Modes->activeSelf() therefore see true until FreeMode turns it off.
            mm.Modes = Panel("Modes", true, mm.ModeSelection.get());
            mm.rewarded = Panel("rewarded", false, canvas);
            rewardText = Panel("Text", true, mm.rewarded.get())->AddComponent<Text>();
            mm.volume_value = Panel("volume_value", true, canvas)->AddComponent<Slider>();
            mm.CoinText = Panel("CoinText", true, canvas)->AddComponent<Text>();
            // As the scene leaves them: medium and arrows checked.
            mm.lMark = Panel("lMark", false, canvas);
            mm.MMark = Panel("MMark", true, canvas);
            mm.HMark = Panel("HMark", false, canvas);
            mm.stering = Panel("stering", false, canvas);
            mm.arrow = Panel("arrow", true, canvas);
            mm.tild = Panel("tild", false, canvas);
            mm.PrivacyDialog = Panel("PrivacyDialog", false, canvas);
            // Pages must be the first child of the dialog, with Summary at index 0 and Policy at
            // index 1, since the privacy test finds them by position and not by name.
            GameObject* pages = Panel("Pages", true, mm.PrivacyDialog.get());
            Panel("Summary", true, pages);
            Panel("Policy", false, pages);
            mm.dailyreward = Panel("dailyreward", false, canvas);
            mm.errorParkingMode = Panel("errorParkingMode", false, canvas);
            mm.errorFreeMode = Panel("errorFreeMode", false, canvas);
            // Order matters: store page, its id, developer page, developer name, privacy page. The
            // name contains a space so that the link test can see it escaped.
            mm.links = {"https://store.example/details", "com.maker.crudehaul", "https://store.example/developer",
                        "Maker Games", "https://maker.example/privacy.html"};
        });
        return m;
    }

    /// True once since the last call when the click played on the effects source.
    bool Clicked() {
        // Needs both the click clip and a playing source. The source is then stopped and its clip
        // cleared, so one click cannot be counted twice; tests also call this just to drop earlier
        // clicks.
        const bool clicked = effects->clip == sound->click && effects->isPlaying();
        effects->Stop();
        effects->clip = nullptr;
        return clicked;
    }
    // Gives the own active flags in the order listed, so a group of marks can be compared in one
    // line. Each reference must already point to an object.
    static std::vector<bool> Shown(std::initializer_list<const Ref<GameObject>*> objects) {
        std::vector<bool> out;
        for (const Ref<GameObject>* o : objects) out.push_back((*o)->activeSelf());
        return out;
    }

    SoundManager* sound = nullptr;
    // This pointer and those below stay null until MakeMenu runs, so a test must call it before
    // reading them.
    DogSelectionManager* vehicleScreen = nullptr;
    GameObject *canvas = nullptr, *levelCanvas = nullptr, *dogCanvas = nullptr;
    Text* rewardText = nullptr;
};

}  // namespace

TEST_F(MainMenuTest, StartAppliesTheSavedSettingsSilentlyAndEveryLaterChangeClicks) {
    // High quality and tilt differ from the medium and arrow marks the scene starts with, so the
    // marks have to move for the checks to pass.
    PrefsManager::SetGameQuality(MainMenuManager::kQualityHigh);
    PrefsManager::SetControlls(MainMenuManager::kTilt);
    PrefsManager::SetSound(0.4f);
    PrefsManager::SetCoinsValue(1234);
    // Starts from stopped time, so the later reading of 1 can only come from the menu.
    w.time().SetTimeScale(0);
    MainMenuManager* m = MakeMenu();
    // Emptied first so that the menu music found after the frame was put there during that frame.
    music->Stop();
    music->clip = nullptr;
    w.Step();

    EXPECT_EQ(MainMenuManager::instance.get(), m);
    EXPECT_FALSE(Clicked()) << "no click while the saved settings are applied";
    EXPECT_FALSE(m->isStart);
    EXPECT_EQ(Shown({&m->lMark, &m->MMark, &m->HMark}), (std::vector<bool>{false, false, true}));
    EXPECT_EQ(Shown({&m->stering, &m->arrow, &m->tild}), (std::vector<bool>{false, false, true}));
    // The high choice arrives at the engine as level 5, while the low choice below arrives as
    // level 0.
    EXPECT_EQ(w.Service<QualitySettings>().GetQualityLevel(), 5);
    EXPECT_FLOAT_EQ(AudioListener::volume(w), 0.4f);
    EXPECT_FLOAT_EQ(m->volume_value->value(), 0.4f);
    EXPECT_EQ(w.time().timeScale(), 1.0f);
    EXPECT_EQ(m->CoinText->text, "1234");
    EXPECT_TRUE(w.Service<Screen>().neverSleep);
    EXPECT_EQ(music->clip, sound->menuSound);

    m->SetGraphicQuality(MainMenuManager::kQualityLow);
    EXPECT_TRUE(Clicked());
    EXPECT_EQ(Shown({&m->lMark, &m->MMark, &m->HMark}), (std::vector<bool>{true, false, false}));
    EXPECT_EQ(PrefsManager::GetGameQuality(), 0);
    EXPECT_EQ(w.Service<QualitySettings>().GetQualityLevel(), 0);
    m->SetControlls(MainMenuManager::kSteeringWheel);
    EXPECT_TRUE(Clicked());
    EXPECT_EQ(Shown({&m->stering, &m->arrow, &m->tild}), (std::vector<bool>{true, false, false}));
    EXPECT_EQ(PrefsManager::GetControlls(), 0);

    // Moves the slider, then calls the handler directly. 0.7 differs from the 0.4 loaded at start,
    // so both the listener and the saved value must change.
    m->volume_value->SetValue(0.7f);
    m->SettingVolume();
    EXPECT_FALSE(Clicked()) << "the slider plays no click";
    EXPECT_FLOAT_EQ(AudioListener::volume(w), 0.7f);
    EXPECT_FLOAT_EQ(PrefsManager::GetSound(), 0.7f);

    // Written straight to the preferences without telling the menu; one frame is enough for the
    // text to follow.
    PrefsManager::SetCoinsValue(99);
    w.Step();
    EXPECT_EQ(m->CoinText->text, "99") << "the balance is shown every frame";
}

TEST_F(MainMenuTest, AQualityOutsideTheThreeChoicesReachesTheEngineButMovesNoMark) {
    // Three different results come from the 7: the engine holds 5, the preference keeps 7, and the
    // medium mark stays on as the scene left it instead of all marks going dark.
    PrefsManager::SetGameQuality(7);
    MainMenuManager* m = MakeMenu();
    w.Step();
    EXPECT_EQ(w.Service<QualitySettings>().GetQualityLevel(), 5) << "the engine clamps it";
    EXPECT_EQ(PrefsManager::GetGameQuality(), 7) << "stored as asked";
    EXPECT_EQ(Shown({&m->lMark, &m->MMark, &m->HMark}), (std::vector<bool>{false, true, false}));
}

TEST_F(MainMenuTest, MuteSilencesBothSourcesAndUnmuteBringsThemBackWithoutTouchingTheListener) {
    MainMenuManager* m = MakeMenu();
    w.Step();
    // Set after the first frame because Start applies the saved volume to the listener. 0.3 is
    // neither 0 nor 1, so a write by mute or unmute would be noticed.
    AudioListener::SetVolume(w, 0.3f);

    m->MuteEvent();
    EXPECT_FALSE(music->enabled());
    EXPECT_FALSE(effects->enabled());
    EXPECT_TRUE(m->soundOn->activeSelf());
    EXPECT_FALSE(m->soundOff->activeSelf());
    EXPECT_EQ(PrefsManager::GetSound(), 0.0f);
    EXPECT_FALSE(Clicked());

    m->UnMuteEvent();
    EXPECT_TRUE(music->enabled());
    EXPECT_TRUE(effects->enabled());
    EXPECT_FALSE(m->soundOn->activeSelf());
    EXPECT_TRUE(m->soundOff->activeSelf());
    // Unmuting saves full volume; mute has already overwritten the earlier setting with 0, so
    // there is no former value to return to.
    EXPECT_EQ(PrefsManager::GetSound(), 1.0f);
    EXPECT_TRUE(Clicked());
    EXPECT_FLOAT_EQ(AudioListener::volume(w), 0.3f) << "until the next start or slider move";
}

struct ModeCase {
    // Becomes the last part of the test's name, so it must be unique within the table and use only
    // characters GoogleTest accepts there.
    const char* name;
    int modselect;
    // The highest objective level unlocked, and 1 if parking was opened by a video, otherwise 0.
    // Either one can open parking.
    int unlockLevel, parkingUnlocked;
    bool locked;            // its error panel shows and nothing changes
    const char* mode;       // "Mode" afterwards
    int selectMode;         // "selectMode" afterwards
    bool toLevelSelection;  // the level selection canvas replaces the main canvas
};

class MainMenuModes : public MainMenuTest, public ::testing::WithParamInterface<ModeCase> {};

TEST_P(MainMenuModes, AModeOpensTheLevelListOnlyOnceUnlocked) {
    const ModeCase& c = GetParam();
    PrefsManager::SetLevelLocking(c.unlockLevel);
    PrefsManager::SetParkingModeStatus(c.parkingUnlocked);
    // "free" and 7 are results no accepted choice in the table produces, so finding them
    // afterwards proves that nothing was written.
    PrefsManager::SetGameMode("free");
    PrefsManager::SetLevelMode(7);
    MainMenuManager* m = MakeMenu();
    w.Step();

    m->ChallangeMode(c.modselect);
    EXPECT_EQ(m->errorParkingMode->activeSelf(), c.locked);
    EXPECT_EQ(PrefsManager::GetGameMode(), c.mode);
    EXPECT_EQ(PrefsManager::GetLevelMode(), c.selectMode);
    EXPECT_EQ(levelCanvas->activeSelf(), c.toLevelSelection);
    // Exactly one of the two canvases is showing after the call, whether or not the choice was
    // accepted.
    EXPECT_EQ(canvas->activeSelf(), !c.toLevelSelection);
}

// Levels 4 and 5 sit on either side of the parking threshold. The video row stays at level 1, so
// only its flag can open the mode. Choice 2 is refused even with everything unlocked, and without
// the error panel: the mode stays "free" and the number stays 7.
INSTANTIATE_TEST_SUITE_P(
    Choices, MainMenuModes,
    ::testing::Values(ModeCase{"Objective", 0, 1, 0, false, "challange", 0, true},
                      ModeCase{"ParkingLocked", 1, 4, 0, true, "free", 7, false},
                      ModeCase{"ParkingByLevelFive", 1, 5, 0, false, "ParkingMode", 1, true},
                      ModeCase{"ParkingByVideo", 1, 1, 1, false, "ParkingMode", 1, true},
                      ModeCase{"NoSuchList", 2, 25, 1, false, "free", 7, false}),
    [](const ::testing::TestParamInfo<ModeCase>& p) { return std::string(p.param.name); });

TEST_F(MainMenuTest, VideosOfCodesThirteenAndFourteenOpenTheLockedModes) {
    MainMenuManager* m = MakeMenu();
    w.Step();

    m->ChallangeMode(1);
    ASSERT_TRUE(m->errorParkingMode->activeSelf());
    // The code tells RewardedAdWatched what to grant, so it must be set before the call: 13
    // unlocks parking, 14 unlocks free roam.
    Data::AdType = 13;
    Data::RewardedAdWatched();
    EXPECT_EQ(PrefsManager::GetParkingModeStatus(), 1);
    EXPECT_FALSE(m->errorParkingMode->activeSelf());
    // The reward only unlocks the mode and closes the error panel; entering it takes a second
    // choice.
    m->ChallangeMode(1);
    EXPECT_EQ(PrefsManager::GetGameMode(), "ParkingMode");
    EXPECT_TRUE(levelCanvas->activeSelf());

    // Choosing parking hid the main canvas, so the test puts the menu back by hand before trying
    // free roam.
    levelCanvas->SetActive(false);
    canvas->SetActive(true);
    // Discards a click left over from the parking steps, which would otherwise spoil the silence
    // check below.
    Clicked();
    m->FreeMode();
    EXPECT_TRUE(m->errorFreeMode->activeSelf());
    EXPECT_FALSE(Clicked()) << "a locked free mode plays no click";
    EXPECT_TRUE(m->Modes->activeSelf());
    EXPECT_FALSE(dogCanvas->activeSelf());
    Data::AdType = 14;
    Data::RewardedAdWatched();
    EXPECT_EQ(PrefsManager::GetFreeModeStatus(), 1);
    EXPECT_FALSE(m->errorFreeMode->activeSelf());

    // Replaces the saved mode so that "free" can only have been written by the call that follows.
    PrefsManager::SetGameMode("challange");
    m->FreeMode();
    EXPECT_FALSE(m->Modes->activeSelf());
    EXPECT_EQ(PrefsManager::GetGameMode(), "free");
    EXPECT_TRUE(dogCanvas->activeSelf()) << "free roam goes straight to the vehicles";
    EXPECT_FALSE(canvas->activeSelf());
}

TEST_F(MainMenuTest, FreeModeOpensOnceTheFifthParkingLevelIsUnlocked) {
    // The other way in: no video is watched here, and the level counted is parking's own, not the
    // objective one.
    PrefsManager::SetParkingModeLevelLocking(5);
    MainMenuManager* m = MakeMenu();
    w.Step();
    m->FreeMode();
    EXPECT_FALSE(m->errorFreeMode->activeSelf());
    EXPECT_TRUE(dogCanvas->activeSelf());
}

TEST_F(MainMenuTest, CalendarClaimsGrantTheirDayWhileTheMenuIsEnabled) {
    struct Grant {
        int day;
        int coins;    // balance after the claim, from 0
        int vehicle;  // unlocked by it, or -1
    };
    MainMenuManager* m = MakeMenu();
    w.Step();
    // Days 1, 2, 4 and 6 pay coins, days 3, 5 and 7 unlock a vehicle, and 8 and 0 lie outside the
    // week and grant nothing. One menu handles all the claims.
    for (const Grant g : {Grant{1, 1000, -1}, Grant{2, 2000, -1}, Grant{3, 0, 2}, Grant{4, 10000, -1},
                          Grant{5, 0, 6}, Grant{6, 25000, -1}, Grant{7, 0, 11}, Grant{8, 0, -1}, Grant{0, 0, -1}}) {
        SCOPED_TRACE(g.day);
        // A new preference store for each day keeps grants from adding up: day 2 must read 2000,
        // not 3000 after day 1's 1000.
        ScopedPrefStore fresh;
        LogCapture log;
        DailyRewardCalendar::onClaimPrize.Invoke(g.day);
        EXPECT_TRUE(log.Contains("Day=" + std::to_string(g.day)));
        EXPECT_EQ(PrefsManager::GetCoinsValue(), g.coins);
        // Vehicle 0 is left out. Where the expected vehicle is -1 no number matches, so all of 1
        // to 11 must still be locked.
        for (int n = 1; n < 12; ++n) EXPECT_EQ(PrefsManager::GetPlayerState(n), n == g.vehicle ? 1 : 0) << n;
    }

    // Back on the fixture's own store, where the balance is 0. A day 1 claim would raise it to
    // 1000 if the menu were still listening.
    canvas->SetActive(false);
    DailyRewardCalendar::onClaimPrize.Invoke(1);
    EXPECT_EQ(PrefsManager::GetCoinsValue(), 0) << "a disabled menu takes no claims";
    (void)m;
}

TEST_F(MainMenuTest, RewardedMessageShowsFiftyCoinsAndHidesTwoSecondsLater) {
    // A balance other than zero shows that the reward is added: 10 + 50 = 60.
    PrefsManager::SetCoinsValue(10);
    MainMenuManager* m = MakeMenu();
    w.Step();
    m->RewardedToUser();
    EXPECT_EQ(rewardText->text, "You are rewarded 50 Coins.");
    EXPECT_TRUE(m->rewarded->activeSelf());
    EXPECT_EQ(PrefsManager::GetCoinsValue(), 60);
    EXPECT_FALSE(Clicked());
    // The two runs bracket the delay: the message is still up at 1.9 seconds and gone by 2.1,
    // leaving room for whole frames around the 2 second mark.
    w.RunFor(1.9);
    EXPECT_TRUE(m->rewarded->activeSelf());
    w.RunFor(0.2);
    EXPECT_FALSE(m->rewarded->activeSelf());
}

TEST_F(MainMenuTest, OutsideLinksAreBuiltFromTheSettingsAndHandedToTheUrlOpener) {
    MainMenuManager* m = MakeMenu();
    w.Step();
    const std::string rate = "https://store.example/details?id=com.maker.crudehaul";
    // The space in the developer name must come out as %20, or the address would be broken at that
    // point.
    const std::string more = "https://store.example/developer?id=Maker%20Games&hl=en&gl=US";
    const std::string privacy = "https://maker.example/privacy.html";
    EXPECT_EQ(m->RateUsUrl(), rate);
    EXPECT_EQ(m->MoreGamesUrl(), more);
    EXPECT_EQ(m->PrivacyUrl(), privacy);

    UrlOpener& urls = w.Service<UrlOpener>();
    m->RateUsButtonEvent();
    m->MoreGamesEvent();
    m->Event_VisitWebsite();
    EXPECT_EQ(urls.opened(), (std::vector<std::string>{rate, more, privacy})) << "recorded, with no handler to open them";

    std::vector<std::string> handed;
    // The handler keeps a reference to handed, so no link may be opened through it after this test
    // body ends.
    urls.SetHandler([&](const std::string& url) { handed.push_back(url); });
    m->RateUsButtonEvent();
    EXPECT_EQ(handed, std::vector<std::string>{rate});
}

struct ArrivalCase {
    const char* name;
    bool goToLevelScreen;
    int comeForSelection, comeFromSplash, policy, firstTimeGame;
};

class MainMenuArrival : public MainMenuTest, public ::testing::WithParamInterface<ArrivalCase> {
protected:
    // The flag is static and outlives the fixture, so it is lowered here; otherwise a later test's
    // menu would open on the level canvas.
    ~MainMenuArrival() override { MainMenuManager::GoToLevelScreen = false; }
};

TEST_P(MainMenuArrival, StartOpensWhatTheWayInAsksFor) {
    const ArrivalCase& c = GetParam();
    // Everything that describes the way in has to be in place before the menu's first frame, when
    // Start reads it.
    MainMenuManager::GoToLevelScreen = c.goToLevelScreen;
    PrefsManager::SetComeForSelection(c.comeForSelection);
    PrefsManager::SetComeFromSplash(c.comeFromSplash);
    PrefsManager::SetPrivacyPolicy(c.policy);
    PrefsManager::SetFirstTimeGame(c.firstTimeGame);
    MainMenuManager* m = MakeMenu();
    w.Step();

    EXPECT_EQ(levelCanvas->activeSelf(), c.goToLevelScreen);
    EXPECT_EQ(canvas->activeSelf(), !c.goToLevelScreen);
    EXPECT_EQ(m->ModeSelection->activeSelf(), c.comeForSelection == 1);
    // Both arrival marks are used up by one start, so the next visit to the menu does not repeat
    // them.
    EXPECT_EQ(PrefsManager::GetComeForSelection(), 0);
    EXPECT_EQ(PrefsManager::GetComeFromSplash(), 0);
    EXPECT_EQ(m->PrivacyDialog->activeSelf(), c.policy == 0);
    EXPECT_EQ(m->dailyreward->activeSelf(), c.firstTimeGame == 1);
}

// The last row shows the flags working independently: the level canvas replaces the main one, yet
// dailyreward's own flag is on because firstTimeGame is 1. The first row has policy 0, so the
// privacy dialog opens and the reward panel does not.
INSTANTIATE_TEST_SUITE_P(Ways, MainMenuArrival,
                         ::testing::Values(ArrivalCase{"FirstRunFromSplash", false, 0, 1, 0, 0},
                                           ArrivalCase{"NextAfterALevel", false, 1, 0, 1, 1},
                                           ArrivalCase{"NextAfterAVideoLevel", true, 0, 0, 1, 1}),
                         [](const ::testing::TestParamInfo<ArrivalCase>& p) { return std::string(p.param.name); });

TEST_F(MainMenuTest, DialogsPrivacyPagesAndQuit) {
    MainMenuManager* m = MakeMenu();
    w.Step();
    m->Event_Privacy();
    // Child 0 of the dialog is the Pages object; asking for privacy must show its second page and
    // hide the summary.
    GameObject& pages = m->PrivacyDialog->transform().GetChild(0)->gameObject();
    EXPECT_TRUE(m->PrivacyDialog->activeSelf());
    EXPECT_FALSE(pages.transform().GetChild(0)->gameObject().activeSelf());
    EXPECT_TRUE(pages.transform().GetChild(1)->gameObject().activeSelf());
    m->AcceptPolicy();
    EXPECT_FALSE(m->PrivacyDialog->activeSelf());
    EXPECT_EQ(PrefsManager::GetPrivacyPolicy(), 1);

    m->QuitBtnEvent();
    EXPECT_TRUE(m->ExitDialog->activeSelf());
    m->No();
    EXPECT_FALSE(m->ExitDialog->activeSelf());
    EXPECT_FALSE(w.quitRequested());
    // Drops clicks from opening and closing the dialog, so the last check concerns Yes alone.
    Clicked();
    m->Yes();
    EXPECT_TRUE(w.quitRequested());
    EXPECT_FALSE(Clicked());
}

TEST_F(MainMenuTest, ModeCardPadlocksShowWhileTheirModeIsLockedAndGoAsItOpens) {
    MainMenuManager* m = MakeMenu();
    // The icons hang under Modes and are connected before the first frame, so the padlocks can be
    // set correctly from that frame on.
    GameObject* parkingIcon = Panel("ParkingLock", true, m->Modes.get());
    GameObject* freeIcon = Panel("FreeLock", true, m->Modes.get());
    // Leaves the mode at its default, which is parking, as the unlock at objective level 5 below
    // confirms.
    m->Modes->AddComponentWith<ModeLockIcon>([&](ModeLockIcon& l) { l.icon = parkingIcon; });
    m->Modes->AddComponentWith<ModeLockIcon>([&](ModeLockIcon& l) {
        l.mode = ModeLockIcon::Mode::Free;
        l.icon = freeIcon;
    });
    m->PlayButtonClick();  // the mode choice opens
    w.Step();
    EXPECT_TRUE(parkingIcon->activeSelf());
    EXPECT_TRUE(freeIcon->activeSelf());

    PrefsManager::SetLevelLocking(5);  // objective level 5 unlocked: parking opens
    // A frame passes before the icons are read, after each change. Level 5 opens parking alone, so
    // the free roam padlock must stay.
    w.Step();
    EXPECT_FALSE(parkingIcon->activeSelf());
    EXPECT_TRUE(freeIcon->activeSelf());

    Data::AdType = 14;  // free roam's video
    Data::RewardedAdWatched();
    w.Step();
    EXPECT_FALSE(freeIcon->activeSelf());
}
