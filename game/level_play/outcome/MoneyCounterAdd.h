#pragma once
// On the level-complete screen: banks the level reward and the coins collected
// (once each time the screen is enabled; free-roam coins are banked as they are
// picked up, so only the reward there), then counts the three figures up on
// screen with a ticking sound on game time, and doubles the reward for a
// watched video (grant code 4, bound from this class's source file). Closing
// the screen takes back the stars and the count-up its opening scheduled.

#include "game/level_play/outcome/MoneyCounter.h"

class MoneyCounterAdd : public MoneyCounter {
public:
    // rewradMoneyText: collected coins, level reward, balance.

    MoneyCounterAdd() : MoneyCounter(/*realTime=*/false, /*figures=*/3) {}

    /// The stars, shown 0.5 s after the screen opens.
    Ref<GameObject> startsObj;
    /// The watch-video-to-double button.
    Ref<GameObject> DoubleRewardBtn;
    /// The level's reward (coins).
    int reward = 0;

    void OnEnable() override;
    void OnDisable() override;
    /// As every counter's, and the stars and the double-reward button.
    void Validate(std::vector<std::string>& missing) const override;

    /// Grant of a watched double-reward video: banks the reward once more.
    void DoubleReward();
    /// Shows the stars.
    void StartOn();

protected:
    void ShowTotals() override;
};
