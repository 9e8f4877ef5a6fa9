/*
 * Runs the feeding and the descent of the cat rescue as stages on top of the shared tree scene. At
 * stage 5 the bowl is sent in and the stage becomes 6; touching a fish makes it 7, and feeding it
 * or letting go returns to 6. Once the three fish are gone, stage 8 waits for the swipe and 9
 * plays the descent. The touch methods act only on the stage passed to them, so each step sets the
 * next stage at once to stop it from running twice. Fish, bowl, cat and mouth target are children
 * of tree_layer, so touches are converted to its space before they are compared.
 */
#include "game/levels/rescue/ph12_cat_saving.h"

#include "engine/actions/actions.h"
#include "engine/base/random.h"
#include "engine/platform/audio.h"
#include "game/kit/create_sprite.h"
#include "game/kit/gx_actions.h"
#include "game/kit/particle_setup.h"
#include "game/levels/rescue/ph12_cat_saving_data.h"

using namespace eng;
using namespace cat_rescue;

namespace {

// Both ends are included: 5 and 30 give a remainder of 0 to 25 and so 5 to 30, as long as rand()
// is not negative. hi must not be below lo; at lo - 1 the modulus would be zero.
int drawInt(int lo, int hi) { return lo + Random::shared().rand() % (hi - lo + 1); }
float drawUniform(float lo, float hi) { return lo + (hi - lo) * Random::shared().unit(); }
bool heads() { return Random::shared().rand() % 2 == 0; }

}  // namespace

Ph12_Cat_Saving::Ph12_Cat_Saving() : TreeRescueScene(tree_rescue::kCatVariant) {}

// The swipe hint is added to the scene itself and not to tree_layer, so its points are scene
// points and it stays put when the tree moves.
void Ph12_Cat_Saving::addOverlays() {
    swipe_hint = HintAnimation::create();
    addChild(swipe_hint, tree_rescue::kOverlayZ);
}

void Ph12_Cat_Saving::addTreeObjects() {
    cat = SkeletonNode::create(std::string(kCatSkeleton) + ".json", std::string(kCatSkeleton) + ".atlas", 1);
    cat->setAnimation(1, "Sad_EB", true);
    cat->setScale(kCatScale);
    cat->setPosition(kCatPlace);
    tree_layer->addChild(cat, kObjectZ);
    // As a child of the cat the shadow follows it through the jumps and inherits its scale: 2 *
    // 0.65 gives an effective width of 1.3.
    Sprite* shadow = createSprite(cat, tree_rescue::kShadow, kCatShadowPlace.x, kCatShadowPlace.y, -1);
    shadow->setScale(kCatShadowScaleX, kCatShadowScaleY);
    shadow->setOpacity(tree_rescue::kShadowOpacity);

    branch_piece = createSprite(tree_layer, kBranchPiece, kBranchPiecePlace.x, kBranchPiecePlace.y, kObjectZ);
    branch_piece->setRotation(kBranchPieceRotation);
    branch_piece->setScale(kBranchPieceScaleX, kBranchPieceScaleY);

    for (const LeafRow& row : kLeaves) {
        Sprite* leaf = createSprite(tree_layer, kLeaf, row.place.x, row.place.y, kObjectZ);
        leaf->setRotation(row.rotation);
        const float a = static_cast<float>(drawInt(kLeafAmplitudeMin, kLeafAmplitudeMax));
        const float wait = drawUniform(kLeafWaitMin, kLeafWaitMax);
        const float there = drawUniform(kLeafTurnMin, kLeafTurnMax);
        const float back = drawUniform(kLeafTurnMin, kLeafTurnMax);
        // Turning by a and then by -a brings the leaf back to its built angle, so endless repeats
        // do not drift. The draws are made once per leaf, which gives each leaf a fixed rhythm of
        // its own.
        leaf->runAction(RepeatForever::create(
            Sequence::create({DelayTime::create(wait), RotateBy::create(there, a), RotateBy::create(back, -a)})));
        cat_leaves.push_back(leaf);
    }

    bowl_back = createSprite(tree_layer, kBowlBack, kBowlPlace.x, kBowlPlace.y, kObjectZ);
    bowl_back->setScale(kBowlScale);
    for (int i = 0; i < kFishCount; ++i) {
        const FishRow& row = kFish3[i];
        fish[i] = createSprite(tree_layer, kFish, row.builtAt.x, row.builtAt.y, row.z);
        fish[i]->setScale(kFishScale);
        fish[i]->setRotation(row.rotation);
        fish[i]->setFlipX(row.mirrored);
    }
    bowl_front = createSprite(tree_layer, kBowlFront, kBowlPlace.x, kBowlPlace.y, kBowlFrontZ);
    bowl_front->setScale(kBowlScale);
    // Hidden from the start because only its bounding box matters: it is where a fish counts as
    // fed and, once armSwipe has moved it, where the swipe is felt.
    mouth_target = createSprite(tree_layer, kMouth, kMouthPlace.x, kMouthPlace.y, kMouthZ);
    mouth_target->setScale(kMouthScale);
    mouth_target->setVisible(false);
}

void Ph12_Cat_Saving::cat_happy_animation() { playAnimation(cat, heads() ? "Happy_EB" : "Happy", true); }
void Ph12_Cat_Saving::cat_eatting() { playAnimation(cat, heads() ? "Eating_EB" : "Eating", true); }

// Adds the pulse without stopping earlier actions, so a fish that already pulses must be stopped
// first, as levelTouchBegan does before a release can start it again.
void Ph12_Cat_Saving::pulseFish(Sprite* f, float after) {
    f->runAction(Sequence::create({
        DelayTime::create(after),
        Repeat::create(pulse(kFishPulseScale, kFishScale), tree_rescue::kEndless),
    }));
}

void Ph12_Cat_Saving::showFishHint() {
    main_hint->BlinkHint(kFishHint, kFishHintDelay);
    main_hint->hand_sprite->setRotation(kHandLeft);
}

// A fish is known to be eaten by its scale alone. The shrink in eatFish ends at 0, while the pulse
// stays between 0.65 and 0.7, so an uneaten fish is not mistaken for an eaten one.
bool Ph12_Cat_Saving::allFishEaten() const {
    for (const Sprite* f : fish) {
        if (f->getScaleX() != 0) return false;
    }
    return true;
}

// --- stage hook -----------------------------------------------------------------------------

void Ph12_Cat_Saving::stageHook(int stage) {
    if (stage == 5) {
        back_view->stopAllActions();
        back_view->setVisible(false);
        cat->runAction(
            Sequence::create({DelayTime::create(kCatHappyAfter), CallFunc::create([this] { cat_happy_animation(); })}));
        showFishHint();
        // The bowl stops at the home of fish 0, and the fish slide for the same time, so they
        // arrive together. Fish 0 travels from x 1253 to 403, just as the bowl does.
        bowl_back->runAction(MoveTo::create(kBowlSeconds, kFish3[0].home));
        bowl_front->runAction(MoveTo::create(kBowlSeconds, kFish3[0].home));
        for (int i = 0; i < kFishCount; ++i) {
            fish[i]->runAction(MoveTo::create(kBowlSeconds, kFish3[i].home));
            pulseFish(fish[i], kFishPulseAfter);
        }
        TreeRescueStage = 6;
    } else if (stage == 6) {
        // The hint comes first because armSwipe hides it again; the other way round, the fish hint
        // would show during the swipe stage.
        showFishHint();
        if (allFishEaten()) armSwipe();
    }
}

// --- touches -----------------------------------------------------------------------------------

void Ph12_Cat_Saving::levelTouchBegan(int stage) {
    if (stage != 6) return;
    const Vec2 p = touchInTree();
    for (int i = 0; i < kFishCount; ++i) {
        if (!fish[i]->getBoundingBox().containsPoint(p)) continue;
        AudioEngine::shared().playEffect(tree_rescue::kTapSound);
        TreeRescueStage = 7;
        // Counted from 1, which is why heldFish and levelTouchEnded subtract 1. The loop returns
        // at the first hit, so where fish overlap the lower index is taken.
        held_fish = i + 1;
        fish[i]->setZOrder(kHeldFishZ);
        // Ends the pulse and also a slide still under way, which would otherwise pull the fish
        // away from the finger.
        fish[i]->stopAllActions();
        main_hint->HideHint();
        main_hint->RoundHint(kMouthRing, kRingDelay);
        return;
    }
}

void Ph12_Cat_Saving::levelTouchMoved(int stage) {
    if (stage == 7) {
        // The lift of 40 is added in scene units, then the point goes through world space into
        // tree_layer, the fish's parent.
        heldFish()->setPosition(tree_layer->convertToNodeSpace(convertToWorldSpace(touch_point + kFishAboveTouch)));
        hidePanelAndButtons();
        if (heldFish()->getBoundingBox().intersectsRect(mouth_target->getBoundingBox())) eatFish();
    } else if (stage == 8) {
        // A single move point inside the box is enough; neither direction nor length is measured.
        if (mouth_target->getBoundingBox().containsPoint(touchInTree())) takeCat();
    }
}

void Ph12_Cat_Saving::levelTouchEnded(int stage) {
    // After a feeding the stage is already 6, so lifting the finger does not put the eaten fish
    // back in the bowl.
    if (stage != 7) return;
    Sprite* f = heldFish();
    const FishRow& row = kFish3[held_fish - 1];
    f->setPosition(row.home);
    f->setZOrder(row.z);
    bowl_front->setZOrder(kBowlFrontZ);
    pulseFish(f, kFishPulseAfter);
    main_hint->HideRoundHint();
    showFishHint();
    TreeRescueStage = 6;
}

// --- eating and the swipe ------------------------------------------------------------------------

void Ph12_Cat_Saving::eatFish() {
    showPanelAndButtons();
    setTouchEnabled(false);
    Sprite* f = heldFish();
    f->stopAllActions();
    f->runAction(
        Sequence::create({MoveTo::create(kFishToMouthSeconds, kFishInMouth), ScaleTo::create(kFishShrinkSeconds, 0)}));
    cat->runAction(Sequence::create({
        DelayTime::create(kEatAfter),
        CallFunc::create([this] { cat_eatting(); }),
        GxSoundAction::create(kEating, kEatingSeconds),
        CallFunc::create([this] { cat_happy_animation(); }),
    }));
    main_hint->HideRoundHint();
    partical_layer->ResetParticle(false, kEatBurst, kEatHookDelay);
    TreeRescueStage = 6;
    scheduleOnce(&TreeRescueScene::touch_On_Off, kEatHookDelay);
}

void Ph12_Cat_Saving::armSwipe() {
    AudioEngine::shared().playEffect(kWellDone);
    TreeRescueStage = 8;
    main_hint->HideHint();
    swipe_hint->OneWayHintAnimation(kSwipeHintDelay, kSwipeHintFrom.x, kSwipeHintFrom.y, kSwipeHintTo.x, kSwipeHintTo.y,
                                    -1, kSwipeHintSeconds);
    // Reuses the mouth target as the swipe area by moving it 50 units up and widening it over the
    // cat.
    mouth_target->setPosition(kMouthOverCat);
    mouth_target->setScale(kMouthOverCatScaleX, kMouthOverCatScaleY);
    // Only the two bowl halves leave, because the fish have already shrunk to nothing.
    for (Sprite* s : {bowl_back, bowl_front}) s->runAction(MoveBy::create(kBowlAwaySeconds, kBowlAway));
}

// Starts every part of the descent at once on separate nodes, kept in step only by their delays.
// Changing one duration means checking the cat, the tree, the back view and the top side together.
void Ph12_Cat_Saving::takeCat() {
    TreeRescueStage = 9;
    swipe_hint->HideHint();
    branch_piece->setVisible(false);
    child_front->setVisible(false);

    cat->runAction(Sequence::create({
        Spawn::create({
            JumpTo::create(kCatJumpSeconds, kCatJumpTo, kCatJumpHeight, 1),
            ScaleTo::create(0, kCatHeldScale),
            RotateTo::create(kCatJumpSeconds, kCatHeldTurn),
            GxZorderChange::create(kCatHeldZ),
        }),
        MoveTo::create(kDownSeconds, kCatDown),
        Spawn::create({
            JumpTo::create(kCatJumpSeconds, kCatLands, kCatJumpHeight, 1),
            RotateTo::create(kCatJumpSeconds, 0),
            GxSoundAction::create(kMeow, kMeowSeconds),
        }),
    }));

    child_side->stopAllActions();
    child_side->setVisible(true);
    std::vector<FiniteTimeAction*> joy;
    float at = 0;
    // The jump times count from the swipe, so each delay is the gap to the previous one: 0, 3 and
    // 5 give no wait, then 3, then 2 seconds. A time out of ascending order would get no delay.
    for (float jump : kHappyJumps) {
        if (jump > at) joy.push_back(DelayTime::create(jump - at));
        joy.push_back(CallFunc::create([this] { char_Fix_side_face_jump_happy(); }));
        at = jump;
    }
    joy.push_back(GxSoundAction::create(tree_rescue::kBravo, kBravoSeconds));
    child_side->runAction(Sequence::create(joy));

    back_view->runAction(Sequence::create({
        DelayTime::create(kClimbDownAt),
        CallFunc::create([this] { char_back_Climb_down(); }),
        Show::create(),
        GxSoundAction::create(kCatSaved, kSavedSeconds),
        DelayTime::create(kBackViewHiddenAfter),
        Hide::create(),
    }));
    top_side->runAction(Sequence::create({
        DelayTime::create(kClimbDownAt),
        Hide::create(),
        MoveTo::create(kTopSideMoveSeconds, kLadderStep),
        DelayTime::create(kTopSideShownAt - kClimbDownAt - kTopSideMoveSeconds),
        Show::create(),
    }));
    // Runs beside the cat's long move, with the same start and the same length, so the view
    // returns to the ground as the cat comes down.
    tree_layer->runAction(Sequence::create({DelayTime::create(kClimbDownAt), MoveTo::create(kDownSeconds, {0, 0})}));
    runAction(Sequence::create(
        {DelayTime::create(kStairsAt),
         Repeat::create(GxSoundAction::create(tree_rescue::kStairSteps, tree_rescue::kStepSeconds), kStairSteps)}));
    partical_layer->ResetParticle(true, {kCentreX, kCentreY}, kCelebrationDelay);
    startEndTimers();
}
