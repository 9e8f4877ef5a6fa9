#include "engine/scheduler/scheduler.h"

#include <algorithm>

#include "engine/actions/action.h"
#include "engine/nodes/node.h"

namespace eng {

namespace {
constexpr double kEpsilon = ActionInterval::kTimeEpsilon;
}

Scheduler::Timer* Scheduler::find(const Node* target, const std::string& key) const {
    for (const auto& t : timers_) {
        if (!t->removed && t->target == target && t->key == key) return t.get();
    }
    return nullptr;
}

void Scheduler::schedule(Node* target, const std::string& key, Callback cb, double interval,
                         unsigned repeat, double delay, bool paused) {
    if (!target) return;
    if (Timer* existing = find(target, key)) {
        existing->interval = std::max(0.0, interval);
        existing->callback = std::move(cb);
        return;
    }
    auto t = std::make_unique<Timer>();
    t->target = target;
    t->key = key;
    t->callback = std::move(cb);
    t->interval = std::max(0.0, interval);
    t->repeat = repeat;
    t->delay = std::max(0.0, delay);
    t->useDelay = delay > 0;
    t->paused = paused;
    target->retain();
    timers_.push_back(std::move(t));
}

void Scheduler::removeTimer(Timer& t) {
    if (t.removed) return;
    t.removed = true;
    t.callback = nullptr;
    ++removedCount_;
    if (!updating_ && removedCount_ > 64 && removedCount_ * 2 > timers_.size()) sweep();
}

void Scheduler::unschedule(Node* target, const std::string& key) {
    if (Timer* t = find(target, key)) removeTimer(*t);
}

void Scheduler::unscheduleAll(Node* target) {
    for (auto& t : timers_) {
        if (t->target == target && !t->removed) {
            t->removed = true;
            t->callback = nullptr;
            ++removedCount_;
        }
    }
    unscheduleUpdate(target);
}

bool Scheduler::isScheduled(const Node* target, const std::string& key) const {
    return find(target, key) != nullptr;
}

void Scheduler::scheduleUpdate(Node* target, bool paused) {
    for (auto& u : updates_) {
        if (u->target == target && !u->removed) return;
    }
    auto u = std::make_unique<UpdateEntry>();
    u->target = target;
    u->paused = paused;
    target->retain();
    updates_.push_back(std::move(u));
}

void Scheduler::unscheduleUpdate(Node* target) {
    for (auto& u : updates_) {
        if (u->target == target && !u->removed) {
            u->removed = true;
            ++removedCount_;
        }
    }
}

void Scheduler::pauseTarget(Node* target) {
    for (auto& t : timers_) if (t->target == target) t->paused = true;
    for (auto& u : updates_) if (u->target == target) u->paused = true;
}

void Scheduler::resumeTarget(Node* target) {
    for (auto& t : timers_) if (t->target == target) t->paused = false;
    for (auto& u : updates_) if (u->target == target) u->paused = false;
}

void Scheduler::fire(Timer& t) {
    // The callback may unschedule this timer or reschedule it; keep a copy alive.
    Callback cb = t.callback;
    float dt = static_cast<float>(t.useDelay ? t.delay : t.interval);
    ++t.timesExecuted;
    bool last = t.repeat != kRepeatForever && t.timesExecuted > t.repeat;
    if (last) removeTimer(t);
    if (cb) cb(dt);
}

void Scheduler::update(double dt) {
    updating_ = true;
    for (auto& u : updates_) u->fresh = false;
    for (auto& t : timers_) t->fresh = false;

    // Index loops: entries appended during the pass are fresh and wait for the next frame.
    for (size_t i = 0; i < updates_.size(); ++i) {
        UpdateEntry& u = *updates_[i];
        if (u.removed || u.paused || u.fresh) continue;
        u.target->update(static_cast<float>(dt));
    }

    for (size_t i = 0; i < timers_.size(); ++i) {
        Timer* t = timers_[i].get();
        if (t->removed || t->paused || t->fresh) continue;
        t->elapsed += dt;
        if (t->useDelay) {
            if (t->elapsed < t->delay - kEpsilon) continue;
            t->elapsed -= t->delay;
            fire(*t);
            t = timers_[i].get();
            t->useDelay = false;
            if (t->removed) continue;
        }
        // Fire as often as the elapsed time covers, carrying the remainder.
        while (!t->removed && !t->paused && t->elapsed >= t->interval - kEpsilon) {
            if (t->interval <= kEpsilon) {
                t->elapsed = 0;
                fire(*t);
                break;
            }
            t->elapsed -= t->interval;
            if (t->elapsed < 0) t->elapsed = 0;
            fire(*t);
            t = timers_[i].get();
        }
    }
    updating_ = false;
    sweep();
}

void Scheduler::sweep() {
    removedCount_ = 0;
    std::vector<Node*> toRelease;
    auto deadTimer = [&](const std::unique_ptr<Timer>& t) {
        if (t->removed) toRelease.push_back(t->target);
        return t->removed;
    };
    timers_.erase(std::remove_if(timers_.begin(), timers_.end(), deadTimer), timers_.end());
    auto deadUpdate = [&](const std::unique_ptr<UpdateEntry>& u) {
        if (u->removed) toRelease.push_back(u->target);
        return u->removed;
    };
    updates_.erase(std::remove_if(updates_.begin(), updates_.end(), deadUpdate), updates_.end());
    // Releasing may destroy a node whose destructor unschedules again: do it last.
    for (Node* n : toRelease) n->release();
}

Scheduler::~Scheduler() {
    for (auto& t : timers_) t->removed = true;
    for (auto& u : updates_) u->removed = true;
    sweep();
}

size_t Scheduler::timerCount() const {
    size_t n = 0;
    for (const auto& t : timers_) if (!t->removed) ++n;
    return n;
}

}  // namespace eng
