#pragma once
// The music tray: steps through the background tracks, plays and pauses the
// music, and slides itself shut 12 s (game time) after the last touch. The
// chosen track is saved at once ("CurrentBgMusic"); whether music plays is not
// (it starts true each time the tray is made). The tray's Animation plays the
// clips "OpenMusicChanger" and "CloseMusicChanger".

#include <string>
#include <vector>

#include "engine/core/Core.h"

class Text;

class BgMusicChangeController : public Component {
public:
    static constexpr const char* OpenClip = "OpenMusicChanger";
    static constexpr const char* CloseClip = "CloseMusicChanger";
    /// Seconds the tray stays open after the last touch.
    static constexpr int kOpenSeconds = 12;

    /// Exactly one of the two is shown.
    Ref<GameObject> playBtn, pauseBtn;
    /// Shows the chosen track's name.
    Ref<Text> soundNameText;
    /// Track names, same order and length as the sound manager's allBgSounds.
    std::vector<std::string> soundNames;
    /// Music is playing (true when the tray is made).
    bool playing = false;
    /// The tray is in its closed position.
    bool trayClosed = false;
    /// A close routine is waiting.
    bool closeRoutineRunning = false;
    /// That routine, so a touch can stop it.
    Coroutine closeRoutine;

    void Awake() override;
    void OnEnable() override;

    void OpenTray();
    /// Closes on the next frame.
    void CloseTrayFn();
    void NextTrack();
    void PreviousTrack();
    /// Resumes the music where it was paused (or starts the track).
    void Play();
    void Pause();
    /// Waits `delay` whole seconds of game time, then closes the tray if it is open.
    Routine CloseTray(int delay);

private:
    void ShowTrackName(int index);
    /// Puts the stored track on the music source and the sound manager, playing it if music is on.
    void ApplyTrack();
    void RestartCloseRoutine(int delay);
};
