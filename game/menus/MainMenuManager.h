#pragma once
// The main menu of "MenuScene". For now only the flag by which the gameplay
// scene asks the menu to open on its level list.

#include "engine/core/Core.h"

class MainMenuManager : public Component {
public:
    /// Open the level selection on arrival; set by the level-complete next button,
    /// cleared by the level selection screen. Outlives scene loads.
    static inline bool GoToLevelScreen = false;
};
