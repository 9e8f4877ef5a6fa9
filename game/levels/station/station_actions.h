#pragma once
// Small actions the dress-up and decorating levels share: a tapped thing's
// bounce and the done button's endless pulse.
#include "engine/actions/action.h"

namespace station {

// Up to `scale` in `upSeconds`, back to 1 in `downSeconds`.
eng::ActionInterval* Bounce(float scale, float upSeconds, float downSeconds);
// To 0.9 in 0.5 s and back to 1 in 0.5 s, for ever.
eng::Action* DonePulse();

}  // namespace station
