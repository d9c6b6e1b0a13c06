#include "game/level_play/route/ArrowThiefPointer.h"

void ArrowThiefPointer::Start() { enemy = world().FindWithTag("Enemy"); }

void ArrowThiefPointer::FixedUpdate() {
    if (GameObject* target = enemy.get()) transform().LookAt(target->transform());
}
