#pragma once
// The level-complete screen: stops the level counter and shows the time taken,
// raises the unlock counter of the list just played, and carries the screen's
// next, replay and home buttons. Scene changes go through the scene loader
// under LOADING.

#include "engine/core/Core.h"

class Text;

class LevelCompleteScript : public Component {
public:
    /// Set by replay: the level spawner makes the same copy again.
    static inline bool oneTimeInstantiate = false;

    /// Shows the time taken.
    Ref<Text> timetocompleteLevel;
    /// The next-level and restart buttons (free roam shows only restart).
    Ref<GameObject> nextbutton, restartButton;
    /// The loading screen with the scene loader under it.
    Ref<GameObject> LOADING;
    /// Destroyed when leaving for the menu.
    Ref<GameObject> starobj;

    void OnEnable() override;
    /// The time text, the next and restart buttons and the loading screen (starobj is left to the scene).
    void Validate(std::vector<std::string>& missing) const override;

    /// Next button: the next level, or back to the menu.
    void NextButtonEvent();
    /// Restart button: the same level again.
    void ReplayButtonEvent();
    /// Home button: back to the menu.
    void RedirectHome();

private:
    void Load(const char* scene);
};
