// The haul level's last stages: two taps lower the crane, the hook is dragged
// onto the broken truck, the crane truck tows it to the garage while the world
// scrolls two screens to the left, and a tap on the hook ends the level.
#include <cmath>
#include <iterator>

#include "engine/actions/actions.h"
#include "engine/platform/audio.h"
#include "engine/platform/log.h"
#include "game/kit/gx_actions.h"
#include "game/kit/particle_setup.h"
#include "game/kit/setting_panal.h"
#include "game/levels/road/ph8_truck_view.h"
#include "game/levels/road/ph8_truck_view_data.h"

using namespace haul;

namespace {

constexpr float kDegreesPerRadian = 57.29578f;
const eng::Vec2 kHookedAt{700, 425};
constexpr float kHookedRopeScale = 0.95f, kHookedRopeRotation = 5.5f, kHookedTruckTilt = -3;
const eng::Vec2 kHandBesideHook{10, 50};
const eng::Vec2 kFinalBurstAt{2730, 378};
const eng::Vec2 kFarAway{100000, 5500000};
const eng::Vec2 kHandDragFrom{771, 536}, kHandDragTo{722, 360};

void play(const char* file) { eng::AudioEngine::shared().playEffect(file, false); }

// Turns one way and back by the same amount in 1 s, so repeating it leaves the rotation unchanged.
eng::ActionInterval* swing(float degrees) {
    return eng::Sequence::create({eng::RotateBy::create(0.5, -degrees), eng::RotateBy::create(0.5, degrees)});
}

}  // namespace

// Gives the rotation for a rope whose picture hangs straight down at 0. An offset of (0, -100)
// gives 180 - 180 = 0, and (100, -100), down to the right, gives 135 - 180 = -45. Results run from
// -360 to 0.
float ph8_truckView::hookAngle(eng::Vec2 offset) {
    // The x offset goes first: the rope hangs down, and the engine turns clockwise.
    return std::atan2(offset.x, offset.y) * kDegreesPerRadian - 180;
}

// Vertical scale that makes the picture as long as the distance: 300 over a height of 200 gives
// 1.5. The negated test also catches a height that is not a number, and then the current scale is
// kept instead of dividing.
float ph8_truckView::ropeStretch(float distance, float pictureHeight, float keep) {
    if (!(pictureHeight > 0)) return keep;
    return distance / pictureHeight;
}

// --- the crane ---------------------------------------------------------------------------

bool ph8_truckView::craneTap() {
    // Returns true when the touch fell on the circle during the crane stage, and false before that
    // stage or beside the circle. Each tap advances CraneStep by one at most.
    if (!hint_circle->getBoundingBox().containsPoint(touch_point) || CraneStep < 1) return false;
    if (CraneStep == 1) {
        burstAt(hint_circle->getPosition());
        praiseAfter(0.5f);
        play(kCraneDown);
        hint_circle->stopAllActions();
        hint_circle->setScale(0);
        hint_circle->setPosition(kCraneTarget2);
        pulse(hint_circle, 1.5f, kCirclePulseLow, kCirclePulseHigh, kCirclePulseStep);
        for (eng::Sprite* part : {crane_part2, crane_part3, crane_part4, crane_hook}) {
            part->runAction(eng::MoveBy::create(0.5, {0, -60}));
        }
        CraneStep = 2;
    } else if (CraneStep == 2) {
        burstAt(hint_circle->getPosition());
        praiseAfter(0.5f);
        runAction(GxSoundAction::create(kCraneDown, 0.3f));
        later(crane_part2, 0.3f, eng::RotateBy::create(0.3, -10));
        for (eng::Sprite* part : {crane_part4, crane_part3}) {
            later(part, 0.3f,
                  eng::Spawn::create({eng::MoveBy::create(0.3, {-10, -10}), eng::RotateBy::create(0.3, -10)}));
        }
        later(crane_hook, 0.3f, eng::MoveBy::create(0.3, {-2, -20}));
        // After 1 s the draggable rope and hook appear and the crane's own hook shrinks away at
        // the same moment, so the one seems to turn into the other. Until then hookGrab refuses,
        // because tow_hook is not visible.
        for (eng::Sprite* out : {tow_rope, tow_hook}) {
            later(out, 1, eng::Sequence::create({GxZorderChange::create(2), eng::Show::create()}));
        }
        later(crane_hook, 1, eng::ScaleTo::create(0, 0));
        CraneStep = 3;
        hint_circle->stopAllActions();
        hint_circle->setScale(0);

        // The hand shows the drag from the crane tip down to the truck.
        eng::Sprite* hand = hint_hand;
        hand->stopAllActions();
        hand->setOpacity(255);
        hand->setRotation(kHintHandRotation);
        hand->setScale(0);
        hand->setPosition(kHandDragFrom);
        later(hand, 1, eng::Show::create());
        // An endless action has no length and cannot be part of a timed sequence, so a callback
        // starts it after the delay. Scaling to 0 before the jump back hides the hand's return.
        later(hand, 1, eng::CallFunc::create([hand] {
                  hand->runAction(eng::RepeatForever::create(eng::Sequence::create(
                      {eng::ScaleTo::create(0, kHintHandScale), eng::MoveTo::create(0.7, kHandDragTo),
                       eng::ScaleTo::create(0, 0), eng::Place::create(kHandDragFrom)})));
              }));
    }
    return true;
}

// --- the hook ------------------------------------------------------------------------------

void ph8_truckView::hookGrab() {
    // Only a hanging hook: once hooked (2) or released at the garage (3) a
    // touch on it must not start a new drag.
    if (TowStep != 0 || !tow_hook->isVisible() || !tow_hook->getBoundingBox().containsPoint(touch_point)) return;
    // TowStep is 0 while the hook hangs free and 1 during a drag; hooked and finalTap move it on
    // to 2 and 3.
    TowStep = 1;
}

void ph8_truckView::hookDrag() {
    dragStarts();
    // Ends the swing that hookRelease started, which would otherwise keep turning the hook against
    // the angle set below.
    tow_hook->stopAllActions();
    // Drag moves arrive far more often than the sound should play, so the lock lets one through
    // and SoundChkEnable is scheduled for when its time is over.
    if (RopeSoundLock == 0) {
        RopeSoundLock = 1;
        play(kRopeDrag);
        scheduleOnce(&ph8_truckView::SoundChkEnable, kRopeSoundSeconds);
    }
    hint_hand->setVisible(false);
    crane_hook->setVisible(false);
    // The circle serves as an unseen target here. It needs a real scale, because the box tested at
    // the end is empty at scale 0.
    hint_circle->setScale(kHookTargetScale);
    hint_circle->setVisible(false);
    hint_circle->setPosition(kHookTarget);

    tow_hook->setPosition(touch_point);
    reorderChild(tow_rope, kHintZ);
    reorderChild(tow_hook, kHintZ);
    // The rope's own position stays fixed during the drag; only its angle and length change to
    // reach the finger.
    const eng::Vec2 offset = touch_point - tow_rope->getPosition();
    const float angle = hookAngle(offset);
    tow_rope->setRotation(angle);
    tow_hook->setRotation(angle);
    const float height = tow_rope->getContentSize().height;
    if (!(height > 0)) eng::logf("ph8_truckView: the rope picture has no height; the rope keeps its length");
    tow_rope->setScaleY(ropeStretch(offset.length(), height, tow_rope->getScaleY()));

    // Has to come last: hooked sets its own position, angle and rope length, which the lines above
    // would overwrite.
    if (tow_hook->getBoundingBox().intersectsRect(hint_circle->getBoundingBox())) hooked();
}

// For a drag that ends without reaching the truck. It must not run after hooked, since it puts
// TowStep back to 0 and would undo the connection. The rope is hidden by scale 0, and the next
// hookDrag gives it a length again.
void ph8_truckView::hookRelease() {
    dragEnds();
    TowStep = 0;
    hint_hand->setVisible(true);
    reorderChild(tow_rope, 1);
    reorderChild(tow_hook, 1);
    tow_hook->setPosition(kTowHookBack);
    tow_hook->setRotation(0);
    tow_rope->setScaleY(0);
    tow_hook->runAction(eng::RepeatForever::create(swing(10)));
}

void ph8_truckView::hooked() {
    dragEnds();
    burstAt(hint_circle->getPosition());
    praiseAfter(0.5f);
    play(kClamp);
    hint_hand->setVisible(false);
    hint_circle->setScale(0);
    // From here hookGrab refuses the hook, and finalTap becomes possible once the hand is visible
    // again.
    TowStep = 2;
    reorderChild(tow_rope, 0);
    reorderChild(tow_hook, 1);
    tow_hook->setPosition(kHookedAt);
    tow_rope->setScaleY(kHookedRopeScale);
    tow_rope->setRotation(kHookedRopeRotation);
    broken_truck->setRotation(kHookedTruckTilt);
    front_fireman->setVisible(false);
    boardingWalk();

    // Times count from the moment of hooking. The scroll and the broken truck's own move start
    // 0.05 s apart, and the hand returns at 25.1 s, just after the garage voice.
    static const TimelineCue kTow[] = {
        {0, &ph8_truckView::handToHook},      {6.5f, &ph8_truckView::handBobs},
        {14, &ph8_truckView::scrollToGarage}, {14.05f, &ph8_truckView::brokenTruckFollows},
        {25, &ph8_truckView::reachGarage},    {25.1f, &ph8_truckView::handShowsAtGarage},
    };
    runCues(std::begin(kTow), std::end(kTow));
}

// Two sprites play one walk in turns. The side view reaches (766, 111) at 5 s and hides as the
// back view appears there; the back view climbs to (766, 384), shrinking, until 10 s, when the
// side view takes over and leaves to the right. The hidden one makes the same moves, so both are
// in place at each change. Durations and end points have to be edited in both lists.
void ph8_truckView::boardingWalk() {
    side_fireman->runAction(eng::Sequence::create({
        eng::Show::create(),
        eng::ScaleTo::create(0, -1, 1),
        eng::MoveTo::create(5, {766, 111}),
        eng::Hide::create(),
        GxZorderChange::create(0),
        eng::MoveTo::create(5, {766, 384}),
        eng::Show::create(),
        eng::ScaleTo::create(0, -0.65f, 0.65f),
        eng::MoveTo::create(5, {1500, 384}),
        eng::Hide::create(),
    }));
    back_fireman->runAction(eng::Sequence::create({
        eng::MoveTo::create(5, {766, 111}),
        eng::Show::create(),
        GxZorderChange::create(0),
        eng::Spawn::create({eng::ScaleTo::create(5, 0.6f), eng::MoveTo::create(5, {766, 384})}),
        eng::Hide::create(),
    }));
}

// --- the tow --------------------------------------------------------------------------------

void ph8_truckView::handToHook(float) {
    hint_hand->stopAllActions();
    hint_hand->setRotation(-45);
    // The circle was scaled to 0 by hooked but keeps its position on the truck, so it still serves
    // as the reference.
    hint_hand->setPosition(hint_circle->getPosition() + kHandBesideHook);
}

void ph8_truckView::handBobs(float at) {
    eng::Sprite* hand = hint_hand;
    later(hand, at, eng::CallFunc::create([hand] {
              hand->runAction(eng::RepeatForever::create(
                  eng::Sequence::create({eng::MoveBy::create(0.5, {0, 50}), eng::MoveBy::create(0.5, {0, -50})})));
          }));
}

// Moves the whole level left and gives the listed children the opposite move. A child at x 500
// ends at 500 + kScroll in a level shifted by -kScroll, so it is still at 500 on the screen. Both
// moves need the same start and duration, or these nodes would drift. Anything not listed scrolls
// away with the world.
void ph8_truckView::scrollToGarage(float at) {
    later(this, at, eng::MoveBy::create(kScrollSeconds, {-kScroll, 0}));
    // What stays put on the screen moves the other way in the same time.
    for (eng::Node* node : std::initializer_list<eng::Node*>{setting_panel, next_item, back_item, tow_rope, tow_hook,
                                                             crane_truck, hint_hand}) {
        later(node, at, eng::MoveBy::create(kScrollSeconds, {kScroll, 0}));
    }
    later(this, at, GxSoundAction::create(kTowVoice, 3));
    later(this, at, eng::Repeat::create(GxSoundAction::create(kEngineGo, 7), 2));
    for (eng::Sprite* tyre : {crane_tyre_rear, crane_tyre_front}) {
        later(tyre, at, eng::Repeat::create(eng::RotateBy::create(1, 180), 10));
    }
    for (eng::Sprite* tyre : {near_tyre_left, near_tyre_right, far_tyre_rear, far_tyre_front}) {
        later(tyre, at, eng::Repeat::create(eng::RotateBy::create(1, 270), 10));
    }
}

void ph8_truckView::brokenTruckFollows(float at) {
    // The broken truck has its own distance, so it is moved apart from the nodes that stay fixed
    // on the screen.
    later(broken_truck, at, eng::MoveBy::create(kScrollSeconds, {kBrokenTruckScroll, 0}));
}

void ph8_truckView::reachGarage(float at) { later(this, at, GxSoundAction::create(kGarageVoice, 2)); }

void ph8_truckView::handShowsAtGarage(float at) { later(hint_hand, at, eng::Show::create()); }

// --- the end ------------------------------------------------------------------------------------

void ph8_truckView::finalTap() {
    // The visible hand is the sign that the garage has been reached. hooked hides it and
    // handShowsAtGarage shows it again, so a tap on the hook during the tow does nothing.
    if (!tow_hook->getBoundingBox().containsPoint(touch_point) || TowStep != 2 || !hint_hand->isVisible()) return;
    TowStep = 3;
    broken_truck->setRotation(0);
    burstAt(kFinalBurstAt, 0.1f);
    hint_hand->setPosition(kFarAway);
    hint_hand->setVisible(false);

    runAction(GxSoundAction::create(kEngineGo, 3));
    later(this, 0.1f, GxSoundAction::create(kClamp, 0.5f));
    later(this, 3, GxSoundAction::create(kDoneVoice, 2));

    // The hook tilts for 0.1 s and waits 1 s, so it vanishes at 1.1 s, when the rope goes and the
    // crane's own hook returns.
    tow_hook->runAction(eng::Sequence::create({eng::RotateBy::create(0.1, -50), eng::DelayTime::create(1),
                                               eng::Place::create(kTowHookParked), eng::ScaleTo::create(0, 0)}));
    later(tow_rope, 1.1f, eng::ScaleTo::create(0, 0));
    // Both steps are needed: craneTap shrank this hook to 0 and hookDrag made it invisible.
    later(crane_hook, 1.1f, eng::Sequence::create({eng::ScaleTo::create(0, 1), eng::Show::create()}));
    later(crane_truck, 2, eng::MoveBy::create(1.5, {500, 0}));
    for (eng::Sprite* tyre : {crane_tyre_rear, crane_tyre_front}) {
        // Ten turns of 0.15 s last 1.5 s, exactly as long as the crane truck's move.
        later(tyre, 2, eng::Repeat::create(eng::RotateBy::create(0.15, 360), 10));
    }
    // The celebration request comes while the burst's still waits: one
    // celebration plays, 0.1 s after the tap.
    startLevelEndSequence();
}
