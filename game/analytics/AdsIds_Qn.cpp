/*
 * Listens for a remote-configuration update and stores its A/B choice in the saved settings. Awake
 * subscribes while the received key is absent, and the handler writes that key, so later starts
 * skip the subscription.
 */
#include "game/analytics/AdsIds_Qn.h"

#include "engine/prefs/PlayerPrefs.h"
#include "game/saved_progress/PrefsManager.h"
#include "sdk/analytics/AnalyticsServices.h"

namespace {
constexpr const char* kReceived = "ABTestingRecieved";
constexpr const char* kRemoteKey = "StartCh";
}  // namespace

void AdsIds_Qn::Awake() {
    if (PlayerPrefs::HasKey(kReceived)) return;
    // Never left: every update of this run is taken. A destroyed component is skipped.
    world().Service<AnalyticsServices>().gameAnalytics().onRemoteConfigsUpdated.Subscribe(
        this, &AdsIds_Qn::MyOnRemoteConfigsUpdateFunction);
}

void AdsIds_Qn::MyOnRemoteConfigsUpdateFunction() {
    // Written before the value is examined: an answer other than "0" or "1" also counts as
    // received, and leaves the setting unchanged.
    PlayerPrefs::SetInt(kReceived, 1);
    // The fallback "0" makes a missing remote value store 0.
    const std::string value =
        world().Service<AnalyticsServices>().gameAnalytics().GetRemoteConfigsValueAsString(kRemoteKey, "0");
    if (value == "0")
        PrefsManager::SetGameStartABTesting(0);
    else if (value == "1")
        PrefsManager::SetGameStartABTesting(1);
}
