#include "game/level_play/outcome/MoneyCounterAdd.h"

#include "game/common/ShowObject.h"
#include "game/level_play/LevelManger.h"
#include "game/level_play/LevelProperties.h"
#include "game/saved_progress/Data.h"
#include "game/saved_progress/PrefsManager.h"

namespace {
const bool kDoubleRewardBound = Data::BindGrant(4, &MoneyCounterAdd::DoubleReward);
}  // namespace

void MoneyCounterAdd::OnEnable() {
    LevelManger* manager = LevelManger::instance.get();
    LevelProperties* level = manager ? manager->CurrentLevelProperties.get() : nullptr;
    reward = level ? level->Reward : 0;
    const int coins = manager ? manager->coinsCounter : 0;
    PrefsManager::SetCoinsValue(PrefsManager::GetCoinsValue() + reward);
    // Free-roam coins were banked as they were picked up; banking them here again would pay twice.
    if (!PrefsManager::Rules().banksCoinsAtOnce) PrefsManager::SetCoinsValue(PrefsManager::GetCoinsValue() + coins);
    addCointList = {coins, reward, PrefsManager::GetCoinsValue()};
    time().SetTimeScale(1);
    Invoke("StartOn", [this] { StartOn(); }, 0.5f);
    Invoke("ScoreCounter", [this] { ScoreCounter(); }, 3.0f);
}

void MoneyCounterAdd::Validate(std::vector<std::string>& missing) const {
    MoneyCounter::Validate(missing);
    Require(missing, "startsObj", startsObj);
    Require(missing, "DoubleRewardBtn", DoubleRewardBtn);
}

void MoneyCounterAdd::OnDisable() {
    // A screen closed and opened again must not count twice: two count-ups at once share the figure
    // being counted, and the first to end freezes the clock on the other's half-counted figure.
    CancelInvoke();
    counting_ = false;
}

void MoneyCounterAdd::StartOn() { Show(startsObj, true); }

void MoneyCounterAdd::ShowTotals() {
    const int coins = addCointList.empty() ? 0 : addCointList[0];
    Write(0, coins);
    Write(1, reward);
    // The stored balance, so a reward doubled during the count shows in it.
    Write(2, PrefsManager::GetCoinsValue());
    time().SetTimeScale(0);
}

void MoneyCounterAdd::DoubleReward() {
    Show(DoubleRewardBtn, false);
    PrefsManager::SetCoinsValue(PrefsManager::GetCoinsValue() + reward);
    Write(2, PrefsManager::GetCoinsValue());
    Write(1, 2 * reward);
}
