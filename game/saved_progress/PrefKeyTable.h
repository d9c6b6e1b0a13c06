#pragma once
// Every preference key the game itself keeps, with its type and default: the
// one place to look before adding or reading a key. Keys are exact persisted
// texts. Numbered keys are listed by prefix (composite = true) and take a
// decimal number with no separator (PrefsManager::CompositeKey). Platform
// packages (daily reward, ads, analytics) keep keys of their own, not listed.
//
// "Tutorial" and "tutorial" are two different keys. "ABTestFreeFlowBRecieved"
// and "ABTestingRecieved" are only tested for presence: they have no default.

#include "engine/prefs/PrefValue.h"
#include "game/common/GameMode.h"

#include <array>
#include <string_view>

struct PrefKeyInfo {
    std::string_view key;           ///< the key, or the prefix of a numbered key
    PrefType type;
    std::string_view defaultValue;  ///< as text; empty for presence-only keys
    bool composite;                 ///< true: key + n
    std::string_view meaning;
};

inline constexpr auto PrefKeyTable = std::to_array<PrefKeyInfo>({
    {"LEVEL", PrefType::Int, "1", false, "level to play in the current mode, 1-based"},
    {"SELECTEDPlayer", PrefType::Int, "0", false, "index of the chosen vehicle"},
    {"COINSEARNED", PrefType::Int, "0", false, "coin balance"},
    {"sounds", PrefType::Float, "1", false, "master volume 0..1"},
    {"UNLOCKLEVEL", PrefType::Int, "1", false, "highest unlocked objective level"},
    {"UNLOCKLEVELPARKINGMODE", PrefType::Int, "1", false, "highest unlocked parking level"},
    {"Mode", PrefType::String, ModeName(GameMode::Free), false, "game mode: challange, ParkingMode or free"},
    {"Quality", PrefType::Int, "2", false, "graphics quality index: 0, 2 or 5"},
    {"Controls", PrefType::Int, "1", false, "0 steering wheel, 1 arrow buttons, 2 tilt"},
    {"selectMode", PrefType::Int, "1", false, "level list: 0 objective, 1 parking"},
    {"policy", PrefType::Int, "0", false, "1 once the privacy dialog was accepted"},
    {"tutorial", PrefType::Int, "0", false, "1 opens the gameplay info panel"},
    {"UnlockLastjeep", PrefType::Int, "0", false, "index of the vehicle unlocked most recently"},
    {"RateUs", PrefType::Int, "0", false, "1 once the rating dialog was used"},
    {"FirstTimeGame", PrefType::Int, "0", false, "0 while the first-run hints show"},
    {"ComeForSelection", PrefType::Int, "0", false, "1 opens mode selection on reaching the menu"},
    {"ComeFromSplash", PrefType::Int, "0", false, "1 while the menu is reached from the splash"},
    {"ParkingModeunlock", PrefType::Int, "0", false, "1 once parking mode was unlocked by a video"},
    {"FreeModeunlock", PrefType::Int, "0", false, "1 once free mode was unlocked by a video"},
    {"TryAnimal", PrefType::Int, "0", false, "1 while a locked vehicle is lent for a trial"},
    {"TryAnimalNo", PrefType::Int, "0", false, "index of the vehicle lent for the trial"},
    {"CameraValuePref", PrefType::Int, "0", false, "camera chosen in the driving camera rig"},
    {"FreeModeABTesting", PrefType::Int, "0", false, "remote variant StartCh, 0 or 1"},
    {"player", PrefType::Int, "0", true, "1 when vehicle n (n >= 1) is unlocked"},
    {"videoCount", PrefType::Int, "0", true, "videos watched toward unlocking vehicle n"},
    {"GetWatchVideo", PrefType::Int, "0", true, "videos watched toward store offer n"},
    {"CurrentBgMusic", PrefType::Int, "0", false, "index of the background music track"},
    {"claim", PrefType::Int, "0", true, "1 once achievement reward n (1..7) was claimed"},
    {"Tutorial", PrefType::Int, "0", false, "1 once the one-time gameplay hint was shown"},
    {"RemoveAds", PrefType::Int, "0", false, "1 removes banner, MREC and interstitial ads"},
    {"RemoveAdPromoUsed", PrefType::Int, "0", false, "1 once the remove-ads offer paid out"},
    {"LevelsPromoUsed", PrefType::Int, "0", false, "1 once the unlock-all-levels offer paid out"},
    {"PromoUsed", PrefType::Int, "0", false, "1 once the unlock-all-vehicles offer paid out"},
    {"totalpromoVidsWatchedRemoveAd", PrefType::Int, "0", false, "videos toward the remove-ads offer"},
    {"totalpromoVidsWatchedLevels", PrefType::Int, "0", false, "videos toward the unlock-all-levels offer"},
    {"totalpromoVidsWatched", PrefType::Int, "0", false, "videos toward the unlock-all-vehicles offer"},
    {"useNoNetPrefs", PrefType::Int, "0", false, "remote switch UseNoNet"},
    {"ABTestFreeFlowBRecieved", PrefType::Int, "", false, "present once UseNoNet configuration arrived"},
    {"ABTestingRecieved", PrefType::Int, "", false, "present once StartCh configuration arrived"},
});
