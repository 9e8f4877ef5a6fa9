#pragma once
// Progress actions: animate the percentage of a node that is a ProgressTarget.
// On any other node they do nothing (logged once).
#include "engine/actions/action.h"

namespace eng {

class ProgressTarget;

class ProgressFromTo : public ActionInterval {
public:
    static ProgressFromTo* create(double duration, float fromPercent, float toPercent);
    ProgressFromTo(double duration, float fromPercent, float toPercent);
    void startWithTarget(Node* target) override;
    void update(double t) override;
    ProgressFromTo* clone() const override;
    ProgressFromTo* reverse() const override;

protected:
    ProgressTarget* progress_ = nullptr;
    float from_;
    float to_;
};

// From the percentage the target shows when the action starts.
class ProgressTo : public ProgressFromTo {
public:
    static ProgressTo* create(double duration, float toPercent);
    ProgressTo(double duration, float toPercent);
    void startWithTarget(Node* target) override;
    ProgressTo* clone() const override;
    ProgressTo* reverse() const override { return nullptr; }
};

}  // namespace eng
