/*
 * Drives the background music tray in a simulated world: stepping through the tracks, pausing, and
 * closing the tray after a quiet spell. Each test makes the sound manager first and then the tray,
 * calls the controller's methods directly, and reads the outcome from the manager, the music
 * source, the name label and the stored track index. Time moves only when a test runs the world,
 * so the 12 s limit can be checked closely from both sides.
 */
#include <gtest/gtest.h>

#include "engine/anim/Animation.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/ui/Text.h"
#include "game/menus/BgMusicChangeController.h"
#include "tests/game/menus/SoundTestScene.h"

namespace {

class BgMusicTrayTest : public sound_test::SoundScene {
protected:
    /// The tray as the menu carries it: its animation, the name label and the two buttons.
    BgMusicChangeController* MakeTray() {
        GameObject* tray = w.CreateGameObject("MusicTray");
        // Inactive while it is put together, so the controller does not open before its fields and
        // clips are set.
        tray->SetActive(false);
        anim = tray->AddComponent<Animation>();
        // With automatic playing off, an open clip that is playing was started by the controller.
        anim->playAutomatically = false;
        for (const char* name : {BgMusicChangeController::OpenClip, BgMusicChangeController::CloseClip}) {
            auto clip = std::make_shared<AnimationClip>();
            clip->name = name;
            clip->length = 0.5f;
            anim->AddClip(clip);
        }
        label = w.CreateGameObject("Name", tray)->AddComponent<Text>();
        GameObject* play = w.CreateGameObject("Play", tray);
        GameObject* pause = w.CreateGameObject("Pause", tray);
        play->SetActive(false);
        BgMusicChangeController* c = tray->AddComponentWith<BgMusicChangeController>([&](BgMusicChangeController& t) {
            t.playBtn = play;
            t.pauseBtn = pause;
            t.soundNameText = label;
            t.soundNames = {"Dust Road", "Pipeline Blues", "Night Haul"};
        });
        // Switching on here opens the tray and starts its 12 s count, so tests measure time from
        // this call.
        tray->SetActive(true);
        return c;
    }

    // Reads the preference itself, which shows that a step was saved at once and not just held by
    // the controller.
    int Stored() const { return PlayerPrefs::GetInt("CurrentBgMusic", 0); }

    Animation* anim = nullptr;
    Text* label = nullptr;
};

}  // namespace

TEST_F(BgMusicTrayTest, TracksWrapBothWaysAndTheIndexIsSavedAtOnce) {
    SoundManager* m = MakeManager();
    PlayerPrefs::SetInt("CurrentBgMusic", 2);
    BgMusicChangeController* tray = MakeTray();
    EXPECT_EQ(label->text, "Night Haul");
    EXPECT_TRUE(tray->playing);

    // With three tracks, one step on from index 2 gives 0; the two steps back further down give 2
    // and then 1.
    tray->NextTrack();
    EXPECT_EQ(Stored(), 0) << "the last track wraps to the first";
    EXPECT_EQ(label->text, "Dust Road");
    EXPECT_EQ(music->clip, m->allBgSounds[0]);
    EXPECT_TRUE(music->clipPlaying());
    EXPECT_EQ(m->BgSound, m->allBgSounds[0]);

    tray->PreviousTrack();
    EXPECT_EQ(Stored(), 2) << "the first track wraps to the last";
    EXPECT_EQ(label->text, "Night Haul");
    EXPECT_EQ(m->BgSound, m->allBgSounds[2]);

    tray->PreviousTrack();
    EXPECT_EQ(Stored(), 1);
    EXPECT_EQ(music->clip, m->allBgSounds[1]);
}

TEST_F(BgMusicTrayTest, AStoredIndexOutsideTheListCountsAsTrackZero) {
    SoundManager* m = MakeManager();
    PlayerPrefs::SetInt("CurrentBgMusic", 9);  // saved when the game had more tracks
    BgMusicChangeController* tray = MakeTray();
    EXPECT_EQ(label->text, "Dust Road");
    tray->NextTrack();
    EXPECT_EQ(Stored(), 1) << "steps on from track 0 instead of running off the list";
    EXPECT_EQ(m->BgSound, m->allBgSounds[1]);
    // Written while the tray is live, so this also shows that a step starts from the stored value:
    // -4 counts as 0, and one back from 0 wraps to 2.
    PlayerPrefs::SetInt("CurrentBgMusic", -4);
    tray->PreviousTrack();
    EXPECT_EQ(Stored(), 2);
}

TEST_F(BgMusicTrayTest, ChangingTracksWhilePausedPlaysNothingUntilPlay) {
    SoundManager* m = MakeManager();
    BgMusicChangeController* tray = MakeTray();
    // Started by hand, so that Pause has a running track to stop.
    m->PlayAudio(m->allBgSounds[0]);
    w.RunFor(2);
    tray->Pause();
    EXPECT_FALSE(tray->playing);
    EXPECT_TRUE(tray->playBtn->activeSelf());
    EXPECT_FALSE(tray->pauseBtn->activeSelf());
    EXPECT_FALSE(music->isPlaying());

    tray->NextTrack();
    w.RunFor(1);
    EXPECT_EQ(music->clip, m->allBgSounds[1]);
    EXPECT_EQ(label->text, "Pipeline Blues");
    EXPECT_FALSE(music->isPlaying()) << "a new track while paused stays silent";

    tray->Play();
    w.Step();
    EXPECT_TRUE(music->clipPlaying());
    EXPECT_LT(music->time(), 0.1f) << "the new track starts from its beginning";
    EXPECT_FALSE(tray->playBtn->activeSelf());
    EXPECT_TRUE(tray->pauseBtn->activeSelf());

    w.RunFor(3);
    // About 3 s into the track; a restart would put the time back near 0 and fail the check.
    tray->Pause();
    tray->Play();
    EXPECT_GT(music->time(), 2.9f) << "play resumes the paused track where it stood";
}

TEST_F(BgMusicTrayTest, TrayClosesTwelveSecondsAfterTheLastTouch) {
    MakeManager();
    BgMusicChangeController* tray = MakeTray();
    EXPECT_FALSE(tray->trayClosed);
    EXPECT_TRUE(anim->IsPlaying(BgMusicChangeController::OpenClip));
    // 11.9 s and then 0.2 s more bracket the limit: still open at 11.9, closed by 12.1.
    w.RunFor(11.9);
    EXPECT_FALSE(tray->trayClosed);
    w.RunFor(0.2);
    EXPECT_TRUE(tray->trayClosed) << "nothing touched for 12 s";
    EXPECT_TRUE(anim->IsPlaying(BgMusicChangeController::CloseClip));
    EXPECT_FALSE(tray->closeRoutineRunning);

    tray->OpenTray();
    w.RunFor(8);
    tray->NextTrack();  // each touch starts the 12 s again
    w.RunFor(8);
    tray->Pause();
    // The touches came 8 s apart, 16 s in all, so a count that ran on from OpenTray would have
    // closed the tray already.
    w.RunFor(11.9);
    EXPECT_FALSE(tray->trayClosed);
    w.RunFor(0.2);
    EXPECT_TRUE(tray->trayClosed);

    tray->OpenTray();
    w.RunFor(1);
    tray->CloseTrayFn();
    EXPECT_FALSE(tray->trayClosed);
    w.Step();
    EXPECT_TRUE(tray->trayClosed) << "the close button closes on the next frame";

    tray->gameObject().SetActive(false);  // switched off while its close routine waits
    tray->gameObject().SetActive(true);   // opens again and counts afresh
    EXPECT_FALSE(tray->trayClosed);
    w.RunFor(6);
    tray->gameObject().SetActive(false);
    tray->gameObject().SetActive(true);
    // 6 s passed before the switch-off, so an old count left running would close the tray during
    // this wait.
    w.RunFor(11.9);
    EXPECT_FALSE(tray->trayClosed);
    w.RunFor(0.2);
    EXPECT_TRUE(tray->trayClosed);
}

TEST_F(BgMusicTrayTest, TheCloseTimerRunsOnGameTime) {
    MakeManager();
    BgMusicChangeController* tray = MakeTray();
    w.time().SetTimeScale(0);
    w.RunFor(20);
    EXPECT_FALSE(tray->trayClosed) << "paused: the 12 s have not passed in game time";
    w.time().SetTimeScale(1);
    w.RunFor(12.1);
    EXPECT_TRUE(tray->trayClosed);
}
