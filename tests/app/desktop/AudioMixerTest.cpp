/*
 * Checks the desktop mixer by letting it fill a float buffer from the audio sources in a World and
 * comparing single samples. Most tests use clips of one constant level, so the expected output is
 * the sum of level times volume over the sources still sounding. Each test gets its own World and
 * mixer from the fixture, and sources added earlier in a test stay in the mix. The last test needs
 * neither and checks the engine note's frequency through a static function.
 */
#include "app/desktop/AudioMixer.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSettings.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"

namespace {

constexpr int kRate = 1000;  // small numbers: one output frame per clip sample at frequency 1000

class AudioMixerTest : public ::testing::Test {
protected:
    World w;
    AudioMixer mixer{kRate};

    // The clip and settings go in through the callback because no test calls Play: a source is
    // expected to be playing once it has been added.
    AudioSource* Source(AudioClipRef clip, float volume = 1, bool loop = false) {
        return w.CreateGameObject("speaker")->AddComponentWith<AudioSource>([&](AudioSource& s) {
            s.clip = std::move(clip);
            s.volume = volume;
            s.loop = loop;
        });
    }
    static AudioClipRef Constant(float value, int frames) {
        return AudioClip::FromSamples("tone", std::vector<float>(static_cast<size_t>(frames), value), 1, kRate);
    }
    // Output is interleaved stereo, so frame n sits at out[n * 2] and out[n * 2 + 1].
    std::vector<float> Mix(int frames) {
        std::vector<float> out(static_cast<size_t>(frames) * 2, 99.0f);  // stale data must be replaced
        mixer.Mix(w, out.data(), frames);
        return out;
    }
};

TEST_F(AudioMixerTest, PlaysAtTheSourcesEffectiveVolumeOnBothChannels) {
    struct Case {
        float volume, master;
        bool mute;
        float expected;
    };
    // Expected is the 0.5 sample times volume times master, or zero when muted; the third case
    // gives 0.5 * 0.5 * 0.5 = 0.125.
    for (const Case c : {Case{1, 1, false, 0.5f}, Case{0.5f, 1, false, 0.25f}, Case{0.5f, 0.5f, false, 0.125f},
                         Case{1, 1, true, 0.0f}}) {
        // With the fixture's world, the sources of earlier cases would add to the sum.
        World fresh;
        AudioMixer m{kRate};
        AudioSource* s = fresh.CreateGameObject("speaker")->AddComponentWith<AudioSource>([&](AudioSource& a) {
            a.clip = Constant(0.5f, 100);
            a.volume = c.volume;
            a.mute = c.mute;
        });
        ASSERT_TRUE(s->isPlaying());
        AudioListener::SetVolume(fresh, c.master);
        std::vector<float> out(20, 9);
        m.Mix(fresh, out.data(), 10);
        for (float v : out) EXPECT_NEAR(v, c.expected, 1e-5f) << c.volume << " " << c.master << " " << c.mute;
    }
}

TEST_F(AudioMixerTest, ClipsEndOrLoopAndOneShotsAddOnTop) {
    Source(Constant(0.25f, 10));                 // ends after 10 frames
    Source(Constant(0.125f, 10), 1, true);       // loops
    AudioSource* shots = Source(nullptr);
    shots->PlayOneShot(Constant(0.5f, 5), 0.5f);  // 0.25 for 5 frames
    // Thirty frames hold three passes of the 10-frame loop, so frame 20 starts the third.
    const std::vector<float> out = Mix(30);
    EXPECT_NEAR(out[0], 0.25f + 0.125f + 0.25f, 1e-5f);
    EXPECT_NEAR(out[7 * 2], 0.25f + 0.125f, 1e-5f);  // the one-shot is over
    EXPECT_NEAR(out[20 * 2], 0.125f, 1e-5f);         // only the loop is left
    EXPECT_NEAR(out[29 * 2 + 1], 0.125f, 1e-5f);
}

TEST_F(AudioMixerTest, SilentWhileHeldAndForClipsWithoutSamples) {
    Source(AudioClip::Silent("placeholder", 1));  // length but no samples: nothing to hear, nothing to fail
    for (float v : Mix(50)) EXPECT_EQ(v, 0.0f);

    Source(Constant(0.5f, 100));
    w.Service<AudioSettings>().pause = true;
    for (float v : Mix(10)) EXPECT_EQ(v, 0.0f);
    w.Service<AudioSettings>().pause = false;
    EXPECT_NEAR(Mix(10)[0], 0.5f, 1e-5f);
}

TEST_F(AudioMixerTest, FollowsTheSourceWhenItJumps) {
    std::vector<float> ramp(1000);  // one second
    // Each sample holds its own time in seconds, so the output shows the play position: after a
    // seek to 0.5 s, sample 500 reads 0.5.
    for (size_t i = 0; i < ramp.size(); ++i) ramp[i] = static_cast<float>(i) / 1000.0f;
    AudioSource* s = Source(AudioClip::FromSamples("ramp", ramp, 1, kRate));
    EXPECT_NEAR(Mix(1)[0], 0.0f, 1e-5f);
    s->SetTime(0.5f);  // a seek, well past the mixer's lead on the source
    EXPECT_NEAR(Mix(1)[0], 0.5f, 1e-5f);
    s->Stop();
    EXPECT_EQ(Mix(1)[0], 0.0f);
}

TEST(AudioMixerEngine, NoteRisesWithSpeedAndStaysInHearingRange) {
    EXPECT_LT(AudioMixer::EngineFrequency(0), AudioMixer::EngineFrequency(40));
    EXPECT_EQ(AudioMixer::EngineFrequency(-40), AudioMixer::EngineFrequency(40));  // reversing sounds the same
    EXPECT_LE(AudioMixer::EngineFrequency(1e9f), 400.0f);
    // Comparisons with NaN are false, so this also fails if NaN comes back out.
    EXPECT_GT(AudioMixer::EngineFrequency(std::numeric_limits<float>::quiet_NaN()), 20.0f);
}

}  // namespace
