#pragma once
// On the objective list's chapter tabs: each time the list shows, the level
// list opens the tabs' locks the player has reached (objective level 11 for
// the desert, 21 for the snow).

#include "engine/core/Core.h"

class ChapterLocks : public Component {
public:
    void OnEnable() override;
};
