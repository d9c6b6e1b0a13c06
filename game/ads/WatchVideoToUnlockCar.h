#pragma once
// On a showroom vehicle that opens by watched videos instead of a trial run:
// the number of rewarded videos (reward code 9) that unlock it.

#include "engine/core/Core.h"

class WatchVideoToUnlockCar : public Component {
public:
    int countToUnlock = 0;
};
