#pragma once
// Process-wide values of the application shell.
#include "engine/base/geometry.h"

// The design size, 1024 by 768 from the application start on ((0, 0) before).
extern eng::Size My_ScreenSize;
// Background music (1) or silence (0); not stored, on at every start.
extern int music;
// Sound effects on (1) or off (0); not stored, on at every start.
extern int effects;
