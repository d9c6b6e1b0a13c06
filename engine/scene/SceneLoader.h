#pragma once
// SceneLoader: the loading screen every scene change goes through. Callers
// switch on the object holding the loading screen, find this component among
// its children and ask it to load a scene by name, optionally with the
// screen's shortest showing time for that load in whole seconds.
//
// The screen shows for at least that long in real time (a paused game still
// loads), then the scene manager switches at the end of the frame. While a
// load runs, further requests are ignored (a double tap on "Play" loads once).
// An unknown scene name is logged, the screen is hidden and nothing changes.

#include <string>

#include "engine/core/Component.h"

class SceneLoader : public Component {
public:
    /// The screen shown while loading; this component's object when null.
    GameObject* loadingScreen = nullptr;
    /// Shortest showing time of the screen (s, real time) for a plain LoadScene.
    int minimumLoadingTime = 1;

    /// Load by name, with the configured minimum time.
    void OnDisable() override;

    void LoadScene(const std::string& sceneName);
    /// Load by name, the screen showing for at least `seconds` whole seconds this time.
    void LoadScene(const std::string& sceneName, int seconds);

    bool isLoading() const { return loading_; }
    /// 0 to 1 over the minimum time, for the screen's bar.
    float progress() const;
    const std::string& loadingScene() const { return scene_; }

private:
    Routine Load(std::string sceneName, int seconds);

    bool loading_ = false;
    std::string scene_;
    double started_ = 0;
    int seconds_ = 0;
};
