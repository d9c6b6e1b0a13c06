/*
 * Tests the accessors for saved settings and pins down their defaults and exact key texts, since a
 * changed key would lose what is already saved under the old one. Values written through
 * PrefsManager are read back through PlayerPrefs and the other way round, so a setter and getter
 * that share a wrong key cannot pass. ExpectFreshInstallDefaults() is used on an untouched store
 * and again after DeleteAll(). Further tests cover the game mode, keys built from a vehicle
 * number, the unlocking of vehicles and the table of keys.
 */
#include "game/saved_progress/PrefsManager.h"

#include "game/saved_progress/PrefKeyTable.h"

#include "engine/core/Log.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/prefs/ScopedPrefStore.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <set>

namespace {

class PrefsManagerTest : public ::testing::Test {
protected:
    // The tests read defaults and count stored keys, so each needs a store without leftovers from
    // another test. It lives as long as the fixture.
    ScopedPrefStore prefs;
};

/// Everything a fresh install must read, by accessor.
void ExpectFreshInstallDefaults() {
    EXPECT_EQ(PrefsManager::GetGameMode(), "free");
    EXPECT_EQ(PrefsManager::GetLevelMode(), 1);
    EXPECT_EQ(PrefsManager::GetCurrentLevel(), 1);
    EXPECT_EQ(PrefsManager::GetLevelLocking(), 1);
    EXPECT_EQ(PrefsManager::GetParkingModeLevelLocking(), 1);
    EXPECT_EQ(PrefsManager::GetCoinsValue(), 0);
    EXPECT_EQ(PrefsManager::GetSound(), 1.0f);
    EXPECT_EQ(PrefsManager::GetGameQuality(), 2);
    EXPECT_EQ(PrefsManager::GetControlls(), 1);
    EXPECT_EQ(PrefsManager::GetSelectedPlayerValue(), 0);
    EXPECT_EQ(PrefsManager::GetLastJeepUnlock(), 0);
    EXPECT_EQ(PrefsManager::GetFirstTimeGame(), 0);
    EXPECT_EQ(PrefsManager::GetParkingModeStatus(), 0);
    EXPECT_EQ(PrefsManager::GetFreeModeStatus(), 0);
    EXPECT_EQ(PrefsManager::GameStartABTesting(), 0);
    EXPECT_EQ(PrefsManager::CameraValuePref(), 0);
    // Starts at 1 because UnLockAllVehicle() leaves vehicle 0 out as well. The range goes past the
    // 10 vehicles unlocked further down, since these keys are built from whatever number is
    // passed.
    for (int n = 1; n < 20; ++n) {
        EXPECT_EQ(PrefsManager::GetPlayerState(n), 0) << "vehicle " << n;
        EXPECT_EQ(PrefsManager::GetVideosCountToUnlockCharacter(n), 0) << "vehicle " << n;
    }
}

TEST_F(PrefsManagerTest, FreshInstallReadsTheDefaults) { ExpectFreshInstallDefaults(); }

// One integer setting: the key text that its setter and getter must share, and the two functions
// themselves.
struct AccessorCase {
    const char* key;
    std::function<void(int)> set;
    std::function<int()> get;
};

TEST_F(PrefsManagerTest, EachAccessorUsesItsExactKey) {
    const AccessorCase cases[] = {
        {"LEVEL", PrefsManager::SetCurrentLevel, PrefsManager::GetCurrentLevel},
        {"SELECTEDPlayer", PrefsManager::SetSelectedPlayerValue, PrefsManager::GetSelectedPlayerValue},
        {"COINSEARNED", PrefsManager::SetCoinsValue, PrefsManager::GetCoinsValue},
        {"UNLOCKLEVEL", PrefsManager::SetLevelLocking, PrefsManager::GetLevelLocking},
        {"UNLOCKLEVELPARKINGMODE", PrefsManager::SetParkingModeLevelLocking, PrefsManager::GetParkingModeLevelLocking},
        {"Quality", PrefsManager::SetGameQuality, PrefsManager::GetGameQuality},
        {"Controls", PrefsManager::SetControlls, PrefsManager::GetControlls},
        {"selectMode", PrefsManager::SetLevelMode, PrefsManager::GetLevelMode},
        {"policy", PrefsManager::SetPrivacyPolicy, PrefsManager::GetPrivacyPolicy},
        {"tutorial", PrefsManager::SetTutorial, PrefsManager::GetTutorial},
        {"UnlockLastjeep", PrefsManager::SetLastJeepUnlock, PrefsManager::GetLastJeepUnlock},
        {"RateUs", PrefsManager::SetRateUs, PrefsManager::GetRateUs},
        {"FirstTimeGame", PrefsManager::SetFirstTimeGame, PrefsManager::GetFirstTimeGame},
        {"ComeForSelection", PrefsManager::SetComeForSelection, PrefsManager::GetComeForSelection},
        {"ComeFromSplash", PrefsManager::SetComeFromSplash, PrefsManager::GetComeFromSplash},
        {"ParkingModeunlock", PrefsManager::SetParkingModeStatus, PrefsManager::GetParkingModeStatus},
        {"FreeModeunlock", PrefsManager::SetFreeModeStatus, PrefsManager::GetFreeModeStatus},
        {"TryAnimal", PrefsManager::SetTryAnimal, PrefsManager::GetTryAnimal},
        {"TryAnimalNo", PrefsManager::SetTryAnimalNo, PrefsManager::GetTryAnimalNo},
        {"FreeModeABTesting", PrefsManager::SetGameStartABTesting, PrefsManager::GameStartABTesting},
        {"CameraValuePref", PrefsManager::SetCameraValuePref, PrefsManager::CameraValuePref},
    };
    int value = 100;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.key);
        // Each case gets its own number, 101 for the first, 102 for the next, so a value left by
        // another case cannot pass for this one.
        c.set(++value);
        // The fallback of -1 makes a missing key show up as a failure.
        EXPECT_EQ(PlayerPrefs::GetInt(c.key, -1), value);
        // A second value, 1101 for the first case, goes in behind the setter's back: the getter
        // returns it only if it reads this very key and keeps no copy of its own.
        PlayerPrefs::SetInt(c.key, value + 1000);
        EXPECT_EQ(c.get(), value + 1000);
    }
    PrefsManager::SetSound(0.25f);
    EXPECT_EQ(PlayerPrefs::GetFloat("sounds"), 0.25f);
    PrefsManager::SetGameMode("challange");
    EXPECT_EQ(PlayerPrefs::GetString("Mode"), "challange");
    // The 21 integer settings plus "sounds" and "Mode" make 23 keys. One more would mean that some
    // setter also writes elsewhere.
    EXPECT_EQ(prefs.Store().Size(), std::size(cases) + 2) << "no accessor writes a second key";
}

TEST_F(PrefsManagerTest, TheModeIsSavedByItsNameAndReadBackAsAType) {
    EXPECT_EQ(PrefsManager::Mode(), GameMode::Free) << "a fresh install";
    // Compared by address: Rules() has to hand out the shared rules object, not a copy.
    EXPECT_EQ(&PrefsManager::Rules(), &RulesOf(GameMode::Free));
    // Free comes last on purpose of the check: it is also the default, so it proves something only
    // once another mode has been saved over it.
    for (GameMode mode : {GameMode::Challange, GameMode::Parking, GameMode::Free}) {
        SCOPED_TRACE(ModeName(mode));
        PrefsManager::SetGameMode(mode);
        EXPECT_EQ(PlayerPrefs::GetString("Mode"), ModeName(mode));
        EXPECT_EQ(PrefsManager::Mode(), mode);
        EXPECT_EQ(&PrefsManager::Rules(), &RulesOf(mode));
    }
    // A saved text that names no mode plays as the objective mode, and is left as it was.
    for (const char* text : {"", "challenge"}) {
        SCOPED_TRACE(text);
        PrefsManager::SetGameMode(text);
        EXPECT_EQ(PrefsManager::Mode(), GameMode::Challange);
        // "challenge" matches no mode's name. Mode() then falls back to Challange, while Rules()
        // returns the separate kUnknownModeRules.
        EXPECT_EQ(&PrefsManager::Rules(), &kUnknownModeRules);
        EXPECT_EQ(PrefsManager::GetGameMode(), text);
    }
}

TEST_F(PrefsManagerTest, TutorialKeysDifferOnlyInCaseAndAreIndependent) {
    PrefsManager::SetTutorial(1);
    // SetTutorial() writes "tutorial", so a store that ignored case would already find the other
    // key here.
    EXPECT_FALSE(PlayerPrefs::HasKey("Tutorial"));
    PlayerPrefs::SetInt("Tutorial", 0);
    EXPECT_EQ(PrefsManager::GetTutorial(), 1);
}

TEST_F(PrefsManagerTest, CompositeKeysHaveNoSeparatorOrPadding) {
    // The number is appended in plain decimal, so 3 gives "player3" and 12 gives "player12".
    // Padding or a separator would make the game look for other keys than the ones already saved.
    EXPECT_EQ(PrefsManager::PlayerKey(3), "player3");
    EXPECT_EQ(PrefsManager::PlayerKey(12), "player12");
    EXPECT_EQ(PrefsManager::VideoCountKey(7), "videoCount7");
    EXPECT_EQ(PrefsManager::CompositeKey("GetWatchVideo", 0), "GetWatchVideo0");
    PrefsManager::SetVideosCountToUnlockCharacter(4, 2);
    EXPECT_EQ(PlayerPrefs::GetInt("videoCount4"), 2);
    EXPECT_EQ(PrefsManager::GetVideosCountToUnlockCharacter(4), 2);
}

TEST_F(PrefsManagerTest, SetPlayerStateMovesLastUnlockedEvenWhenLocking) {
    PrefsManager::SetPlayerState(5, 1);
    EXPECT_EQ(PlayerPrefs::GetInt("player5"), 1);
    EXPECT_EQ(PrefsManager::GetLastJeepUnlock(), 5);
    // Locking stores a 0 rather than removing the key, and it moves the last unlock from 5 to 3.
    // The vehicle written last wins whatever its state, so the order of calls matters.
    PrefsManager::SetPlayerState(3, 0);
    EXPECT_EQ(PrefsManager::GetPlayerState(3), 0);
    EXPECT_TRUE(PlayerPrefs::HasKey("player3"));
    EXPECT_EQ(PrefsManager::GetLastJeepUnlock(), 3);
}

// A total to pass to UnLockAllVehicle() and the last unlock expected afterwards.
struct UnlockAllCase {
    int totalVehicle;
    int lastUnlocked;
    // GoogleTest prints parameters with this operator, so a failure names the total instead of
    // showing raw bytes.
    friend std::ostream& operator<<(std::ostream& out, const UnlockAllCase& c) {
        return out << "total " << c.totalVehicle;
    }
};

class PrefsManagerUnlockAll : public PrefsManagerTest, public ::testing::WithParamInterface<UnlockAllCase> {};

TEST_P(PrefsManagerUnlockAll, UnlocksEveryVehicleButZeroAndLogs) {
    const auto [total, last] = GetParam();
    // No case expects 42, so this shows that the last unlock is overwritten even if there is no
    // vehicle to unlock: totals 1 and 0 both end at 0.
    PrefsManager::SetLastJeepUnlock(42);
    LogCapture cap;
    PrefsManager::UnLockAllVehicle(total);
    for (int n = 1; n < total; ++n) EXPECT_EQ(PrefsManager::GetPlayerState(n), 1) << "vehicle " << n;
    EXPECT_FALSE(PlayerPrefs::HasKey("player0"));
    // The first key past the range must stay unwritten: "player10" for a total of 10, "player1"
    // for totals 1 and 0. Without max(), a total of 0 would just check "player0" again.
    EXPECT_FALSE(PlayerPrefs::HasKey(PrefsManager::PlayerKey(std::max(total, 1))));
    EXPECT_EQ(PrefsManager::GetLastJeepUnlock(), last);
    EXPECT_TRUE(cap.Contains(LogLevel::Info, "Call Unlock All vehicle"));
    // One line per call, not one per vehicle.
    EXPECT_EQ(cap.Lines().size(), 1u);
}

// A total of 10 unlocks vehicles 1 to 9, while 1 and 0 are the edge cases with none to unlock. The
// lambda builds the test names, such as "Total10", which GoogleTest requires to be unique.
INSTANTIATE_TEST_SUITE_P(Totals, PrefsManagerUnlockAll,
                         ::testing::Values(UnlockAllCase{10, 9}, UnlockAllCase{1, 0}, UnlockAllCase{0, 0}),
                         [](const auto& p) { return "Total" + std::to_string(p.param.totalVehicle); });

TEST_F(PrefsManagerTest, PresenceOnlyKeysCountWhateverTheirValue) {
    for (const char* key : {"ABTestFreeFlowBRecieved", "ABTestingRecieved"}) {
        EXPECT_FALSE(PlayerPrefs::HasKey(key));
        // Storing 0 still makes the key present, so a flag of this kind cannot be switched off by
        // writing 0; the key has to be deleted.
        PlayerPrefs::SetInt(key, 0);
        EXPECT_TRUE(PlayerPrefs::HasKey(key)) << key;
    }
}

TEST_F(PrefsManagerTest, DeleteAllReturnsEverySettingToItsDefault) {
    PrefsManager::SetCoinsValue(5000);
    PrefsManager::SetGameMode("ParkingMode");
    // Each value written here differs from its default, 0 against 1 in this case; otherwise a key
    // that outlived DeleteAll() would go unnoticed.
    PrefsManager::SetLevelMode(0);
    PrefsManager::SetCurrentLevel(8);
    PrefsManager::SetLevelLocking(25);
    PrefsManager::SetParkingModeLevelLocking(40);
    PrefsManager::SetSound(0.2f);
    PrefsManager::SetGameStartABTesting(1);
    PrefsManager::SetCameraValuePref(2);
    PrefsManager::SetVideosCountToUnlockCharacter(3, 2);
    // This also moves the last unlock to 9, so the reset of that setting is tested along with the
    // vehicle states.
    PrefsManager::UnLockAllVehicle(10);
    PlayerPrefs::DeleteAll();
    ExpectFreshInstallDefaults();
}

TEST(PrefKeyTable, ListsEachKeyOnceIncludingEveryPrefsManagerKey) {
    // Views compare by text, so a key repeated as a separate literal is still caught: insert()
    // then returns false in `second`.
    std::set<std::string_view> keys;
    for (const PrefKeyInfo& info : PrefKeyTable) EXPECT_TRUE(keys.insert(info.key).second) << "twice: " << info.key;
    // The two prefixes count as one table entry each, whatever vehicle numbers get appended to
    // them. The list is written by hand, so a key added to PrefsManager is checked only once it is
    // added here as well.
    for (const char* key :
         {PrefsManager::level, PrefsManager::selectedPlayer, PrefsManager::coinsEarned, PrefsManager::Sounds,
          PrefsManager::unlockLevel, PrefsManager::unlockLevelParkingMode, PrefsManager::gameMode,
          PrefsManager::gameQuality, PrefsManager::controlls, PrefsManager::Modes, PrefsManager::PrivacyPolicy,
          PrefsManager::Tutorial, PrefsManager::UnlockLastjeep, PrefsManager::IsRateUs, PrefsManager::FirstTimeGame,
          PrefsManager::ComeForSelection, PrefsManager::ComeFromSplash, PrefsManager::ParkingModeunlock,
          PrefsManager::FreeModeunlock, PrefsManager::playerPrefix, PrefsManager::videoCountPrefix})
        EXPECT_EQ(keys.count(key), 1u) << key;
}

}  // namespace
