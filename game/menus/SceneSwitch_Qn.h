#pragma once
// The splash scene's switch into the menu. When its object is created it
// writes "ComeFromSplash" = 1 and keeps the screen awake, waits 1 s of game
// time, asks the ad manager whether an app-open advert is loaded, and hands
// "MenuScene" to `loader` with a loading time of 4 s (loaded: log "Already
// load", wait 3 s) or 12 s (not loaded: log "Already not load", wait 11 s);
// then it calls ShowAdIfReady, so a loaded advert shows 1 s before the menu.
// The menu is therefore shown no earlier than 5 s or 13 s after launch.

#include "engine/core/Core.h"

class SceneLoader;

class SceneSwitch_Qn : public Component {
public:
    /// The splash scene's loading screen (set by the scene).
    Ref<SceneLoader> loader;

    static constexpr float kFirstWait = 1;
    static constexpr int kLoadedSeconds = 4, kNotLoadedSeconds = 12;

    void Awake() override;

private:
    Routine Switch();
};
