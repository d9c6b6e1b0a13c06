/*
 * Restores normal time on start, so the inherited fill, driven by frame time, advances.
 */
#include "game/menus/FilledLoading.h"

void FilledLoading::Start() { time().SetTimeScale(1); }
