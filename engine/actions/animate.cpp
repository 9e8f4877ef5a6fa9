/*
 * Plays a list of frames on a sprite by turning the action's normalised time into a frame index. A
 * run saves the sprite's current frame at the start, swaps frames during updates and, if the
 * animation asks for it, puts the saved frame back on stop. The frame data is shared by reference:
 * the action retains it and reads its frames, delay and loops again at each update.
 */
#include "engine/actions/animate.h"

#include <algorithm>
#include <cmath>

#include "engine/platform/log.h"

namespace eng {

Animation* Animation::create() { return make<Animation>(); }

// Goes through the setters so that an unusable delay becomes 0 and 0 loops becomes 1.
Animation* Animation::create(std::vector<SpriteFrame> frames, double delayPerFrame, unsigned loops) {
    Animation* a = make<Animation>();
    a->frames_ = std::move(frames);
    a->setDelayPerFrame(delayPerFrame);
    a->setLoops(loops);
    return a;
}

Animation* Animation::createWithFiles(const std::vector<std::string>& files, double delayPerFrame, unsigned loops) {
    Animation* a = create({}, delayPerFrame, loops);
    for (const std::string& f : files) a->addFrameWithFile(f);
    return a;
}

void Animation::addFrameWithFile(const std::string& file) { frames_.push_back(SpriteFrame::fromFile(file)); }

void Animation::setDelayPerFrame(double seconds) {
    // Written as a negated >= so that NaN, which fails every comparison, is caught along with
    // negative values; isfinite catches infinity.
    if (!(seconds >= 0) || !std::isfinite(seconds)) {
        logf("Animation: delay %g per frame is not usable; using 0", seconds);
        seconds = 0;
    }
    delay_ = seconds;
}

Animation* Animation::clone() const {
    Animation* a = create(frames_, delay_, loops_);
    a->restore_ = restore_;
    return a;
}

Animate* Animate::create(Animation* animation) {
    if (!animation) {
        logf("Animate: no animation");
        return nullptr;
    }
    return make<Animate>(animation);
}

// Needs a non-null animation, which create() checks, because the base initialiser already reads
// it.
Animate::Animate(Animation* animation)
    : ActionInterval(animation->loopDuration() * animation->loops()), animation_(animation) {
    animation_->retain();
}

Animate::~Animate() { animation_->release(); }

void Animate::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    // The cast gives null for any other node, and update() and stop() then leave the display
    // alone.
    sprite_ = dynamic_cast<Sprite*>(target);
    if (!sprite_)
        logf("Animate on %s, which is not a sprite: ignored", target ? target->className().c_str() : "nothing");
    if (sprite_) original_ = sprite_->displayFrame();
    if (animation_->frames().empty()) logf("Animate: the animation has no frames");
    shown_ = -1;
}

void Animate::stop() {
    // Must come before sprite_ and original_ are cleared below; a second stop() finds no sprite
    // and restores nothing.
    if (sprite_ && animation_->restoreOriginalFrame()) sprite_->setDisplayFrame(original_);
    sprite_ = nullptr;
    original_ = SpriteFrame();
    ActionInterval::stop();
}

void Animate::update(double t) {
    const auto& frames = animation_->frames();
    if (!sprite_ || frames.empty()) return;
    const double perLoop = static_cast<double>(frames.size());
    const double total = perLoop * animation_->loops();
    // Which frame is due: a frame whose time is reached within the tolerance counts.
    double slack = animation_->delayPerFrame() > 0 ? kTimeEpsilon / animation_->delayPerFrame() : 1;
    // With 4 frames and 2 loops, total is 8; t = 0.625 gives index 5, which is frame 1 of the
    // second loop.
    double index = std::floor(t * total + slack);
    index = std::min(total - 1, std::max(0.0, index));
    if (index == shown_) return;
    shown_ = index;
    sprite_->setDisplayFrame(frames[static_cast<size_t>(std::fmod(index, perLoop))]);
}

Animate* Animate::clone() const { return make<Animate>(animation_->clone()); }

Animate* Animate::reverse() const {
    // Reversing one loop is enough: A B C A B C backwards is C B A played twice.
    std::vector<SpriteFrame> frames(animation_->frames().rbegin(), animation_->frames().rend());
    Animation* r = Animation::create(std::move(frames), animation_->delayPerFrame(), animation_->loops());
    r->setRestoreOriginalFrame(animation_->restoreOriginalFrame());
    return make<Animate>(r);
}

}  // namespace eng
