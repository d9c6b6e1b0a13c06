/*
 * Builds a four-vehicle showroom by hand and checks how vehicles are shown, bought, unlocked by
 * videos, lent for a trial and taken into a level. Most tests write preferences, call the screen's
 * methods directly and compare widget states with the preferences written back. Rewards take two
 * steps: a request stores a code in Data::AdType, and Data::RewardedAdWatched then runs the
 * handler bound to that code. The last part checks which vehicle a level plays, first as a rule
 * over preferences alone and then by loading a level and looking at the truck it spawns.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/anim/Animation.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Log.h"
#include "engine/render/Camera.h"
#include "engine/scene/SceneLoader.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/ads/WatchVideoToUnlockCar.h"
#include "game/analytics/firebasecall.h"
#include "game/menus/DogSelectionManager.h"
#include "game/menus/filled.h"
#include "game/saved_progress/Data.h"
#include "game/saved_progress/PrefsManager.h"
#include "sdk/analytics/AnalyticsServices.h"
#include "sdk/constraints/LookAtConstraint.h"
#include "sdk/tween/TweenAnimation.h"
#include "tests/game/level_play/LevelPlayScene.h"
#include "tests/game/menus/SoundTestScene.h"

namespace {

/// Stands in for the rig's orbit-by-drag component.
class OrbitProbe : public Component {};

// The camera's resting place and lens; the play test expects both back once the loading has begun.
constexpr Vector3 kCameraAt{0, 2, -6};
constexpr float kFieldOfView = 60;
// Used both to build vehicle 3's clip and to work out how long its camera move should last, so the
// two cannot drift apart.
constexpr float kPlayClip = 1.2f;

// The showroom: four vehicles (1 opens by coins or a trial, 2 by three videos,
// 3 carries a 1.2 s Play animation), the screen's buttons and texts, the
// loading screen and the camera rig.
class ShowroomTest : public sound_test::SoundScene {
protected:
    // Prices and SpecificationValue in MakeScreen hold one entry for each vehicle, so they have to
    // grow together with this number.
    static constexpr int kVehicles = 4;

    ShowroomTest() {
        // A fixed frame length makes the short waits repeatable: 0.06 s is three frames.
        w.simulatedClock()->SetFrameStep(0.02);
        // The reward router's own tests borrow code 9 and leave it unbound; put the game's binding back.
        Data::BindGrant(9, &DogSelectionManager::CheckCharacterCountAfterVideo);
        MakeManager();
        // The scene has an empty builder: the tests need its name to be loadable, not its content.
        w.Service<SceneManager>().Register("GamePlayOffroad", [](World&) {});
    }

    // Sets the object's own flag only; an object made with on = true below a parent that is off
    // still reports activeSelf.
    GameObject* Obj(const std::string& name, bool on = true, GameObject* parent = nullptr) {
        GameObject* go = w.CreateGameObject(name, parent);
        go->SetActive(on);
        return go;
    }
    Text* Label(const std::string& name, GameObject* parent) { return Obj(name, true, parent)->AddComponent<Text>(); }

    // Builds the objects first and the manager last, because the manager's fields point at them.
    // The showroom, its canvas and the loading screen start switched off, so a test can see the
    // screen turn them on. Call it once in a test: the vehicle, sound and look point lists are
    // appended to, not replaced.
    DogSelectionManager* MakeScreen() {
        menuCanvas = Obj("menuCanvas");
        levelCanvas = Obj("levelSelectionCanvas", false);
        canvas = Obj("dogSelectionCanvas", false);
        env = Obj("Env", false);
        GameObject* cars = Obj("Vehicles", true, env);
        for (int i = 0; i < kVehicles; ++i) {
            GameObject* v = Obj("Vehicle" + std::to_string(i), true, cars);
            GameObject* body = Obj("Body", true, v);
            sources.push_back(body->AddComponent<AudioSource>());
            Obj("Wheels", true, body);
            // Kept by vehicle index, so that tests can check that the camera aims at the vehicle
            // on show.
            lookPoints.push_back(Obj("LookPoint", true, body));
            vehicles.push_back(v);
        }
        // The marker sits on vehicle 2 alone and makes a locked vehicle ask for videos; vehicle 1
        // has none and offers the trial instead.
        vehicles[2]->AddComponentWith<WatchVideoToUnlockCar>([](WatchVideoToUnlockCar& m) { m.countToUnlock = 3; });
        vehicles[3]->AddComponentWith<Animation>([](Animation& a) {
            // The clip must not run merely because the vehicle is shown; its length matters when
            // Play is pressed.
            a.playAutomatically = false;
            auto clip = std::make_shared<AnimationClip>();
            clip->name = "Play";
            clip->length = kPlayClip;
            a.SetDefaultClip(clip);
        });
        trailer = Obj("Trailer", true, env);

        // The loader is a child of LOADING, which is created switched off in the same statement;
        // the manager is later given the parent, not the loader.
        loader = Obj("Loader", true, Obj("LOADING", false))->AddComponentWith<SceneLoader>([](SceneLoader& l) {
            l.minimumLoadingTime = 5;
        });
        rig = Obj("CameraRig");
        cameraObject = Obj("ShowroomCamera", true, rig);
        cameraObject->transform().SetLocalPosition(kCameraAt);
        cameraObject->AddComponentWith<Camera>([](Camera& c) { c.fieldOfView = kFieldOfView; });
        look = cameraObject->AddComponent<LookAtConstraint>();
        // The look-at constraint and the tween rest switched off while the orbit component is on.
        // The play test expects the reverse during the camera move and this state again
        // afterwards.
        look->SetEnabled(false);
        tween = cameraObject->AddComponentWith<TweenAnimation>([](TweenAnimation& t) {
            // Both ends differ from kCameraAt, so a camera left at either end of the tween fails
            // the final position check.
            t.from = {0, 3, -9};
            t.to = {0, 1, -3};
            t.duration = 1;
        });
        tween->SetEnabled(false);
        orbit = cameraObject->AddComponent<OrbitProbe>();
        holder = Obj("CamPosHolder");
        // A quarter turn away from the rig's starting rotation, so the test can tell whether the
        // rig took over the holder's rotation.
        holder->transform().SetRotation(Quaternion::Euler(0, 90, 0));

        GameObject* manager = Obj("DogSelectionManager");
        return manager->AddComponentWith<DogSelectionManager>([&](DogSelectionManager& d) {
            for (GameObject* v : vehicles) d.selectedCarArray.push_back(v);
            // Indexed by vehicle. The buying test works around vehicle 1's price of 500.
            d.Prices = {0, 500, 800, 1200};
            // One row for each vehicle and one column for each bar: vehicle 0 fills bar 1 to 20,
            // and vehicle 2 fills bar 0 to 50.
            d.SpecificationValue = {{{10, 20}}, {{30, 40}}, {{50, 60}}, {{70, 80}}};
            for (int i = 0; i < 2; ++i) {
                GameObject* bar = Obj("Bar" + std::to_string(i), true, canvas);
                Obj("Filled", true, bar)->AddComponent<Image>();
                bar->AddComponent<filled>();
                d.sp_bar.push_back(bar);
            }
            d.trailers = {trailer};
            d.nextBtn = Obj("nextBtn", true, canvas)->AddComponent<Button>();
            d.backBtn = Obj("backBtn", true, canvas)->AddComponent<Button>();
            d.dogSelectionCanvas = canvas;
            d.menuCanvas = menuCanvas;
            d.levelSelectionCanvas = levelCanvas;
            d.Env = env;
            d.LOADING = &loader->transform().parent()->gameObject();
            d.lockSprite = Obj("lockSprite", true, canvas);
            // The label hangs below a PriceTag object, and State looks at that parent, because the
            // whole tag is hidden and not just its text.
            d.PriceText = Label("PriceText", Obj("PriceTag", true, canvas));
            d.Play = Obj("Play", true, canvas);
            d.unlockPlayerButton = Obj("unlockPlayerButton", true, canvas);
            d.tryBtn = Obj("tryBtn", true, canvas);
            d.watchVideosCountBtn = Obj("watchVideosCountBtn", true, canvas);
            // The manager gets this label only as a child of the button; the fixture keeps a
            // pointer to read what was written there.
            countText = Label("Text", d.watchVideosCountBtn.get());
            d.notCash = Obj("notCash", false, canvas);
            d.successPannel = Obj("successPannel", false, canvas);
            successText = Label("Text", d.successPannel.get());
            d.coinText = Label("coinText", canvas);
            d.ls_cointext = Label("ls_cointext", d.LOADING.get());
            d.cameraObject = cameraObject;
            d.orbitByDrag = orbit;
            d.camPosHolder = holder;
        });
    }

    /// Which of the open/locked widgets show: lock, price tag, buy, try, video count, Play.
    std::vector<bool> State(const DogSelectionManager& d) const {
        // The order here must match Open, LockedForTrial and LockedForVideos. Reading activeSelf
        // makes the answer independent of the canvas, which is still off in tests that call
        // ShowDog without opening the screen.
        return {d.lockSprite->activeSelf(),     d.PriceText->transform().parent()->gameObject().activeSelf(),
                d.unlockPlayerButton->activeSelf(), d.tryBtn->activeSelf(),
                d.watchVideosCountBtn->activeSelf(), d.Play->activeSelf()};
    }
    static std::vector<bool> Open() { return {false, false, false, false, false, true}; }
    // Buying is offered in both locked states; they differ only in the fourth and fifth flags, the
    // trial and the video count.
    static std::vector<bool> LockedForTrial() { return {true, true, true, true, false, false}; }
    static std::vector<bool> LockedForVideos() { return {true, true, true, false, true, false}; }

    // Looks at each vehicle's own flag, so an empty result means that the vehicles themselves were
    // switched off, not just the Env object above them.
    std::vector<int> ShownVehicles() const {
        std::vector<int> out;
        for (int i = 0; i < kVehicles; ++i)
            if (vehicles[static_cast<size_t>(i)]->activeSelf()) out.push_back(i);
        return out;
    }

    /// The analytics sender, started, so that events are recorded.
    AnalyticsServices& StartAnalytics() {
        AnalyticsServices& services = w.Service<AnalyticsServices>();
        Obj("firebasecall")->AddComponent<firebasecall>();
        // Gives the sender 15 frames to come up; tests call this before the action whose events
        // they compare.
        w.RunFor(0.3);
        return services;
    }
    // Returns the names in recorded order, so comparing the whole list also catches an extra event
    // or a wrong order.
    std::vector<std::string> Events(AnalyticsServices& services) const {
        std::vector<std::string> out;
        for (const auto& r : services.analytics().RecordsOf("event")) out.push_back(r["name"]);
        return out;
    }

    // Plain pointers to objects that live in the world; they stay null until MakeScreen has run.
    GameObject *menuCanvas = nullptr, *levelCanvas = nullptr, *canvas = nullptr, *env = nullptr, *trailer = nullptr;
    GameObject *rig = nullptr, *cameraObject = nullptr, *holder = nullptr;
    std::vector<GameObject*> vehicles, lookPoints;
    std::vector<AudioSource*> sources;
    SceneLoader* loader = nullptr;
    LookAtConstraint* look = nullptr;
    TweenAnimation* tween = nullptr;
    OrbitProbe* orbit = nullptr;
    Text *countText = nullptr, *successText = nullptr;
};

}  // namespace

TEST_F(ShowroomTest, AFreshInstallOpensOnVehicleZeroWhichIsAlwaysOpenAndHasNoPriceTag) {
    DogSelectionManager* d = MakeScreen();
    EXPECT_EQ(DogSelectionManager::instance.get(), d);
    // Vehicle 0 is stored as locked on purpose: the screen has to show it as open all the same.
    PrefsManager::SetPlayerState(0, 0);
    PrefsManager::SetLastJeepUnlock(0);
    PrefsManager::SetCoinsValue(1234);
    d->RedirectToDogSelection();

    EXPECT_EQ(d->coinText->text, "1234") << "the balance shows as the screen opens";
    EXPECT_TRUE(env->activeSelf());
    EXPECT_TRUE(canvas->activeSelf());
    EXPECT_FALSE(menuCanvas->activeSelf());
    EXPECT_FALSE(levelCanvas->activeSelf());
    EXPECT_EQ(ShownVehicles(), std::vector<int>{0});
    EXPECT_EQ(State(*d), Open());
    EXPECT_FALSE(trailer->activeSelf());
    EXPECT_EQ(d->constraintSource.get(), lookPoints[0]);
    // Vehicle 0 is the first in the row, so there is nothing to go back to.
    EXPECT_FALSE(d->backBtn->gameObject().activeSelf());
    EXPECT_TRUE(d->nextBtn->gameObject().activeSelf());
    EXPECT_EQ(d->sp_bar[1]->GetComponent<filled>()->endpoint, 20);
    EXPECT_EQ(PrefsManager::GetFirstTimeGame(), 1) << "the first-run hints are over";
}

TEST_F(ShowroomTest, OpeningWithVehicleZeroSelectedShowsTheLastUnlockedVehicle) {
    DogSelectionManager* d = MakeScreen();
    PrefsManager::SetPlayerState(2, 1);  // also makes it the last unlocked
    // A stored selection of 0 gives way to the last unlocked vehicle, and the vehicle shown is
    // then stored as the selection.
    PrefsManager::SetSelectedPlayerValue(0);
    d->RedirectToDogSelection();
    EXPECT_EQ(ShownVehicles(), std::vector<int>{2});
    EXPECT_EQ(d->selectedDogValue, 2);
    EXPECT_EQ(PrefsManager::GetSelectedPlayerValue(), 2);
    EXPECT_FALSE(sources[2]->enabled()) << "its engine stays quiet while shown";
    EXPECT_EQ(State(*d), Open());
}

TEST_F(ShowroomTest, ALastUnlockedNumberBeyondTheShowroomFallsBackToItsLastVehicle) {
    DogSelectionManager* d = MakeScreen();
    // With four vehicles the highest index is 3, so 9 is brought down to 3, and the corrected
    // number is stored too.
    PrefsManager::SetLastJeepUnlock(9);
    PrefsManager::SetSelectedPlayerValue(1);  // locked
    d->RedirectToDogSelection();
    EXPECT_EQ(PrefsManager::GetLastJeepUnlock(), kVehicles - 1);
    EXPECT_EQ(ShownVehicles(), std::vector<int>{kVehicles - 1});
    EXPECT_EQ(d->selectedDogValue, kVehicles - 1);
    EXPECT_FALSE(d->nextBtn->gameObject().activeSelf());
}

TEST_F(ShowroomTest, ALockedVehicleOffersTheTrialOrTheVideoCountByItsMarkerNeverBoth) {
    DogSelectionManager* d = MakeScreen();
    // One of the three videos is already watched, which leaves the 2 that the button text names
    // further down.
    PrefsManager::SetVideosCountToUnlockCharacter(2, 1);
    d->ShowDog(1);
    EXPECT_EQ(State(*d), LockedForTrial());
    EXPECT_EQ(d->PriceText->text, "500");
    d->ShowDog(2);
    EXPECT_EQ(State(*d), LockedForVideos());
    EXPECT_EQ(countText->text, "Watch 2 Videos To Unlock");
    EXPECT_EQ(PrefsManager::GetSelectedPlayerValue(), 2) << "shown vehicles are stored, locked or not";
    EXPECT_EQ(d->sp_bar[0]->GetComponent<filled>()->endpoint, 50);
}

TEST_F(ShowroomTest, BrowsingStepsThroughTheVehiclesAndReleasesTheButtonsAfterATenthOfASecond) {
    DogSelectionManager* d = MakeScreen();
    d->RedirectToDogSelection();
    // Disabled by hand to stand for a press in progress. The handler is called directly, so the
    // disabled button does not block it.
    d->nextBtn->interactable = false;
    d->OnNextPressed();
    EXPECT_EQ(ShownVehicles(), std::vector<int>{1});
    EXPECT_TRUE(d->backBtn->gameObject().activeSelf());
    // Two waits of 0.06 s bracket the tenth of a second: still held after 0.06 s, released by 0.12
    // s.
    w.RunFor(0.06);
    EXPECT_FALSE(d->nextBtn->interactable);
    w.RunFor(0.06);
    EXPECT_TRUE(d->nextBtn->interactable);
    // From vehicle 1 these calls lead to 2, then 3, and the third stays at 3.
    d->OnNextPressed();
    d->OnNextPressed();
    d->OnNextPressed();  // already the last
    EXPECT_EQ(d->selectedDogValue, 3);
    EXPECT_FALSE(d->nextBtn->gameObject().activeSelf());

    // Switched off by hand, so the check after the three steps back shows that the screen switches
    // it on again.
    sources[0]->SetEnabled(false);
    for (int i = 0; i < 3; ++i) d->OnBackPressed();
    EXPECT_EQ(ShownVehicles(), std::vector<int>{0});
    EXPECT_FALSE(d->backBtn->gameObject().activeSelf());
    EXPECT_TRUE(d->nextBtn->gameObject().activeSelf());
    EXPECT_TRUE(sources[0]->enabled());
}

TEST_F(ShowroomTest, BuyingWithExactlyThePriceLeavesNothingAndTooFewCoinsWriteNothing) {
    DogSelectionManager* d = MakeScreen();
    d->ShowDog(1);
    // One coin short of the price of 500. The checks below make sure that a refused purchase
    // changes neither the coins, the vehicle's state nor the last unlocked number.
    PrefsManager::SetCoinsValue(499);
    d->UnlockSelectedDog();
    EXPECT_TRUE(d->notCash->activeSelf());
    EXPECT_EQ(PrefsManager::GetCoinsValue(), 499);
    EXPECT_EQ(PrefsManager::GetPlayerState(1), 0);
    EXPECT_EQ(PrefsManager::GetLastJeepUnlock(), 0);
    EXPECT_EQ(State(*d), LockedForTrial());
    d->OffNoCash();
    EXPECT_FALSE(d->notCash->activeSelf());

    // Equality is enough to buy: 500 - 500 leaves 0.
    PrefsManager::SetCoinsValue(500);
    d->UnlockSelectedDog();
    EXPECT_EQ(PrefsManager::GetCoinsValue(), 0);
    EXPECT_EQ(PrefsManager::GetPlayerState(1), 1);
    EXPECT_EQ(PrefsManager::GetLastJeepUnlock(), 1);
    EXPECT_EQ(State(*d), Open());
    EXPECT_EQ(d->coinText->text, "0");
    EXPECT_TRUE(d->successPannel->activeSelf());
    // The scene object is called Vehicle1, so the name in this text does not come from the object.
    EXPECT_EQ(successText->text, "You have successfully Unlocked OilTanker.");
    // 2.9 s and then 0.2 s more bracket the panel's three seconds on screen.
    w.RunFor(2.9);
    EXPECT_TRUE(d->successPannel->activeSelf());
    w.RunFor(0.2);
    EXPECT_FALSE(d->successPannel->activeSelf());
}

// One video is watched in each case, so the count to compare with the target of 3 is watchedBefore
// + 1.
struct VideoCase {
    const char* name;
    int watchedBefore;  // of the three videos vehicle 2 needs
    bool opens;
    const char* text;   // on the video-count button afterwards, when still locked
};

class ShowroomVideos : public ShowroomTest, public ::testing::WithParamInterface<VideoCase> {};

TEST_P(ShowroomVideos, EachVideoCountsAndTheOneReachingTheTargetOpensTheVehicleAtOnce) {
    const VideoCase& c = GetParam();
    DogSelectionManager* d = MakeScreen();
    PrefsManager::SetVideosCountToUnlockCharacter(2, c.watchedBefore);
    d->ShowDog(2);
    d->WatchCountVideoToUnlock();
    EXPECT_EQ(Data::AdType, 9);
    // Runs the handler bound to code 9, the binding that the fixture's constructor puts back.
    Data::RewardedAdWatched();

    EXPECT_EQ(PrefsManager::GetVideosCountToUnlockCharacter(2), c.watchedBefore + 1) << "never reset";
    // Starting from 1 the count becomes 2 and the vehicle stays locked with 1 to go; from 2 it
    // becomes 3 and opens. From 5 it becomes 6 and opens too, so the test is for at least the
    // target, not for an exact match.
    EXPECT_EQ(PrefsManager::GetPlayerState(2), c.opens ? 1 : 0);
    EXPECT_EQ(PrefsManager::GetLastJeepUnlock(), c.opens ? 2 : 0);
    EXPECT_EQ(d->successPannel->activeSelf(), c.opens);
    EXPECT_EQ(State(*d), c.opens ? Open() : LockedForVideos());
    // An open vehicle hides the count button, so its text matters only while the vehicle is
    // locked.
    if (!c.opens) {
        EXPECT_EQ(countText->text, c.text);
    }
}

INSTANTIATE_TEST_SUITE_P(Counts, ShowroomVideos,
                         ::testing::Values(VideoCase{"First", 0, false, "Watch 2 Videos To Unlock"},
                                           VideoCase{"Second", 1, false, "Watch 1 Videos To Unlock"},
                                           VideoCase{"Last", 2, true, ""},
                                           VideoCase{"PastTheTarget", 5, true, ""}),
                         [](const ::testing::TestParamInfo<VideoCase>& p) { return std::string(p.param.name); });

TEST_F(ShowroomTest, AVideoForAVehicleAlreadyOpenIsCountedButBuysNothingAgain) {
    DogSelectionManager* d = MakeScreen();
    AnalyticsServices& services = StartAnalytics();
    PrefsManager::SetPlayerState(2, 1);
    // Must follow SetPlayerState, which makes vehicle 2 the last unlocked. With 1 stored here, a
    // second unlocking would show as a change back to 2.
    PrefsManager::SetLastJeepUnlock(1);
    PrefsManager::SetVideosCountToUnlockCharacter(2, 3);
    d->ShowDog(2);
    // The reward handler is called with no request before it, and the one event expected is the
    // Shown event.
    d->CheckCharacterCountAfterVideo();
    EXPECT_EQ(PrefsManager::GetVideosCountToUnlockCharacter(2), 4);
    EXPECT_FALSE(d->successPannel->activeSelf());
    EXPECT_EQ(PrefsManager::GetLastJeepUnlock(), 1);
    EXPECT_EQ(Events(services), std::vector<std::string>{"VideoCountSelection_Shown"});
}

TEST_F(ShowroomTest, OneVideoLendsALockedVehicleForTheNextRun) {
    DogSelectionManager* d = MakeScreen();
    AnalyticsServices& services = StartAnalytics();
    d->ShowDog(1);
    d->WatchVideoToTry();
    EXPECT_EQ(Data::AdType, 10);
    Data::RewardedAdWatched();
    EXPECT_EQ(State(*d), Open());
    // The loan is held in two values: a flag that a trial is pending, and the number of the
    // vehicle it is for.
    EXPECT_EQ(PrefsManager::GetTryAnimal(), 1);
    EXPECT_EQ(PrefsManager::GetTryAnimalNo(), 1);
    EXPECT_EQ(PrefsManager::GetPlayerState(1), 0) << "lent, not bought";
    EXPECT_EQ(Events(services), (std::vector<std::string>{"VideoTrySelection_Requested", "VideoTrySelection_Shown"}));

    // Going away and coming back makes the screen work out the state afresh, so the loan must come
    // from the stored values.
    d->ShowDog(0);
    d->ShowDog(1);
    EXPECT_EQ(State(*d), Open()) << "still playable when shown again";
    EXPECT_EQ(DogSelectionManager::PlayableVehicle(kVehicles), 1);
}

struct PlayCase {
    const char* mode;
    int vehicle;
    // Zero selects the branch that expects the load in the same call, with no frames run.
    float move;  // seconds of the camera move before the load; 0: none
};

class ShowroomPlay : public ShowroomTest, public ::testing::WithParamInterface<PlayCase> {};

TEST_P(ShowroomPlay, ParkingLoadsAtOnceAndTheOtherModesAfterTheCameraMove) {
    const PlayCase& c = GetParam();
    PrefsManager::SetGameMode(c.mode);
    // This also makes the vehicle the last unlocked, and as the stored selection is still 0, the
    // screen opens on it.
    PrefsManager::SetPlayerState(c.vehicle, 1);
    PrefsManager::SetCoinsValue(321);
    DogSelectionManager* d = MakeScreen();
    d->RedirectToDogSelection();
    ASSERT_EQ(ShownVehicles(), std::vector<int>{c.vehicle});
    // Taken before Play is pressed, to compare with when no camera move is expected.
    const Quaternion rigTurn = rig->transform().rotation();
    Camera* lens = cameraObject->GetComponent<Camera>();

    d->Ps_PlayEvent();
    EXPECT_FALSE(canvas->activeSelf());
    if (c.move > 0) {
        EXPECT_FALSE(loader->isLoading());
        // Zooming in means a smaller field of view, so the zoom amount is subtracted.
        EXPECT_FLOAT_EQ(lens->fieldOfView, kFieldOfView - DogSelectionManager::kPlayZoom);
        EXPECT_FALSE(orbit->enabled());
        EXPECT_TRUE(look->enabled());
        ASSERT_EQ(look->sourceCount(), 1);
        EXPECT_EQ(look->GetSource(0).sourceTransform(), &lookPoints[static_cast<size_t>(c.vehicle)]->transform());
        EXPECT_EQ(look->GetSource(0).weight, 1.0f);
        EXPECT_TRUE(tween->enabled());
        EXPECT_LT(Quaternion::Angle(rig->transform().rotation(), holder->transform().rotation()), 0.01f);
        EXPECT_TRUE(env->activeSelf());
        // Stops 0.05 s before the expected end and then goes 0.05 s past it. For vehicle 3 in
        // challange mode the move takes 1.2 + 0.3 = 1.5 s, checked at 1.45 s and 1.55 s.
        w.RunFor(c.move - 0.05);
        EXPECT_FALSE(loader->isLoading()) << "still moving";
        w.RunFor(0.1);
    } else {
        EXPECT_LT(Quaternion::Angle(rig->transform().rotation(), rigTurn), 0.01f) << "no camera move";
    }
    EXPECT_TRUE(loader->isLoading());
    EXPECT_EQ(loader->loadingScene(), "GamePlayOffroad");
    EXPECT_TRUE(d->LOADING->activeSelf());
    EXPECT_EQ(d->ls_cointext->text, "321");
    // These checks stand outside the branch because in every mode the showroom must be put away
    // and the camera back at rest once loading starts.
    EXPECT_FALSE(env->activeSelf());
    EXPECT_TRUE(ShownVehicles().empty());
    EXPECT_FLOAT_EQ(lens->fieldOfView, kFieldOfView);
    EXPECT_TRUE(orbit->enabled());
    EXPECT_FALSE(look->enabled());
    EXPECT_FALSE(tween->enabled());
    EXPECT_EQ(cameraObject->transform().localPosition(), kCameraAt);
}

// Vehicle 3 appears twice: its clip adds 1.2 s to the move in challange mode but causes no delay
// in ParkingMode. Vehicle 1 has no clip, which leaves the bare 0.3 s.
INSTANTIATE_TEST_SUITE_P(Modes, ShowroomPlay,
                         ::testing::Values(PlayCase{"ParkingMode", 3, 0}, PlayCase{"challange", 3, kPlayClip + 0.3f},
                                           PlayCase{"free", 1, 0.3f}),
                         [](const ::testing::TestParamInfo<PlayCase>& p) {
                             // GoogleTest allows only letters, digits and underscores in these
                             // names, so the parts are joined without a separator, as in
                             // freeVehicle1.
                             return std::string(p.param.mode) + "Vehicle" + std::to_string(p.param.vehicle);
                         });

TEST_F(ShowroomTest, LeavingGoesBackToWhereTheScreenWasOpenedFrom) {
    DogSelectionManager* d = MakeScreen();
    PrefsManager::SetGameMode("challange");
    d->RedirectToDogSelection();
    d->BackFromLevelScreen();
    EXPECT_TRUE(levelCanvas->activeSelf());
    EXPECT_FALSE(canvas->activeSelf());
    EXPECT_FALSE(env->activeSelf());

    // Opened a second time to try the other way out, which leads to the main menu whatever the
    // game mode.
    d->RedirectToDogSelection();
    d->BackToMainCanvas();
    EXPECT_TRUE(menuCanvas->activeSelf());
    EXPECT_FALSE(canvas->activeSelf());
    EXPECT_TRUE(ShownVehicles().empty());
}

// ---- which vehicle a level plays ----

struct PlayableCase {
    const char* name;
    int selected;
    bool selectedOpen;
    // A loan counts only if the flag is set and the number names the selected vehicle.
    int tryAnimal, tryAnimalNo;
    int lastUnlocked;
    bool lastOpen;
    int expected;
};

// Needs no world or screen: the choice is a static function that works from the stored
// preferences.
class PlayableVehicle : public ::testing::TestWithParam<PlayableCase> {
protected:
    // Gives each case its own preferences, so an unlock in one case cannot affect the next.
    ScopedPrefStore prefs;
};

TEST_P(PlayableVehicle, OnlyAnOpenOrLentChoiceIsPlayed) {
    const PlayableCase& c = GetParam();
    PrefsManager::SetSelectedPlayerValue(c.selected);
    if (c.selectedOpen) PrefsManager::SetPlayerState(c.selected, 1);
    if (c.lastOpen) PrefsManager::SetPlayerState(c.lastUnlocked, 1);
    // Must come after the SetPlayerState calls, since unlocking a vehicle overwrites the last
    // unlocked number.
    PrefsManager::SetLastJeepUnlock(c.lastUnlocked);
    PrefsManager::SetTryAnimal(c.tryAnimal);
    PrefsManager::SetTryAnimalNo(c.tryAnimalNo);
    // With 12 vehicles the valid indices are 0 to 11, so the selection of 12 in BeyondTheList is
    // the first one outside.
    EXPECT_EQ(DogSelectionManager::PlayableVehicle(12), c.expected);
}

// The order of choice is the selected vehicle, then the last unlocked one, then vehicle 0.
// TrialOver still has number 4 stored, but its flag is 0, so the open vehicle 2 is played.
// LockedLastToo finds both 4 and 7 locked and ends at 0. VehicleZero stays at 0 although 5 is
// open, because vehicle 0 needs no unlocking.
INSTANTIATE_TEST_SUITE_P(
    Choices, PlayableVehicle,
    ::testing::Values(PlayableCase{"VehicleZero", 0, false, 0, 0, 5, true, 0},
                      PlayableCase{"Bought", 4, true, 0, 0, 0, false, 4},
                      PlayableCase{"Lent", 4, false, 1, 4, 0, false, 4},
                      PlayableCase{"LentAnother", 4, false, 1, 3, 0, false, 0},
                      PlayableCase{"TrialOver", 4, false, 0, 4, 2, true, 2},
                      PlayableCase{"LockedLastToo", 4, false, 0, 0, 7, false, 0},
                      PlayableCase{"BeyondTheList", 12, true, 0, 0, 2, true, 2}),
    [](const ::testing::TestParamInfo<PlayableCase>& p) { return std::string(p.param.name); });

class LevelMangerVehicleChoice : public level_play_test::LevelPlayScene {
protected:
    // A separate step, so that each test can store its choice first; the level picks its vehicle
    // while it loads.
    void Load() {
        MakeUi();
        MakeManager({LevelContent("Level1", true)});
    }
};

TEST_F(LevelMangerVehicleChoice, ALockedChoiceIsNotPlayedForFree) {
    Choose("challange", 1, 0, /*vehicle=*/1);
    // Has to exist before Load, since the message about the locked vehicle is logged during
    // loading.
    LogCapture log;
    Load();
    ASSERT_NE(truck(), nullptr);
    EXPECT_EQ(truck()->name, "Truck0");
    EXPECT_TRUE(log.Contains("LevelManger: vehicle 1 is locked; playing vehicle 0"));
    EXPECT_EQ(PrefsManager::GetSelectedPlayerValue(), 0) << "the level names the vehicle it plays";
}

TEST_F(LevelMangerVehicleChoice, ALentVehicleIsSpawnedBeforeTheScreenEndsTheLoan) {
    Choose("challange", 1, 0, /*vehicle=*/1);
    PrefsManager::SetTryAnimal(1);
    PrefsManager::SetTryAnimalNo(1);
    LogCapture log;
    Load();
    // Two frames are enough for the loan to be cleared. The truck must have been chosen before
    // that, or the level would fall back to vehicle 0.
    Frames(2);
    EXPECT_EQ(PrefsManager::GetTryAnimal(), 0) << "the loan is for this run only";
    ASSERT_NE(truck(), nullptr);
    EXPECT_EQ(truck()->name, "Truck1");
    EXPECT_EQ(PrefsManager::GetSelectedPlayerValue(), 1);
    EXPECT_FALSE(log.Contains("is locked"));
}

TEST_F(LevelMangerVehicleChoice, ABoughtVehicleIsPlayed) {
    Choose("challange", 1, 0, /*vehicle=*/1);
    PrefsManager::SetPlayerState(1, 1);
    Load();
    ASSERT_NE(truck(), nullptr);
    EXPECT_EQ(truck()->name, "Truck1");
}
