/*
 * Chains five short scalings that squash a button in turn across its width and its height.
 */
#include "game/kit/button_wobble.h"

#include "engine/actions/compound.h"
#include "engine/actions/interval.h"

namespace {

struct WobbleStep {
    float scaleX, scaleY;
};

// ScaleTo targets are absolute, so the last row leaves the button at scale 1, whatever it had
// before.
const WobbleStep kWobble[] = {{0.95f, 1}, {1, 0.95f}, {0.95f, 1}, {1, 0.95f}, {1, 1}};

}  // namespace

eng::ActionInterval* ButtonWobble() {
    std::vector<eng::FiniteTimeAction*> steps;
    for (const WobbleStep& step : kWobble)
        steps.push_back(eng::ScaleTo::create(kButtonWobbleStep, step.scaleX, step.scaleY));
    return eng::Sequence::create(steps);
}
