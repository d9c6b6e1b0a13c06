/*
 * Passes each enable on to the shared handler, if one exists.
 */
#include "scenes/ChapterLocks.h"

#include "game/menus/LevelSelecionHandler.h"

void ChapterLocks::OnEnable() {
    if (LevelSelecionHandler* handler = LevelSelecionHandler::instance.get()) handler->UnlockModes();
}
