#pragma once
// Passenger drop-off zone: standing in it (tag "Player") fills a ring at 0.3
// per second of game time; when it is full the level completes 2 s later.

#include "game/level_play/objectives/PassengerStop.h"

class ContinueEnd : public PassengerStop {
public:
    // continueImage: the fill ring; controller: switched on 1 s after the drop-off.

    /// Fade picture shown at the drop-off.
    Ref<GameObject> fade;

    void Validate(std::vector<std::string>& missing) const override;

    /// Switches `controller` on.
    void OnitAgain();

protected:
    void RingFull() override;
    /// Not while the screen refuses a completion (a continue offer or pause is open): the truck
    /// waiting in the zone keeps its full ring and completes once the offer is closed.
    bool CanHandOver() const override;
};
