/*
 * Runs actions from two linked records: entries_ owns the entries in the order they are stepped,
 * while targets_ finds a node's entries and holds its pause flag. Adding an action retains it and
 * its node, then starts it. Removing marks the entry and calls stop(), so entry pointers held
 * further up the call stack stay good. update() steps what is neither removed, paused nor new in
 * this frame, then sweep() unlinks the marked entries and gives up their references.
 */
#include "engine/actions/action_manager.h"

#include <algorithm>

#include "engine/actions/action.h"
#include "engine/nodes/node.h"
#include "engine/scheduler/frame_serial.h"

namespace eng {

ActionManager::~ActionManager() {
    // Marked directly and not through remove(), so this loop calls no stop().
    for (auto& e : entries_) e->removed = true;
    sweep();
}

void ActionManager::addAction(Action* action, Node* target, bool paused) {
    if (!action || !target) return;
    action->retain();
    target->retain();
    auto e = std::make_unique<Entry>();
    e->action = action;
    e->target = target;
    e->born = currentFrameSerial();
    auto it = targets_.find(target);
    if (it == targets_.end()) it = targets_.emplace(target, TargetState{}).first;
    // The flag belongs to the node, so this value also pauses or resumes the actions it already
    // has.
    it->second.paused = paused;
    ++it->second.live;
    it->second.entries.push_back(e.get());
    entries_.push_back(std::move(e));
    action->startWithTarget(target);
}

void ActionManager::remove(Entry& e, bool callStop) {
    if (e.removed) return;
    // Set before stop(), so a stop() that comes back to this entry returns above and live drops
    // only once.
    e.removed = true;
    --targets_[e.target].live;
    ++removedCount_;
    if (callStop) e.action->stop();
}

void ActionManager::removeAllActionsFromTarget(Node* target) {
    auto it = targets_.find(target);
    if (it == targets_.end()) return;
    // Copy first: a stop() may itself start or stop actions of this node.
    std::vector<Entry*> hits = it->second.entries;
    for (Entry* e : hits) remove(*e, true);
}

void ActionManager::removeAction(Action* action) {
    if (!action) return;
    auto it = targets_.find(action->originalTarget());
    if (it == targets_.end()) return;
    for (Entry* e : it->second.entries) {
        if (e->action == action && !e->removed) {
            // stop() may append to the list being walked, so the loop must not go on after it.
            remove(*e, true);
            return;
        }
    }
}

void ActionManager::removeActionByTag(int tag, Node* target) {
    auto it = targets_.find(target);
    if (it == targets_.end()) return;
    for (Entry* e : it->second.entries) {
        if (!e->removed && e->action->tag() == tag) {
            remove(*e, true);
            return;
        }
    }
}

Action* ActionManager::getActionByTag(int tag, const Node* target) const {
    auto it = targets_.find(target);
    if (it == targets_.end()) return nullptr;
    for (Entry* e : it->second.entries) {
        if (!e->removed && e->action->tag() == tag) return e->action;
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
    const uint64_t now = currentFrameSerial();
    // Index loop: actions run during the pass are appended and wait for the next frame.
    for (size_t i = 0; i < entries_.size(); ++i) {
        Entry* e = entries_[i].get();
        if (e->removed || e->born == now) continue;
        // Looked up for each entry, since an earlier step may have paused this node.
        auto it = targets_.find(e->target);
        if (it != targets_.end() && it->second.paused) continue;
        e->action->step(dt);
        if (!e->removed && e->action->isDone()) remove(*e, true);
    }
    if (removedCount_) sweep();
}

void ActionManager::sweep() {
    // Reset before the releases below, so that removals they cause count towards the next sweep.
    removedCount_ = 0;
    std::vector<std::unique_ptr<Entry>> keep;
    std::vector<std::unique_ptr<Entry>> gone;
    keep.reserve(entries_.size());
    for (auto& e : entries_) {
        if (e->removed) gone.push_back(std::move(e));
        else keep.push_back(std::move(e));
    }
    entries_.swap(keep);
    for (auto& e : gone) {
        auto it = targets_.find(e->target);
        // With three actions on one node, all removed, the first pass empties the list and erases
        // the record; the other two end here.
        if (it == targets_.end()) continue;
        auto& list = it->second.entries;
        list.erase(std::remove_if(list.begin(), list.end(), [](const Entry* x) { return x->removed; }), list.end());
        // A node without actions is forgotten; it says whether it is paused when it runs the next one.
        if (list.empty()) targets_.erase(it);
    }
    // Releasing may destroy nodes whose destructors come back here: do it last.
    for (auto& e : gone) {
        e->action->release();
        e->target->release();
    }
}

}  // namespace eng
