#pragma once
// On the level-fail screen: shows the time played and counts up the coins
// collected and the balance. Nothing is banked: coins of a failed level are lost.
//
// The fail screen freezes game time shortly after it opens, so this counter
// waits and ticks on real time.

#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/core/Core.h"

class AudioSource;
class Text;

class MoneyCounterFail : public Component {
public:
    /// Collected coins, balance, and (third) the time played.
    std::vector<Ref<Text>> rewradMoneyText;
    /// The figures to count, in display order.
    std::vector<int> addCointList;
    /// Ticks for the figure being counted (3 for the first, 30 for the others).
    int numOfiteration = 0;
    /// The counted figure's value shown so far.
    int tempMoney = 0;
    /// Real seconds between ticks.
    float rate = 0.02f;
    /// The tick sound.
    Ref<AudioSource> coinsSource;
    AudioClipRef coinsCountSound;
    /// The screen's buttons, shown when counting ends.
    Ref<GameObject> AllButton;

    void OnEnable() override;

    /// Starts the count-up.
    void ScoreCounter();

    bool counting() const { return counting_; }

private:
    Routine StartAfter(float seconds);
    Routine CountUp();
    bool counting_ = false;
};
