#include "game/saved_progress/Data.h"

#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/prefs/ScopedPrefStore.h"
#include "game/saved_progress/PrefsManager.h"

namespace {

TEST(DataTest, RewardsGrantByTheStoredCodeAndDropWhatHasNoTarget) {
    ScopedPrefStore prefs;
    LogCapture log;
    Data::AdType = 0;
    Data::RewardedAdWatched();
    EXPECT_EQ(log.Count("Reward Received"), 1);
    EXPECT_EQ(PrefsManager::GetCoinsValue(), 0);

    Data::AdType = 1;
    Data::RewardedAdWatched();
    Data::RewardedAdWatched();  // reported twice, granted twice
    EXPECT_EQ(PrefsManager::GetCoinsValue(), 2000);

    Data::AdType = 5;  // the gameplay scene is gone: nothing to respawn
    Data::RewardedAdWatched();
    EXPECT_EQ(log.Count("Reward Received"), 4);
    Data::AdType = 0;
}

}  // namespace
