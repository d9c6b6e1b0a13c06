#pragma once
// The direct ad network adapter the ad manager falls back on: one
// interstitial and one rewarded video, kept loaded. A reward is never granted
// inside a network notification: the notification sets a flag and the next
// frame grants it on the main loop.
//
// Persistent; every adapter created publishes itself as Instance (the last
// one wins). Ad unit ids come from content/settings.json (ApplySettings).

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Core.h"
#include "game/settings/GameSettings.h"

class DirectAd;
class DirectInterstitialAd;
class DirectRewardedAd;
class DirectAdService;

/// The handler type of OnAdmobInterClosed.
using OnAdmobInterClosedEvent = std::function<void()>;

class AdMob_Qn : public Component {
public:
    /// The live adapter (always overwritten, persistent).
    static inline Ref<AdMob_Qn> Instance;
    /// Raised when a direct-network interstitial closes.
    static inline Event<> OnAdmobInterClosed;

    std::string interstitialID;
    std::string rewardedID;
    /// The current rewarded video; none before the SDK is initialised.
    std::shared_ptr<DirectRewardedAd> rewardedAd;

    /// Takes the direct network's interstitial and rewarded unit ids.
    void ApplySettings(const AdAccountSettings& settings);

    void Awake() override;
    void Update() override;
    void OnDestroy() override;

    /// True when an interstitial is loaded; otherwise requests a new one (a load in
    /// progress is thrown away) and answers false.
    bool IsInterstitialReady();
    /// Shows the interstitial; when `rewarded`, its close pays the reward. False when none is ready.
    bool ShowAdMobSimpleInterstitial(bool rewarded);
    /// True when a rewarded video is loaded; otherwise starts a new load and answers false.
    bool IsRewardedAvalivel();
    /// Shows the loaded rewarded video; with none, only starts a load.
    void ShowRewardedAd();
    /// Replaces the rewarded video by a new one and loads it.
    void LoadRewardedAd();
    /// Replaces the interstitial by a new one and loads it.
    void RequestInterstitial();

    /// The current interstitial, for tests and tools (none before the first request).
    const DirectInterstitialAd* currentInterstitial() const { return interstitial.get(); }
    /// A reward is due on the next frame.
    static bool rewardDue() { return givereward; }

private:
    DirectAdService& direct() const;

    std::shared_ptr<DirectInterstitialAd> interstitial;
    /// The interstitial on screen stands in for a rewarded video.
    bool isrewarded = false;
    static inline bool givereward = false;
    /// Adverts replaced during a notification of their own, freed on the next frame.
    std::vector<std::shared_ptr<DirectAd>> retired_;
};
