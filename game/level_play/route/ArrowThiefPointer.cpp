/*
 * Looks up its target once, without a delay, and faces it on each physics step.
 */
#include "game/level_play/route/ArrowThiefPointer.h"

#include "game/common/SceneNames.h"

void ArrowThiefPointer::Start() { enemy = world().FindWithTag(Tags::Enemy); }

void ArrowThiefPointer::FixedUpdate() {
    if (GameObject* target = enemy.get()) transform().LookAt(target->transform());
}
