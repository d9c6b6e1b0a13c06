/*
 * Checks the shop that pays coins for watched videos: each offer keeps a stored count, pays when
 * the count reaches its target and starts over. Watch() plays one video by pressing the offer and
 * then raising the reward callback held in Data, so the press has to come first. Results are read
 * from the preferences, the coin balance and the labels.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/core/Core.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/prefs/ScopedPrefStore.h"
#include "engine/ui/Text.h"
#include "game/menus/StoreScript.h"
#include "game/saved_progress/Data.h"
#include "game/saved_progress/PrefsManager.h"

namespace {

// Two offers: 300 coins for 2 videos, 1000 coins for 5.
class StoreTest : public ::testing::Test {
protected:
    StoreTest() { w.simulatedClock()->SetFrameStep(0.02); }

    Text* Label(const std::string& name, GameObject* parent) {
        return w.CreateGameObject(name, parent)->AddComponent<Text>();
    }
    StoreScript* MakeStore() {
        GameObject* panel = w.CreateGameObject("StorePanel");
        StoreScript* s = panel->AddComponentWith<StoreScript>([&](StoreScript& st) {
            st.numberOfvideo = {2, 5};
            st.reward = {300, 1000};
            for (int k = 0; k < 2; ++k) {
                st.watchvideoCount.push_back(Label("Count" + std::to_string(k), panel));
                st.rewardText.push_back(Label("Reward" + std::to_string(k), panel));
            }
            st.money = Label("money", panel);
            st.cashtext = Label("cashtext", panel);
        });
        // This frame fills the labels, so a test that wants a stored count shown writes it before
        // calling MakeStore().
        w.Step();
        return s;
    }
    /// One watched video for offer `k`, as the offer button and the reward router deliver it.
    void Watch(StoreScript& s, int k) {
        s.ShowRewardedAd(k);
        // On a mismatch ASSERT_EQ leaves only this helper, not the calling test; it also needs the
        // helper to return void.
        ASSERT_EQ(Data::AdType, 6);
        Data::RewardedAdWatched();
    }
    // A missing key reads as 0 too, so this cannot tell a count that was reset from one never
    // written.
    static int Stored(int k) { return PlayerPrefs::GetInt("GetWatchVideo" + std::to_string(k), 0); }

    ScopedPrefStore prefs;
    World w;
};

}  // namespace

TEST_F(StoreTest, FirstFrameShowsEveryOffersProgressAndReward) {
    PrefsManager::SetCoinsValue(42);
    PlayerPrefs::SetInt("GetWatchVideo1", 3);
    StoreScript* s = MakeStore();
    EXPECT_EQ(StoreScript::instance.get(), s);
    EXPECT_EQ(s->watchvideoCount[0]->text, "0 / 2");
    EXPECT_EQ(s->watchvideoCount[1]->text, "3 / 5");
    EXPECT_EQ(s->rewardText[0]->text, "300");
    EXPECT_EQ(s->rewardText[1]->text, "1000");
    EXPECT_EQ(s->money->text, "42");
    PrefsManager::SetCoinsValue(50);
    w.Step();
    EXPECT_EQ(s->money->text, "50");
}

TEST_F(StoreTest, AnOfferPaysWhenItsCountIsReachedThenCountsAgainFromZero) {
    StoreScript* s = MakeStore();
    Watch(*s, 0);
    EXPECT_EQ(Stored(0), 1);
    EXPECT_EQ(PrefsManager::GetCoinsValue(), 0);
    EXPECT_EQ(s->watchvideoCount[0]->text, "1 / 2");

    Watch(*s, 0);
    EXPECT_EQ(PrefsManager::GetCoinsValue(), 300);
    EXPECT_EQ(Stored(0), 0);
    EXPECT_EQ(s->watchvideoCount[0]->text, "0 / 2");
    EXPECT_EQ(s->money->text, "300");
    EXPECT_EQ(s->cashtext->text, "300");

    Watch(*s, 0);
    Watch(*s, 0);
    EXPECT_EQ(PrefsManager::GetCoinsValue(), 600) << "and pays again";
    EXPECT_EQ(Stored(1), 0) << "the other offer is untouched";
}

TEST_F(StoreTest, ACountAlreadyPastTheTargetPaysOnceAndStartsOver) {
    // 7 is already past the target of 5. The next video pays 1000 and sets the count to 0 with no
    // surplus carried over, so the one after it shows "1 / 5".
    PlayerPrefs::SetInt("GetWatchVideo1", 7);  // the offer needed more videos once
    StoreScript* s = MakeStore();
    Watch(*s, 1);
    EXPECT_EQ(PrefsManager::GetCoinsValue(), 1000);
    EXPECT_EQ(Stored(1), 0);
    Watch(*s, 1);
    EXPECT_EQ(PrefsManager::GetCoinsValue(), 1000);
    EXPECT_EQ(s->watchvideoCount[1]->text, "1 / 5");
}

TEST_F(StoreTest, AVideoForAnOfferThatIsNotThereGrantsNothing) {
    StoreScript* s = MakeStore();
    // The offers are 0 and 1, so 5 lies past the end of both lists.
    s->CurrentVideoNo = 5;
    s->WatchStatus();
    EXPECT_EQ(PrefsManager::GetCoinsValue(), 0);
    EXPECT_FALSE(PlayerPrefs::HasKey("GetWatchVideo5"));
}
