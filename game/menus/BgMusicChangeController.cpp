/*
 * Lets the player step through the background tracks and pause or resume the music from a sliding
 * tray. NextTrack and PreviousTrack store the new index through SoundManager, then ApplyTrack
 * reads it back and hands the matching clip to the shared music source. Play and Pause act on that
 * same source and record the choice in `playing`, which decides whether a newly chosen track
 * sounds at once. Each of these actions ends in RestartCloseRoutine, so a single pending CloseTray
 * coroutine counts down from the latest touch.
 */
#include "game/menus/BgMusicChangeController.h"

#include "engine/anim/Animation.h"
#include "engine/audio/AudioSource.h"
#include "engine/ui/Text.h"
#include "game/menus/SoundManager.h"

namespace {

// Tracks the sound manager knows; the tray's names stand in when there is none.
int TrackCount(const std::vector<std::string>& names) {
    if (const SoundManager* sound = SoundManager::Instance.get()) return static_cast<int>(sound->allBgSounds.size());
    return static_cast<int>(names.size());
}

}  // namespace

void BgMusicChangeController::Awake() {
    // Only the label is set here; the music source keeps whatever it is playing.
    ShowTrackName(SoundManager::CurrentBgMusicIn(TrackCount(soundNames)));
    playing = true;
}

void BgMusicChangeController::OnEnable() { OpenTray(); }

void BgMusicChangeController::ShowTrackName(int index) {
    if (Text* label = soundNameText.get(); label && index >= 0 && index < static_cast<int>(soundNames.size()))
        label->text = soundNames[static_cast<size_t>(index)];
}

void BgMusicChangeController::RestartCloseRoutine(int delay) {
    // A wait left over from an earlier touch would shut the tray too soon, so it is stopped before
    // the new one starts.
    if (closeRoutineRunning) StopCoroutine(closeRoutine);
    closeRoutine = StartCoroutine(CloseTray(delay));
}

void BgMusicChangeController::OpenTray() {
    trayClosed = false;
    if (Animation* anim = GetComponent<Animation>()) anim->Play(OpenClip);
    RestartCloseRoutine(kOpenSeconds);
}

Routine BgMusicChangeController::CloseTray(int delay) {
    closeRoutineRunning = true;
    co_await WaitForSeconds{static_cast<float>(delay)};
    // A tray that is already shut does not play its closing clip again, for example when
    // CloseTrayFn is called twice.
    if (!trayClosed) {
        trayClosed = true;
        if (Animation* anim = GetComponent<Animation>()) anim->Play(CloseClip);
    }
    closeRoutineRunning = false;
}

// A zero delay replaces the pending 12 second wait and closes through the same routine.
void BgMusicChangeController::CloseTrayFn() { RestartCloseRoutine(0); }

void BgMusicChangeController::NextTrack() {
    const int count = TrackCount(soundNames);
    if (count > 0) {
        // An index stored for a longer list counts as track 0, so the step stays in range.
        const int next = SoundManager::CurrentBgMusicIn(count) + 1;
        // Wraps at the end: with 5 tracks, index 4 steps to 5, which is stored as 0.
        SoundManager::SetCurrentBgMusic(next >= count ? 0 : next);
        ApplyTrack();
    }
    RestartCloseRoutine(kOpenSeconds);
}

void BgMusicChangeController::PreviousTrack() {
    const int count = TrackCount(soundNames);
    if (count > 0) {
        const int current = SoundManager::CurrentBgMusicIn(count);
        // Wraps the other way: with 5 tracks, index 0 steps back to 4.
        SoundManager::SetCurrentBgMusic(current == 0 ? count - 1 : current - 1);
        ApplyTrack();
    }
    RestartCloseRoutine(kOpenSeconds);
}

void BgMusicChangeController::ApplyTrack() {
    SoundManager* sound = SoundManager::Instance.get();
    const int index = SoundManager::CurrentBgMusicIn(TrackCount(soundNames));
    if (sound && index < static_cast<int>(sound->allBgSounds.size())) {
        AudioClipRef clip = sound->allBgSounds[static_cast<size_t>(index)];
        if (AudioSource* music = sound->_audioSource.get()) {
            music->clip = clip;
            // While paused, the clip is swapped silently and is heard at the next Play.
            if (playing) music->Play();
        }
        sound->BgSound = clip;
    }
    ShowTrackName(index);
}

void BgMusicChangeController::Play() {
    if (GameObject* b = playBtn.get()) b->SetActive(false);
    if (GameObject* b = pauseBtn.get()) b->SetActive(true);
    if (SoundManager* sound = SoundManager::Instance.get())
        if (AudioSource* music = sound->_audioSource.get()) music->Play();
    playing = true;
    RestartCloseRoutine(kOpenSeconds);
}

void BgMusicChangeController::Pause() {
    if (GameObject* b = playBtn.get()) b->SetActive(true);
    if (GameObject* b = pauseBtn.get()) b->SetActive(false);
    if (SoundManager* sound = SoundManager::Instance.get())
        if (AudioSource* music = sound->_audioSource.get()) music->Pause();
    playing = false;
    RestartCloseRoutine(kOpenSeconds);
}
