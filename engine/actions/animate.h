#pragma once
// Frame animation: an Animation is the data (frames, delay per frame, loops,
// whether to put back the sprite's own frame at the end); Animate plays it on
// a sprite. Frame k (counting across loops) is shown in the step in which
// k times the delay has passed since the start (frame 0 in the first step).
#include <string>
#include <vector>

#include "engine/actions/action.h"
#include "engine/base/ref.h"
#include "engine/nodes/sprite.h"

namespace eng {

class Animation : public Ref {
public:
    static Animation* create();
    // loops 0 plays once, like 1; 4294967295 is as good as endless.
    static Animation* create(std::vector<SpriteFrame> frames, double delayPerFrame, unsigned loops = 1);
    // Missing pictures give logged stand-ins, as for sprites.
    static Animation* createWithFiles(const std::vector<std::string>& files, double delayPerFrame, unsigned loops = 1);

    void addFrame(const SpriteFrame& frame) { frames_.push_back(frame); }
    void addFrameWithFile(const std::string& file);
    const std::vector<SpriteFrame>& frames() const { return frames_; }

    double delayPerFrame() const { return delay_; }
    void setDelayPerFrame(double seconds);
    unsigned loops() const { return loops_; }
    void setLoops(unsigned loops) { loops_ = loops == 0 ? 1 : loops; }
    bool restoreOriginalFrame() const { return restore_; }
    void setRestoreOriginalFrame(bool restore) { restore_ = restore; }

    // One loop.
    double loopDuration() const { return delay_ * static_cast<double>(frames_.size()); }
    Animation* clone() const;

private:
    std::vector<SpriteFrame> frames_;
    double delay_ = 0;
    unsigned loops_ = 1;
    bool restore_ = false;
};

class Animate : public ActionInterval {
public:
    // Null (logged) without an animation. The duration is fixed here, from the
    // animation's frames, delay and loops at this moment.
    static Animate* create(Animation* animation);
    explicit Animate(Animation* animation);
    ~Animate() override;

    void startWithTarget(Node* target) override;
    void stop() override;
    void update(double t) override;
    Animate* clone() const override;
    // The frames in the opposite order.
    Animate* reverse() const override;

    Animation* animation() const { return animation_; }

private:
    Animation* animation_;  // retained
    Sprite* sprite_ = nullptr;
    SpriteFrame original_;
    double shown_ = -1;  // index, across loops, of the frame on show; -1 before the first
};

}  // namespace eng
