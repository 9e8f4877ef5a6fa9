/*
 * Plays the level in which branches are cut to free a kite, which is then handed to a child.
 * Control runs on TreeRescueStage: the touch methods swing it between 5 and 6 for the scissors and
 * between 8 and 9 for the kite, while stageHook moves it past 6 and 7. cutBranch and handOver
 * switch touch off and schedule touch_On_Off to carry on; startFall ends the walker's chain with
 * the same call. drop_target is shared: it is the scissors' tip during the cutting and the child's
 * hands afterwards.
 */
#include "game/levels/rescue/ph12_kite_saving.h"

#include <cstdio>
#include <string>

#include "engine/actions/actions.h"
#include "engine/base/random.h"
#include "engine/platform/audio.h"
#include "game/app/character_globals.h"
#include "game/kit/create_sprite.h"
#include "game/kit/gx_actions.h"
#include "game/kit/particle_setup.h"
#include "game/levels/rescue/ph12_kite_saving_data.h"

using namespace eng;
using namespace kite_rescue;

namespace {

// Turns a zero-based index into the one-based number of the picture names: kBranchWhole with i = 0
// gives "ph12_Branch_1.png". A name longer than 63 characters would be cut off.
std::string branchFile(const char* pattern, int i) {
    char text[64];
    std::snprintf(text, sizeof text, pattern, i + 1);
    return text;
}

float drawUniform(float lo, float hi) { return lo + (hi - lo) * Random::shared().unit(); }

// Builds a new action per call, as it is run at once in addTreeObjects and again behind a delay
// after a cut. One pass over the two pictures takes 2 x 0.5 = 1 s.
FiniteTimeAction* scissorsFrames() {
    return Animate::create(
        Animation::createWithFiles({kScissorsInUse1, kScissorsInUse2}, kScissorsFrameSeconds, tree_rescue::kEndless));
}

FiniteTimeAction* sounds(const char* file, unsigned times) {
    return Repeat::create(GxSoundAction::create(file, tree_rescue::kStepSeconds), times);
}

}  // namespace

Ph12_Kite_Saving::Ph12_Kite_Saving() : TreeRescueScene(tree_rescue::kKiteVariant) {}

void Ph12_Kite_Saving::addOverlays() {
    for (HintAnimation1*& hint : branch_hints) {
        hint = HintAnimation1::create();
        addChild(hint, tree_rescue::kOverlayZ);
    }
}

void Ph12_Kite_Saving::addTreeObjects() {
    kite_shadow = createSprite(tree_layer, kKiteShadow, kKiteShadowPlace.x, kKiteShadowPlace.y, kObjectZ);
    kite = createSprite(tree_layer, kKite, kKitePlace.x, kKitePlace.y, kObjectZ);
    // Whole branch and parts are in place together from the start, so cutBranch has just to fade
    // the one and drop the others.
    for (int i = 0; i < kBranchCount; ++i) {
        const BranchRow& row = kBranches[i];
        branch_part1[i] = createSprite(tree_layer, branchFile(kBranchPart1, i), row.part1.x, row.part1.y, kObjectZ);
        branch_part2[i] = createSprite(tree_layer, branchFile(kBranchPart2, i), row.part2.x, row.part2.y, kObjectZ);
        branch_whole[i] = createSprite(tree_layer, branchFile(kBranchWhole, i), row.whole.x, row.whole.y, kObjectZ);
    }
    scissors = createSprite(tree_layer, kScissors, kScissorsPlace.x, kScissorsPlace.y, kObjectZ);
    scissors->setVisible(false);
    scissors->runAction(RepeatForever::create(pulse()));

    // This one hangs on the level and not on tree_layer, because levelTouchMoved sets its position
    // straight from touch_point.
    scissors_in_use = createSprite(this, kScissorsInUse1, kScissorsInUseStart.x, kScissorsInUseStart.y, 0);
    scissors_in_use->setVisible(false);
    scissors_in_use->runAction(scissorsFrames());
}

void Ph12_Kite_Saving::addOwnCharacters() {
    const char* loop = which_fireman == 1 || which_fireman == 4 ? "idle" : "Idle";
    front_view = makeCharacter(firemanFile(tree_rescue::kFiremanFront), loop, tree_rescue::kFrontViewScale, true, 0);
    front_view->setPosition(tree_rescue::kFrontViewPlace);
    front_view->setVisible(false);
    tree_layer->addChild(front_view, 0);
}

// Moves the still hidden scissors up the tree during the climb, so they are in place when stage 5
// shows them.
void Ph12_Kite_Saving::climbStarted() {
    scissors->runAction(Sequence::create({DelayTime::create(tree_rescue::kClimbHookAt), Place::create(kScissorsUp)}));
}

void Ph12_Kite_Saving::char_Fix_idel() { playAnimation(child_front, "Idle", true); }
void Ph12_Kite_Saving::char_side_idel() { playAnimation(walking_side, "idle_eb", true); }
void Ph12_Kite_Saving::char_side_walk() { playAnimation(walking_side, "Walk_step_2", true); }

// --- stage hook ------------------------------------------------------------------------------

void Ph12_Kite_Saving::stageHook(int stage) {
    switch (stage) {
        case 5:
            back_view->stopAllActions();
            scissors->setVisible(true);
            main_hint->BlinkHint(kScissorsHint, kScissorsHintDelay);
            AudioEngine::shared().playEffect(kCarefully);
            return;
        case 6:
            // With a branch left the stage stays as it is, and the hook after a later cut asks
            // again.
            if (allBranchesCut()) startFall();
            return;
        case 7:
            TreeRescueStage = 8;
            // The cutting leaves drop_target at scale 0.7 by 1, so the scale is reset before its
            // box stands for the hands.
            drop_target->setScale(1);
            drop_target->setPosition(kChildHands);
            main_hint->BlinkHint(kKiteHint);
            main_hint->hand_sprite->setRotation(tree_rescue::kHandDown);
            kite->runAction(RepeatForever::create(pulse()));
            return;
        default:
            return;
    }
}

void Ph12_Kite_Saving::afterStageHook(int stage) {
    if (stage != 10) return;
    partical_layer->ResetParticle(true, {kCentreX, kCentreY}, kCelebrationDelay);
    setTouchEnabled(false);
}

// A branch counts as cut once its whole picture is at opacity 0, so there is no counter to keep in
// step. The fade ends 0.2 + 0.5 = 0.7 s after the cut, and the hook scheduled by that cut asks
// after 2 s; a delay below 0.7 s would find the branch still standing.
bool Ph12_Kite_Saving::allBranchesCut() const {
    for (const Sprite* whole : branch_whole) {
        if (whole->getOpacity() != 0) return false;
    }
    return true;
}

// --- touches -----------------------------------------------------------------------------------

void Ph12_Kite_Saving::levelTouchBegan(int stage) {
    if (stage == 5) {
        // The scissors live in the scrolled tree_layer, so the touch is tested in that layer's
        // units.
        if (!scissors->getBoundingBox().containsPoint(touchInTree())) return;
        AudioEngine::shared().playEffect(tree_rescue::kTapSound);
        TreeRescueStage = 6;
        scissors->setVisible(false);
        scissors_in_use->setVisible(true);
        main_hint->HideHint();
        for (int i = 0; i < kBranchCount; ++i) {
            if (branch_whole[i]->getOpacity() != 0) branch_hints[i]->RoundHint(kBranches[i].cutPoint, kRingDelay);
        }
    } else if (stage == 8) {
        // touch_point serves unconverted here, because startFall has brought tree_layer back to
        // (0, 0) before stage 8.
        if (!kite->getBoundingBox().containsPoint(touch_point)) return;
        AudioEngine::shared().playEffect(tree_rescue::kTapSound);
        TreeRescueStage = 9;
        kite->stopAllActions();
        main_hint->HideHint();
        main_hint->RoundHint(kChildHands, kRingDelay);
    }
}

void Ph12_Kite_Saving::levelTouchMoved(int stage) {
    if (stage == 6) {
        // The box that cuts is narrowed to 0.7 in x and rides 120 above the finger, 40 higher than
        // the picture's position.
        drop_target->setScale(kTipScaleX, kTipScaleY);
        scissors_in_use->setPosition(touch_point + kScissorsAboveTouch);
        drop_target->setPosition(touch_point + kTipAboveTouch);
        hidePanelAndButtons();
        cutTest();
    } else if (stage == 9) {
        kite->setPosition(touch_point);
        hidePanelAndButtons();
        if (drop_target->getBoundingBox().intersectsRect(kite->getBoundingBox())) handOver();
    }
}

void Ph12_Kite_Saving::levelTouchEnded(int stage) {
    // Letting go leads back to stage 5 and a new pick-up. Finished cuts are kept, as they are
    // stored in the branches' opacity.
    if (stage == 6) {
        TreeRescueStage = 5;
        for (HintAnimation1* hint : branch_hints) hint->HideRoundHint();
        main_hint->BlinkHint(kScissorsHint, kScissorsHintDelay);
        scissors->setVisible(true);
        scissors_in_use->setPosition(kScissorsRest);
        drop_target->setPosition(kScissorsRest);
        scissors_in_use->setVisible(false);
    } else if (stage == 9) {
        TreeRescueStage = 8;
        kite->setPosition(kKiteOnGround);
        main_hint->HideRoundHint();
        main_hint->BlinkHint(kKiteHint);
        main_hint->hand_sprite->setRotation(tree_rescue::kHandDown);
        kite->runAction(RepeatForever::create(pulse()));
    }
}

// --- cutting ---------------------------------------------------------------------------------------

void Ph12_Kite_Saving::cutTest() {
    // The parts' places go into the level layer's own units, where the tip's box
    // is: under a banner squeeze the screen's units would put them elsewhere.
    const Rect tip = drop_target->getBoundingBox();
    // There is no early exit, so one move can cut several branches. A part's position is the
    // corner of its 30 by 30 box, not the centre: with the tree layer at (0, -670), part1 of the
    // first branch at (413, 1130) comes to (413, 460) and its box reaches to (443, 490).
    for (int i = 0; i < kBranchCount; ++i) {
        const Vec2 a = treeToLevel(branch_part1[i]->getPosition());
        const Vec2 b = treeToLevel(branch_part2[i]->getPosition());
        if (tip.intersectsRect(Rect(a.x, a.y, kCutBox, kCutBox)) ||
            tip.intersectsRect(Rect(b.x, b.y, kCutBox, kCutBox))) {
            cutBranch(i);
        }
    }
}

void Ph12_Kite_Saving::cutBranch(int i) {
    showPanelAndButtons();
    branch_hints[i]->HideRoundHint();
    setTouchEnabled(false);

    // The endless loop has to stop first, or it would soon replace the picture set here. That
    // picture holds for 0.2 s, then the loop starts again.
    scissors_in_use->stopAllActions();
    scissors_in_use->setDisplayImage(kScissorsInUse2);
    scissors_in_use->runAction(Sequence::create({DelayTime::create(kCutDelay), scissorsFrames()}));

    branch_whole[i]->runAction(Sequence::create({
        DelayTime::create(kCutDelay),
        Spawn::create({GxSoundAction::create(kCutSound, kCutSoundSeconds), FadeTo::create(kCutFadeSeconds, 0)}),
    }));
    // Each part draws its own time between 1 and 1.2 s for the same drop of 400, so the two can
    // drift apart.
    for (Sprite* part : {branch_part1[i], branch_part2[i]}) {
        part->runAction(Sequence::create(
            {DelayTime::create(kCutDelay), MoveBy::create(drawUniform(kPartFallMin, kPartFallMax), kPartFall)}));
    }
    partical_layer->ResetParticle(false, kBranches[i].cutPoint, kCutBurstDelay);
    // A hook already pending from an earlier cut of this drag keeps its time.
    scheduleOnce(&TreeRescueScene::touch_On_Off, kCutHookDelay);
}

// --- the fall -----------------------------------------------------------------------------------------

void Ph12_Kite_Saving::startFall() {
    // The chains below start together and are matched through their constants alone; a changed
    // time has to be followed up in the others.
    AudioEngine::shared().playEffect(kLovely);
    TreeRescueStage = 7;

    for (Sprite* s : {scissors, scissors_in_use}) {
        s->runAction(Sequence::create({MoveBy::create(kScissorsAwaySeconds, kScissorsAway), Hide::create()}));
    }
    for (Node* n : {static_cast<Node*>(kite_shadow), static_cast<Node*>(top_side)}) {
        n->runAction(Sequence::create({DelayTime::create(kFallStartsAt), Hide::create()}));
    }

    std::vector<FiniteTimeAction*> path;
    // A row becomes a MoveTo, a wait or a MoveBy: the first, with a zero move, waits 0.5 s, and
    // the last goes to (565, 91). A turn runs beside its move, and no turn in the table outlasts
    // its move, so the steps add up to 6.1 s.
    for (const FallStep& step : kFallPath) {
        FiniteTimeAction* move = nullptr;
        if (step.to) {
            move = MoveTo::create(step.seconds, step.by);
        } else if (step.by.x == 0 && step.by.y == 0) {
            move = DelayTime::create(step.seconds);
        } else {
            move = MoveBy::create(step.seconds, step.by);
        }
        path.push_back(step.turnSeconds > 0 ? Spawn::create({move, RotateBy::create(step.turnSeconds, step.turn)})
                                            : move);
    }
    // The voice ends the chain at 6.1 + 3.7 = 9.8 s, before the hook at 10.7 s lets the kite
    // pulse.
    path.push_back(GxSoundAction::create(kKiteFree, kKiteFreeSeconds));
    kite->runAction(Sequence::create(path));

    child_side->stopAllActions();
    child_side->setVisible(true);
    std::vector<FiniteTimeAction*> joy;
    float at = 0;
    // The times are absolute but a sequence needs gaps: 0, 3, 5 gives no wait, then 3 s, then 2 s.
    // The list has to rise.
    for (float jump : kHappyJumps) {
        if (jump > at) joy.push_back(DelayTime::create(jump - at));
        joy.push_back(CallFunc::create([this] { char_Fix_side_face_jump_happy(); }));
        at = jump;
    }
    joy.push_back(GxSoundAction::create(tree_rescue::kBravo, kBravoSeconds));
    // Fills the time up to the swap: 6.9 - 5 - 1 = 0.9 s. A last jump later than 5.9 s would make
    // it negative.
    joy.push_back(DelayTime::create(kChildSwapAt - at - kBravoSeconds));
    joy.push_back(Hide::create());
    child_side->runAction(Sequence::create(joy));

    child_front->runAction(Sequence::create({
        Hide::create(),
        DelayTime::create(kChildSwapAt),
        CallFunc::create([this] { char_Fix_idel(); }),
        Show::create(),
    }));
    back_view->runAction(Sequence::create({
        DelayTime::create(kFallStartsAt),
        CallFunc::create([this] { char_back_Climb_down(); }),
        Show::create(),
        DelayTime::create(kClimbDownSeconds),
        Hide::create(),
    }));
    tree_layer->runAction(
        Sequence::create({DelayTime::create(kFallStartsAt), MoveTo::create(kClimbDownSeconds, {0, 0})}));
    // The walker moves to kLadderStep unseen by 0.7 s and waits another 6.7 - 0.5 - 0.2 = 6 s, so
    // it appears just as back_view hides at 0.5 + 6.2 = 6.7 s. It walks from 8.2 to 10.7 s,
    // front_view takes its place, and the hook ends stage 7.
    walking_side->runAction(Sequence::create({
        DelayTime::create(kFallStartsAt),
        Hide::create(),
        MoveTo::create(kWalkerToLadderSeconds, kLadderStep),
        DelayTime::create(kWalkerIdleAt - kFallStartsAt - kWalkerToLadderSeconds),
        CallFunc::create([this] { char_side_idel(); }),
        Show::create(),
        DelayTime::create(kWalkerWalkAt - kWalkerIdleAt),
        CallFunc::create([this] { char_side_walk(); }),
        MoveTo::create(kWalkerWalkSeconds, kFrontViewPlace),
        Hide::create(),
        CallFunc::create([this] { touch_On_Off(0); }),
    }));
    front_view->runAction(Sequence::create({DelayTime::create(kWalkerWalkAt + kWalkerWalkSeconds), Show::create()}));
    runAction(Sequence::create({DelayTime::create(kStairsAt), sounds(tree_rescue::kStairSteps, kStairSteps)}));
    runAction(Sequence::create({DelayTime::create(kRoadAt), sounds(tree_rescue::kRoadSteps, kRoadSteps)}));
    for (Sprite* s : {ladder, ladder_extension}) {
        s->runAction(Sequence::create(
            {DelayTime::create(kLadderAwayAt), MoveBy::create(kLadderAwaySeconds, kLadderAway), Hide::create()}));
    }
}

// Stage 10 is set first, so a further move or release neither repeats the hand-over nor sends the
// kite back to the ground. The kite's move takes 0.5 s and is over when the hook comes after 1 s.
void Ph12_Kite_Saving::handOver() {
    TreeRescueStage = 10;
    showPanelAndButtons();
    setTouchEnabled(false);
    kite->runAction(Spawn::create(
        {MoveTo::create(kHandOverSeconds, kKiteHandedTo), RotateBy::create(kHandOverSeconds, kHandOverTurn)}));
    main_hint->HideRoundHint();
    partical_layer->ResetParticle(false, kKiteHandedTo, kHandOverBurstDelay);
    scheduleOnce(&TreeRescueScene::touch_On_Off, kHandOverHookDelay);
    startEndTimers();
}
