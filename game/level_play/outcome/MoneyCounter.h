#pragma once
// What the result screens' money counters share: the figures in
// addCointList count up one by one into rewradMoneyText with a ticking sound
// (3 ticks for the first figure, 30 for the others), then the screen's buttons
// show. The level-complete screen ticks on game time, the fail screen on real
// time (it has frozen game time by then).

#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/core/Core.h"

class AudioSource;
class Text;

class MoneyCounter : public Component {
public:
    /// The figures' texts, in display order.
    std::vector<Ref<Text>> rewradMoneyText;
    /// The figures to count, in display order.
    std::vector<int> addCointList;
    /// Ticks for the figure being counted (3 for the first, 30 for the others).
    int numOfiteration = 0;
    /// The counted figure's value shown so far.
    int tempMoney = 0;
    /// Seconds between ticks (game or real time, as the screen ticks).
    float rate = 0.02f;
    /// The tick sound.
    Ref<AudioSource> coinsSource;
    AudioClipRef coinsCountSound;
    /// The screen's buttons, shown when counting ends.
    Ref<GameObject> AllButton;

    /// Starts the count-up.
    void ScoreCounter();

    /// True while the figures are being counted.
    bool counting() const { return counting_; }

    /// Every figure's text and the buttons (the tick sound is left to the scene).
    void Validate(std::vector<std::string>& missing) const override;

protected:
    /// `figures`: how many texts the screen shows.
    MoneyCounter(bool realTime, size_t figures) : realTime_(realTime), figures_(figures) {}

    /// The count has ended and the buttons show; addCointList still holds the figures.
    virtual void ShowTotals() = 0;

    void Write(size_t i, const std::string& value);
    void Write(size_t i, int value) { Write(i, std::to_string(value)); }

    bool counting_ = false;

private:
    Routine CountUp();
    bool realTime_;
    size_t figures_;
};
