/*
 * Each action that changes a property works in two phases: startWithTarget() reads the node's
 * current value, and update(t) computes the new value from that start, so an update is meaningful
 * only after a start. Moves and jumps go through stackedPosition(), which also shifts their start
 * by outside movement; the others recompute from a fixed start and overwrite the property. The
 * variants with an absolute end or a factor derive their delta or end value at start, after the
 * base class has read the node. Clones are built from the original arguments, so they begin
 * unstarted.
 */
#include "engine/actions/interval.h"

#include <cmath>

#include "engine/nodes/node.h"
#include "engine/platform/log.h"

namespace eng {

namespace {

// Eased times overshoot, so interpolated bytes can leave 0..255 (or be NaN
// from a broken curve): clamp before converting.
uint8_t toByte(double v) {
    // Written as a negated test because NaN fails every comparison: it lands here as 0 and never
    // reaches lround.
    if (!(v > 0)) return 0;
    if (v >= 255) return 255;
    return static_cast<uint8_t>(std::lround(v));
}

// The difference is taken in double and narrowed once at the end. Nothing is clamped: from 1 to 2
// at t = 1.1 gives 2.1.
float lerp(float from, float to, double t) { return static_cast<float>(from + (static_cast<double>(to) - from) * t); }

// The stacking rule shared by moves and jumps: whatever moved the target since
// our last step is carried into our start, then the offset for t is applied.
Vec2 stackedPosition(Node* target, Vec2& start, Vec2& previous, double dx, double dy) {
    Vec2 now = target->getPosition();
    // With start 0 and previous 40, a node dragged to 45 moves start to 5; an offset of 50 then
    // puts it at 55 instead of undoing the drag.
    start += now - previous;
    Vec2 p(static_cast<float>(start.x + dx), static_cast<float>(start.y + dy));
    target->setPosition(p);
    // Must be the very position just written, or the next step would take the difference for
    // outside movement and add it to start.
    previous = p;
    return p;
}

}  // namespace

// --- move ----------------------------------------------------------------------

MoveBy* MoveBy::create(double duration, Vec2 delta) { return make<MoveBy>(duration, delta); }

MoveBy::MoveBy(double duration, Vec2 delta) : ActionInterval(duration), delta_(delta) {}

void MoveBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    // Both begin at the node's position, so the first step sees no outside movement.
    start_ = previous_ = target->getPosition();
}

void MoveBy::update(double t) {
    if (!target_) return;
    stackedPosition(target_, start_, previous_, delta_.x * t, delta_.y * t);
}

MoveBy* MoveBy::clone() const { return make<MoveBy>(duration_, delta_); }

// Relative, so it needs no start position: it goes back by the same delta from wherever the node
// is when it starts.
MoveBy* MoveBy::reverse() const { return make<MoveBy>(duration_, Vec2(-delta_.x, -delta_.y)); }

MoveTo* MoveTo::create(double duration, Vec2 to) { return make<MoveTo>(duration, to); }

// The delta stays zero until startWithTarget() can measure the distance.
MoveTo::MoveTo(double duration, Vec2 to) : MoveBy(duration, {}), end_(to) {}

void MoveTo::startWithTarget(Node* target) {
    MoveBy::startWithTarget(target);
    // Needs start_ from the base call above, and is worked out anew on each start. From 10 to 50
    // the delta is 40; if something else shifts the node by 5 meanwhile, it ends at 55, not 50.
    delta_ = end_ - start_;
}

MoveTo* MoveTo::clone() const { return make<MoveTo>(duration_, end_); }

// --- jump ----------------------------------------------------------------------

JumpBy* JumpBy::create(double duration, Vec2 delta, double height, unsigned jumps) {
    return make<JumpBy>(duration, delta, height, jumps);
}

JumpBy::JumpBy(double duration, Vec2 delta, double height, unsigned jumps)
    : ActionInterval(duration), delta_(delta), height_(height), jumps_(jumps) {}

void JumpBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    start_ = previous_ = target->getPosition();
}

void JumpBy::update(double t) {
    if (!target_) return;
    // Position within the current hop, 0..1; each hop is a parabola peaking at height.
    double hop = std::fmod(t * jumps_, 1.0);
    // The factor 4 makes the peak equal height_, as hop * (1 - hop) is at most 0.25 within a hop.
    // With height 40 and 2 jumps, t = 0.25 gives hop 0.5 and lift 40; t = 0.5 and t = 1 give hop
    // 0, so the node is back on the line.
    double lift = height_ * 4 * hop * (1 - hop);
    stackedPosition(target_, start_, previous_, delta_.x * t, lift + delta_.y * t);
}

JumpBy* JumpBy::clone() const { return make<JumpBy>(duration_, delta_, height_, jumps_); }

// Height keeps its sign: the way back still arcs to the same side of the line.
JumpBy* JumpBy::reverse() const { return make<JumpBy>(duration_, Vec2(-delta_.x, -delta_.y), height_, jumps_); }

JumpTo* JumpTo::create(double duration, Vec2 to, double height, unsigned jumps) {
    return make<JumpTo>(duration, to, height, jumps);
}

JumpTo::JumpTo(double duration, Vec2 to, double height, unsigned jumps)
    : JumpBy(duration, {}, height, jumps), end_(to) {}

void JumpTo::startWithTarget(Node* target) {
    JumpBy::startWithTarget(target);
    // As in MoveTo, the base call must have set start_ first; the arcs are then laid over this
    // straight delta.
    delta_ = end_ - start_;
}

JumpTo* JumpTo::clone() const { return make<JumpTo>(duration_, end_, height_, jumps_); }

// --- scale ---------------------------------------------------------------------

ScaleTo* ScaleTo::create(double duration, float scale) { return make<ScaleTo>(duration, scale, scale); }

ScaleTo* ScaleTo::create(double duration, float scaleX, float scaleY) {
    return make<ScaleTo>(duration, scaleX, scaleY);
}

ScaleTo::ScaleTo(double duration, float scaleX, float scaleY)
    : ActionInterval(duration), endX_(scaleX), endY_(scaleY) {}

void ScaleTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    // Each axis keeps its own start, so an unevenly scaled node reaches both end values together.
    startX_ = target->getScaleX();
    startY_ = target->getScaleY();
}

void ScaleTo::update(double t) {
    if (!target_) return;
    target_->setScale(lerp(startX_, endX_, t), lerp(startY_, endY_, t));
}

ScaleTo* ScaleTo::clone() const { return make<ScaleTo>(duration_, endX_, endY_); }

ScaleBy* ScaleBy::create(double duration, float factor) { return make<ScaleBy>(duration, factor, factor); }

ScaleBy* ScaleBy::create(double duration, float factorX, float factorY) {
    return make<ScaleBy>(duration, factorX, factorY);
}

// The end scale of 1 is a placeholder that startWithTarget() replaces.
ScaleBy::ScaleBy(double duration, float factorX, float factorY)
    : ScaleTo(duration, 1, 1), factorX_(factorX), factorY_(factorY) {}

void ScaleBy::startWithTarget(Node* target) {
    ScaleTo::startWithTarget(target);
    // Turns the factor into an absolute end for ScaleTo::update(): a node at 3 with factor 2 runs
    // from 3 to 6. A repeated start multiplies again, from the scale found then.
    endX_ = startX_ * factorX_;
    endY_ = startY_ * factorY_;
}

ScaleBy* ScaleBy::clone() const { return make<ScaleBy>(duration_, factorX_, factorY_); }

ScaleBy* ScaleBy::reverse() const {
    // A factor of 0 cannot be undone; its axis is left as it is.
    auto inverse = [](float f) {
        // Factor 2 gives 0.5, which takes 6 back to 3. Both returns must be float for the lambda's
        // return type to be deduced.
        if (f != 0) return 1 / f;
        logf("ScaleBy: reverse of a scale by 0 keeps that axis unchanged");
        return 1.0f;
    };
    return make<ScaleBy>(duration_, inverse(factorX_), inverse(factorY_));
}

// --- rotate --------------------------------------------------------------------

RotateTo* RotateTo::create(double duration, float degrees) { return make<RotateTo>(duration, degrees); }

RotateTo::RotateTo(double duration, float degrees) : ActionInterval(duration), end_(degrees) {}

void RotateTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    // fmod drops whole turns and keeps the sign, leaving a value between -360 and 360, so one
    // correction below is enough. From 350 to 10 the difference is -340, which becomes 20: a short
    // turn forward across zero. Exactly 180 either way is left alone.
    double diff = std::fmod(static_cast<double>(end_) - target->getRotation(), 360.0);
    if (diff > 180) diff -= 360;
    if (diff < -180) diff += 360;
    diff_ = diff;
}

void RotateTo::update(double t) {
    if (!target_) return;
    // Counted back from the end so that t = 1 lands exactly on the angle asked for;
    // the start may differ from the node's angle by whole turns, which looks the same.
    target_->setRotation(static_cast<float>(end_ - diff_ * (1 - t)));
}

RotateTo* RotateTo::clone() const { return make<RotateTo>(duration_, end_); }

RotateBy* RotateBy::create(double duration, float degrees) { return make<RotateBy>(duration, degrees); }

RotateBy::RotateBy(double duration, float degrees) : ActionInterval(duration), angle_(degrees) {}

void RotateBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    start_ = target->getRotation();
}

void RotateBy::update(double t) {
    if (!target_) return;
    // The angle is not reduced to one turn, so 720 spins the node twice.
    target_->setRotation(static_cast<float>(start_ + static_cast<double>(angle_) * t));
}

RotateBy* RotateBy::clone() const { return make<RotateBy>(duration_, angle_); }

RotateBy* RotateBy::reverse() const { return make<RotateBy>(duration_, -angle_); }

// --- fade ----------------------------------------------------------------------

FadeTo* FadeTo::create(double duration, uint8_t opacity) { return make<FadeTo>(duration, opacity); }

FadeTo::FadeTo(double duration, uint8_t opacity) : ActionInterval(duration), end_(opacity) {}

void FadeTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    // Fades from the opacity the node has now; a FadeIn therefore does not first make it
    // transparent.
    start_ = target->getOpacity();
}

void FadeTo::update(double t) {
    if (!target_) return;
    // The subtraction is done in double, so fading down works: 255 to 0 at t = 0.5 gives 127.5,
    // rounded to 128.
    target_->setOpacity(toByte(start_ + (static_cast<double>(end_) - start_) * t));
}

FadeTo* FadeTo::clone() const { return make<FadeTo>(duration_, end_); }

FadeIn* FadeIn::create(double duration) { return make<FadeIn>(duration); }
FadeIn::FadeIn(double duration) : FadeTo(duration, 255) {}
FadeIn* FadeIn::clone() const { return make<FadeIn>(duration_); }
// Returns to 0, not to the opacity the node had before the fade.
FadeTo* FadeIn::reverse() const { return make<FadeOut>(duration_); }

FadeOut* FadeOut::create(double duration) { return make<FadeOut>(duration); }
FadeOut::FadeOut(double duration) : FadeTo(duration, 0) {}
FadeOut* FadeOut::clone() const { return make<FadeOut>(duration_); }
FadeTo* FadeOut::reverse() const { return make<FadeIn>(duration_); }

// --- tint ----------------------------------------------------------------------

TintTo* TintTo::create(double duration, Color3B color) { return make<TintTo>(duration, color); }

TintTo::TintTo(double duration, Color3B color) : ActionInterval(duration), end_(color) {}

void TintTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    start_ = target->getColor();
}

void TintTo::update(double t) {
    if (!target_) return;
    // Channels are clamped one by one, so on an overshoot one may sit at its limit while the
    // others still move.
    auto channel = [t](uint8_t from, uint8_t to) { return toByte(from + (static_cast<double>(to) - from) * t); };
    target_->setColor({channel(start_.r, end_.r), channel(start_.g, end_.g), channel(start_.b, end_.b)});
}

TintTo* TintTo::clone() const { return make<TintTo>(duration_, end_); }

TintBy* TintBy::create(double duration, int16_t dr, int16_t dg, int16_t db) {
    return make<TintBy>(duration, dr, dg, db);
}

TintBy::TintBy(double duration, int16_t dr, int16_t dg, int16_t db)
    : ActionInterval(duration), dr_(dr), dg_(dg), db_(db) {}

void TintBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    start_ = target->getColor();
}

void TintBy::update(double t) {
    if (!target_) return;
    // The sum is clamped but start_ is not touched: 200 plus 100 shows 255 at t = 1, and a later
    // step with a smaller t still counts from 200.
    auto channel = [t](uint8_t from, int16_t by) { return toByte(from + static_cast<double>(by) * t); };
    target_->setColor({channel(start_.r, dr_), channel(start_.g, dg_), channel(start_.b, db_)});
}

TintBy* TintBy::clone() const { return make<TintBy>(duration_, dr_, dg_, db_); }

TintBy* TintBy::reverse() const {
    // -INT16_MIN does not fit an int16_t, so the largest positive value stands in for it.
    auto neg = [](int16_t v) { return v == INT16_MIN ? INT16_MAX : static_cast<int16_t>(-v); };
    return make<TintBy>(duration_, neg(dr_), neg(dg_), neg(db_));
}

// --- delay ---------------------------------------------------------------------

DelayTime* DelayTime::create(double duration) { return make<DelayTime>(duration); }
DelayTime* DelayTime::clone() const { return make<DelayTime>(duration_); }
// A wait is the same backwards, so a reversed sequence keeps its pause.
DelayTime* DelayTime::reverse() const { return make<DelayTime>(duration_); }

}  // namespace eng
