// A whole objective level played as a player plays it, in the real
// "GamePlayOffroad" scene: the autopilot closes the objective panel, couples
// the tanker waiting in its zone, follows the checkpoints, fills the tanker at
// the station, reaches the destination; the level-complete screen banks the
// reward and the coins collected, unlocks the next level, and its next button
// leads on to the menu.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "app/autopilot/Autopilot.h"
#include "engine/core/Core.h"
#include "engine/prefs/ScopedPrefStore.h"
#include "engine/scene/SceneLoader.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiQuery.h"
#include "game/level_play/LevelManger.h"
#include "game/level_play/outcome/MoneyCounterAdd.h"
#include "game/level_play/outcome/UIManagerObject.h"
#include "game/saved_progress/PrefsManager.h"
#include "scenes/content/LevelDef.h"
#include "tests/scenes/AutopilotRun.h"

namespace {

/// Index of the first event containing `text`, or -1.
int IndexOf(const std::vector<std::string>& events, const std::string& text) {
    const auto it = std::find_if(events.begin(), events.end(),
                                 [&](const std::string& e) { return e.find(text) != std::string::npos; });
    return it == events.end() ? -1 : static_cast<int>(it - events.begin());
}

std::string TextOf(const GameObject* screen, const char* name) {
    for (const Text* t : screen->GetComponentsInChildren<Text>(true))
        if (t->gameObject().name == name) return t->text;
    return "(no text " + std::string(name) + ")";
}

}  // namespace

// Level 11: the tanker waits in a coupling zone, a "Park" station sits between the
// third and fourth of six checkpoints, and the destination lies beyond.
TEST(LevelPlayThrough, CoupleFillDeliverAndMoveOn) {
    constexpr int kLevel = 11;
    constexpr int kCoinsBefore = 500;
    LevelDef def;
    ContentErrors content;
    ASSERT_TRUE(LoadLevel(kModeChallange, kLevel, def, content));
    ASSERT_TRUE(def.attach && def.finish && def.stations.size() == 1) << "level 11 changed shape";

    ScopedPrefStore prefs;
    PrefsManager::SetCoinsValue(kCoinsBefore);
    PrefsManager::SetLevelLocking(kLevel);  // the level being played is the highest unlocked
    AutopilotRun run(kLevel);
    ASSERT_TRUE(run.Started());
    // The balance just before the complete screen (bonus rings bank the moment they are driven through).
    int balanceBefore = kCoinsBefore;
    while (run.Frame()) {
        if (UIManagerObject* ui = UIManagerObject::instance.get(); ui && !ui->levelComplete)
            balanceBefore = PrefsManager::GetCoinsValue();
    }

    const RunResult r = run.runner.Result();
    ASSERT_EQ(r.result, "complete") << Joined(r.events);
    // The player's path, in order.
    int previous = -1;
    for (const std::string step : {"level started: challange level 11", "coupling zone reached", "tanker coupled",
                                   "checkpoint 1 of 6", "checkpoint 3 of 6", "filling station reached",
                                   "station filled", "checkpoint 6 of 6", "destination reached", "level complete"}) {
        const int at = IndexOf(r.events, step);
        EXPECT_GT(at, previous) << step << " missing or out of order\n" << Joined(r.events);
        previous = std::max(previous, at);
    }
    const std::vector<std::string>& pressed = run.runner.autopilot()->pressed();
    EXPECT_NE(std::find(pressed.begin(), pressed.end(), "OkButton"), pressed.end()) << "objective panel not closed";

    // The complete screen banked the reward and the coins at once.
    UIManagerObject* ui = UIManagerObject::instance.get();
    ASSERT_NE(ui, nullptr);
    GameObject* screen = ui->levelCompleteMenu.get();
    ASSERT_TRUE(screen && screen->activeInHierarchy());
    const int coins = LevelManger::instance->coinsCounter;
    EXPECT_GT(coins, 0) << "no coins picked up on the way";
    EXPECT_EQ(r.coins, coins);
    const int reward = def.properties.Reward;
    EXPECT_GE(balanceBefore, kCoinsBefore);
    EXPECT_EQ(PrefsManager::GetCoinsValue(), balanceBefore + reward + coins);
    EXPECT_EQ(r.balance, balanceBefore + reward + coins);
    EXPECT_EQ(PrefsManager::GetLevelLocking(), kLevel + 1);

    // The count-up ends with the figures and the buttons shown.
    const MoneyCounterAdd* counter = screen->GetComponent<MoneyCounterAdd>();
    ASSERT_NE(counter, nullptr);
    const Button* next = UiQuery::FindButton(screen, "NextButton");
    ASSERT_NE(next, nullptr);
    for (int frame = 0; frame < 60 * 20 && !next->IsInteractable(); ++frame) run.world.Step();
    ASSERT_TRUE(next->IsInteractable()) << "the screen's buttons never appeared";
    EXPECT_FALSE(counter->counting());
    EXPECT_EQ(TextOf(screen, "CoinsText"), std::to_string(coins));
    EXPECT_EQ(TextOf(screen, "RewardText"), std::to_string(reward));
    EXPECT_EQ(TextOf(screen, "BalanceText"), std::to_string(balanceBefore + reward + coins));

    // Next: the level after, by way of the menu (from the third level on).
    ASSERT_TRUE(UiQuery::Press(screen, "NextButton"));
    EXPECT_EQ(PrefsManager::GetCurrentLevel(), kLevel + 1);
    const SceneLoader* loader = run.world.FindObjectOfType<SceneLoader>();
    ASSERT_NE(loader, nullptr);
    EXPECT_TRUE(loader->isLoading());
    EXPECT_EQ(loader->loadingScene(), "MenuScene");
    for (int frame = 0; frame < 60 * 15 && run.world.sceneName() != "MenuScene"; ++frame) run.world.Step();
    EXPECT_EQ(run.world.sceneName(), "MenuScene");
}
