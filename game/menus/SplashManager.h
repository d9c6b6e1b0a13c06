#pragma once
// The other splash: after 3 s of game time it loads the scene of build index 1
// ("MenuScene") directly, or on LoadButton loads it asynchronously showing
// "Loading N%" in m_Text. With deletePrefs the whole preference store is
// erased first.

#include "engine/core/Core.h"

class Text;

class SplashManager : public Component {
public:
    /// Erase every preference at start (a scene setting for a clean test device).
    bool deletePrefs = false;
    /// Shows "Loading " + percentage + "%".
    Ref<Text> m_Text;

    static constexpr float kWait = 3;
    static constexpr int kNextBuildIndex = 1;

    void Start() override;
    /// Button: load build index 1 with a percentage.
    void LoadButton();

    /// "Loading " + progress × 100 rounded + "%".
    static std::string LoadingText(float progress);

private:
    Routine WaitThenLoad();
    Routine LoadWithProgress();
};
