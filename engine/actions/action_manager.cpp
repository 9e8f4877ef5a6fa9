#include "engine/actions/action_manager.h"

#include <algorithm>

#include "engine/actions/action.h"
#include "engine/nodes/node.h"

namespace eng {

ActionManager::~ActionManager() {
    for (auto& e : entries_) e->removed = true;
    sweep();
}

void ActionManager::addAction(Action* action, Node* target, bool paused) {
    if (!action || !target) return;
    action->retain();
    target->retain();
    auto it = targets_.find(target);
    if (it == targets_.end()) it = targets_.emplace(target, TargetState{paused, 0, 0}).first;
    ++it->second.live;
    ++it->second.stored;
    auto e = std::make_unique<Entry>();
    e->action = action;
    e->target = target;
    entries_.push_back(std::move(e));
    action->startWithTarget(target);
}

void ActionManager::remove(Entry& e, bool callStop) {
    if (e.removed) return;
    e.removed = true;
    --targets_[e.target].live;
    ++removedCount_;
    if (callStop) e.action->stop();
    // Sweeping is amortised: removed entries are skipped until enough pile up.
    if (!updating_ && removedCount_ > 64 && removedCount_ * 2 > entries_.size()) sweep();
}

void ActionManager::removeAllActionsFromTarget(Node* target) {
    // Collect first: a stop() may itself start or stop actions.
    std::vector<Entry*> hits;
    for (auto& e : entries_) if (e->target == target && !e->removed) hits.push_back(e.get());
    bool outer = !updating_;
    updating_ = true;
    for (Entry* e : hits) remove(*e, true);
    if (outer) updating_ = false;
}

void ActionManager::removeAction(Action* action) {
    for (auto& e : entries_) {
        if (e->action == action && !e->removed) {
            remove(*e, true);
            return;
        }
    }
}

void ActionManager::removeActionByTag(int tag, Node* target) {
    for (auto& e : entries_) {
        if (e->target == target && !e->removed && e->action->tag() == tag) {
            remove(*e, true);
            return;
        }
    }
}

Action* ActionManager::getActionByTag(int tag, const Node* target) const {
    for (const auto& e : entries_) {
        if (e->target == target && !e->removed && e->action->tag() == tag) return e->action;
    }
    return nullptr;
}

unsigned ActionManager::numberOfRunningActionsInTarget(const Node* target) const {
    auto it = targets_.find(target);
    return it == targets_.end() ? 0 : it->second.live;
}

void ActionManager::pauseTarget(Node* target) {
    auto it = targets_.find(target);
    if (it != targets_.end()) it->second.paused = true;
}

void ActionManager::resumeTarget(Node* target) {
    auto it = targets_.find(target);
    if (it != targets_.end()) it->second.paused = false;
}

void ActionManager::update(double dt) {
    bool outer = !updating_;
    updating_ = true;
    for (auto& e : entries_) e->fresh = false;
    for (size_t i = 0; i < entries_.size(); ++i) {
        Entry* e = entries_[i].get();
        if (e->removed || e->fresh) continue;
        auto it = targets_.find(e->target);
        if (it != targets_.end() && it->second.paused) continue;
        e->action->step(dt);
        if (!e->removed && e->action->isDone()) remove(*e, true);
    }
    if (outer) {
        updating_ = false;
        sweep();
    }
}

void ActionManager::sweep() {
    removedCount_ = 0;
    std::vector<std::unique_ptr<Entry>> keep;
    std::vector<std::unique_ptr<Entry>> gone;
    for (auto& e : entries_) {
        if (e->removed) gone.push_back(std::move(e));
        else keep.push_back(std::move(e));
    }
    entries_.swap(keep);
    // Forget targets that have no actions left (their pause state goes with them).
    for (auto& e : gone) {
        auto it = targets_.find(e->target);
        if (it != targets_.end() && --it->second.stored == 0) targets_.erase(it);
    }
    // Releasing may destroy nodes whose destructors come back here: do it last.
    for (auto& e : gone) {
        e->action->release();
        e->target->release();
    }
}

}  // namespace eng
