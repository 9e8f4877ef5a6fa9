/*
 * Builds scale actions that end at 1, so repeating them does not let a sprite's size drift; the
 * pulse is an endless Bounce.
 */
#include "game/levels/station/station_actions.h"

#include "engine/actions/actions.h"

namespace station {

namespace {
constexpr float kPulseScale = 0.9f;
constexpr float kPulseHalf = 0.5f;
}  // namespace

eng::ActionInterval* Bounce(float scale, float upSeconds, float downSeconds) {
    return eng::Sequence::create({eng::ScaleTo::create(upSeconds, scale), eng::ScaleTo::create(downSeconds, 1)});
}

eng::Action* DonePulse() { return eng::RepeatForever::create(Bounce(kPulseScale, kPulseHalf, kPulseHalf)); }

}  // namespace station
