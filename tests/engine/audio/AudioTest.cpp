/*
 * Follows one audio source through playing, pausing, stopping and being disabled, and checks how
 * its volume is worked out. The clips are silent and have only a length, so the tests step the
 * World and ask what is still playing. A source has one main clip, which Play restarts, and a list
 * of one-shots that run beside it; isPlaying covers both, clipPlaying only the first.
 */
#include <gtest/gtest.h>

#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Core.h"

namespace {
// The World is declared first because the source's initializer uses it, and members are
// initialized in order of declaration.
struct AudioFixture : ::testing::Test {
    World world;
    AudioSource* source = world.CreateGameObject("effects")->AddComponent<AudioSource>();
    AudioClipRef click = AudioClip::Silent("click", 0.5f);
    AudioClipRef horn = AudioClip::Silent("horn", 1.0f);
};
}  // namespace

TEST_F(AudioFixture, PlayCutsTheClipWhileOneShotsOverlap) {
    source->PlayOneShot(horn);
    source->PlayOneShot(horn, 0.5f);
    EXPECT_EQ(source->oneShots().size(), 2u) << "one-shots overlap";
    source->clip = click;
    source->Play();
    world.RunFrames(15);
    source->Play();  // restarts: the first click is cut
    EXPECT_FLOAT_EQ(source->time(), 0.0f);
    EXPECT_EQ(source->oneShots().size(), 2u) << "Play leaves one-shots alone";
    // The restart gives the 0.5 s click another 30 frames, so it still plays after 29.
    world.RunFrames(29);
    EXPECT_TRUE(source->clipPlaying());
    world.Step();
    EXPECT_FALSE(source->clipPlaying()) << "a clip ends once its length has passed";
    EXPECT_TRUE(source->isPlaying()) << "the horns still sound";
    // 15 + 29 + 1 frames have passed since the horns began; 15 more make 60, their full second.
    world.RunFrames(15);
    EXPECT_FALSE(source->isPlaying());
}

TEST_F(AudioFixture, SoundRunsOnRealTimeButHoldsInTheBackgroundAndWhenPaused) {
    source->clip = click;
    source->Play();
    world.time().SetTimeScale(0);
    world.RunFrames(30);
    EXPECT_FALSE(source->isPlaying()) << "a paused game does not hold sound";

    source->Play();
    world.SetApplicationPaused(true);
    // Twice the click's length; it would have ended if time in the background counted.
    world.RunFrames(60);
    EXPECT_TRUE(source->isPlaying());
    world.SetApplicationPaused(false);
    source->Pause();
    world.RunFrames(60);
    EXPECT_FALSE(source->isPlaying());
    source->UnPause();
    EXPECT_TRUE(source->isPlaying());
    source->Stop();
    EXPECT_FALSE(source->isPlaying());
    source->loop = true;
    source->Play();
    world.RunFor(3);
    EXPECT_TRUE(source->isPlaying());
}

TEST_F(AudioFixture, ListenerVolumeIsPerWorldAndClamped) {
    EXPECT_FLOAT_EQ(AudioListener::GetVolume(), 1.0f);
    AudioListener::SetVolume(0.25f);
    // The setter called without a World reached this one.
    EXPECT_FLOAT_EQ(AudioListener::volume(world), 0.25f);
    source->volume = 0.5f;
    // Listener 0.25 times source 0.5.
    EXPECT_FLOAT_EQ(source->EffectiveVolume(), 0.125f);
    source->mute = true;
    EXPECT_FLOAT_EQ(source->EffectiveVolume(), 0.0f);
    AudioListener::SetVolume(world, 7);
    EXPECT_FLOAT_EQ(AudioListener::volume(world), 1.0f);
    AudioListener::SetVolume(world, -1);
    EXPECT_FLOAT_EQ(AudioListener::volume(world), 0.0f);
    // A second World starts at full volume while the first stays at 0.
    World other;
    EXPECT_FLOAT_EQ(AudioListener::volume(other), 1.0f);
}

TEST_F(AudioFixture, DisablingStopsAndPlayOnAwakeStartsWhenEnabled) {
    auto* go = world.CreateGameObject("music");
    go->SetActive(false);
    auto* music = go->AddComponentWith<AudioSource>([&](AudioSource& s) { s.clip = horn; });
    EXPECT_FALSE(music->isPlaying());
    go->SetActive(true);
    EXPECT_TRUE(music->isPlaying());
    music->PlayOneShot(click);
    music->SetEnabled(false);
    EXPECT_FALSE(music->isPlaying());
    EXPECT_TRUE(music->oneShots().empty());
}
