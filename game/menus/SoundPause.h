#pragma once
// Repeats the reverse warning: on its object's first frame it plays it four
// times, about 1.1 s apart (game time, so it holds while the game is paused).

#include "engine/core/Core.h"

class SoundPause : public Component {
public:
    /// How many times the warning has been started.
    int count = 0;
    /// Warnings after the first one; with count starting at 0 the warning plays four times.
    static constexpr int kRepeats = 3;

    void Start() override;
    /// One warning: 0.1 s, the warning, 1 s, then again while count is at most kRepeats.
    Routine playsound();
};
