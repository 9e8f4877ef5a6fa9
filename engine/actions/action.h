#pragma once
// Action base classes. An action is run on a node by the action manager, which
// calls step(dt) once per frame; interval actions turn elapsed time into a
// normalised time t and call update(t). t may leave 0..1 under back and
// elastic eases, so every update(t) must accept any finite t.
#include <cstdint>

#include "engine/base/ref.h"

namespace eng {

class Node;

class Action : public Ref {
public:
    static constexpr int kInvalidTag = -1;

    virtual void startWithTarget(Node* target);
    // Called when the action ends or is stopped; the target is no longer touched afterwards.
    virtual void stop();
    virtual void step(double dt) = 0;
    virtual void update(double t) {}
    virtual bool isDone() const = 0;
    virtual Action* clone() const = 0;
    virtual Action* reverse() const { return nullptr; }

    Node* target() const { return target_; }
    Node* originalTarget() const { return originalTarget_; }
    int tag() const { return tag_; }
    void setTag(int tag) { tag_ = tag; }

protected:
    Node* target_ = nullptr;
    Node* originalTarget_ = nullptr;
    int tag_ = kInvalidTag;
};

// An action with a known duration; those can go into sequences, spawns and repeats.
class FiniteTimeAction : public Action {
public:
    double duration() const { return duration_; }
    void setDuration(double d) { duration_ = d; }
    FiniteTimeAction* clone() const override = 0;
    FiniteTimeAction* reverse() const override { return nullptr; }

protected:
    double duration_ = 0;
};

class ActionInterval : public FiniteTimeAction {
public:
    explicit ActionInterval(double duration = 0);
    void startWithTarget(Node* target) override;
    void step(double dt) override;
    bool isDone() const override;
    double elapsed() const { return elapsed_; }
    ActionInterval* clone() const override = 0;
    // Narrowed so that eases and repeats can reverse their inner action.
    ActionInterval* reverse() const override { return nullptr; }

    // Times are exact to within this; a frame that reaches the end within it ends the action.
    static constexpr double kTimeEpsilon = 1e-6;

protected:
    double elapsed_ = 0;
};

class ActionInstant : public FiniteTimeAction {
public:
    void startWithTarget(Node* target) override;
    void step(double dt) override;
    bool isDone() const override { return done_; }
    ActionInstant* clone() const override = 0;
    ActionInstant* reverse() const override { return nullptr; }

protected:
    bool done_ = false;
};

}  // namespace eng
