/*
 * Adds each frame's delta time to secondsCount until stopTimer is set.
 */
#include "game/level_play/CounterUp.h"

void CounterUp::Start() { stopTimer = false; }

void CounterUp::Update() {
    if (!stopTimer) secondsCount += time().deltaTime();
}
