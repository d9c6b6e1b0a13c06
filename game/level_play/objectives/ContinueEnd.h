#pragma once
// Passenger drop-off zone: standing in it (tag "Player") fills a ring at 0.3
// per second of game time; when it is full the level completes 2 s later.

#include "game/level_play/objectives/PassengerStop.h"

class ContinueEnd : public PassengerStop {
public:
    // continueImage: the fill ring; controller: switched on 1 s after the drop-off.

    /// Fade picture shown at the drop-off.
    Ref<GameObject> fade;

    /// Switches `controller` on.
    void OnitAgain();

protected:
    void RingFull() override;
    bool finished() const override { return droppedOff_; }

private:
    bool droppedOff_ = false;  // one passenger, one drop-off
};
