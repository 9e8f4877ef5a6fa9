/*
 * Drives two overlay sprites, a hand and a ring, purely through actions. init() creates both
 * transparent and far off screen; a hint call stops its sprite's old actions, places it and runs
 * new ones in parallel, and the hide calls park it again. The sprites live as long as the layer
 * and are reused, so opacity, scale and visibility carry over from one hint to the next unless a
 * call sets them.
 */
#include "game/kit/hint_animation.h"

#include "engine/actions/actions.h"

namespace {

using namespace eng;

const Vec2 kCreatedAt{1000000, 1000000};
// Hidden hints are parked here, far off screen.
const Vec2 kParkedAt{10000, 100000};
constexpr int kRingZOrder = 100000;
constexpr float kHandOffsetX = 50;  // the fingertip sits left of the picture's centre
constexpr float kPauseBetweenSlides = 0.2f;
// One blink takes 0.5 + 0.5 + 0.3 + 0.2 = 1.5 s.
constexpr float kBlinkFadeIn = 0.5f, kBlinkHold = 0.5f, kBlinkFadeOut = 0.3f, kBlinkGap = 0.2f;
constexpr float kRingFadeIn = 0.01f;
constexpr float kRingLarge = 0.8f, kRingSmall = 0.3f, kRingHold = 0.01f;

Sprite* makeHidden(Layer* layer, const char* picture) {
    Sprite* sprite = Sprite::create(picture);
    sprite->setScale(1);
    sprite->setPosition(kCreatedAt);
    layer->addChild(sprite);
    sprite->setOpacity(0);
    return sprite;
}

void park(Sprite* sprite) {
    // The actions go first: a blink or a delayed fade-in left running would raise the opacity
    // again after it is set to 0 here.
    sprite->stopAllActions();
    sprite->setPosition(kParkedAt);
    sprite->setOpacity(0);
}

}  // namespace

bool PulsingHintLayer::init() {
    if (!Layer::init()) return false;
    // Touch on, but no handler: the touches go on to the scene.
    setTouchEnabled(true);
    hand_sprite = makeHidden(this, kHandPicture);
    ring_sprite = makeHidden(this, kRingPicture);
    return true;
}

// With x1 = 100, seconds = 2 and repeat = 3 the hand starts at x = 150 and is busy for 3 * (2 +
// 0.2) = 6.6 s after the delay.
void PulsingHintLayer::OneWayHintAnimation(float delay, float x1, float y1, float x2, float y2, int repeat,
                                           int seconds) {
    const Vec2 start{x1 + kHandOffsetX, y1};
    const Vec2 end{x2 + kHandOffsetX, y2};
    hand_sprite->stopAllActions();
    hand_sprite->setRotation(static_cast<float>(hint_angle));
    hand_sprite->setPosition(start);
    // A slide stopped during its pause leaves the hand hidden. The fade-in below restores opacity,
    // not visibility, so Show is needed too.
    hand_sprite->runAction(Sequence::create({DelayTime::create(delay), Show::create()}));
    // The hand jumps back to the start while hidden, so just the forward movement is seen.
    FiniteTimeAction* slide = Sequence::create({
        MoveTo::create(seconds, end),
        Hide::create(),
        Place::create(start),
        DelayTime::create(kPauseBetweenSlides),
        Show::create(),
    });
    hand_sprite->runAction(Sequence::create({
        DelayTime::create(delay),
        FadeIn::create(0),
        Repeat::create(slide, static_cast<unsigned>(repeat)),
    }));
}

void PulsingHintLayer::BlinkHint(Vec2 p) {
    hand_sprite->stopAllActions();
    startBlink(p);
}

void PulsingHintLayer::BlinkHint(Vec2 p, float delay) {
    // The blink itself starts at once and is merely invisible at scale 0, so the delay decides
    // where in the cycle the hand appears: with a delay of 2 it shows up 0.5 s into the second
    // blink, at the end of its fade-in.
    hand_sprite->setScale(0);
    hand_sprite->stopAllActions();
    hand_sprite->runAction(Sequence::create({DelayTime::create(delay), ScaleTo::create(0, 1)}));
    // Not the one-point form: that would stop the scale coming back.
    startBlink(p);
}

// Does not stop running actions; the caller must do so first, or an earlier endless blink would go
// on changing the opacity beside this one.
void PulsingHintLayer::startBlink(Vec2 p) {
    hand_sprite->setRotation(static_cast<float>(hint_angle));
    hand_sprite->setVisible(true);
    hand_sprite->setPosition(p);
    hand_sprite->runAction(RepeatForever::create(Sequence::create({
        FadeIn::create(kBlinkFadeIn),
        DelayTime::create(kBlinkHold),
        FadeOut::create(kBlinkFadeOut),
        DelayTime::create(kBlinkGap),
    })));
}

void PulsingHintLayer::HideHint() { park(hand_sprite); }

// The pulse runs during the delay as well, its first leg growing from 0 to 0.3. After
// HideRoundHint() the opacity is 0, so none of that is seen until the fade-in. With 0.5 s legs a
// full pulse takes 1.02 s.
void PulsingHintLayer::RoundHint(Vec2 p, float delay) {
    ring_sprite->setScale(0);
    ring_sprite->stopAllActions();
    ring_sprite->setZOrder(kRingZOrder);
    ring_sprite->runAction(Sequence::create({
        DelayTime::create(delay),
        FadeTo::create(kRingFadeIn, 255),
        ScaleTo::create(0, kRingLarge),
    }));
    ring_sprite->setRotation(static_cast<float>(hint_angle));
    ring_sprite->setVisible(true);
    ring_sprite->setPosition(p);
    // Stepped after the fade-in above, so the pulse owns the scale from the start.
    ring_sprite->runAction(RepeatForever::create(Sequence::create({
        ScaleTo::create(ringPulseSeconds_, kRingSmall),
        DelayTime::create(kRingHold),
        ScaleTo::create(ringPulseSeconds_, kRingLarge),
        DelayTime::create(kRingHold),
    })));
}

void PulsingHintLayer::HideRoundHint() { park(ring_sprite); }

HintAnimation* HintAnimation::create() {
    auto* layer = eng::make<HintAnimation>();
    layer->init();
    return layer;
}

HintAnimation1* HintAnimation1::create() {
    auto* layer = eng::make<HintAnimation1>();
    layer->init();
    return layer;
}
