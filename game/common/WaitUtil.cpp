/*
 * Takes its start time on the first step, then yields frame by frame until the real-time clock
 * reaches start plus `time`.
 */
#include "game/common/WaitUtil.h"

#include "engine/core/World.h"

Routine WaitUtil::WaitForRealSeconds(float time) {
    World& world = co_await ThisWorld{};
    const double start = world.time().realtimeSinceStartup();
    while (world.time().realtimeSinceStartup() < start + time) co_await NextFrame{};
}
