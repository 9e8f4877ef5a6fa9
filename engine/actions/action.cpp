/*
 * Turns frame time into progress: an interval sums dt and hands update() a t held to 0..1, an
 * instant hands it 1.0, and startWithTarget() resets both for another run.
 */
#include "engine/actions/action.h"

#include <algorithm>

namespace eng {

void Action::startWithTarget(Node* target) {
    originalTarget_ = target;
    target_ = target;
}

void Action::stop() { target_ = nullptr; }

ActionInterval::ActionInterval(double duration) { duration_ = std::max(0.0, duration); }

void ActionInterval::startWithTarget(Node* target) {
    Action::startWithTarget(target);
    elapsed_ = 0;
}

void ActionInterval::step(double dt) {
    elapsed_ += dt;
    double t = duration_ <= kTimeEpsilon ? 1.0 : std::min(1.0, std::max(0.0, elapsed_ / duration_));
    // Agrees with isDone(): if the frames of a 1 second action sum to 0.9999995, its last update
    // still gets exactly 1.0.
    if (duration_ > kTimeEpsilon && elapsed_ >= duration_ - kTimeEpsilon) t = 1.0;
    update(t);
}

bool ActionInterval::isDone() const { return elapsed_ >= duration_ - kTimeEpsilon; }

void ActionInstant::startWithTarget(Node* target) {
    Action::startWithTarget(target);
    done_ = false;
}

void ActionInstant::step(double) {
    update(1.0);
    done_ = true;
}

}  // namespace eng
