/*
 * Turns touch points into the pose of a pipe and its water jet, and runs the hint and sound around
 * them. buildPipeAndJet() has to come before the other two build methods, because it stores the
 * scene and values they use. A touch then goes through steer(), which records its distance in
 * last_distance, and on to stretch(), which reads it. The idle hint and the pour sound are scene
 * timers under two fixed keys: touchBegan() cancels the first and starts the second, and
 * touchEnded() does the reverse.
 */
#include "game/levels/training/water_hose.h"

#include <cmath>

#include "engine/actions/actions.h"
#include "engine/media/particles.h"
#include "engine/nodes/sprite.h"
#include "engine/platform/audio.h"
#include "game/kit/level_scene.h"
#include "game/kit/setting_panal.h"

namespace {

const char* const kIdleHintKey = "action_pipe";
const char* const kPourKey = "start_shower_sound";
constexpr float kDegreesPerRadian = 57.29578f;
constexpr float kJetWidth = 0.5f;
constexpr double kJetReach = 1.2;
constexpr double kStretchBase = 500;
constexpr double kStretchTop = 1.2;  // compared in double precision
constexpr float kStretchTopSet = 1.2f;
constexpr float kStretchBottom = 1.0f;
constexpr float kHandDx = -80, kHandDy = 380;
constexpr float kHandStep = 10, kHandSeconds = 0.3f;
constexpr float kJumpHeight = 20, kJumpSeconds = 0.2f;
constexpr float kWobbleStep = 0.15f, kWobbleSqueeze = 0.95f;

}  // namespace

void WaterHose::buildPipeAndJet(LevelScene* scene, const WaterHoseValues& values) {
    scene_ = scene;
    values_ = values;
    pipe = eng::Sprite::create(kPipePicture);
    pipe->setScale(1, 1);
    pipe->setAnchorPoint({0.5f, 0});
    pipe->setPosition(kPipeX, kPipeY);
    scene_->addChild(pipe, kPipeZ);

    // The jet is a child of the pipe at the middle of its top edge, so it turns with the pipe. Its
    // zero scale keeps it unseen until the first steer() gives it a length.
    jet = eng::ParticleSystem::create(kJetFile);
    jet->setAnchorPoint({0.5f, 0});
    const eng::Size h = pipe->getContentSize();
    jet->setPosition(h.width / 2, h.height);
    jet->setScale(0, 0);
    pipe->addChild(jet, -1);
}

void WaterHose::buildMarker() {
    marker = eng::Sprite::create(kMarkerPicture);
    marker->setScale(values_.markerScale, values_.markerScale);
    scene_->addChild(marker, kMarkerZ);
    marker->setVisible(false);
}

void WaterHose::buildHand() {
    hand = eng::Sprite::create(kHandPicture);
    hand->setScale(1, 1);
    scene_->addChild(hand, kHandZ);
    // Reads the pipe, which must exist by now: from (512, -200) the hand lands at (432, 180).
    hand->setPosition(pipe->getPositionX() + kHandDx, pipe->getPositionY() + kHandDy);
    hand->setVisible(false);
    hand->setFlipX(true);
    hand->runAction(eng::RepeatForever::create(
        eng::Sequence::create({eng::MoveBy::create(kHandSeconds, {kHandStep, kHandStep}),
                               eng::MoveBy::create(kHandSeconds, {-kHandStep, -kHandStep})})));
}

// --- steering -------------------------------------------------------------------------

void WaterHose::steer(eng::Vec2 touch) {
    const eng::Vec2 p = pipe->getPosition();
    const float dx = touch.x - p.x, dy = touch.y - p.y;
    // With dx as the first argument, 0 is straight up and positive angles lean right: dx 300 and
    // dy 400 give about 36.9 degrees. Beyond the limit the pipe keeps its last rotation, while the
    // distance and the jet length still follow the finger.
    const float angle = std::atan2(dx, dy) * kDegreesPerRadian;
    if (angle >= -kMaxAngle && angle <= kMaxAngle) pipe->setRotation(angle);
    last_distance = std::sqrt(static_cast<double>(dx) * dx + static_cast<double>(dy) * dy);
    const double height = pipe->getContentSize().height;
    // At a distance of 500 and a pipe height of 600 the length scale is 500 / (600 / 1.2) = 1.
    jet->runAction(eng::ScaleTo::create(0, kJetWidth, static_cast<float>(last_distance / (height / kJetReach))));
}

void WaterHose::stretch() {
    const float s = pipe->getScaleY();
    if (!(static_cast<double>(s) <= kStretchTop && s >= kStretchBottom)) return;
    const double height = pipe->getContentSize().height;
    // With a height of 500, a distance of 1100 gives 1.1; 900 gives 0.9, which is raised to 1, and
    // 1300 gives 1.3, which is cut to the top.
    pipe->setScaleY(static_cast<float>(last_distance / (kStretchBase + height)));
    // The single-precision top is above the double one: once clamped there the
    // stretch stays until the idle wobble changes the scale.
    if (static_cast<double>(pipe->getScaleY()) >= kStretchTop) {
        pipe->setScaleY(kStretchTopSet);
    } else if (pipe->getScaleY() <= kStretchBottom) {
        pipe->setScaleY(kStretchBottom);
    }
}

// --- touch parts --------------------------------------------------------------------

void WaterHose::parkHand() {
    hand->setVisible(false);
    // action_pipe() makes the hand visible again later, so hiding it is not enough: the far
    // position and the low z order matter too.
    hand->setPosition(kParkedAt, kParkedAt);
    scene_->reorderChild(hand, kHandParkedZ);
}

void WaterHose::touchBegan(eng::Vec2 touch) {
    touch_point = touch;
    parkHand();
    marker->setPosition(touch);
    scene_->unschedule(kIdleHintKey);
    // Ends the idle wobble and a jump still in progress. A jump cut short can leave the pipe off
    // its place, so the position is set again before the new jump starts and steer() measures from
    // it.
    pipe->stopAllActions();
    pipe->setPosition(kPipeX, kPipeY);
    pipe->runAction(eng::JumpBy::create(kJumpSeconds, {0, 0}, kJumpHeight, 1));
    jet->resetSystem();
    steer(touch);
    scene_->schedule(
        kPourKey, [this](float dt) { start_shower_sound(dt); }, kPourEvery);
    stretch();
}

void WaterHose::touchMoved(eng::Vec2 touch) {
    touch_point = touch;
    marker->setPosition(touch);
    if (scene_->settingPanel()) scene_->settingPanel()->hideSettingPanal();
    scene_->hide_button();
    steer(touch);
    stretch();
}

void WaterHose::touchEnded() {
    if (scene_->settingPanel()) scene_->settingPanel()->showSettingPanal();
    scene_->show_button();
    jet->stopSystem();
    marker->setPosition(0, 0);
    armIdleHint(kIdleHintAfterTouch);
    stopPourSound();
}

void WaterHose::stopPourSound() {
    scene_->unschedule(kPourKey);
    eng::AudioEngine::shared().stopEffect(pour_sound);
}

void WaterHose::stopJet() {
    jet->stopSystem();
    marker->setPosition(0, 0);
}

// --- timers -----------------------------------------------------------------------------

void WaterHose::armIdleHint(float delay) {
    // The callback holds a bare this, so the hose has to outlive the timer.
    scene_->scheduleOnce(
        kIdleHintKey, [this](float dt) { action_pipe(dt); }, delay);
}

void WaterHose::action_pipe(float) {
    hand->setVisible(true);
    // One round takes 5 x 0.15 = 0.75 s, squeezing width and height in turn and ending at full
    // size. It repeats until touchBegan() stops the pipe's actions.
    pipe->runAction(eng::RepeatForever::create(eng::Sequence::create({
        eng::ScaleTo::create(kWobbleStep, kWobbleSqueeze, 1),
        eng::ScaleTo::create(kWobbleStep, 1, kWobbleSqueeze),
        eng::ScaleTo::create(kWobbleStep, kWobbleSqueeze, 1),
        eng::ScaleTo::create(kWobbleStep, 1, kWobbleSqueeze),
        eng::ScaleTo::create(kWobbleStep, 1, 1),
    })));
}

void WaterHose::start_shower_sound(float) {
    // Keeps the id of the latest playback, which is the one stopPourSound() stops.
    pour_sound = eng::AudioEngine::shared().playEffect(values_.pourSound, false);
}
