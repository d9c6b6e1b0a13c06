#pragma once
// On the level-complete screen: banks the level reward and the coins collected
// (once each time the screen is enabled; free-roam coins are banked as they are
// picked up, so only the reward there), then counts the three figures up on
// screen with a ticking sound, and doubles the reward for a watched video
// (grant code 4, bound from this class's source file).

#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/core/Core.h"

class AudioSource;
class Text;

class MoneyCounterAdd : public Component {
public:
    /// Collected coins, level reward, balance.
    std::vector<Ref<Text>> rewradMoneyText;
    /// The figures to count, in display order.
    std::vector<int> addCointList;
    /// Ticks for the figure being counted (3 for the first, 30 for the others).
    int numOfiteration = 0;
    /// The counted figure's value shown so far.
    int tempMoney = 0;
    /// Seconds of game time between ticks.
    float rate = 0.02f;
    /// The tick sound.
    Ref<AudioSource> coinsSource;
    AudioClipRef coinsCountSound;
    /// The screen's buttons, shown when counting ends.
    Ref<GameObject> AllButton;
    /// The stars, shown 0.5 s after the screen opens.
    Ref<GameObject> startsObj;
    /// The watch-video-to-double button.
    Ref<GameObject> DoubleRewardBtn;
    /// The level's reward (coins).
    int reward = 0;

    void OnEnable() override;
    void OnDisable() override;

    /// Grant of a watched double-reward video: banks the reward once more.
    void DoubleReward();
    /// Shows the stars.
    void StartOn();
    /// Starts the count-up.
    void ScoreCounter();

    /// True while the figures are being counted.
    bool counting() const { return counting_; }

private:
    Routine CountUp();
    bool counting_ = false;
};
