#pragma once
// Interval actions that change one property of their target over time.
//
// Move and jump stack: each step applies only the change since their previous
// step, and whatever else moved the node in between is added to their start,
// so two of them (or one and a drag) add up. Scale, rotate, fade and tint
// write absolute values: of two of a kind, the one stepped last wins.
// Every update(t) accepts t outside 0..1 (back and elastic eases) and
// extrapolates; byte-valued properties are clamped to 0..255.
#include <cstdint>

#include "engine/actions/action.h"
#include "engine/base/color.h"
#include "engine/base/geometry.h"

namespace eng {

class MoveBy : public ActionInterval {
public:
    static MoveBy* create(double duration, Vec2 delta);
    explicit MoveBy(double duration = 0, Vec2 delta = {});
    void startWithTarget(Node* target) override;
    void update(double t) override;
    MoveBy* clone() const override;
    MoveBy* reverse() const override;

protected:
    Vec2 delta_;
    Vec2 start_;
    Vec2 previous_;
};

class MoveTo : public MoveBy {
public:
    static MoveTo* create(double duration, Vec2 to);
    explicit MoveTo(double duration = 0, Vec2 to = {});
    void startWithTarget(Node* target) override;
    MoveTo* clone() const override;
    MoveTo* reverse() const override { return nullptr; }

private:
    Vec2 end_;
};

// Hops along a straight line: `jumps` parabolic arcs of `height` (negative
// dips below the line); 0 jumps is a plain move.
class JumpBy : public ActionInterval {
public:
    static JumpBy* create(double duration, Vec2 delta, double height, unsigned jumps);
    JumpBy(double duration, Vec2 delta, double height, unsigned jumps);
    void startWithTarget(Node* target) override;
    void update(double t) override;
    JumpBy* clone() const override;
    JumpBy* reverse() const override;

protected:
    Vec2 delta_;
    double height_;
    unsigned jumps_;
    Vec2 start_;
    Vec2 previous_;
};

class JumpTo : public JumpBy {
public:
    static JumpTo* create(double duration, Vec2 to, double height, unsigned jumps);
    JumpTo(double duration, Vec2 to, double height, unsigned jumps);
    void startWithTarget(Node* target) override;
    JumpTo* clone() const override;
    JumpTo* reverse() const override { return nullptr; }

private:
    Vec2 end_;
};

class ScaleTo : public ActionInterval {
public:
    static ScaleTo* create(double duration, float scale);
    static ScaleTo* create(double duration, float scaleX, float scaleY);
    ScaleTo(double duration, float scaleX, float scaleY);
    void startWithTarget(Node* target) override;
    void update(double t) override;
    ScaleTo* clone() const override;
    ScaleTo* reverse() const override { return nullptr; }

protected:
    float endX_, endY_;
    float startX_ = 1, startY_ = 1;
};

// Multiplies the scale the target has when the action starts.
class ScaleBy : public ScaleTo {
public:
    static ScaleBy* create(double duration, float factor);
    static ScaleBy* create(double duration, float factorX, float factorY);
    ScaleBy(double duration, float factorX, float factorY);
    void startWithTarget(Node* target) override;
    ScaleBy* clone() const override;
    ScaleBy* reverse() const override;

private:
    float factorX_, factorY_;
};

// Degrees, clockwise. Takes the shorter way round and ends exactly on the
// requested angle; on the way the angle may read whole turns off the start
// (a node at 720 turning to 90 reads 0 to 90).
class RotateTo : public ActionInterval {
public:
    static RotateTo* create(double duration, float degrees);
    RotateTo(double duration, float degrees);
    void startWithTarget(Node* target) override;
    void update(double t) override;
    RotateTo* clone() const override;
    RotateTo* reverse() const override { return nullptr; }

private:
    float end_;
    double diff_ = 0;
};

class RotateBy : public ActionInterval {
public:
    static RotateBy* create(double duration, float degrees);
    RotateBy(double duration, float degrees);
    void startWithTarget(Node* target) override;
    void update(double t) override;
    RotateBy* clone() const override;
    RotateBy* reverse() const override;

private:
    float angle_;
    float start_ = 0;
};

class FadeTo : public ActionInterval {
public:
    static FadeTo* create(double duration, uint8_t opacity);
    FadeTo(double duration, uint8_t opacity);
    void startWithTarget(Node* target) override;
    void update(double t) override;
    FadeTo* clone() const override;
    FadeTo* reverse() const override { return nullptr; }

protected:
    uint8_t end_;
    uint8_t start_ = 255;
};

class FadeIn : public FadeTo {
public:
    static FadeIn* create(double duration);
    explicit FadeIn(double duration);
    FadeIn* clone() const override;
    FadeTo* reverse() const override;
};

class FadeOut : public FadeTo {
public:
    static FadeOut* create(double duration);
    explicit FadeOut(double duration);
    FadeOut* clone() const override;
    FadeTo* reverse() const override;
};

class TintTo : public ActionInterval {
public:
    static TintTo* create(double duration, Color3B color);
    TintTo(double duration, Color3B color);
    void startWithTarget(Node* target) override;
    void update(double t) override;
    TintTo* clone() const override;
    TintTo* reverse() const override { return nullptr; }

private:
    Color3B end_;
    Color3B start_;
};

// Adds a signed amount to each channel of the colour the target starts with.
class TintBy : public ActionInterval {
public:
    static TintBy* create(double duration, int16_t dr, int16_t dg, int16_t db);
    TintBy(double duration, int16_t dr, int16_t dg, int16_t db);
    void startWithTarget(Node* target) override;
    void update(double t) override;
    TintBy* clone() const override;
    TintBy* reverse() const override;

private:
    int16_t dr_, dg_, db_;
    Color3B start_;
};

class DelayTime : public ActionInterval {
public:
    static DelayTime* create(double duration);
    explicit DelayTime(double duration) : ActionInterval(duration) {}
    DelayTime* clone() const override;
    DelayTime* reverse() const override;
};

}  // namespace eng
