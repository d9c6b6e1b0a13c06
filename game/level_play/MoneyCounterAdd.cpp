/*
 * Pays out a completed level and animates the figures. OnEnable banks reward and coins first, then
 * takes the balance, so the count-up is display alone and closing the screen early loses no money.
 * Two delayed calls follow: the stars, then ScoreCounter, which starts the CountUp coroutine.
 * CountUp ends by showing the buttons and freezing game time, while DoubleReward can add to the
 * stored balance independently of it.
 */
#include "game/level_play/MoneyCounterAdd.h"

#include <string>

#include "engine/audio/AudioSource.h"
#include "engine/ui/Text.h"
#include "game/level_play/LevelManger.h"
#include "game/level_play/LevelProperties.h"
#include "game/saved_progress/Data.h"
#include "game/saved_progress/PrefsManager.h"

namespace {
// Binding happens when this constant is initialised, before any instance of the component has to
// exist.
const bool kDoubleRewardBound = Data::BindGrant(4, &MoneyCounterAdd::DoubleReward);

void Show(const Ref<GameObject>& obj, bool on) {
    if (GameObject* g = obj.get()) g->SetActive(on);
}
void Write(const std::vector<Ref<Text>>& texts, size_t i, int value) {
    if (i < texts.size())
        if (Text* t = texts[i].get()) t->text = std::to_string(value);
}
}  // namespace

void MoneyCounterAdd::OnEnable() {
    LevelManger* manager = LevelManger::instance.get();
    LevelProperties* level = manager ? manager->CurrentLevelProperties.get() : nullptr;
    reward = level ? level->Reward : 0;
    const int coins = manager ? manager->coinsCounter : 0;
    PrefsManager::SetCoinsValue(PrefsManager::GetCoinsValue() + reward);
    // Free-roam coins were banked as they were picked up; banking them here again would pay twice.
    if (PrefsManager::GetGameMode() != "free") PrefsManager::SetCoinsValue(PrefsManager::GetCoinsValue() + coins);
    // Read after the deposits: with 5000 stored, a reward of 1000 and 150 coins, the last figure
    // is 6150, or 6000 in free roam, where the 5000 already includes the coins.
    addCointList = {coins, reward, PrefsManager::GetCoinsValue()};
    // The tick waits run on game time, so the count would stall if it were still frozen.
    time().SetTimeScale(1);
    Invoke("StartOn", [this] { StartOn(); }, 0.5f);
    Invoke("ScoreCounter", [this] { ScoreCounter(); }, 3.0f);
}

void MoneyCounterAdd::OnDisable() {
    // A screen closed and opened again must not count twice.
    CancelInvoke();
    counting_ = false;
}

void MoneyCounterAdd::StartOn() { Show(startsObj, true); }

void MoneyCounterAdd::ScoreCounter() {
    if (!gameObject().activeInHierarchy()) return;  // the screen was closed before counting began
    StartCoroutine(CountUp());
}

Routine MoneyCounterAdd::CountUp() {
    counting_ = true;
    for (size_t i = 0; i < addCointList.size(); ++i) {
        const int figure = addCointList[i];
        tempMoney = 0;
        numOfiteration = i == 0 ? 3 : 30;
        // Integer division loses the remainder, which is added after the last tick: 1000 over 30
        // ticks gives steps of 33, reaches 990, then jumps by 10 to 1000.
        const int step = figure / numOfiteration;
        const int rest = figure % numOfiteration;
        for (int tick = 0; tick < numOfiteration; ++tick) {
            if (AudioSource* source = coinsSource.get()) source->PlayOneShot(coinsCountSound);
            tempMoney += step;
            Write(rewradMoneyText, i, tempMoney);
            co_await WaitForSeconds{rate};
        }
        tempMoney += rest;
        Write(rewradMoneyText, i, tempMoney);
        if (AudioSource* source = coinsSource.get()) source->Stop();
    }
    Show(AllButton, true);
    const int coins = addCointList.empty() ? 0 : addCointList[0];
    Write(rewradMoneyText, 0, coins);
    Write(rewradMoneyText, 1, reward);
    // The stored balance, so a reward doubled during the count shows in it.
    Write(rewradMoneyText, 2, PrefsManager::GetCoinsValue());
    addCointList.clear();
    counting_ = false;
    time().SetTimeScale(0);
}

// The reward field keeps its single value, so this pays exactly one more share: 1000 was banked on
// opening, another 1000 now, and the text reads 2000.
void MoneyCounterAdd::DoubleReward() {
    Show(DoubleRewardBtn, false);
    PrefsManager::SetCoinsValue(PrefsManager::GetCoinsValue() + reward);
    Write(rewradMoneyText, 2, PrefsManager::GetCoinsValue());
    Write(rewradMoneyText, 1, 2 * reward);
}
