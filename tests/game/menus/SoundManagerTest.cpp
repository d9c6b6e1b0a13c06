/*
 * Drives the sound manager through creation, a scene load, one-shot effects, horn variants and the
 * reverse warning, and reads clips, volumes and play times back from its audio sources. Most tests
 * use the shared fixture, where `effects` is null until MakeManager() has run; the first builds a
 * world of its own for each case. Tests move time on with Step() and RunFor(), choosing waits just
 * before and just after a moment of change.
 */
#include <gtest/gtest.h>

#include "engine/prefs/PlayerPrefs.h"
#include "game/menus/SoundPause.h"
#include "tests/game/menus/SoundTestScene.h"

using sound_test::SoundScene;

class SoundManagerTest : public SoundScene {};

TEST_F(SoundManagerTest, CreationPlaysMenuMusicAndPicksTheStoredTrackFallingBackToTrackZero) {
    struct Case {
        int stored;
        int expected;
    };
    // Three tracks give the valid indices 0 to 2: 3 is the first past the end, 7 lies further out
    // and -1 below the start, so these three expect track 0.
    for (const Case c : {Case{1, 1}, Case{2, 2}, Case{3, 0}, Case{7, 0}, Case{-1, 0}}) {
        SCOPED_TRACE(c.stored);
        // The world is declared after the store and so is destroyed before it, while the case's
        // preferences are still in place.
        ScopedPrefStore fresh;
        World world;
        PlayerPrefs::SetInt("CurrentBgMusic", c.stored);
        GameObject* root = world.CreateGameObject("SoundManager");
        root->SetActive(false);
        AudioSource* src = root->AddComponent<AudioSource>();
        src->playOnAwake = false;
        AudioClipRef menu = AudioClip::Silent("menu", 10);
        std::vector<AudioClipRef> tracks = {AudioClip::Silent("a", 1), AudioClip::Silent("b", 1),
                                            AudioClip::Silent("c", 1)};
        SoundManager* made = root->AddComponentWith<SoundManager>([&](SoundManager& s) {
            s.menuSound = menu;
            s.allBgSounds = tracks;
        });
        root->SetActive(true);
        EXPECT_EQ(SoundManager::Instance.get(), made);
        EXPECT_EQ(made->_audioSource.get(), src);
        EXPECT_EQ(src->clip, menu);
        EXPECT_TRUE(src->clipPlaying());
        EXPECT_EQ(made->BgSound, tracks[static_cast<size_t>(c.expected)]);
        EXPECT_EQ(PlayerPrefs::GetInt("CurrentBgMusic"), c.stored) << "reading never rewrites the stored index";
    }
}

TEST_F(SoundManagerTest, OneInstanceSurvivesSceneLoadsAndKeepsItsMusicPlaying) {
    SoundManager* first = MakeManager();
    w.RunFor(1);
    // This call also points `music` and `effects` at the second copy's sources, so the checks
    // below go through `first` instead.
    w.RequestSceneSwitch("MenuScene", [this](World&) { MakeManager(); });
    w.Step();
    w.Step();
    EXPECT_EQ(SoundManager::Instance.get(), first);
    EXPECT_EQ(w.FindObjectsOfType<SoundManager>().size(), 1u) << "the second copy removed its object";
    EXPECT_TRUE(first->_audioSource->clipPlaying());
    EXPECT_GT(first->_audioSource->time(), 0.9f) << "the menu music ran on through the load, not restarted";
}

TEST_F(SoundManagerTest, OneShotCutsThePreviousEffectWhileTheHornOverlapsIt) {
    SoundManager* m = MakeManager();
    m->PlayBubbleSound();
    w.RunFor(0.1);
    // The bubble clip lasts 0.3 s and is still playing at 0.1 s, so the click really has something
    // to cut.
    m->PlayOneShotSounds(m->click);
    EXPECT_EQ(effects->clip, m->click) << "the bubble was cut off";
    EXPECT_LT(effects->time(), 0.01f);

    m->PlayHornSound();
    w.RunFor(0.1);
    // The 0.8 s horn is only 0.1 s in, so both variants start while it sounds.
    m->PlayHorn();
    m->PlayHorn();
    EXPECT_EQ(effects->clip, m->horn) << "the horn variants play beside the effect, not instead of it";
    EXPECT_TRUE(effects->clipPlaying());
    ASSERT_EQ(effects->oneShots().size(), 2u);
    EXPECT_EQ(effects->oneShots()[0].clip, m->hornClips[1]) << "the first press after creation plays variant 1";
    EXPECT_EQ(effects->oneShots()[1].clip, m->hornClips[2]);
    m->PlayHorn();
    EXPECT_EQ(m->currentClip, 0) << "wraps after the last variant";
    EXPECT_EQ(effects->oneShots().back().clip, m->hornClips[0]);

    // With one variant left the index can only be 0. That press makes the fourth one-shot and the
    // press on the empty list adds none, hence the count of 4.
    m->hornClips.resize(1);
    m->PlayHorn();
    EXPECT_EQ(m->currentClip, 0);
    m->hornClips.clear();
    m->PlayHorn();  // nothing to play, and no fault
    EXPECT_EQ(effects->oneShots().size(), 4u);
}

TEST_F(SoundManagerTest, OneShotWithVolumeKeepsThatVolume) {
    SoundManager* m = MakeManager();
    m->PlayOneShotSounds(m->click, 0.4f);
    m->PlayOneShotSounds(m->bubblesound);
    EXPECT_FLOAT_EQ(effects->volume, 0.4f);
    EXPECT_EQ(effects->clip, m->bubblesound);
}

TEST_F(SoundManagerTest, ReverseWarningLowersEffectsForFiveRealSecondsEvenWhilePaused) {
    SoundManager* m = MakeManager();
    effects->volume = 0.8f;
    w.time().SetTimeScale(0);
    m->playreverseSound();
    EXPECT_EQ(effects->clip, m->reversesound);
    EXPECT_FLOAT_EQ(effects->volume, 0.1f);
    // The two runs end at 4.9 s and 5.1 s, on either side of the moment the volume comes back.
    w.RunFor(4.9);
    EXPECT_FLOAT_EQ(effects->volume, 0.1f);
    w.RunFor(0.2);
    EXPECT_FLOAT_EQ(effects->volume, 0.8f) << "real time ran on at time scale 0";
}

TEST_F(SoundManagerTest, TwoWarningsWithinFiveSecondsPutBackTheVolumeFromBeforeTheFirst) {
    SoundManager* m = MakeManager();
    effects->volume = 0.8f;
    m->playreverseSound();
    w.RunFor(2);
    m->playreverseSound();  // remembers nothing new: the volume is the lowered 0.1
    // Counted from the first warning this is 5.1 s: past its own end at 5 s, but short of the
    // second one's at 2 + 5 = 7 s. The next run reaches 7.1 s.
    w.RunFor(3.1);
    EXPECT_FLOAT_EQ(effects->volume, 0.1f) << "the second warning still holds it down";
    w.RunFor(2);
    EXPECT_FLOAT_EQ(effects->volume, 0.8f) << "not stuck at 0.1 once the last warning is over";

    m->playreverseSound();
    w.RunFor(1);
    m->PlayOneShotSounds(m->click, 0.5f);  // a volume set on purpose meanwhile stays
    w.RunFor(4.1);
    EXPECT_FLOAT_EQ(effects->volume, 0.5f);
}

TEST_F(SoundManagerTest, SoundPauseWarnsFourTimesAboutOnePointOneSecondsApart) {
    MakeManager();
    SoundPause* pause = w.CreateGameObject("reverse")->AddComponent<SoundPause>();
    std::vector<double> starts;
    bool was = false;
    // Four starts 1.1 s apart end near 3.4 s; six seconds of frames would also catch a fifth near
    // 4.5 s.
    for (int frame = 0; frame < 60 * 6; ++frame) {
        w.Step();
        const bool now = effects->clipPlaying();
        // Only the change from silent to playing counts as a start. The reverse clip lasts 0.05 s,
        // so it falls silent between warnings.
        if (now && !was) starts.push_back(w.time().time());
        was = now;
    }
    EXPECT_EQ(pause->count, 4);
    ASSERT_EQ(starts.size(), 4u);
    EXPECT_NEAR(starts[0], 0.1, 0.04);
    for (size_t i = 1; i < starts.size(); ++i) EXPECT_NEAR(starts[i] - starts[i - 1], 1.1, 0.04);
}
