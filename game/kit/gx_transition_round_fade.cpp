/*
 * Runs an iris-shaped scene change from one sprite and two timers. onEnter() starts the picture's
 * shrink and growth and, separately, schedules the swap at half the duration and the end at the
 * full duration; onExit() takes the picture away. The base class supplies the incoming scene, the
 * swap and the finish.
 */
#include "game/kit/gx_transition_round_fade.h"

#include <algorithm>
#include <cmath>

#include "engine/actions/actions.h"
#include "engine/director/director.h"
#include "engine/nodes/sprite.h"
#include "engine/platform/log.h"

GxTransitionRoundFade* GxTransitionRoundFade::create(float duration, eng::Scene* scene, const eng::Color3B& color) {
    auto* transition = new GxTransitionRoundFade();
    transition->initWithDuration(duration, scene, color);
    transition->autorelease();
    return transition;
}

GxTransitionRoundFade* GxTransitionRoundFade::create(float duration, eng::Scene* scene) {
    return create(duration, scene, eng::Color3B{0, 0, 0});
}

bool GxTransitionRoundFade::initWithDuration(float duration, eng::Scene* scene) {
    return initWithDuration(duration, scene, eng::Color3B{0, 0, 0});
}

bool GxTransitionRoundFade::initWithDuration(float duration, eng::Scene* scene, const eng::Color3B& color) {
    if (!std::isfinite(duration) || duration < 0) {
        eng::logf("GxTransitionRoundFade: duration %f taken as 0", static_cast<double>(duration));
        duration = 0;
    }
    // The qualified name matters: an unqualified call would pick this class's own two-argument
    // overload, which calls back into this function without end.
    if (!eng::TransitionScene::initWithDuration(duration, scene)) {
        eng::logLine("GxTransitionRoundFade: no incoming scene");
        return false;
    }
    color_ = eng::Color4B{color.r, color.g, color.b, 0};
    return true;
}

// For a duration of 1.2 the scale goes from 17 to 1 by 0.6 s, the scenes swap there, and the scale
// is back at 17 at 1.2 s, when the transition finishes.
void GxTransitionRoundFade::onEnter() {
    eng::TransitionScene::onEnter();
    const double half = duration_ / 2;
    const eng::Size win = eng::Director::shared().getWinSize();

    auto* iris = eng::Sprite::create(kPicture);
    iris->setPosition(win.width / 2, win.height / 2);
    iris->setScale(kOpenScale);
    // Hidden until the swap, so that the new scene does not show around the shrinking picture.
    if (incoming_) incoming_->setVisible(false);
    addChild(iris, kIrisZOrder, kIrisTag);
    iris->runAction(eng::Sequence::create({
        eng::ScaleTo::create(half, kClosedScale),
        eng::ScaleTo::create(half, kOpenScale),
    }));

    // A frame steps actions before timers: in the frame that closes the iris,
    // the picture reaches scale 1 before the scenes swap.
    scheduleOnce(&GxTransitionRoundFade::swapScenes, static_cast<float>(half));
    scheduleOnce(&GxTransitionRoundFade::finishTransition, static_cast<float>(duration_));
}

void GxTransitionRoundFade::onExit() {
    eng::TransitionScene::onExit();
    // No pointer to the sprite is kept, so its tag is what finds it again.
    removeChildByTag(kIrisTag, false);
}

void GxTransitionRoundFade::swapScenes(float) { hideOutShowIn(); }

void GxTransitionRoundFade::finishTransition(float) { finish(); }
