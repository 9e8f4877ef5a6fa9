#pragma once
// What progress actions drive: a node that shows a percentage (the progress
// timer implements it). Kept apart so that actions need not know that node.
namespace eng {

class ProgressTarget {
public:
    virtual ~ProgressTarget() = default;
    virtual float percentage() const = 0;
    virtual void setPercentage(float percent) = 0;
};

}  // namespace eng
