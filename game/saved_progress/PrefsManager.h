#pragma once
// Accessors for the core saved settings. Holds no state: every call reads or
// writes PlayerPrefs at once, with the default given here. Keys are exact
// persisted texts and must never change.
//
// Naming: the property-style settings GameStartABTesting and CameraValuePref
// are getter/setter pairs (GameStartABTesting() / SetGameStartABTesting()).
// Their keys, and the TryAnimal keys, have no public constant, so no constant
// can collide with those function names; they are listed in PrefKeyTable.h.
// Keys owned by other screens (music, achievements, offers, ...) are read
// and written by those screens; CompositeKey builds their numbered keys.

#include <string>
#include <string_view>

#include "game/common/GameMode.h"

class PrefsManager {
public:
    static constexpr const char* level = "LEVEL";
    static constexpr const char* selectedPlayer = "SELECTEDPlayer";
    static constexpr const char* coinsEarned = "COINSEARNED";
    static constexpr const char* Sounds = "sounds";
    static constexpr const char* unlockLevel = "UNLOCKLEVEL";
    static constexpr const char* unlockLevelParkingMode = "UNLOCKLEVELPARKINGMODE";
    static constexpr const char* gameMode = "Mode";
    static constexpr const char* gameQuality = "Quality";
    static constexpr const char* controlls = "Controls";
    static constexpr const char* Modes = "selectMode";
    static constexpr const char* PrivacyPolicy = "policy";
    /// The gameplay info-panel switch; not the one-time hint key "Tutorial".
    static constexpr const char* Tutorial = "tutorial";
    static constexpr const char* UnlockLastjeep = "UnlockLastjeep";
    static constexpr const char* IsRateUs = "RateUs";
    static constexpr const char* FirstTimeGame = "FirstTimeGame";
    static constexpr const char* ComeForSelection = "ComeForSelection";
    static constexpr const char* ComeFromSplash = "ComeFromSplash";
    /// Also the game-mode string of parking levels.
    static constexpr const char* ParkingMode = ModeName(GameMode::Parking);
    static constexpr const char* ParkingModeunlock = "ParkingModeunlock";
    static constexpr const char* FreeModeunlock = "FreeModeunlock";

    /// Prefixes of the numbered keys: "player" + n (vehicle n unlocked), "videoCount" + n.
    static constexpr const char* playerPrefix = "player";
    static constexpr const char* videoCountPrefix = "videoCount";

    /// `prefix` followed by `number` in decimal, no separator, no leading zeros ("player3").
    static std::string CompositeKey(std::string_view prefix, int number);
    /// "player" + playerNumber: 1 when that vehicle is unlocked.
    static std::string PlayerKey(int playerNumber) { return CompositeKey(playerPrefix, playerNumber); }
    /// "videoCount" + characterNo: videos watched toward unlocking that vehicle.
    static std::string VideoCountKey(int characterNo) { return CompositeKey(videoCountPrefix, characterNo); }

    /// Level to play in the current mode, 1-based (default 1).
    static int GetCurrentLevel();
    static void SetCurrentLevel(int levelValue);
    /// Index of the chosen vehicle (default 0).
    static int GetSelectedPlayerValue();
    static void SetSelectedPlayerValue(int selectedPlayerVal);
    /// Coin balance (default 0); callers add or subtract and write the sum.
    static int GetCoinsValue();
    static void SetCoinsValue(int coinsValue);
    /// Master volume 0..1 (default 1).
    static float GetSound();
    static void SetSound(float AdValue);
    /// Highest unlocked objective level number (default 1).
    static int GetLevelLocking();
    static void SetLevelLocking(int AdValue);
    /// Highest unlocked parking level number (default 1).
    static int GetParkingModeLevelLocking();
    static void SetParkingModeLevelLocking(int AdValue);
    /// "challange", "ParkingMode" or "free" (default "free").
    static std::string GetGameMode();
    static void SetGameMode(std::string_view gamemode);
    /// The saved "Mode" as a mode; a text that names no mode plays as Challange (ParseGameMode).
    static GameMode Mode();
    /// The rules the saved "Mode" plays by; a text that names no mode: kUnknownModeRules.
    static const ModeRules& Rules();
    /// Saves the mode's own name ("challange", "ParkingMode", "free").
    static void SetGameMode(GameMode mode);
    /// Graphics quality level index: 0 low, 2 medium, 5 high (default 2).
    static int GetGameQuality();
    static void SetGameQuality(int quality);
    /// Driving controls: 0 steering wheel, 1 arrow buttons, 2 tilt (default 1).
    static int GetControlls();
    static void SetControlls(int quality);
    /// Level list: 0 objective, 1 parking (default 1).
    static int GetLevelMode();
    static void SetLevelMode(int quality);
    /// 1 once the privacy dialog was accepted (default 0).
    static int GetPrivacyPolicy();
    static void SetPrivacyPolicy(int value);
    /// 1 opens the gameplay info panel, key "tutorial" (default 0).
    static int GetTutorial();
    static void SetTutorial(int value);
    /// Index of the vehicle unlocked most recently (default 0).
    static int GetLastJeepUnlock();
    static void SetLastJeepUnlock(int PlayerVal);
    /// 1 once the rating dialog was used (default 0).
    static int GetRateUs();
    static void SetRateUs(int PlayerVal);
    /// 0 until the first level was played or vehicle selection opened (default 0).
    static int GetFirstTimeGame();
    static void SetFirstTimeGame(int value);
    /// 1 makes the menu open mode selection on arrival (default 0).
    static int GetComeForSelection();
    static void SetComeForSelection(int PlayerVal);
    /// 1 while the menu is reached from the splash scene (default 0).
    static int GetComeFromSplash();
    static void SetComeFromSplash(int PlayerVal);
    /// 1 once parking mode was unlocked by a video (default 0).
    static int GetParkingModeStatus();
    static void SetParkingModeStatus(int PlayerVal);
    /// 1 once free mode was unlocked by a video (default 0).
    static int GetFreeModeStatus();
    static void SetFreeModeStatus(int PlayerVal);
    /// 1 while a locked vehicle is lent for a trial run (default 0).
    static int GetTryAnimal();
    static void SetTryAnimal(int PlayerVal);
    /// Index of the vehicle lent for the trial run (default 0).
    static int GetTryAnimalNo();
    static void SetTryAnimalNo(int PlayerVal);
    /// Remote-configuration variant "StartCh", key "FreeModeABTesting" (default 0).
    static int GameStartABTesting();
    static void SetGameStartABTesting(int value);
    /// Index of the camera chosen in the driving camera rig (default 0).
    static int CameraValuePref();
    static void SetCameraValuePref(int value);

    /// 1 when vehicle `playerNumber` is unlocked (default 0).
    static int GetPlayerState(int playerNumber);
    /// Writes the flag, then makes `playerNumber` the last unlocked vehicle, whatever the flag.
    static void SetPlayerState(int playerNumber, int PlayerVal);
    /// Unlocks vehicles 1 .. totalVehicle-1 (vehicle 0 is always open) and makes the last one current.
    static void UnLockAllVehicle(int totalVehicle);
    /// Videos watched toward unlocking vehicle `characterNo` (default 0).
    static int GetVideosCountToUnlockCharacter(int characterNo);
    static void SetVideosCountToUnlockCharacter(int characterNo, int count);

private:
    static constexpr const char* tryAnimalKey = "TryAnimal";
    static constexpr const char* tryAnimalNoKey = "TryAnimalNo";
    static constexpr const char* gameStartABTestingKey = "FreeModeABTesting";
    static constexpr const char* cameraValuePrefKey = "CameraValuePref";
};
