#pragma once
// The level-complete sequence: the win music at once; half a second in, the
// driving controls go and a level that ends on a show gets its confetti (the
// player vehicle steps aside for it), and an objective level's destination
// throws its confetti from the start; after the caller's delay, the complete
// screen (whose own components bank the reward and count it up) and the
// completion reports. Whether a completion may start is the level outcome's to say.

#include "engine/core/Routine.h"

struct GameplayScreenRefs;
class UIManagerObject;

class CompleteScreen {
public:
    CompleteScreen(UIManagerObject& ui, const GameplayScreenRefs& refs) : ui_(ui), refs_(refs) {}

    /// Confetti routine, the destination's confetti and music now; the screen's ShowLevelComplete after `seconds` of game time.
    void Schedule(float seconds);
    /// Overlay and screen on, confetti off; the progression, completion and level events.
    void Open();
    void Close();

private:
    Routine Confetti();
    UIManagerObject& ui_;
    const GameplayScreenRefs& refs_;
};
