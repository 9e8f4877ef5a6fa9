#pragma once
// Runs actions on their targets, once per frame. Targets and actions are
// retained while an action runs; removing anything from a callback during the
// pass takes effect without skipping or repeating the others.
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
        bool fresh = true;
    };
    struct TargetState {
        bool paused = false;
        unsigned live = 0;   // actions not yet removed
        unsigned stored = 0; // entries still in the list
    };
    void remove(Entry& e, bool callStop);
    void sweep();

    std::vector<std::unique_ptr<Entry>> entries_;
    std::unordered_map<const Node*, TargetState> targets_;
    bool updating_ = false;
    size_t removedCount_ = 0;
};

}  // namespace eng
