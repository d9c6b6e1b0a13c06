/*
 * Settles the no-internet switch for the run, from a test value or from remote configuration.
 * Awake initialises the service, and Start then subscribes to its updates.
 */
#include "game/analytics/ABTestController.h"

#include "engine/prefs/PlayerPrefs.h"
#include "sdk/analytics/AnalyticsServices.h"

namespace {
constexpr const char* kUseNoNetPrefs = "useNoNetPrefs";
constexpr const char* kReceived = "ABTestFreeFlowBRecieved";
constexpr const char* kRemoteKey = "UseNoNet";
}  // namespace

void ABTestController::Awake() { world().Service<AnalyticsServices>().gameAnalytics().Initialize(); }

void ABTestController::Start() {
    // The override stores its value but not the received mark, so a later run without it still
    // subscribes to the remote value.
    if (isTestingNoNet) {
        PlayerPrefs::SetInt(kUseNoNetPrefs, testingNoNetValue);
        useNoNet = PlayerPrefs::GetInt(kUseNoNetPrefs, 0);
        return;
    }
    // Taken once per install: later runs keep the switch on.
    if (PlayerPrefs::HasKey(kReceived) || subscribed_) return;
    // Never left: every update of this run is taken. A destroyed controller is skipped.
    world().Service<AnalyticsServices>().gameAnalytics().onRemoteConfigsUpdated.Subscribe(
        this, &ABTestController::OnRemoteConfigsUpdateFreeFlowB);
    subscribed_ = true;
}

void ABTestController::OnRemoteConfigsUpdateFreeFlowB() {
    PlayerPrefs::SetInt(kReceived, 1);
    // "1" is also the fallback when the key has no remote value. Any other text leaves the stored
    // preference alone, and useNoNet then becomes that preference, or 0 if none was stored.
    const std::string value =
        world().Service<AnalyticsServices>().gameAnalytics().GetRemoteConfigsValueAsString(kRemoteKey, "1");
    if (value == "1")
        PlayerPrefs::SetInt(kUseNoNetPrefs, 1);
    else if (value == "0")
        PlayerPrefs::SetInt(kUseNoNetPrefs, 0);
    useNoNet = PlayerPrefs::GetInt(kUseNoNetPrefs, 0);
}
