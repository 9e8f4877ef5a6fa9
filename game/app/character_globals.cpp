/*
 * Defines two process-wide integers, which chooseCharacter sets to the same index.
 */
#include "game/app/character_globals.h"

int which_character = 0;
int which_fireman = 0;
