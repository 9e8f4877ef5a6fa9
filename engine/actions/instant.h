#pragma once
// Instant actions: they take effect in the step that reaches them (the first
// step after being run, or the step in which a sequence gets to them).
#include <functional>

#include "engine/actions/action.h"
#include "engine/base/geometry.h"

namespace eng {

class Show : public ActionInstant {
public:
    static Show* create();
    void update(double t) override;
    Show* clone() const override;
    ActionInstant* reverse() const override;
};

class Hide : public ActionInstant {
public:
    static Hide* create();
    void update(double t) override;
    Hide* clone() const override;
    ActionInstant* reverse() const override;
};

class Place : public ActionInstant {
public:
    static Place* create(Vec2 position);
    explicit Place(Vec2 position) : position_(position) {}
    void update(double t) override;
    Place* clone() const override;
    Place* reverse() const override;

private:
    Vec2 position_;
};

// Flips only sprites; on other nodes it is logged and does nothing.
class FlipX : public ActionInstant {
public:
    static FlipX* create(bool flip);
    explicit FlipX(bool flip) : flip_(flip) {}
    void update(double t) override;
    FlipX* clone() const override;
    FlipX* reverse() const override;

private:
    bool flip_;
};

class FlipY : public ActionInstant {
public:
    static FlipY* create(bool flip);
    explicit FlipY(bool flip) : flip_(flip) {}
    void update(double t) override;
    FlipY* clone() const override;
    FlipY* reverse() const override;

private:
    bool flip_;
};

class CallFunc : public ActionInstant {
public:
    static CallFunc* create(std::function<void()> fn);
    explicit CallFunc(std::function<void()> fn) : fn_(std::move(fn)) {}
    void update(double t) override;
    CallFunc* clone() const override;
    // Played backwards a call is still a call.
    CallFunc* reverse() const override { return clone(); }

private:
    std::function<void()> fn_;
};

// Calls back with the node the action runs on.
class CallFuncN : public ActionInstant {
public:
    static CallFuncN* create(std::function<void(Node*)> fn);
    explicit CallFuncN(std::function<void(Node*)> fn) : fn_(std::move(fn)) {}
    void update(double t) override;
    CallFuncN* clone() const override;
    CallFuncN* reverse() const override { return clone(); }

private:
    std::function<void(Node*)> fn_;
};

}  // namespace eng
