#include "game/menus/MainMenuManager.h"
