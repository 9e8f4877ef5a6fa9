/*
 * Drives a percentage through the ProgressTarget interface, which is looked up once per start and
 * kept beside the node pointer. update() then interpolates between from_ and to_; ProgressTo
 * reuses it by filling in from_ at start.
 */
#include "engine/actions/progress.h"

#include "engine/actions/progress_target.h"
#include "engine/nodes/node.h"
#include "engine/platform/log.h"

namespace eng {

ProgressFromTo* ProgressFromTo::create(double duration, float fromPercent, float toPercent) {
    return make<ProgressFromTo>(duration, fromPercent, toPercent);
}

ProgressFromTo::ProgressFromTo(double duration, float fromPercent, float toPercent)
    : ActionInterval(duration), from_(fromPercent), to_(toPercent) {}

void ProgressFromTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    // A cast across to an interface that Node itself need not know; it is repeated on each start,
    // so the action can move to another kind of node.
    progress_ = dynamic_cast<ProgressTarget*>(target);
    if (!progress_) {
        logf("Progress action on %s, which shows no percentage: ignored",
             target ? target->className().c_str() : "nothing");
    }
}

void ProgressFromTo::update(double t) {
    if (!target_ || !progress_) return;
    // Not clamped here: 0 to 100 at t = 1.1 passes 110 on to the target.
    progress_->setPercentage(static_cast<float>(from_ + (static_cast<double>(to_) - from_) * t));
}

ProgressFromTo* ProgressFromTo::clone() const { return make<ProgressFromTo>(duration_, from_, to_); }

ProgressFromTo* ProgressFromTo::reverse() const { return make<ProgressFromTo>(duration_, to_, from_); }

ProgressTo* ProgressTo::create(double duration, float toPercent) { return make<ProgressTo>(duration, toPercent); }

ProgressTo::ProgressTo(double duration, float toPercent) : ProgressFromTo(duration, 0, toPercent) {}

void ProgressTo::startWithTarget(Node* target) {
    ProgressFromTo::startWithTarget(target);
    // After the base call, which sets progress_; replaces the 0 given by the constructor.
    if (progress_) from_ = progress_->percentage();
}

ProgressTo* ProgressTo::clone() const { return make<ProgressTo>(duration_, to_); }

}  // namespace eng
