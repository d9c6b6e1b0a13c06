/*
 * Activates the linked effect object, or does nothing when none is set.
 */
#include "game/scenery/EnableEffect.h"

void EnableEffect::EnableFinsihEffect() {
    if (Effect) Effect->SetActive(true);
}
