#pragma once
// Level-wide globals that the kit's overlays read.

// Tag of the running level, written by each level when it starts (0 before).
extern int which_level;
