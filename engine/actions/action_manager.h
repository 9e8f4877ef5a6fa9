#pragma once
// Runs actions on their targets, once per frame. Targets and actions are
// retained while an action runs; removing anything from a callback during the
// pass takes effect without skipping or repeating the others. Stopped entries
// are only freed at the end of a frame's pass, so that nobody's node or action
// disappears in the middle of the call that stopped it.
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

namespace eng {

class Action;
class Node;

class ActionManager {
public:
    ~ActionManager();
    void addAction(Action* action, Node* target, bool paused);
    void removeAllActionsFromTarget(Node* target);
    void removeAction(Action* action);
    void removeActionByTag(int tag, Node* target);
    Action* getActionByTag(int tag, const Node* target) const;
    unsigned numberOfRunningActionsInTarget(const Node* target) const;
    void pauseTarget(Node* target);
    void resumeTarget(Node* target);

    void update(double dt);

private:
    struct Entry {
        Action* action;
        Node* target;
        bool removed = false;
        uint64_t born = 0;  // frame serial when added: first stepped in a later frame
    };
    struct TargetState {
        bool paused = false;
        unsigned live = 0;            // actions not yet removed
        std::vector<Entry*> entries;  // in the order they were run, removed ones until the sweep
    };
    void remove(Entry& e, bool callStop);
    void sweep();

    std::vector<std::unique_ptr<Entry>> entries_;
    std::unordered_map<const Node*, TargetState> targets_;
    size_t removedCount_ = 0;
};

}  // namespace eng
