/*
 * Maps typed settings onto PlayerPrefs keys: a getter passes the key with the value to use when
 * nothing is saved, and a setter stores what it is given without checking the range. Vehicle flags
 * and video counts have one key per vehicle, built by CompositeKey. The game mode is kept as text
 * and turned into a mode or its rules on reading. Calls affect one another only through shared
 * keys, so SetPlayerState and UnLockAllVehicle also change what GetLastJeepUnlock returns.
 */
#include "game/saved_progress/PrefsManager.h"

#include "engine/core/Log.h"
#include "engine/prefs/PlayerPrefs.h"

// With no separator, a prefix that ends in a digit could make two settings share a key: "a" with
// 12 and "a1" with 2 both give "a12". A negative number keeps its sign, so -1 gives "player-1".
std::string PrefsManager::CompositeKey(std::string_view prefix, int number) {
    return std::string(prefix) + std::to_string(number);
}

int PrefsManager::GetCurrentLevel() { return PlayerPrefs::GetInt(level, 1); }
void PrefsManager::SetCurrentLevel(int levelValue) { PlayerPrefs::SetInt(level, levelValue); }
int PrefsManager::GetSelectedPlayerValue() { return PlayerPrefs::GetInt(selectedPlayer, 0); }
void PrefsManager::SetSelectedPlayerValue(int selectedPlayerVal) { PlayerPrefs::SetInt(selectedPlayer, selectedPlayerVal); }
int PrefsManager::GetCoinsValue() { return PlayerPrefs::GetInt(coinsEarned, 0); }
void PrefsManager::SetCoinsValue(int coinsValue) { PlayerPrefs::SetInt(coinsEarned, coinsValue); }
float PrefsManager::GetSound() { return PlayerPrefs::GetFloat(Sounds, 1.0f); }
void PrefsManager::SetSound(float AdValue) { PlayerPrefs::SetFloat(Sounds, AdValue); }
// Level numbers start at 1, so the default leaves the first level open on a new profile.
int PrefsManager::GetLevelLocking() { return PlayerPrefs::GetInt(unlockLevel, 1); }
void PrefsManager::SetLevelLocking(int AdValue) { PlayerPrefs::SetInt(unlockLevel, AdValue); }
int PrefsManager::GetParkingModeLevelLocking() { return PlayerPrefs::GetInt(unlockLevelParkingMode, 1); }
void PrefsManager::SetParkingModeLevelLocking(int AdValue) { PlayerPrefs::SetInt(unlockLevelParkingMode, AdValue); }
std::string PrefsManager::GetGameMode() { return PlayerPrefs::GetString(gameMode, ModeName(GameMode::Free)); }
// Stores any text as it stands; a text that names no mode is dealt with on reading, by Mode() and
// Rules().
void PrefsManager::SetGameMode(std::string_view gamemode) { PlayerPrefs::SetString(gameMode, gamemode); }
GameMode PrefsManager::Mode() { return ParseGameMode(GetGameMode()); }
// Passes the saved text rather than Mode(), which has already turned an unknown text into a real
// mode, so the separate rules for unknown texts could no longer be picked.
const ModeRules& PrefsManager::Rules() { return RulesOfStored(GetGameMode()); }
// Goes through the text overload, so both ways of saving share one key.
void PrefsManager::SetGameMode(GameMode mode) { SetGameMode(std::string_view(ModeName(mode))); }
int PrefsManager::GetGameQuality() { return PlayerPrefs::GetInt(gameQuality, 2); }
void PrefsManager::SetGameQuality(int quality) { PlayerPrefs::SetInt(gameQuality, quality); }
int PrefsManager::GetControlls() { return PlayerPrefs::GetInt(controlls, 1); }
void PrefsManager::SetControlls(int quality) { PlayerPrefs::SetInt(controlls, quality); }
int PrefsManager::GetLevelMode() { return PlayerPrefs::GetInt(Modes, 1); }
void PrefsManager::SetLevelMode(int quality) { PlayerPrefs::SetInt(Modes, quality); }
int PrefsManager::GetPrivacyPolicy() { return PlayerPrefs::GetInt(PrivacyPolicy, 0); }
void PrefsManager::SetPrivacyPolicy(int value) { PlayerPrefs::SetInt(PrivacyPolicy, value); }
int PrefsManager::GetTutorial() { return PlayerPrefs::GetInt(Tutorial, 0); }
void PrefsManager::SetTutorial(int value) { PlayerPrefs::SetInt(Tutorial, value); }
int PrefsManager::GetLastJeepUnlock() { return PlayerPrefs::GetInt(UnlockLastjeep, 0); }
void PrefsManager::SetLastJeepUnlock(int PlayerVal) { PlayerPrefs::SetInt(UnlockLastjeep, PlayerVal); }
int PrefsManager::GetRateUs() { return PlayerPrefs::GetInt(IsRateUs, 0); }
void PrefsManager::SetRateUs(int PlayerVal) { PlayerPrefs::SetInt(IsRateUs, PlayerVal); }
int PrefsManager::GetFirstTimeGame() { return PlayerPrefs::GetInt(FirstTimeGame, 0); }
void PrefsManager::SetFirstTimeGame(int value) { PlayerPrefs::SetInt(FirstTimeGame, value); }
int PrefsManager::GetComeForSelection() { return PlayerPrefs::GetInt(ComeForSelection, 0); }
void PrefsManager::SetComeForSelection(int PlayerVal) { PlayerPrefs::SetInt(ComeForSelection, PlayerVal); }
int PrefsManager::GetComeFromSplash() { return PlayerPrefs::GetInt(ComeFromSplash, 0); }
void PrefsManager::SetComeFromSplash(int PlayerVal) { PlayerPrefs::SetInt(ComeFromSplash, PlayerVal); }
// Tells whether the mode itself is open; progress through its levels is kept apart, in
// GetParkingModeLevelLocking.
int PrefsManager::GetParkingModeStatus() { return PlayerPrefs::GetInt(ParkingModeunlock, 0); }
void PrefsManager::SetParkingModeStatus(int PlayerVal) { PlayerPrefs::SetInt(ParkingModeunlock, PlayerVal); }
int PrefsManager::GetFreeModeStatus() { return PlayerPrefs::GetInt(FreeModeunlock, 0); }
void PrefsManager::SetFreeModeStatus(int PlayerVal) { PlayerPrefs::SetInt(FreeModeunlock, PlayerVal); }
int PrefsManager::GetTryAnimal() { return PlayerPrefs::GetInt(tryAnimalKey, 0); }
void PrefsManager::SetTryAnimal(int PlayerVal) { PlayerPrefs::SetInt(tryAnimalKey, PlayerVal); }
// 0 is both the default and a valid vehicle index, so GetTryAnimal must be read to know whether a
// loan is running.
int PrefsManager::GetTryAnimalNo() { return PlayerPrefs::GetInt(tryAnimalNoKey, 0); }
void PrefsManager::SetTryAnimalNo(int PlayerVal) { PlayerPrefs::SetInt(tryAnimalNoKey, PlayerVal); }
int PrefsManager::GameStartABTesting() { return PlayerPrefs::GetInt(gameStartABTestingKey, 0); }
void PrefsManager::SetGameStartABTesting(int value) { PlayerPrefs::SetInt(gameStartABTestingKey, value); }
int PrefsManager::CameraValuePref() { return PlayerPrefs::GetInt(cameraValuePrefKey, 0); }
void PrefsManager::SetCameraValuePref(int value) { PlayerPrefs::SetInt(cameraValuePrefKey, value); }

// Vehicle 0 can read 0 here although it is open, because UnLockAllVehicle starts at 1.
int PrefsManager::GetPlayerState(int playerNumber) { return PlayerPrefs::GetInt(PlayerKey(playerNumber), 0); }

void PrefsManager::SetPlayerState(int playerNumber, int PlayerVal) {
    PlayerPrefs::SetInt(PlayerKey(playerNumber), PlayerVal);
    // Written whatever the flag: the marker follows the vehicle touched last, locked or not.
    PlayerPrefs::SetInt(UnlockLastjeep, playerNumber);
}

void PrefsManager::UnLockAllVehicle(int totalVehicle) {
    // Writes the flags directly, so the last-unlocked marker is set once, after the loop. A total
    // of 5 sets "player1" to "player4" and the marker to 4; a total of 1 or less sets no flag and
    // the marker to 0.
    for (int n = 1; n < totalVehicle; ++n) PlayerPrefs::SetInt(PlayerKey(n), 1);
    // Never below vehicle 0, which is always open: the selection screen indexes with it.
    PlayerPrefs::SetInt(UnlockLastjeep, totalVehicle > 0 ? totalVehicle - 1 : 0);
    Log::Info("Call Unlock All vehicle");
}

int PrefsManager::GetVideosCountToUnlockCharacter(int characterNo) {
    return PlayerPrefs::GetInt(VideoCountKey(characterNo), 0);
}

// Replaces the saved count and does not unlock anything; the flag changes only through
// SetPlayerState or UnLockAllVehicle.
void PrefsManager::SetVideosCountToUnlockCharacter(int characterNo, int count) {
    PlayerPrefs::SetInt(VideoCountKey(characterNo), count);
}
