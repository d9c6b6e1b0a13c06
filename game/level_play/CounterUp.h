#pragma once
// The level's elapsed-time counter, on game time.

#include "engine/core/Core.h"

class CounterUp : public Component {
public:
    /// Stops counting; set by the destination trigger and the complete screen.
    bool stopTimer = false;
    /// Game time counted (s).
    float secondsCount = 0;

    void Start() override;
    void Update() override;
};
