/*
 * Drives the figures of the fail screen without changing the stored balance. OnEnable writes the
 * played time at once, collects the two sums to count and starts a delayed routine, which hands
 * over to ScoreCounter and then to the CountUp coroutine. The waits between these steps use real
 * time, so the sequence carries on when game time stops.
 */
#include "game/level_play/MoneyCounterFail.h"

#include <string>

#include "engine/audio/AudioSource.h"
#include "engine/ui/Text.h"
#include "game/level_play/CounterUp.h"
#include "game/level_play/LevelManger.h"
#include "game/saved_progress/PrefsManager.h"

namespace {
void Write(const std::vector<Ref<Text>>& texts, size_t i, const std::string& value) {
    if (i < texts.size())
        if (Text* t = texts[i].get()) t->text = value;
}
}  // namespace

void MoneyCounterFail::OnEnable() {
    LevelManger* manager = LevelManger::instance.get();
    // The manager's own counter is preferred; the search through the world covers a scene where
    // there is no manager or its reference is empty.
    CounterUp* counter =
        manager && manager->counterUp ? manager->counterUp.get() : world().FindObjectOfType<CounterUp>();
    if (counter)
        Write(rewradMoneyText, 2, counter->GetTime());
    // Two figures fill text slots 0 and 1, so the count never overwrites the time in slot 2.
    // Without a manager the coins count as 0.
    addCointList = {manager ? manager->coinsCounter : 0, PrefsManager::GetCoinsValue()};
    time().SetTimeScale(1);
    StartCoroutine("ScoreCounter", StartAfter(1.0f));
}

Routine MoneyCounterFail::StartAfter(float seconds) {
    // Real time: the fail screen has frozen game time by then.
    co_await WaitForSecondsRealtime{seconds};
    ScoreCounter();
}

void MoneyCounterFail::ScoreCounter() {
    // The screen may have been closed during the one-second wait.
    if (!gameObject().activeInHierarchy()) return;
    StartCoroutine(CountUp());
}

Routine MoneyCounterFail::CountUp() {
    counting_ = true;
    for (size_t i = 0; i < addCointList.size(); ++i) {
        const int figure = addCointList[i];
        tempMoney = 0;
        numOfiteration = i == 0 ? 3 : 30;
        // Coins of 50 over 3 ticks step by 16 to 48, and the remaining 2 are added after the loop
        // so that the exact sum is shown.
        const int step = figure / numOfiteration;
        const int rest = figure % numOfiteration;
        for (int tick = 0; tick < numOfiteration; ++tick) {
            if (AudioSource* source = coinsSource.get()) source->PlayOneShot(coinsCountSound);
            tempMoney += step;
            Write(rewradMoneyText, i, std::to_string(tempMoney));
            co_await WaitForSecondsRealtime{rate};
        }
        tempMoney += rest;
        Write(rewradMoneyText, i, std::to_string(tempMoney));
        if (AudioSource* source = coinsSource.get()) source->Stop();
    }
    if (GameObject* buttons = AllButton.get()) buttons->SetActive(true);
    if (addCointList.size() >= 2) {
        Write(rewradMoneyText, 0, std::to_string(addCointList[0]));
        Write(rewradMoneyText, 1, std::to_string(addCointList[1]));
    }
    addCointList.clear();
    counting_ = false;
}
