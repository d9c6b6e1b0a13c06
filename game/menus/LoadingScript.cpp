/*
 * Schedules the object's own deactivation once, using the configured delay.
 */
#include "game/menus/LoadingScript.h"

void LoadingScript::Start() {
    Invoke("False", [this] { False(); }, time);
}

void LoadingScript::False() { gameObject().SetActive(false); }
