/*
 * Links an offer's button to its payout. ShowRewardedAd stores the offer number and requests a
 * video under code 6; WatchStatus, bound to that code, reads the number back, counts the video and
 * pays once the target is met. Counts are kept in the preferences, apart from the coin balance,
 * which is redrawn every frame.
 */
#include "game/menus/StoreScript.h"

#include <string>

#include "engine/prefs/PlayerPrefs.h"
#include "engine/ui/Text.h"
#include "game/common/Publish.h"
#include "game/common/ShowObject.h"
#include "game/menus/SoundManager.h"
#include "game/saved_progress/Data.h"
#include "game/saved_progress/PrefsManager.h"

namespace {

// Kept for its side effect: initializing it registers WatchStatus, and nothing reads the value.
[[maybe_unused]] const bool kStoreBound = Data::BindGrant(6, &StoreScript::WatchStatus);

constexpr const char* kWatchedPrefix = "GetWatchVideo";

std::string WatchedKey(int offer) { return PrefsManager::CompositeKey(kWatchedPrefix, offer); }

std::string Balance() { return std::to_string(PrefsManager::GetCoinsValue()); }

}  // namespace

void StoreScript::Start() {
    SetText(money, Balance());
    Publish::LastOneWins(instance, this);
    for (size_t k = 0; k < numberOfvideo.size(); ++k) ShowOffer(static_cast<int>(k));
    for (size_t k = 0; k < reward.size() && k < rewardText.size(); ++k)
        SetText(rewardText[k], std::to_string(reward[k]));
}

void StoreScript::Update() { SetText(money, Balance()); }

void StoreScript::ShowOffer(int k) {
    const auto index = static_cast<size_t>(k);
    // A negative k turns into a huge size_t and is turned away here as well.
    if (index >= watchvideoCount.size() || index >= numberOfvideo.size()) return;
    SetText(watchvideoCount[index],
            std::to_string(PlayerPrefs::GetInt(WatchedKey(k), 0)) + " / " + std::to_string(numberOfvideo[index]));
}

void StoreScript::ShowRewardedAd(int no) {
    SoundManager::PlayClick();
    // Set before the request, because WatchStatus takes no argument and learns the offer from this
    // field.
    CurrentVideoNo = no;
    Data::RequestRewardedAd(6);
}

void StoreScript::WatchStatus() {
    const int k = CurrentVideoNo;
    const auto index = static_cast<size_t>(k);
    if (k < 0 || index >= numberOfvideo.size() || index >= reward.size()) {
        Log::Warning("StoreScript: no store offer " + std::to_string(k) + "; the video pays nothing");
        return;
    }
    const std::string key = WatchedKey(k);
    const int count = PlayerPrefs::GetInt(key, 0) + 1;
    PlayerPrefs::SetInt(key, count);
    Log::Info("Watch Status Called");
    // At least, not exactly: a count already past the target (the target was lowered) still pays, once.
    if (count >= numberOfvideo[index]) {
        // With a target of 3, two videos store 1 and 2; the third pays and resets to 0. Any
        // surplus is dropped, not carried over.
        PrefsManager::SetCoinsValue(PrefsManager::GetCoinsValue() + reward[index]);
        PlayerPrefs::SetInt(key, 0);
    }
    ShowOffer(k);
    SetText(money, Balance());
    SetText(cashtext, Balance());
}
