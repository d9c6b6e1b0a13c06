/*
 * Tests how a watched video becomes a reward. A code is stored in Data::AdType, and
 * Data::RewardedAdWatched() acts on it: code 1 pays coins, while the codes in the grant table call
 * a method bound with BindGrant() on an owner found by its static instance or by a search of the
 * scene. The code and the bindings are static and outlast a test, so the fixture resets them. The
 * last tests cover the report hooks and show that the Data object survives a scene switch.
 */
#include "game/saved_progress/Data.h"

#include <gtest/gtest.h>

#include "engine/core/Core.h"
#include "engine/core/Log.h"
#include "engine/prefs/ScopedPrefStore.h"
#include "game/level_play/LevelManger.h"
#include "game/level_play/outcome/MoneyCounterAdd.h"
#include "game/menus/DogSelectionManager.h"
#include "game/saved_progress/PrefsManager.h"

namespace {

// Stand-ins for reward owners: one found through its static instance, one found in the scene.
struct InstanceOwner : Component {
    // Awake() sets this and nothing here clears it, so after the owner is destroyed the lookup
    // depends on the Ref no longer yielding it.
    static inline Ref<InstanceOwner> Instance;
    int grants = 0;
    void Awake() override { Instance = this; }
    void Grant() { ++grants; }
};
struct SceneOwner : Component {
    int grants = 0;
    void DoubleReward() { ++grants; }
};

struct DataTest : ::testing::Test {
    ScopedPrefStore prefs;
    LogCapture log;
    DataTest() { Data::AdType = 0; }
    // Codes 4 and 9 are the ones a test below binds to its own owners. A test that rebinds another
    // code has to restore that one here too.
    ~DataTest() override {
        Data::AdType = 0;
        // Put back the game's own bindings: later tests in this process rely on them.
        Data::BindGrant(4, &MoneyCounterAdd::DoubleReward);
        Data::BindGrant(9, &DogSelectionManager::CheckCharacterCountAfterVideo);
    }
    // Acts as a request followed by the report that the video was watched. The code stays set, so
    // calling RewardedAdWatched() again repeats the same reward.
    static void RewardFor(int code) {
        Data::AdType = code;
        Data::RewardedAdWatched();
    }
};

}  // namespace

TEST_F(DataTest, CodeOneAddsAThousandCoinsPerRewardAndKeepsTheCode) {
    RewardFor(0);  // nothing requested since start
    EXPECT_EQ(log.Count("Reward Received"), 1);
    EXPECT_EQ(PrefsManager::GetCoinsValue(), 0);
    PrefsManager::SetCoinsValue(250);
    RewardFor(1);
    Data::RewardedAdWatched();  // reported twice without a new request: granted twice
    // The 250 coins already there plus two rewards of 1000.
    EXPECT_EQ(PrefsManager::GetCoinsValue(), 2250);
    EXPECT_EQ(Data::AdType, 1);
}

TEST_F(DataTest, CodesWithoutARewardGrantNothingAndCannotBeBound) {
    // The list mixes a negative code, gaps in the table and codes past its last entry, 17, so
    // Row() has to cope with numbers outside the table. Code 1 belongs here because its coins are
    // paid without an owner, which leaves nothing to bind.
    for (const int code : {-1, 0, 1, 2, 3, 7, 18, 1000}) {
        SCOPED_TRACE(code);
        EXPECT_FALSE(Data::BindGrant(code, &SceneOwner::DoubleReward));
        EXPECT_EQ(Data::Row(code).lookup, Data::GrantLookup::None);
        RewardFor(code);
    }
    EXPECT_EQ(PrefsManager::GetCoinsValue(), 1000);  // only code 1 paid
}

TEST_F(DataTest, TheGrantTableNamesEachOwnerAndHowItIsFound) {
    const Data::GrantRow rows[] = {
        {4, "MoneyCounterAdd", "DoubleReward", Data::GrantLookup::InScene},
        {5, "LevelManger", "RespawnNow", Data::GrantLookup::Instance},
        {6, "StoreScript", "WatchStatus", Data::GrantLookup::InScene},
        {9, "DogSelectionManager", "CheckCharacterCountAfterVideo", Data::GrantLookup::Instance},
        {10, "DogSelectionManager", "TryTruck", Data::GrantLookup::Instance},
        {11, "LevelSelecionHandler", "UnlockTempLevelOnVideo", Data::GrantLookup::Instance},
        {12, "LevelSelecionHandler", "UnlockLevelonVideo", Data::GrantLookup::Instance},
        {13, "MainMenuManager", "UnlockParkingModeOnVideo", Data::GrantLookup::Instance},
        {14, "MainMenuManager", "UnlockFreeModeOnVideo", Data::GrantLookup::Instance},
        {15, "UnlockAllTrucksController", "Award_UnlockAllBuses", Data::GrantLookup::Instance},
        {16, "UnlockAllLevelsController", "Award_UnlockAllLevels", Data::GrantLookup::Instance},
        {17, "RemoveAllAdsController", "Award_RemoveAllAds", Data::GrantLookup::Instance},
    };
    for (const auto& want : rows) {
        const Data::GrantRow row = Data::Row(want.code);
        // These are C strings, so EXPECT_STREQ compares their text, where EXPECT_EQ would compare
        // addresses.
        EXPECT_STREQ(row.targetClass, want.targetClass) << want.code;
        EXPECT_STREQ(row.operation, want.operation) << want.code;
        EXPECT_EQ(row.lookup, want.lookup) << want.code;
    }
    // No test here binds code 5, so its binding has to come from the game's own code.
    EXPECT_TRUE(Data::IsGrantBound(5));
}

TEST_F(DataTest, BoundOwnersAreFoundByInstanceOrInTheSceneAndMissingOnesDropTheReward) {
    World world;
    ASSERT_TRUE(Data::BindGrant(9, &InstanceOwner::Grant));
    ASSERT_TRUE(Data::BindGrant(4, &SceneOwner::DoubleReward));
    RewardFor(9);  // no owner yet
    RewardFor(4);  // a screen without a level-complete counter

    auto* owner = world.CreateGameObject("owner")->AddComponent<InstanceOwner>();
    auto* counter = world.CreateGameObject("counter")->AddComponent<SceneOwner>();
    RewardFor(9);
    RewardFor(4);
    // The last code was 4, so this extra report goes to the counter, which ends at 2 grants
    // against the owner's 1.
    Data::RewardedAdWatched();
    EXPECT_EQ(owner->grants, 1);
    EXPECT_EQ(counter->grants, 2);

    world.Destroy(&owner->gameObject());
    counter->gameObject().SetActive(false);  // an inactive counter is not "in the scene"
    // Lets the requested destruction take effect before the next rewards are reported.
    world.Step();
    RewardFor(9);
    RewardFor(4);
    EXPECT_EQ(counter->grants, 2);
    // Two reports before the owners existed, three with them and two after: each is logged, even
    // when nobody receives the reward.
    EXPECT_EQ(log.Count("Reward Received"), 7);
}

TEST_F(DataTest, ARespawnRewardMovesTheVehicleBackButNotAfterTheSceneIsLeft) {
    World world;
    auto* levels = world.CreateGameObject("LevelManger")->AddComponent<LevelManger>();
    GameObject* vehicle = world.CreateGameObject("truck");
    vehicle->transform().SetPosition(Vector3(100, 0, 0));
    GameObject* start = world.CreateGameObject("start");
    start->transform().SetPosition(Vector3(5, 0, 7));
    // The respawn puts selectPlayer at the carPositionFreeMode marker, here from (100, 0, 0) to
    // (5, 0, 7).
    levels->selectPlayer = vehicle;
    levels->carPositionFreeMode = start;
    RewardFor(5);
    EXPECT_EQ(vehicle->transform().position(), Vector3(5, 0, 7));

    world.RequestSceneSwitch("MenuScene", [](World&) {});
    world.Step();
    // The switch has removed the level manager, so the second reward finds no instance to call and
    // is merely logged.
    EXPECT_EQ(LevelManger::instance.get(), nullptr);
    RewardFor(5);  // the video ended after the player left the level
    EXPECT_EQ(log.Count("Reward Received"), 2);
}

TEST_F(DataTest, ReportHooksLogTheTimeAndAssembleTheirMaps) {
    Data::SendCompleteEvent(7, "01:23", 3);
    EXPECT_TRUE(log.Contains("01:23"));
    const auto complete = Data::CompleteEventParameters(7, "01:23", 3);
    ASSERT_EQ(complete.count("LevelNo 7"), 1u);
    EXPECT_EQ(complete.at("LevelNo 7").at("Time To Complete Level"), "01:23");
    EXPECT_EQ(complete.at("LevelNo 7").at("Player Index"), "3");
    const size_t lines = log.Lines().size();
    Data::SendFailEvent(7, "Time Up");
    // Unlike the complete event, the fail event adds no line to the log.
    EXPECT_EQ(log.Lines().size(), lines);
    // The fail map is flat and keyed "Level 7", while the complete map is keyed "LevelNo 7" and
    // holds a second map of parameters.
    EXPECT_EQ(Data::FailEventParameters(7, "Time Up").at("Level 7"), "Time Up");
}

TEST_F(DataTest, TheGenericRequestStoresTheCodeEvenWithoutAnAdControllerAndDataOutlivesTheScene) {
    World world;
    auto* data = world.CreateGameObject("Data")->AddComponent<Data>();
    data->RewardedAd(13);
    EXPECT_EQ(Data::AdType, 13);
    world.Step();  // its first frame makes it persistent
    world.RequestSceneSwitch("MenuScene", [](World&) {});
    world.Step();
    // Comparing pointers shows that the same object came through the switch, not a new one made in
    // its place.
    EXPECT_EQ(world.FindObjectOfType<Data>(), data);
}
