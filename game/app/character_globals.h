#pragma once
// The fire-fighter the child picked on character selection: 1 to 4, 0 before
// the first pick. Not stored; the levels read it for the character's pictures
// and skeleton files.
extern int which_character;
extern int which_fireman;
