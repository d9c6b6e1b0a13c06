/*
 * Counts before each warning and tests after it, so count runs 1, 2, 3, 4 and the loop ends at 4.
 */
#include "game/menus/SoundPause.h"

#include "game/menus/SoundManager.h"

void SoundPause::Start() { StartCoroutine("playsound", playsound()); }

Routine SoundPause::playsound() {
    do {
        ++count;
        co_await WaitForSeconds{0.1f};
        if (SoundManager* sound = SoundManager::Instance.get()) sound->playreverseSound();
        co_await WaitForSeconds{1.0f};
    } while (count <= kRepeats);
}
