/*
 * Passes the caller's number on unchanged, looking the Animator up afresh each call.
 */
#include "game/menus/PlayerAnimationController.h"

#include "engine/anim/Animator.h"

void PlayerAnimationController::PlayAnimation(int animValue) {
    if (Animator* animator = GetComponent<Animator>()) animator->SetInteger(Param, animValue);
}
