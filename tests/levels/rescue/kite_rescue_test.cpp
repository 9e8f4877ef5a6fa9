// The kite rescue after the climb: the scissors, the cuts, the fall, the kite
// handed to the child and the end; and the cut under a banner squeeze.
#include "engine/base/random.h"
#include "engine/media/texture.h"
#include "game/kit/achiment_screen.h"
#include "game/kit/setting_panal.h"
#include "game/levels/rescue/ph12_kite_saving_data.h"
#include "tests/levels/rescue/tree_rescue_fixture.h"

namespace tree_test {
namespace {

// Where a hint's hand or ring is put while it is not in use, far outside the screen. The tests
// read this place as "hint off".
const eng::Vec2 kParked{10000, 100000};

TEST(KiteRescue, TheHookAfterTheClimbOffersTheScissors) {
    TreeStage s("Ph12_Kite_Saving");
    Ph12_Kite_Saving* k = s.kite();
    const uint64_t swiped = s.climbed();
    // climbed() returns the frame of the swipe, and the climb ends 792 frames, or 13.2 s, after
    // it; that moment brings the voice, the scissors and stage 5.
    EXPECT_EQ(s.effectFrames("DO IT CAREFULLY .mp3"), std::vector<uint64_t>{swiped + 792});
    EXPECT_TRUE(k->scissors->isVisible());
    EXPECT_EQ(k->scissors->getPosition(), eng::Vec2(542, 905));
    // The back view's sway has to be stopped by then, or it would go on while hidden.
    EXPECT_EQ(k->back_view->numberOfRunningActions(), 0u);
    EXPECT_EQ(k->main_hint->hand_sprite->getPosition(), eng::Vec2(635, 238));
    EXPECT_EQ(s.stage(), 5);

    // The press alone swaps the waiting scissors for the pair in use and moves on to stage 6; no
    // drag is needed.
    s.down(kScissorsUp);
    EXPECT_EQ(s.stage(), 6);
    EXPECT_FALSE(k->scissors->isVisible());
    EXPECT_TRUE(k->scissors_in_use->isVisible());
    EXPECT_EQ(k->main_hint->hand_sprite->getPosition(), kParked);
    // The rings come a few frames after the press, one on each branch's cut point.
    s.stepTo(s.h.frame() + 7);
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(k->branch_hints[i]->ring_sprite->getPosition(), kite_rescue::kBranches[i].cutPoint) << i;
    }
}

// The cut part's fall times are drawn, one per part, in branch order.
TEST(KiteRescue, OneMoveOverAllFourBranchesCutsEach) {
    TreeStage s("Ph12_Kite_Saving");
    Ph12_Kite_Saving* k = s.kite();
    s.climbed();
    s.down(kScissorsUp);
    // Each part falls in 1 s (a draw of 0) or 1.2 s (the largest draw).
    eng::Random::shared().script({0, 4294967295u, 0, 0, 0, 0, 0, 0});
    s.move(kCutsAll);
    const uint64_t cut = s.h.frame();
    // The draws are made in the frame of the cut, although the parts start to fall only 12 frames
    // later.
    EXPECT_EQ(eng::Random::shared().scriptedLeft(), 0u) << "two draws per cut";
    EXPECT_FALSE(k->isTouchEnabled());
    // The scissors ride 80 above the finger and the shrunken drop target 120 above it, so the
    // finger does not cover the place being cut.
    EXPECT_EQ(k->scissors_in_use->getPosition(), kCutsAll + eng::Vec2(0, 80));
    EXPECT_EQ(k->drop_target->getPosition(), kCutsAll + eng::Vec2(0, 120));
    EXPECT_FLOAT_EQ(k->drop_target->getScaleX(), 0.7f);
    EXPECT_EQ(k->scissors_in_use->getTexture()->name(), "ph12_Scissor_Use_2.png");
    s.stepTo(cut + 12);
    // All four cuts come from one move, so their sounds fall on the same frame.
    EXPECT_EQ(s.effectFrames("scissor cut.mp3"), std::vector<uint64_t>(4, cut + 12));
    s.stepTo(cut + 12 + 30);
    for (int i = 0; i < 4; ++i) EXPECT_EQ(k->branch_whole[i]->getOpacity(), 0) << i;
    s.stepTo(cut + 12 + 60);
    // Each part drops 400 from its place. The fall starts at cut + 12, so 60 frames later part 1
    // has landed while part 2 still has 12 frames to go.
    EXPECT_NEAR(k->branch_part1[0]->getPositionY(), 1130 - 400, 1e-3) << "fell in 1 s";
    EXPECT_GT(k->branch_part2[0]->getPositionY(), 1179 - 400 + 1) << "still falling: 1.2 s";
    s.stepTo(cut + 12 + 72);
    EXPECT_NEAR(k->branch_part2[0]->getPositionY(), 1179 - 400, 1e-3);
    s.stepTo(cut + 90);
    // One burst (a second request while one waits takes its point, keeps its time), then the hook.
    EXPECT_EQ(s.effectFrames("dress up sparkle.mp3").back(), cut + 90);
    // The last cut's hook comes 2 s after the move and leads on to stage 7, since no branch is
    // left.
    s.stepTo(cut + 120);
    EXPECT_EQ(s.effectFrames("LOVELY .mp3"), std::vector<uint64_t>{cut + 120});
    EXPECT_EQ(s.stage(), 7);
}

TEST(KiteRescue, LiftingBetweenCutsBringsBackOnlyTheRingsOfBranchesLeft) {
    TreeStage s("Ph12_Kite_Saving");
    Ph12_Kite_Saving* k = s.kite();
    s.climbed();
    // The tip over part 1 of branch 2 alone: (376, 424) on screen.
    s.down(kScissorsUp);
    // The finger at (391, 290) puts the tip 15 to the left and 134 higher, at (376, 424).
    s.move({391, 290});
    const uint64_t cut = s.h.frame();
    s.stepTo(cut + 12);
    EXPECT_EQ(s.effectFrames("scissor cut.mp3"), std::vector<uint64_t>{cut + 12});
    // Touch is off during the cut, so the level does not hear of this lift and stays in stage 6
    // with the scissors still out.
    s.up({391, 290});  // lost
    s.stepTo(cut + 120);
    EXPECT_EQ(s.stage(), 6) << "still cutting: the lift was not received";
    EXPECT_TRUE(k->isTouchEnabled());
    EXPECT_TRUE(k->scissors_in_use->isVisible());
    // The next touch cuts on at once; its lift returns to the scissors.
    s.down({600, 250});
    // This lift is received: the scissors go back to their start, the rings are parked, and the
    // player has to pick the scissors up again.
    s.up({600, 250});
    EXPECT_EQ(s.stage(), 5);
    EXPECT_TRUE(k->scissors->isVisible());
    EXPECT_FALSE(k->scissors_in_use->isVisible());
    EXPECT_EQ(k->scissors_in_use->getPosition(), eng::Vec2(542, 235));
    EXPECT_EQ(k->drop_target->getPosition(), eng::Vec2(542, 235));
    for (HintAnimation1* hint : k->branch_hints) EXPECT_EQ(hint->ring_sprite->getPosition(), kParked);
    // The hand that points at the scissors comes back about a second later.
    s.stepTo(s.h.frame() + 61);
    EXPECT_EQ(k->main_hint->hand_sprite->getPosition(), eng::Vec2(635, 238));
    EXPECT_FLOAT_EQ(k->main_hint->hand_sprite->getScale(), 1);

    s.down(kScissorsUp);
    s.stepTo(s.h.frame() + 7);
    for (int i = 0; i < 4; ++i) {
        // Branch 2 has index 1; it is cut, so its ring stays parked while the other three return.
        EXPECT_EQ(k->branch_hints[i]->ring_sprite->getPosition(), i == 1 ? kParked : kite_rescue::kBranches[i].cutPoint)
            << i;
    }
    s.move(kCutsAll);
    s.stepTo(s.h.frame() + 12);
    EXPECT_EQ(s.effectFrames("scissor cut.mp3").size(), 1u + 3u) << "branch 2's parts have fallen away";
}

// A finger still down when touch comes back goes on cutting, and a fallen
// part met again replays its branch's cut.
TEST(KiteRescue, AFallenPartMetAgainReplaysItsCut) {
    TreeStage s("Ph12_Kite_Saving");
    Ph12_Kite_Saving* k = s.kite();
    s.climbed();
    s.down(kScissorsUp);
    s.move({380, 400});  // the tip over part 2 of branch 1 alone
    const uint64_t cut = s.h.frame();
    // No lift is sent here. One frame past the hook touch is back on, and the finger that is still
    // down can go on cutting.
    s.stepTo(cut + 121);
    EXPECT_EQ(s.effectFrames("scissor cut.mp3"), std::vector<uint64_t>{cut + 12});
    EXPECT_EQ(k->branch_part2[0]->getPosition(), eng::Vec2(382, 779));
    // With the tip 15 to the left of the finger, 397 leads to 382, the x at which the part lies.
    s.move({397, 4});  // down to where that part now lies
    const uint64_t again = s.h.frame();
    // The replay takes the same path as a first cut: touch goes off and the sound follows 12
    // frames later.
    EXPECT_FALSE(k->isTouchEnabled());
    s.stepTo(again + 12);
    EXPECT_EQ(s.effectFrames("scissor cut.mp3"), (std::vector<uint64_t>{cut + 12, again + 12}));
    EXPECT_EQ(s.effectFrames("LOVELY .mp3").size(), 0u);
}

TEST(KiteRescue, TheFallCarriesTheKiteToTheGroundAndTheFireFighterDown) {
    TreeStage s("Ph12_Kite_Saving");
    Ph12_Kite_Saving* k = s.kite();
    s.climbed();
    const uint64_t cut = s.cutAll();
    // The hook runs 120 frames after the last cut; the times below count from it.
    const uint64_t hook = cut + 120;
    s.stepTo(hook + 1);
    EXPECT_EQ(k->child_side->currentAnimation(1), "idle") << "the child jumps for joy";
    s.stepTo(hook + framesIn(6.1));
    // The ground place and the turn of 35 are where the kite waits to be picked up, and where a
    // failed drop returns it.
    EXPECT_EQ(k->kite->getPosition(), eng::Vec2(565, 91));
    EXPECT_NEAR(k->kite->getRotation(), 35, 1e-3);
    EXPECT_EQ(s.effectFrames("AHA THE KITE IS FREE NOW .mp3"), std::vector<uint64_t>{hook + framesIn(6.1)});
    EXPECT_EQ(s.effectFrames("BRAVO.mp3"), std::vector<uint64_t>{hook + 300});
    s.stepTo(hook + framesIn(6.7));
    // The tree layer is back at its origin, which undoes the scroll of the climb.
    EXPECT_EQ(k->tree_layer->getPosition(), eng::Vec2(0, 0));
    EXPECT_TRUE(k->walking_side->isVisible());
    s.stepTo(hook + framesIn(6.9));
    EXPECT_FALSE(k->child_side->isVisible());
    EXPECT_TRUE(k->child_front->isVisible());
    EXPECT_EQ(k->child_front->currentAnimation(1), "Idle");
    s.stepTo(hook + framesIn(10.7));
    EXPECT_EQ(s.stage(), 8);
    EXPECT_TRUE(k->front_view->isVisible());
    EXPECT_FALSE(k->walking_side->isVisible());
    EXPECT_FALSE(k->ladder->isVisible());
    // The drop target, shrunk to 0.7 for the cutting, is full size again and now waits at the
    // child.
    EXPECT_EQ(k->drop_target->getPosition(), eng::Vec2(540, 445));
    EXPECT_FLOAT_EQ(k->drop_target->getScaleX(), 1);
    EXPECT_EQ(k->main_hint->hand_sprite->getPosition(), eng::Vec2(515, 178));
    EXPECT_FLOAT_EQ(k->main_hint->hand_sprite->getRotation(), 180);
    std::vector<uint64_t> stairs, road;
    // Six steps on the ladder and then three on the road, one a second, the first of them 12
    // frames after the hook.
    for (uint64_t i = 0; i < 6; ++i) stairs.push_back(hook + 12 + 60 * i);
    for (uint64_t i = 0; i < 3; ++i) road.push_back(hook + framesIn(7.7) + 60 * i);
    // The climb has already played the same two files, so only plays from the hook onwards are
    // kept.
    const auto after = [&](const char* file) {
        std::vector<uint64_t> out;
        for (uint64_t f : s.effectFrames(file)) {
            if (f >= hook) out.push_back(f);
        }
        return out;
    };
    EXPECT_EQ(after("foot step on stairs.mp3"), stairs);
    EXPECT_EQ(after("foot step on road.mp3"), road);
}

TEST(KiteRescue, AKiteDroppedElsewhereGoesBackToTheGroundKeepingItsTurn) {
    TreeStage s("Ph12_Kite_Saving");
    Ph12_Kite_Saving* k = s.kite();
    s.climbed();
    s.kiteOnGround();
    s.down(kKiteOnGround);
    EXPECT_EQ(s.stage(), 9);
    // Picking the kite up must stop its pulse, or the scaling would go on under the finger.
    EXPECT_EQ(k->kite->numberOfRunningActions(), 0u);
    s.move({800, 600});
    EXPECT_FALSE(k->nextItem()->isVisible());
    s.up({800, 600});
    EXPECT_EQ(s.stage(), 8);
    // The kite is back in the very frame of the lift, with no slide, and stage 8 allows another
    // try.
    EXPECT_EQ(k->kite->getPosition(), eng::Vec2(565, 91));
    EXPECT_NEAR(k->kite->getRotation(), 35, 1e-3);
    EXPECT_EQ(k->kite->numberOfRunningActions(), 1u) << "it pulses again";
    EXPECT_EQ(k->main_hint->ring_sprite->getPosition(), kParked);
}

TEST(KiteRescue, HandedToTheChildTheLevelEndsWithTheMedal) {
    TreeStage s("Ph12_Kite_Saving");
    Ph12_Kite_Saving* k = s.kite();
    s.climbed();
    s.kiteOnGround();
    s.down(kKiteOnGround);
    // Reaching the child's hands is enough: the move itself hands the kite over, before any lift.
    s.move(kChildHands);
    const uint64_t handed = s.h.frame();
    s.up(kChildHands);  // lost: touch is off
    EXPECT_EQ(s.stage(), 10);
    EXPECT_FALSE(k->isTouchEnabled());
    EXPECT_TRUE(k->nextItem()->isVisible());
    s.stepTo(handed + 30);
    // The kite takes half a second to settle into its final place in the hands.
    EXPECT_EQ(k->kite->getPosition(), eng::Vec2(532, 376));
    EXPECT_EQ(s.effectFrames("dress up sparkle.mp3").back(), handed + 30);
    s.stepTo(handed + 66);
    EXPECT_EQ(s.effectFrames(kCelebration), std::vector<uint64_t>{handed + 66});
    EXPECT_FALSE(k->isTouchEnabled()) << "off again after the hook";
    s.stepTo(handed + 180);
    // The assert stops the test before a null overlay is used on the next line.
    ASSERT_NE(k->medalOverlay(), nullptr);
    EXPECT_EQ(k->medalOverlay()->getZOrder(), 0);
    EXPECT_FALSE(k->nextItem()->isVisible());
    // The next button stays hidden behind the medal and returns 9 s after the handing over.
    s.stepTo(handed + 540);
    EXPECT_TRUE(k->nextItem()->isVisible());
    EXPECT_GT(k->nextItem()->numberOfRunningActions(), 0u) << "the next button wobbles";
    s.h.tap(980, 700);
    // 80 frames leave time for the change of scene.
    s.stepTo(s.h.frame() + 80);
    EXPECT_EQ(s.h.sceneName(), "Ph6_RockOnRoad");
}

// Under a banner squeeze the level layer's units are not the screen's: the
// cut test works in the level layer's, where the tip is.
TEST(KiteRescue, UnderABannerSqueezeTheSqueezedPlacesStillCutAllFour) {
    TreeStage s("Ph12_Kite_Saving");
    Ph12_Kite_Saving* k = s.kite();
    // The banner comes before any touch, so the whole level is played squeezed.
    s.h.banner("89");
    s.stepTo(framesIn(1));
    const float squeeze = k->getScaleY();
    ASSERT_NEAR(squeeze, 0.9f, 1e-4) << "the host's 89 is the bridge's 90 %";
    // The layer hangs from the top edge: a layer point shows 0.9 times as far below it.
    const auto shown = [squeeze](eng::Vec2 p) { return eng::Vec2(p.x, 768 - (768 - p.y) * squeeze); };
    // From here each stage is played step by step, so that every touch can go through the mapping;
    // the stage asserts show where it breaks off.
    s.ladderReady();
    s.down(shown(kLadderOnTruck));
    s.move(shown(kLadderFoot));
    ASSERT_EQ(s.stage(), 3);
    s.up(shown(kLadderFoot));
    s.down(shown(kOnPlacedLadder));
    s.move(shown({170, 460}));
    ASSERT_EQ(s.stage(), 5);
    const uint64_t swiped = s.h.frame();
    s.up(shown({170, 460}));
    // One frame past the end of the climb at 792, when the scissors are on offer.
    s.stepTo(swiped + 793);
    s.down(shown(kScissorsUp));
    ASSERT_EQ(s.stage(), 6);
    s.move(shown(kCutsAll));
    EXPECT_EQ(s.effectFrames("scissor cut.mp3").size(), 0u) << "the cut sounds come 0.2 s later";
    s.stepTo(s.h.frame() + 12);
    EXPECT_EQ(s.effectFrames("scissor cut.mp3").size(), 4u);
    // Together with the 12 frames above this is 122 after the move, just past the hook at 120.
    s.stepTo(s.h.frame() + 110);
    EXPECT_EQ(s.stage(), 7);
}

}  // namespace
}  // namespace tree_test
