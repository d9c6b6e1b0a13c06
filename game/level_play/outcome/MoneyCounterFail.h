#pragma once
// On the level-fail screen: shows the time played and counts up the coins
// collected and the balance. Nothing is banked: coins of a failed level are lost.
//
// The fail screen freezes game time shortly after it opens, so this counter
// waits and ticks on real time.

#include "game/level_play/outcome/MoneyCounter.h"

class MoneyCounterFail : public MoneyCounter {
public:
    // rewradMoneyText: collected coins, balance, and (third) the time played.

    MoneyCounterFail() : MoneyCounter(/*realTime=*/true, /*figures=*/3) {}

    void OnEnable() override;

protected:
    void ShowTotals() override;

private:
    Routine StartAfter(float seconds);
};
