#pragma once
// A hurdle of a parking course. The first touch by the truck, or by a trailer
// it tows, fails the level: the driving controls go, the hurdle flashes, the
// truck freezes and the kill camera looks on from the hurdle; the fail screen
// follows kFailDelay s of real time later. Anything else touching it (the
// ground it stands on, another hurdle, a rolling cone) does not count, nor
// does a touch while the game is paused or once the level is won.

#include "engine/core/Core.h"

struct Collision;

class ParkingHurdle : public Component {
public:
    /// Delay from the touch to the fail screen (s, real time: it runs whatever the time scale).
    static constexpr float kFailDelay = 2;
    /// The fail screen's text for a touched hurdle.
    static constexpr const char* kFailText = "Be careful of the Hurdles";

    /// This hurdle has already failed the level.
    bool _failedCalled = false;

    void OnCollisionEnter(const Collision& collision) override;

private:
    Routine FailAfterDelay();
};
