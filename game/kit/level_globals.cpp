/*
 * Gives the level tag shared by the kit its single storage.
 */
#include "game/kit/level_globals.h"

int which_level = 0;
