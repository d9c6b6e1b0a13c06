// Every parking course can be parked by driving it: the autopilot plays each one
// through the runner in a real "GamePlayOffroad" scene (hurdles, security scan,
// bay) and must win it within the level's time without touching a hurdle. One
// course per test, so they run side by side. Put back at the start on the way,
// it plans again and still parks.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "app/autopilot/Autopilot.h"
#include "app/autopilot/ParkingDriver.h"
#include "app/headless/Runner.h"
#include "engine/core/Core.h"
#include "engine/prefs/ScopedPrefStore.h"
#include "game/level_play/LevelManger.h"
#include "scenes/content/LevelDef.h"
#include "tests/scenes/AutopilotRun.h"

namespace {

size_t Count(const std::vector<std::string>& events, const std::string& text) {
    return static_cast<size_t>(std::count_if(events.begin(), events.end(),
                                             [&](const std::string& e) { return e.find(text) != std::string::npos; }));
}

class ParkingDrive : public ::testing::TestWithParam<int> {};

}  // namespace

TEST_P(ParkingDrive, AutopilotParksWithoutTouchingAHurdle) {
    const int number = GetParam();
    LevelDef def;
    ContentErrors content;
    ASSERT_TRUE(LoadLevel(kModeParking, number, def, content));
    ScopedPrefStore prefs;
    World world;
    Runner runner(world, AutopilotRun::Quiet(RunOptions::AutopilotParking(number)));
    std::string error;
    ASSERT_TRUE(runner.Start(error)) << error;
    runner.RunHeadless();

    const RunResult r = runner.Result();
    ASSERT_EQ(r.result, "complete") << Joined(r.events);
    EXPECT_EQ(Count(r.events, "hurdle touched"), 0u) << Joined(r.events);
    EXPECT_EQ(Count(r.events, "parking spot reached"), 1u) << Joined(r.events);
    EXPECT_EQ(Count(r.events, "scan started"), def.scan ? 1u : 0u) << Joined(r.events);
    EXPECT_EQ(Count(r.events, "scan finished"), def.scan ? 1u : 0u) << Joined(r.events);
    // The win comes before the level's clock runs out (the complete screen follows 4 s after).
    ASSERT_EQ(r.levels.size(), 1u);
    EXPECT_LT(r.levels.front().gameSeconds, def.properties.levelTime) << Joined(r.events);
}

INSTANTIATE_TEST_SUITE_P(Parking, ParkingDrive, ::testing::Range(1, kParkingLevels + 1),
                         [](const ::testing::TestParamInfo<int>& level) {
                             return std::string(level.param < 10 ? "Course0" : "Course") + std::to_string(level.param);
                         });

// Put back at the start halfway along (the respawn button), the autopilot plans again from
// there and still parks.
TEST(ParkingDrive, PlansAgainWhenPutBackAtTheStart) {
    ScopedPrefStore prefs;
    World world;
    Runner runner(world, AutopilotRun::Quiet(RunOptions::AutopilotParking(3)));
    std::string error;
    ASSERT_TRUE(runner.Start(error)) << error;
    bool respawned = false;
    while (!runner.done()) {
        runner.BeforeFrame();
        world.Step();
        runner.AfterFrame();
        if (!respawned && world.time().time() > 8 && LevelManger::instance) {
            respawned = true;
            LevelManger::instance->RespawnNow();
        }
    }
    const RunResult r = runner.Result();
    ASSERT_TRUE(respawned);
    EXPECT_EQ(r.result, "complete") << Joined(r.events);
    EXPECT_EQ(Count(r.events, "hurdle touched"), 0u) << Joined(r.events);
    ASSERT_NE(runner.autopilot()->parking(), nullptr);
    EXPECT_GE(runner.autopilot()->parking()->plans(), 2);
}
