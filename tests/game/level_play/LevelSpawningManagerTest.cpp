/*
 * Checks which template the spawner copies for a saved level number. A test row writes the level
 * to a scoped preference store, gives a spawner three templates, runs one frame, then compares the
 * copy's name and the level saved afterwards.
 */
#include "engine/core/Core.h"
#include "engine/prefs/ScopedPrefStore.h"
#include "game/level_play/LevelSpawningManager.h"
#include "game/saved_progress/PrefsManager.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

struct Spawn {
    int level;
    const char* expected;  // name of the copy, or null for none
    int levelAfter;
};

class LevelSpawningManagerTest : public ::testing::TestWithParam<Spawn> {};

TEST_P(LevelSpawningManagerTest, CopiesTheChosenTemplateAndRestartsFromLevelOneAtTwenty) {
    const Spawn& s = GetParam();
    ScopedPrefStore prefs;
    World w;
    PrefsManager::SetCurrentLevel(s.level);
    auto level = [](const char* name) { return std::make_shared<Prefab>(name, [](GameObject&) {}); };
    LevelSpawningManager* spawner = w.CreateGameObject("Spawner")->AddComponentWith<LevelSpawningManager>(
        [&](LevelSpawningManager& m) { m.levels = {level("L1"), level("L2"), level("L3")}; });
    w.RunFrames(1);
    if (s.expected)
        EXPECT_EQ(spawner->spawnedLevel->name, s.expected);
    else
        EXPECT_EQ(spawner->spawnedLevel.get(), nullptr);
    EXPECT_EQ(PrefsManager::GetCurrentLevel(), s.levelAfter);
}

// With three templates, level 2 takes the second, "L2". Level 20 is saved back as 1 and takes
// "L1". Levels 7 and 0 match no template, so the copy stays null and the saved number is left
// alone.
INSTANTIATE_TEST_SUITE_P(Levels, LevelSpawningManagerTest,
                         ::testing::Values(Spawn{2, "L2", 2}, Spawn{20, "L1", 1}, Spawn{7, nullptr, 7},
                                           Spawn{0, nullptr, 0}));

}  // namespace
