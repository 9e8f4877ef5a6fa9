/*
 * Every action here does its whole effect in update() and ignores the progress value it is given,
 * so it makes no difference at which t the step arrives. The node actions do nothing without a
 * target, while the callbacks run regardless. Clones and reverses are new actions built from the
 * constructor arguments, so they carry no target over.
 */
#include "engine/actions/instant.h"

#include "engine/nodes/node.h"
#include "engine/nodes/sprite.h"
#include "engine/platform/log.h"

namespace eng {

namespace {
Sprite* spriteOrLog(Node* target, const char* action) {
    // A null target also casts to null but stays silent; the log is for a real node of the wrong
    // kind.
    auto* sprite = dynamic_cast<Sprite*>(target);
    if (!sprite && target) logf("%s on %s, which is not a sprite: ignored", action, target->className().c_str());
    return sprite;
}
}  // namespace

Show* Show::create() { return make<Show>(); }
void Show::update(double) {
    if (target_) target_->setVisible(true);
}
Show* Show::clone() const { return make<Show>(); }
ActionInstant* Show::reverse() const { return make<Hide>(); }

Hide* Hide::create() { return make<Hide>(); }
void Hide::update(double) {
    if (target_) target_->setVisible(false);
}
Hide* Hide::clone() const { return make<Hide>(); }
ActionInstant* Hide::reverse() const { return make<Show>(); }

Place* Place::create(Vec2 position) { return make<Place>(position); }
void Place::update(double) {
    if (target_) target_->setPosition(position_);
}
Place* Place::clone() const { return make<Place>(position_); }
// The position before the jump is not recorded, so playing backwards places the node at the same
// spot.
Place* Place::reverse() const { return clone(); }

FlipX* FlipX::create(bool flip) { return make<FlipX>(flip); }
void FlipX::update(double) {
    if (Sprite* s = spriteOrLog(target_, "FlipX")) s->setFlipX(flip_);
}
FlipX* FlipX::clone() const { return make<FlipX>(flip_); }
// Sets the opposite of flip_, not the state the sprite had before: the reverse of FlipX(true)
// unflips even a sprite that was already flipped.
FlipX* FlipX::reverse() const { return make<FlipX>(!flip_); }

FlipY* FlipY::create(bool flip) { return make<FlipY>(flip); }
void FlipY::update(double) {
    if (Sprite* s = spriteOrLog(target_, "FlipY")) s->setFlipY(flip_);
}
FlipY* FlipY::clone() const { return make<FlipY>(flip_); }
FlipY* FlipY::reverse() const { return make<FlipY>(!flip_); }

CallFunc* CallFunc::create(std::function<void()> fn) { return make<CallFunc>(std::move(fn)); }
void CallFunc::update(double) {
    // A copy: the call may stop and release this very action.
    if (auto fn = fn_) fn();
}
CallFunc* CallFunc::clone() const { return make<CallFunc>(fn_); }

CallFuncN* CallFuncN::create(std::function<void(Node*)> fn) { return make<CallFuncN>(std::move(fn)); }
void CallFuncN::update(double) {
    // Read before the call, since the callback may release this action; a null target is passed on
    // as it is.
    Node* target = target_;
    if (auto fn = fn_) fn(target);
}
CallFuncN* CallFuncN::clone() const { return make<CallFuncN>(fn_); }

}  // namespace eng
