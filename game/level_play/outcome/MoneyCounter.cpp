/*
 * Counts a list of figures up on screen, one after another, and then hands over to the derived
 * screen. ScoreCounter starts the CountUp coroutine, which writes each tick through Write and
 * finishes by showing the buttons and calling ShowTotals.
 */
#include "game/level_play/outcome/MoneyCounter.h"

#include "engine/audio/AudioSource.h"
#include "engine/ui/Text.h"

void MoneyCounter::Validate(std::vector<std::string>& missing) const {
    // A short list and an unset entry are reported alike, as one missing name.
    bool texts = rewradMoneyText.size() >= figures_;
    for (const Ref<Text>& text : rewradMoneyText) texts = texts && text;
    if (!texts) missing.emplace_back("rewradMoneyText");
    Require(missing, "AllButton", AllButton);
}

void MoneyCounter::ScoreCounter() {
    if (!gameObject().activeInHierarchy()) return;  // the screen was closed before counting began
    StartCoroutine(CountUp());
}

void MoneyCounter::Write(size_t i, const std::string& value) {
    if (i < rewradMoneyText.size())
        if (Text* t = rewradMoneyText[i].get()) t->text = value;
}

Routine MoneyCounter::CountUp() {
    counting_ = true;
    for (size_t i = 0; i < addCointList.size(); ++i) {
        const int figure = addCointList[i];
        tempMoney = 0;
        numOfiteration = i == 0 ? 3 : 30;
        // Integer division leaves a remainder: 100 over 30 ticks climbs by 3 to 90, and the last
        // 10 are added after the loop. A figure below 30 stays at 0 until then.
        const int step = figure / numOfiteration;
        const int rest = figure % numOfiteration;
        for (int tick = 0; tick < numOfiteration; ++tick) {
            if (AudioSource* source = coinsSource.get()) source->PlayOneShot(coinsCountSound);
            tempMoney += step;
            Write(i, tempMoney);
            if (realTime_)
                co_await WaitForSecondsRealtime{rate};
            else
                co_await WaitForSeconds{rate};
        }
        tempMoney += rest;
        Write(i, tempMoney);
        if (AudioSource* source = coinsSource.get()) source->Stop();
    }
    if (GameObject* buttons = AllButton.get()) buttons->SetActive(true);
    // Must come before the clear, since the derived screens read their figures from addCointList.
    ShowTotals();
    addCointList.clear();
    counting_ = false;
}
