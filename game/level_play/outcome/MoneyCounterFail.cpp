/*
 * Fills the fail screen's figures: the time played is written at once, while coins and balance
 * wait a second and then count up. The balance is only read, never changed.
 */
#include "game/level_play/outcome/MoneyCounterFail.h"

#include "game/level_play/LevelManger.h"
#include "game/level_play/hud/CounterUp.h"
#include "game/saved_progress/PrefsManager.h"

void MoneyCounterFail::OnEnable() {
    LevelManger* manager = LevelManger::instance.get();
    CounterUp* counter =
        manager && manager->counterUp ? manager->counterUp.get() : world().FindObjectOfType<CounterUp>();
    if (counter)
        Write(2, counter->GetTime());
    // Two figures only, so the count-up never touches text 2, which holds the time.
    addCointList = {manager ? manager->coinsCounter : 0, PrefsManager::GetCoinsValue()};
    time().SetTimeScale(1);
    StartCoroutine("ScoreCounter", StartAfter(1.0f));
}

Routine MoneyCounterFail::StartAfter(float seconds) {
    // Real time: the fail screen has frozen game time by then.
    co_await WaitForSecondsRealtime{seconds};
    // ScoreCounter checks that the screen is still active, which covers one closed during the
    // wait.
    ScoreCounter();
}

void MoneyCounterFail::ShowTotals() {
    if (addCointList.size() >= 2) {
        Write(0, addCointList[0]);
        Write(1, addCointList[1]);
    }
}
