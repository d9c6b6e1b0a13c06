#include "game/saved_progress/Data.h"

#include <array>
#include <string>

#include "game/ads/RewardedAdsController.h"
#include "game/level_play/LevelManger.h"
#include "game/saved_progress/PrefsManager.h"

namespace {

using Lookup = Data::GrantLookup;

// What each code grants and where its owner is found. Codes 2, 3 and 7 have no reward.
constexpr std::array<Data::GrantRow, Data::kMaxAdType + 1> kRows{{
    {0, "", "", Lookup::None},
    {1, "", "", Lookup::None},  // 1000 coins, granted here
    {2, "", "", Lookup::None},
    {3, "", "", Lookup::None},
    {4, "MoneyCounterAdd", "DoubleReward", Lookup::InScene},
    {5, "LevelManger", "RespawnNow", Lookup::Instance},
    {6, "StoreScript", "WatchStatus", Lookup::InScene},
    {7, "", "", Lookup::None},
    {8, "DailyRewardPanel", "DoubleRewardClose", Lookup::InScene},
    {9, "DogSelectionManager", "CheckCharacterCountAfterVideo", Lookup::Instance},
    {10, "DogSelectionManager", "TryTruck", Lookup::Instance},
    {11, "LevelSelecionHandler", "UnlockTempLevelOnVideo", Lookup::Instance},
    {12, "LevelSelecionHandler", "UnlockLevelonVideo", Lookup::Instance},
    {13, "MainMenuManager", "UnlockParkingModeOnVideo", Lookup::Instance},
    {14, "MainMenuManager", "UnlockFreeModeOnVideo", Lookup::Instance},
    {15, "UnlockAllTrucksController", "Award_UnlockAllBuses", Lookup::Instance},
    {16, "UnlockAllLevelsController", "Award_UnlockAllLevels", Lookup::Instance},
    {17, "RemoveAllAdsController", "Award_RemoveAllAds", Lookup::Instance},
}};

// Function-local so owners binding from their static initialisers find it made.
std::array<std::function<void(World*)>, Data::kMaxAdType + 1>& Grants() {
    static std::array<std::function<void(World*)>, Data::kMaxAdType + 1> grants;
    return grants;
}

// The respawn owner is part of this library, so its row is bound here.
const bool kRespawnBound = Data::BindGrant(5, &LevelManger::RespawnNow);

}  // namespace

Data::GrantRow Data::Row(int code) {
    if (code < 0 || code > kMaxAdType) return {code, "", "", GrantLookup::None};
    return kRows[static_cast<size_t>(code)];
}

bool Data::Bind(int code, Grant grant) {
    if (Row(code).lookup == GrantLookup::None) return false;
    Grants()[static_cast<size_t>(code)] = std::move(grant);
    return true;
}

void Data::UnbindGrant(int code) {
    if (code >= 0 && code <= kMaxAdType) Grants()[static_cast<size_t>(code)] = nullptr;
}

bool Data::IsGrantBound(int code) {
    return code >= 0 && code <= kMaxAdType && static_cast<bool>(Grants()[static_cast<size_t>(code)]);
}

void Data::Start() { world().DontDestroyOnLoad(&gameObject()); }

void Data::RewardedAdWatched() {
    (void)kRespawnBound;
    Log::Info("Reward Received");
    const int code = AdType;
    if (code == 1) {
        PrefsManager::SetCoinsValue(PrefsManager::GetCoinsValue() + 1000);
        return;
    }
    if (!IsGrantBound(code)) return;  // no reward for this code, or its owner is not built in
    // Copied: a grant may load a scene or bind again while it runs.
    const Grant grant = Grants()[static_cast<size_t>(code)];
    grant(World::Current());
}

void Data::RewardedAd(int Adtype) { RequestRewardedAd(Adtype); }

void Data::RequestRewardedAd(int code) {
    AdType = code;
    if (RewardedAdsController* controller = RewardedAdsController::Instance.get()) controller->ShowRewardedAd();
}

void Data::SendCompleteEvent(int currentLevel, std::string_view CurrentTime, int currentPlayer) {
    Log::Info(CurrentTime);
    // Assembled for a future analytics report; nothing is sent yet.
    (void)CompleteEventParameters(currentLevel, CurrentTime, currentPlayer);
}

void Data::SendFailEvent(int currentLevel, std::string_view levelFailReason) {
    (void)FailEventParameters(currentLevel, levelFailReason);
}

std::map<std::string, std::map<std::string, std::string>> Data::CompleteEventParameters(int currentLevel,
                                                                                         std::string_view CurrentTime,
                                                                                         int currentPlayer) {
    return {{"LevelNo " + std::to_string(currentLevel),
             {{"Time To Complete Level", std::string(CurrentTime)}, {"Player Index", std::to_string(currentPlayer)}}}};
}

std::map<std::string, std::string> Data::FailEventParameters(int currentLevel, std::string_view levelFailReason) {
    return {{"Level " + std::to_string(currentLevel), std::string(levelFailReason)}};
}
