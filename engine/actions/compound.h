#pragma once
// Actions made of actions: sequence, spawn, repeat and repeat forever.
//
// A sequence starts each part in the step that reaches it (the first one in
// the sequence's first step) and stops it when it moves on, so a part skipped
// over in one long step is still started, finished (update(1)) and stopped.
// A spawn starts all its parts when it starts; a repeat starts its action when
// it starts and again for every pass. Times below 0 and above 1 (eases that
// overshoot) never restart a finished part: the part in play extrapolates
// instead, and each part is started and stopped exactly once per run.
#include <initializer_list>
#include <vector>

#include "engine/actions/action.h"

namespace eng {

// What compound actions keep of each of their parts.
struct ActionPart {
    FiniteTimeAction* action = nullptr;  // retained
    bool started = false;
    bool finished = false;
};

class Sequence : public ActionInterval {
public:
    static Sequence* create(std::initializer_list<FiniteTimeAction*> actions);
    static Sequence* create(const std::vector<FiniteTimeAction*>& actions);
    explicit Sequence(const std::vector<FiniteTimeAction*>& actions);
    ~Sequence() override;

    void startWithTarget(Node* target) override;
    void stop() override;
    void update(double t) override;
    Sequence* clone() const override;
    Sequence* reverse() const override;

    size_t size() const { return parts_.size(); }
    FiniteTimeAction* actionAt(size_t i) const { return parts_[i].action; }

private:
    std::vector<ActionPart> parts_;
    std::vector<double> starts_;  // start time of each part, seconds
    size_t next_ = 0;             // first part not yet finished
    unsigned run_ = 0;            // bumped by every start, to notice a restart from inside a part
};

// Runs its parts side by side; the duration is the longest part's, and the
// shorter ones finish at their own time and stay finished.
class Spawn : public ActionInterval {
public:
    static Spawn* create(std::initializer_list<FiniteTimeAction*> actions);
    static Spawn* create(const std::vector<FiniteTimeAction*>& actions);
    explicit Spawn(const std::vector<FiniteTimeAction*>& actions);
    ~Spawn() override;

    void startWithTarget(Node* target) override;
    void stop() override;
    void update(double t) override;
    Spawn* clone() const override;
    Spawn* reverse() const override;

private:
    std::vector<ActionPart> parts_;
    unsigned run_ = 0;
};

// Runs an action `times` times in a row (up to 4294967295). When a step ends a
// pass, the inner action gets update(1), its stop, a fresh start and the rest
// of the step. Work per step is capped, so that an instant inner action
// repeated billions of times cannot hang a frame.
class Repeat : public ActionInterval {
public:
    static constexpr unsigned kMaxPassesPerStep = 10000;

    static Repeat* create(FiniteTimeAction* action, unsigned times);
    Repeat(FiniteTimeAction* action, unsigned times);
    ~Repeat() override;

    void startWithTarget(Node* target) override;
    void stop() override;
    void update(double t) override;
    Repeat* clone() const override;
    Repeat* reverse() const override;

    FiniteTimeAction* innerAction() const { return inner_; }
    unsigned times() const { return times_; }
    // Passes completed in the current run.
    double passesDone() const { return passesDone_; }

private:
    void finishPass();

    FiniteTimeAction* inner_;  // retained
    unsigned times_;
    double passesDone_ = 0;
    bool innerRunning_ = false;
    unsigned run_ = 0;
};

// Runs an interval action over and over until stopped. The time a step runs
// past the end of a pass is carried into the next one, so it never drifts.
class RepeatForever : public Action {
public:
    static RepeatForever* create(ActionInterval* action);
    explicit RepeatForever(ActionInterval* action);
    ~RepeatForever() override;

    void startWithTarget(Node* target) override;
    void stop() override;
    void step(double dt) override;
    bool isDone() const override { return false; }
    RepeatForever* clone() const override;
    RepeatForever* reverse() const override;

    ActionInterval* innerAction() const { return inner_; }

private:
    ActionInterval* inner_;  // retained
    double passElapsed_ = 0;
    bool innerRunning_ = false;
    unsigned run_ = 0;
};

}  // namespace eng
