/*
 * Steps nodes' timed callbacks and per-frame updates. timers_ and updates_ own the entries in
 * scheduling order, while index_ holds raw pointers to the same entries, grouped by node for
 * lookup. Removal only marks an entry, so the loops in update can go on while callbacks schedule
 * or unschedule. The sweep that ends the pass repairs the index, frees marked entries and releases
 * their nodes.
 */
#include "engine/scheduler/scheduler.h"

#include <algorithm>

#include "engine/actions/action.h"
#include "engine/nodes/node.h"
#include "engine/scheduler/frame_serial.h"

namespace eng {

namespace {
constexpr double kEpsilon = ActionInterval::kTimeEpsilon;
}

// Marking every entry lets sweep give back each node reference still held.
Scheduler::~Scheduler() {
    for (auto& t : timers_) t->removed = true;
    for (auto& u : updates_) u->removed = true;
    sweep();
}

// Skips timers marked but not yet swept, so a key can be scheduled again right after it was
// unscheduled.
Scheduler::Timer* Scheduler::find(const Node* target, const std::string& key) const {
    auto it = index_.find(target);
    if (it == index_.end()) return nullptr;
    for (Timer* t : it->second.timers) {
        if (!t->removed && t->key == key) return t;
    }
    return nullptr;
}

void Scheduler::schedule(Node* target, const std::string& key, Callback cb, double interval, unsigned repeat,
                         double delay, bool paused) {
    if (!target) return;
    // The existing timer keeps its elapsed time, repeat count, delay and paused state; the
    // arguments for those are ignored.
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
    t->born = currentFrameSerial();
    // Each entry holds its own reference on the node, given back in sweep.
    target->retain();
    index_[target].timers.push_back(t.get());
    timers_.push_back(std::move(t));
}

// Dropping the callback frees its captures at once. The Timer itself must stay, since update may
// still be using it; the early return keeps removedCount_ from counting it twice.
void Scheduler::removeTimer(Timer& t) {
    if (t.removed) return;
    t.removed = true;
    t.callback = nullptr;
    ++removedCount_;
}

void Scheduler::unschedule(Node* target, const std::string& key) {
    if (Timer* t = find(target, key)) removeTimer(*t);
}

void Scheduler::unscheduleAll(Node* target) {
    auto it = index_.find(target);
    if (it == index_.end()) return;
    for (Timer* t : it->second.timers) removeTimer(*t);
    unscheduleUpdate(target);
}

bool Scheduler::isScheduled(const Node* target, const std::string& key) const { return find(target, key) != nullptr; }

void Scheduler::scheduleUpdate(Node* target, bool paused) {
    // A marked update entry may still sit in updates_; the new one takes its place in the index,
    // and both stay listed until the sweep.
    TargetIndex& idx = index_[target];
    if (idx.update && !idx.update->removed) return;
    auto u = std::make_unique<UpdateEntry>();
    u->target = target;
    u->paused = paused;
    u->born = currentFrameSerial();
    target->retain();
    idx.update = u.get();
    updates_.push_back(std::move(u));
}

void Scheduler::unscheduleUpdate(Node* target) {
    auto it = index_.find(target);
    if (it == index_.end() || !it->second.update || it->second.update->removed) return;
    it->second.update->removed = true;
    ++removedCount_;
}

void Scheduler::pauseTarget(Node* target) {
    auto it = index_.find(target);
    if (it == index_.end()) return;
    for (Timer* t : it->second.timers) t->paused = true;
    if (it->second.update) it->second.update->paused = true;
}

void Scheduler::resumeTarget(Node* target) {
    auto it = index_.find(target);
    if (it == index_.end()) return;
    for (Timer* t : it->second.timers) t->paused = false;
    if (it->second.update) it->second.update->paused = false;
}

void Scheduler::fire(Timer& t) {
    // The callback may unschedule this timer or reschedule it; keep a copy alive.
    Callback cb = t.callback;
    // The callback gets the nominal delay or interval, not the measured time.
    float dt = static_cast<float>(t.useDelay ? t.delay : t.interval);
    ++t.timesExecuted;
    // With repeat 2 the third run is the last, as 3 > 2; with repeat 0 it is the first. Removal
    // comes before the call, so the callback can schedule the same key anew.
    bool last = t.repeat != kRepeatForever && t.timesExecuted > t.repeat;
    if (last) removeTimer(t);
    if (cb) cb(dt);
}

void Scheduler::update(double dt) {
    const uint64_t now = currentFrameSerial();
    // Index loops: entries added during this frame wait for the next one.
    for (size_t i = 0; i < updates_.size(); ++i) {
        UpdateEntry& u = *updates_[i];
        if (u.removed || u.paused || u.born == now) continue;
        u.target->update(static_cast<float>(dt));
    }

    for (size_t i = 0; i < timers_.size(); ++i) {
        Timer* t = timers_[i].get();
        if (t->removed || t->paused || t->born == now) continue;
        t->elapsed += dt;
        if (t->useDelay) {
            if (t->elapsed < t->delay - kEpsilon) continue;
            t->elapsed -= t->delay;
            fire(*t);
            // Cleared only after fire, which reads it to pass the delay. Time left over counts
            // towards the interval: delay 0.5, interval 0.2 and a step of 0.75 fire once for the
            // delay and once for the interval, leaving 0.05.
            t->useDelay = false;
            if (t->removed) continue;
        }
        // Fire as often as the elapsed time covers, carrying the remainder.
        while (!t->removed && !t->paused && t->elapsed >= t->interval - kEpsilon) {
            // Subtracting a zero interval would never end the loop, so such a timer fires once per
            // pass.
            if (t->interval <= kEpsilon) {
                t->elapsed = 0;
                fire(*t);
                break;
            }
            t->elapsed -= t->interval;
            // Firing slightly early, within kEpsilon, can leave a tiny negative remainder.
            if (t->elapsed < 0) t->elapsed = 0;
            fire(*t);
        }
    }
    if (removedCount_) sweep();
}

// A node is listed once per removed entry, so three removed timers give three releases. Its later
// turns in the index loop find the work done. The index must be cleaned before the entries are
// freed, because it reads their removed flags.
void Scheduler::sweep() {
    removedCount_ = 0;
    std::vector<Node*> toRelease;
    for (const auto& t : timers_)
        if (t->removed) toRelease.push_back(t->target);
    for (const auto& u : updates_)
        if (u->removed) toRelease.push_back(u->target);
    // Fix the per-node index of every node that lost something, then free the entries.
    for (Node* n : toRelease) {
        auto it = index_.find(n);
        if (it == index_.end()) continue;
        auto& list = it->second.timers;
        list.erase(std::remove_if(list.begin(), list.end(), [](const Timer* t) { return t->removed; }), list.end());
        if (it->second.update && it->second.update->removed) it->second.update = nullptr;
        if (list.empty() && !it->second.update) index_.erase(it);
    }
    timers_.erase(std::remove_if(timers_.begin(), timers_.end(), [](const auto& t) { return t->removed; }),
                  timers_.end());
    updates_.erase(std::remove_if(updates_.begin(), updates_.end(), [](const auto& u) { return u->removed; }),
                   updates_.end());
    // Releasing may destroy a node: do it last.
    for (Node* n : toRelease) n->release();
}

size_t Scheduler::timerCount() const {
    size_t n = 0;
    for (const auto& t : timers_)
        if (!t->removed) ++n;
    return n;
}

}  // namespace eng
