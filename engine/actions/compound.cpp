#include "engine/actions/compound.h"

#include <algorithm>
#include <cmath>

#include "engine/actions/interval.h"
#include "engine/nodes/node.h"
#include "engine/platform/log.h"

namespace eng {

namespace {

constexpr double kEps = ActionInterval::kTimeEpsilon;

bool isInstant(const FiniteTimeAction* a) { return a->duration() <= kEps; }

std::vector<ActionPart> retainParts(const std::vector<FiniteTimeAction*>& actions, const char* who) {
    std::vector<ActionPart> parts;
    parts.reserve(actions.size());
    for (FiniteTimeAction* a : actions) {
        if (!a) {
            logf("%s: a null action in the list was skipped", who);
            continue;
        }
        a->retain();
        parts.push_back({a, false, false});
    }
    return parts;
}

void releaseParts(std::vector<ActionPart>& parts) {
    for (ActionPart& p : parts) p.action->release();
    parts.clear();
}

// Stops a part that was started and not yet stopped; used when a run ends early.
void stopIfRunning(ActionPart& p) {
    if (p.started && !p.finished) {
        p.finished = true;
        p.action->stop();
    }
}

std::vector<FiniteTimeAction*> cloneParts(const std::vector<ActionPart>& parts) {
    std::vector<FiniteTimeAction*> out;
    out.reserve(parts.size());
    for (const ActionPart& p : parts) out.push_back(p.action->clone());
    return out;
}

}  // namespace

// --- sequence -------------------------------------------------------------------

Sequence* Sequence::create(std::initializer_list<FiniteTimeAction*> actions) {
    return make<Sequence>(std::vector<FiniteTimeAction*>(actions));
}

Sequence* Sequence::create(const std::vector<FiniteTimeAction*>& actions) { return make<Sequence>(actions); }

Sequence::Sequence(const std::vector<FiniteTimeAction*>& actions) : parts_(retainParts(actions, "Sequence")) {
    double t = 0;
    for (const ActionPart& p : parts_) {
        starts_.push_back(t);
        t += p.action->duration();
    }
    duration_ = t;
}

Sequence::~Sequence() { releaseParts(parts_); }

void Sequence::startWithTarget(Node* target) {
    for (ActionPart& p : parts_) stopIfRunning(p);
    ActionInterval::startWithTarget(target);
    ++run_;
    for (ActionPart& p : parts_) p.started = p.finished = false;
    next_ = 0;
}

void Sequence::stop() {
    for (ActionPart& p : parts_) stopIfRunning(p);
    ActionInterval::stop();
}

void Sequence::update(double t) {
    if (!target_) return;
    Node* target = target_;
    const unsigned run = run_;
    // A part may stop or restart this sequence from inside (a call-back that
    // stops the node's actions): then the rest of this step is not ours.
    auto stale = [&] { return target_ != target || run_ != run; };

    const double now = t * duration_;
    const size_t n = parts_.size();
    while (next_ < n) {
        ActionPart& p = parts_[next_];
        if (!p.started) {
            p.started = true;
            p.action->startWithTarget(target);
            if (stale()) return;
        }
        // Instant parts are reached as soon as everything before them is done.
        bool instant = isInstant(p.action);
        bool last = next_ + 1 == n;
        if (!instant && (last || now < starts_[next_] + p.action->duration() - kEps)) break;
        p.action->update(1);
        if (stale()) return;
        p.finished = true;
        p.action->stop();
        if (stale()) return;
        ++next_;
    }
    if (next_ < n) {
        ActionPart& p = parts_[next_];
        double local = (now - starts_[next_]) / p.action->duration();
        // A start reached within the tolerance counts as its time 0; only truly
        // earlier times (eases below 0) go negative.
        if (local < 0 && now > starts_[next_] - kEps) local = 0;
        // The end of the whole sequence is the end of its last part: rounding
        // in the part's start must not leave it a hair short (a ScaleTo to 0
        // that ends at 2e-16 still counts as shown).
        if (next_ + 1 == n && std::fabs(local - 1) < kEps) local = 1;
        p.action->update(local);
    }
}

Sequence* Sequence::clone() const { return make<Sequence>(cloneParts(parts_)); }

Sequence* Sequence::reverse() const {
    std::vector<FiniteTimeAction*> reversed;
    for (auto it = parts_.rbegin(); it != parts_.rend(); ++it) {
        FiniteTimeAction* r = it->action->reverse();
        if (!r) {
            logf("Sequence: a part has no reverse, so the sequence has none");
            return nullptr;
        }
        reversed.push_back(r);
    }
    return make<Sequence>(reversed);
}

// --- spawn -----------------------------------------------------------------------

Spawn* Spawn::create(std::initializer_list<FiniteTimeAction*> actions) {
    return make<Spawn>(std::vector<FiniteTimeAction*>(actions));
}

Spawn* Spawn::create(const std::vector<FiniteTimeAction*>& actions) { return make<Spawn>(actions); }

Spawn::Spawn(const std::vector<FiniteTimeAction*>& actions) : parts_(retainParts(actions, "Spawn")) {
    double longest = 0;
    for (const ActionPart& p : parts_) longest = std::max(longest, p.action->duration());
    duration_ = longest;
}

Spawn::~Spawn() { releaseParts(parts_); }

void Spawn::startWithTarget(Node* target) {
    for (ActionPart& p : parts_) stopIfRunning(p);
    ActionInterval::startWithTarget(target);
    const unsigned run = ++run_;
    for (ActionPart& p : parts_) p.started = p.finished = false;
    // All parts start with the spawn, so that each sees the node as it was then.
    for (ActionPart& p : parts_) {
        p.started = true;
        p.action->startWithTarget(target);
        if (target_ != target || run_ != run) return;
    }
}

void Spawn::stop() {
    for (ActionPart& p : parts_) stopIfRunning(p);
    ActionInterval::stop();
}

void Spawn::update(double t) {
    if (!target_) return;
    Node* target = target_;
    const unsigned run = run_;
    auto stale = [&] { return target_ != target || run_ != run; };

    const double now = t * duration_;
    for (ActionPart& p : parts_) {
        if (p.finished || !p.started) continue;
        double d = p.action->duration();
        // The longest parts run (and extrapolate) until the spawn stops; shorter
        // ones finish at their own end and stay finished.
        bool shorter = d < duration_ - kEps;
        if (isInstant(p.action) || (shorter && now >= d - kEps)) {
            p.action->update(1);
            if (stale()) return;
            p.finished = true;
            p.action->stop();
        } else {
            p.action->update(now / d);
        }
        if (stale()) return;
    }
}

Spawn* Spawn::clone() const { return make<Spawn>(cloneParts(parts_)); }

Spawn* Spawn::reverse() const {
    // Played backwards, a shorter part happens at the end: delay it by the padding.
    std::vector<FiniteTimeAction*> reversed;
    for (const ActionPart& p : parts_) {
        FiniteTimeAction* r = p.action->reverse();
        if (!r) {
            logf("Spawn: a part has no reverse, so the spawn has none");
            return nullptr;
        }
        double pad = duration_ - p.action->duration();
        if (pad > kEps) r = Sequence::create({DelayTime::create(pad), r});
        reversed.push_back(r);
    }
    return make<Spawn>(reversed);
}

// --- repeat ----------------------------------------------------------------------

Repeat* Repeat::create(FiniteTimeAction* action, unsigned times) {
    if (!action) {
        logf("Repeat: no action to repeat");
        return nullptr;
    }
    return make<Repeat>(action, times);
}

Repeat::Repeat(FiniteTimeAction* action, unsigned times)
    : ActionInterval(action->duration() * static_cast<double>(times)), inner_(action), times_(times) {
    inner_->retain();
}

Repeat::~Repeat() { inner_->release(); }

void Repeat::startWithTarget(Node* target) {
    if (innerRunning_) {
        innerRunning_ = false;
        inner_->stop();
    }
    ActionInterval::startWithTarget(target);
    ++run_;
    passesDone_ = 0;
    // An instant inner action is started, stepped and stopped pass by pass in update().
    if (times_ > 0 && !isInstant(inner_)) {
        innerRunning_ = true;
        inner_->startWithTarget(target);
    }
}

void Repeat::stop() {
    if (innerRunning_) {
        innerRunning_ = false;
        inner_->stop();
    }
    ActionInterval::stop();
}

void Repeat::update(double t) {
    if (!target_ || times_ == 0) return;
    Node* target = target_;
    const unsigned run = run_;
    auto stale = [&] { return target_ != target || run_ != run; };
    const double times = times_;

    if (isInstant(inner_)) {
        // No time to spread the passes over: they all happen in this step, up to the cap.
        unsigned count = 0;
        while (passesDone_ < times) {
            if (count++ == kMaxPassesPerStep) {
                logf("Repeat: %.0f passes of an instant action in one step; only %u were run",
                     times - passesDone_ + kMaxPassesPerStep, kMaxPassesPerStep);
                passesDone_ = times;
                break;
            }
            innerRunning_ = true;
            inner_->startWithTarget(target);
            if (stale()) return;
            inner_->update(1);
            if (stale()) return;
            innerRunning_ = false;
            passesDone_ += 1;
            inner_->stop();
            if (stale()) return;
        }
        return;
    }

    if (!innerRunning_) return;
    // Position in passes; the last pass is never finished here (it runs on, or
    // extrapolates, until the repeat stops), nor is a pass restarted when t goes back.
    const double pass = t * times;
    const double slack = kEps / inner_->duration();
    unsigned count = 0;
    while (passesDone_ + 1 < times && pass >= passesDone_ + 1 - slack) {
        if (count++ == kMaxPassesPerStep) {
            logf("Repeat: more than %u passes in one step; the rest were skipped", kMaxPassesPerStep);
            passesDone_ = std::min(times - 1, std::floor(pass + slack));
            break;
        }
        inner_->update(1);
        if (stale()) return;
        innerRunning_ = false;
        passesDone_ += 1;
        inner_->stop();
        if (stale()) return;
        innerRunning_ = true;
        inner_->startWithTarget(target);
        if (stale()) return;
    }
    double local = pass - passesDone_;
    if (local < 0 && local > -slack) local = 0;  // a pass start reached within the tolerance
    inner_->update(local);
}

Repeat* Repeat::clone() const { return make<Repeat>(inner_->clone(), times_); }

Repeat* Repeat::reverse() const {
    FiniteTimeAction* r = inner_->reverse();
    if (!r) {
        logf("Repeat: the repeated action has no reverse");
        return nullptr;
    }
    return make<Repeat>(r, times_);
}

// --- repeat forever ----------------------------------------------------------------

RepeatForever* RepeatForever::create(ActionInterval* action) {
    if (!action) {
        logf("RepeatForever: no action to repeat");
        return nullptr;
    }
    return make<RepeatForever>(action);
}

RepeatForever::RepeatForever(ActionInterval* action) : inner_(action) { inner_->retain(); }

RepeatForever::~RepeatForever() { inner_->release(); }

void RepeatForever::startWithTarget(Node* target) {
    if (innerRunning_) {
        innerRunning_ = false;
        inner_->stop();
    }
    Action::startWithTarget(target);
    ++run_;
    passElapsed_ = 0;
    innerRunning_ = true;
    inner_->startWithTarget(target);
}

void RepeatForever::stop() {
    if (innerRunning_) {
        innerRunning_ = false;
        inner_->stop();
    }
    Action::stop();
}

void RepeatForever::step(double dt) {
    if (!target_) return;
    Node* target = target_;
    const unsigned run = run_;
    auto stale = [&] { return target_ != target || run_ != run; };

    auto startPass = [&] {
        innerRunning_ = true;
        inner_->startWithTarget(target);
    };
    auto endPass = [&] {
        inner_->update(1);
        if (stale()) return;
        innerRunning_ = false;
        inner_->stop();
    };

    if (!innerRunning_) return;
    const double d = inner_->duration();
    if (d <= kEps) {
        // One pass per step.
        endPass();
        if (!stale()) startPass();
        return;
    }
    passElapsed_ += dt;
    unsigned count = 0;
    while (passElapsed_ >= d - kEps) {
        if (count++ == Repeat::kMaxPassesPerStep) {
            logf("RepeatForever: more than %u passes in one step; the rest were skipped", Repeat::kMaxPassesPerStep);
            passElapsed_ = std::fmod(passElapsed_, d);
            break;
        }
        endPass();
        if (stale()) return;
        // The remainder may be a hair below 0 (an end reached within the
        // tolerance); it is kept so that the passes do not drift.
        passElapsed_ -= d;
        startPass();
        if (stale()) return;
    }
    inner_->update(std::min(1.0, std::max(0.0, passElapsed_ / d)));
}

RepeatForever* RepeatForever::clone() const { return make<RepeatForever>(inner_->clone()); }

RepeatForever* RepeatForever::reverse() const {
    ActionInterval* r = inner_->reverse();
    if (!r) {
        logf("RepeatForever: the repeated action has no reverse");
        return nullptr;
    }
    return make<RepeatForever>(r);
}

}  // namespace eng
