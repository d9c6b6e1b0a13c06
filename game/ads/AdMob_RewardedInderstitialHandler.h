#pragma once
// A stand-alone rewarded interstitial of the direct ad network for buttons
// that a scene binds to playRewardedVideo or ShowRewardedAdmob. The reward is
// flagged in the network's callback and granted on the next frame.

#include <memory>
#include <string>

#include "engine/core/Core.h"
#include "game/settings/GameSettings.h"

class DirectRewardedInterstitialAd;

class AdMob_RewardedInderstitialHandler : public Component {
public:
    std::string rewardAdUnitId;
    /// Game seconds before the first request.
    float waitTime = 0.025f;

    /// Takes the direct network's rewarded-interstitial unit id.
    void ApplySettings(const AdAccountSettings& settings);

    void Start() override;
    void Update() override;
    void OnDestroy() override;

    /// Shows the loaded advert and answers true; with none loaded, requests one and answers false.
    bool playRewardedVideo();
    /// Shows the advert if one was ever received (loaded or not); with none, requests one.
    void ShowRewardedAdmob();
    /// Requests a rewarded interstitial for rewardAdUnitId; logs "add requested!".
    void requestAd();

    bool loaded() const { return isLoaded; }

private:
    Routine FirstRequest();
    void Show();

    std::shared_ptr<DirectRewardedInterstitialAd> rewardedAd;
    bool isLoaded = false;
    /// A reward is due on the next frame.
    bool isrewardedAd = false;
};
