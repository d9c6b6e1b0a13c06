#pragma once
// The coin store: offer k pays reward[k] coins once numberOfvideo[k] videos
// were watched for it (reward code 6), then counts again from 0. Progress of
// offer k is kept in "GetWatchVideo" + k.

#include <vector>

#include "engine/core/Core.h"

class Text;

class StoreScript : public Component {
public:
    static inline Ref<StoreScript> instance;

    /// Videos needed per offer.
    std::vector<int> numberOfvideo;
    /// Coins per offer.
    std::vector<int> reward;
    /// Progress text ("n / N") and reward text per offer.
    std::vector<Ref<Text>> watchvideoCount, rewardText;
    Ref<Text> money, cashtext;
    /// The offer whose video is playing.
    int CurrentVideoNo = 0;

    void Validate(std::vector<std::string>& missing) const override {
        RequireEach(missing, "watchvideoCount", watchvideoCount);
        RequireEach(missing, "rewardText", rewardText);
        Require(missing, "money", money);
        Require(missing, "cashtext", cashtext);
    }
    void Start() override;
    void Update() override;

    /// Offer button: ask for a video for offer `no`.
    void ShowRewardedAd(int no);
    /// Reward code 6: a video for offer CurrentVideoNo was watched.
    void WatchStatus();

private:
    void ShowOffer(int k);
};
