#pragma once
// The press wobble of navigation and panel buttons (of base scale 1): squeezed
// to 0.95 on one axis, then the other, twice, then back, 0.15 s a step.
#include "engine/actions/action.h"

constexpr float kButtonWobbleStep = 0.15f;

// A new wobble for the caller to run on the pressed item; it can also be
// wrapped in a repeat-forever (the next button after a finished level).
eng::ActionInterval* ButtonWobble();
