/*
 * Looks up its target once, by tag, and faces it on each physics step; with no target the arrow
 * keeps its rotation.
 */
#include "game/level_play/route/ArrowPointer.h"

#include "game/common/SceneNames.h"

void ArrowPointer::Start() {
    Invoke("FindEnemy", [this] { FindEnemy(); }, kFindDelay);
}

void ArrowPointer::FindEnemy() { enemy = world().FindWithTag(isInvestigatedLevel ? Tags::Proof : Tags::Enemy); }

void ArrowPointer::FixedUpdate() {
    if (GameObject* target = enemy.get()) transform().LookAt(target->transform());
}
