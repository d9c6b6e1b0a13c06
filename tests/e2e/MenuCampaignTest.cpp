// The game played end to end, headless, the way a new player meets it: the
// splash, the menu (privacy dialog, mode choice, level list, showroom), level
// 1, Next straight into level 2, Next back to the menu, which opens on the mode
// choice with level 3 as the list's current level; coins buy the second truck
// in the showroom and level 3 is played with it. Then the command line's
// --campaign does three levels on its own.

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <sys/wait.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/autopilot/Autopilot.h"
#include "app/headless/Runner.h"
#include "engine/core/Core.h"
#include "engine/prefs/ScopedPrefStore.h"
#include "engine/ui/UiQuery.h"
#include "game/level_play/LevelManger.h"
#include "game/menus/DogSelectionManager.h"
#include "game/menus/LevelLockingCheck.h"
#include "game/saved_progress/PrefsManager.h"
#include "tests/app/GameProcess.h"

namespace fs = std::filesystem;

namespace {

constexpr const char* kMenu = "MenuScene";
constexpr const char* kGameplay = "GamePlayOffroad";
/// A fixed day, so the daily reward offers the same claim on any machine.
constexpr const char* kToday = "2026-03-02";

std::string Joined(const std::vector<std::string>& lines) {
    std::string out;
    for (const std::string& l : lines) out += l + "\n";
    return out;
}

bool Has(const std::vector<std::string>& events, const std::string& text) {
    return std::any_of(events.begin(), events.end(),
                       [&](const std::string& e) { return e.find(text) != std::string::npos; });
}

/// `wanted` appear in `seen` in this order (others in between).
::testing::AssertionResult InOrder(const std::vector<std::string>& seen, const std::vector<std::string>& wanted) {
    auto at = seen.begin();
    for (const std::string& w : wanted) {
        at = std::find(at, seen.end(), w);
        if (at == seen.end()) return ::testing::AssertionFailure() << "no \"" << w << "\" in order in:\n" << Joined(seen);
        ++at;
    }
    return ::testing::AssertionSuccess();
}

struct MenuRun {
    ScopedPrefStore prefs;
    World world;
    std::unique_ptr<Runner> runner;

    explicit MenuRun(RunOptions options) {
        options.printEvents = false;
        runner = std::make_unique<Runner>(world, std::move(options));
        std::string error;
        EXPECT_TRUE(runner->Start(error)) << error;
    }
    /// Plays frames until `done` holds after one (true), or the run ends or `seconds`
    /// of real time pass (false).
    bool Until(const std::function<bool()>& done, double seconds) {
        const double end = world.time().unscaledTime() + seconds;
        while (!runner->done() && world.time().unscaledTime() < end) {
            runner->BeforeFrame();
            world.Step();
            runner->AfterFrame();
            if (done()) return true;
        }
        return false;
    }
    /// Frames with the autopilot's hands off (the test presses instead).
    void HandsOff(int frames) {
        for (int i = 0; i < frames; ++i) {
            world.Step();
            runner->AfterFrame();
        }
    }
    /// Presses a shown button, waiting a few frames for it to wake up; false if it never could be.
    bool Press(const char* name) {
        for (int i = 0; i < 30; ++i) {
            if (UiQuery::Press(world, name)) return true;
            HandsOff(1);
        }
        return false;
    }
    bool Shown(const char* name) const { return world.Find(name) != nullptr; }
    const std::vector<std::string>& pressed() const { return runner->autopilot()->pressed(); }
    std::string Events() const { return Joined(runner->Result().events); }
};

}  // namespace

TEST(MenuCampaign, ANewPlayerGoesFromTheSplashThroughTheMenuToLevelThreeInABoughtTruck) {
    RunOptions o;
    o.campaign = 3;
    o.date = kToday;
    MenuRun run(o);
    EXPECT_EQ(run.runner->startScene(), "splash");

    // The splash waits for an app-open advert (5 s with one, 13 s without), then the menu.
    ASSERT_TRUE(run.Until([&] { return run.world.sceneName() == kMenu; }, 30)) << run.Events();
    EXPECT_GE(run.world.time().unscaledTime(), 5.0);
    // Level 1, then Next straight into level 2, then Next back to the menu.
    ASSERT_TRUE(run.Until([&] { return run.world.sceneName() == kGameplay; }, 60)) << run.Events();
    ASSERT_TRUE(run.Until([&] { return run.runner->levels().size() == 2; }, 600)) << run.Events();
    ASSERT_TRUE(run.Until([&] { return run.world.sceneName() == kMenu; }, 60)) << run.Events();
    const size_t pressedOnArrival = run.pressed().size();
    ASSERT_TRUE(run.Until([&] { return run.Shown("ModeSelection"); }, 2)) << run.Events();
    EXPECT_EQ(run.pressed().size(), pressedOnArrival) << "the menu itself opens on the mode choice";
    for (int level = 0; level < 2; ++level) {
        SCOPED_TRACE("level " + std::to_string(level + 1));
        EXPECT_EQ(run.runner->levels()[level].level, level + 1);
        EXPECT_EQ(run.runner->levels()[level].result, "complete");
    }

    // The objective list shows level 3 as the current level: 1 and 2 open, 4 locked.
    ASSERT_TRUE(run.Until([&] { return run.Shown("levelSelectionCanvas"); }, 20)) << Joined(run.pressed());
    GameObject* level3 = run.world.Find("Level3");
    GameObject* level2 = run.world.Find("Level2");
    GameObject* level4 = run.world.Find("Level4");
    ASSERT_TRUE(level2 && level3 && level4) << "the objective list's buttons";
    auto part = [](GameObject* button, int index) {
        GameObject* p = LevelLockingCheck::Part(*button, index);
        return p && p->activeSelf();
    };
    EXPECT_TRUE(part(level3, LevelLockingCheck::kCurrent));
    EXPECT_FALSE(part(level3, LevelLockingCheck::kLock));
    EXPECT_TRUE(part(level2, LevelLockingCheck::kOpen));
    EXPECT_FALSE(part(level2, LevelLockingCheck::kCurrent));
    EXPECT_TRUE(part(level4, LevelLockingCheck::kLock));

    // In the showroom: exactly the second truck's price, spent on it.
    ASSERT_TRUE(run.Until([&] { return run.Shown("dogSelectionCanvas"); }, 30)) << Joined(run.pressed());
    ASSERT_NE(DogSelectionManager::instance, nullptr);
    ASSERT_GE(DogSelectionManager::instance->Prices.size(), 2u);
    const int price = DogSelectionManager::instance->Prices[1];
    PrefsManager::SetCoinsValue(price);
    ASSERT_TRUE(run.Press("nextBtn"));
    EXPECT_EQ(PrefsManager::GetSelectedPlayerValue(), 1);
    ASSERT_TRUE(run.Press("unlockPlayerButton"));
    EXPECT_EQ(PrefsManager::GetCoinsValue(), 0);
    EXPECT_EQ(PrefsManager::GetPlayerState(1), 1);
    ASSERT_TRUE(run.Press("Play"));

    // Level 3 with the bought truck ends the campaign.
    ASSERT_TRUE(run.Until([&] { return run.runner->done(); }, 600)) << run.Events();
    const RunResult r = run.runner->Result();
    EXPECT_EQ(r.result, "complete") << Joined(r.events);
    ASSERT_EQ(r.levels.size(), 3u) << Joined(r.events);
    EXPECT_EQ(r.levels[2].level, 3);
    EXPECT_EQ(r.levels[2].vehicle, 1);
    EXPECT_EQ(r.levels[2].result, "complete");
    EXPECT_TRUE(Has(r.events, "level started: challange level 3, vehicle 1")) << Joined(r.events);

    // The way there, pressed as a player would.
    EXPECT_TRUE(InOrder(run.pressed(), {"AcceptPolicyButton", "PlayButton", "ChallangeModeButton", "Level1", "Play",
                                        "NextButton", "NextButton", "ChallangeModeButton", "Level3"}));
    // Once a level was played the daily reward is offered: claimed, then closed.
    EXPECT_TRUE(InOrder(run.pressed(), {"NextButton", "NextButton", "ClaimButton", "DailyRewardClose", "Level3"}));
    for (const char* screen : {"Privacy", "MainMenu", "ModeSelection", "LevelSelection", "VehicleSelection", "DailyReward"})
        EXPECT_TRUE(Has(r.events, "screen \"" + std::string(screen) + "\" opened")) << screen << "\n" << Joined(r.events);
}

namespace {

class MenuCampaignCli : public GameProcessTest {
protected:
    MenuCampaignCli() : GameProcessTest("crudehaul-e2e-") {}
};

}  // namespace

TEST_F(MenuCampaignCli, CampaignOfThreeCompletesThreeLevels) {
    const fs::path out = dir / "out.txt";
    const std::string command = std::string("SDL_AUDIODRIVER=dummy ASAN_OPTIONS=detect_leaks=0 '") + kExe +
                                "' --headless --campaign 3 --date " + kToday + " --data-dir '" +
                                (dir / "data").string() + "' >'" + out.string() + "' 2>&1";
    const int raw = std::system(command.c_str());
    std::ifstream in(out);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    ASSERT_TRUE(WIFEXITED(raw) && WEXITSTATUS(raw) == 0) << Joined(lines);
    ASSERT_FALSE(lines.empty());
    const nlohmann::json result = nlohmann::json::parse(lines.back(), nullptr, false);
    ASSERT_TRUE(result.is_object()) << Joined(lines);
    EXPECT_EQ(result["result"], "complete") << Joined(lines);
    EXPECT_EQ(result["level"], 3);
    ASSERT_TRUE(result["levels"].is_array()) << lines.back();
    ASSERT_EQ(result["levels"].size(), 3u) << lines.back();
    for (int i = 0; i < 3; ++i) {
        const nlohmann::json& level = result["levels"][i];
        EXPECT_EQ(level["mode"], "challange");
        EXPECT_EQ(level["level"], i + 1);
        EXPECT_EQ(level["result"], "complete");
        EXPECT_GT(level["game_seconds"].get<double>(), 10);
        for (const char* key : {"vehicle", "coins"}) EXPECT_TRUE(level[key].is_number_integer()) << key;
    }
    const std::string all = Joined(lines);
    for (const char* event : {"scene \"MenuScene\" loaded", "screen \"MainMenu\" opened", "screen \"LevelSelection\" opened"})
        EXPECT_NE(all.find(event), std::string::npos) << event << "\n" << all;
}
