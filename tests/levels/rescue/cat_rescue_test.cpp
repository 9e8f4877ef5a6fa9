// The cat rescue after the climb: the bowl, feeding the three fish, drops
// elsewhere, the swipe over the cat and the end.
#include "game/kit/achiment_screen.h"
#include "tests/levels/rescue/tree_rescue_fixture.h"

namespace tree_test {
namespace {

// Hints are put away by moving them here, so the tests read their position and not their
// visibility.
const eng::Vec2 kParked{10000, 100000};

TEST(CatRescue, TheHookAfterTheClimbBringsTheBowl) {
    TreeStage s("Ph12_Cat_Saving");
    Ph12_Cat_Saving* c = s.cat();
    s.climbed();
    EXPECT_EQ(s.stage(), 6);
    EXPECT_FALSE(c->back_view->isVisible());
    // The bowl and fish need 60 frames to reach their places after the climb.
    s.stepTo(s.h.frame() + 60);
    const eng::Vec2 homes[] = {{403, 1033}, {400, 1063}, {401, 1050}};
    for (int i = 0; i < 3; ++i) EXPECT_EQ(c->fish[i]->getPosition(), homes[i]) << i;
    EXPECT_EQ(c->bowl_front->getPosition(), eng::Vec2(403, 1033));
    EXPECT_EQ(c->main_hint->hand_sprite->getPosition(), eng::Vec2(480, 460));
    EXPECT_FLOAT_EQ(c->main_hint->hand_sprite->getRotation(), -90);
    // The pulse starts at frame 60 and is at its 0.65 peak 24 frames later.
    s.stepTo(s.h.frame() + 24);
    EXPECT_NEAR(c->fish[0]->getScaleX(), 0.65f, 5e-3) << "the fish pulse";
    // The mood is drawn at random, so either animation is right.
    const std::string mood = c->cat->currentAnimation(1);
    EXPECT_TRUE(mood == "Happy" || mood == "Happy_EB") << mood;
}

// The three homes overlap: a touch in more than one box takes the lowest-numbered fish.
TEST(CatRescue, ATouchOnOverlappingFishTakesTheLowestNumbered) {
    // Touches are in screen units and the fish homes in the tree layer, 668 higher. The first
    // touch, y 375, is 1043 there: nearer to fish 3 at 1050 than to fish 1 at 1033, yet fish 1 is
    // taken because its number is lower. The second, y 405, is 1073 and lies above fish 1's box,
    // so fish 2 is the lowest left.
    const struct {
        eng::Vec2 at;
        int fish;
    } cases[] = {{{401, 375}, 1}, {{400, 405}, 2}, {{440, 340}, 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.fish);
        TreeStage s("Ph12_Cat_Saving");
        Ph12_Cat_Saving* l = s.cat();
        s.climbed();
        s.stepTo(s.h.frame() + 60);
        s.down(c.at);
        EXPECT_EQ(s.stage(), 7);
        // held_fish counts from 1 while the fish array counts from 0, hence the minus one in the
        // lines below.
        EXPECT_EQ(l->held_fish, c.fish);
        EXPECT_EQ(l->fish[c.fish - 1]->getZOrder(), 50);
        EXPECT_EQ(l->fish[c.fish - 1]->numberOfRunningActions(), 0u);
        // The ring shows the player where to bring the fish: (352, 468) is within a few units of
        // where an eaten fish ends up on the screen.
        s.stepTo(s.h.frame() + 7);
        EXPECT_EQ(l->main_hint->ring_sprite->getPosition(), eng::Vec2(352, 468));
    }
}

TEST(CatRescue, AFishDroppedElsewhereGoesHomeAtOnceAndPulsesAfterASecond) {
    TreeStage s("Ph12_Cat_Saving");
    Ph12_Cat_Saving* c = s.cat();
    s.climbed();
    s.stepTo(s.h.frame() + 60);
    // The touch is 15 higher so that fish 1's overlapping box does not claim it.
    s.down(kFishAt[1] + eng::Vec2(0, 15));
    ASSERT_EQ(c->held_fish, 2);
    s.move({700, 500});
    // The finger's y of 500, plus 40, plus the layer's offset of 668 makes 1208.
    EXPECT_EQ(c->fish[1]->getPosition(), eng::Vec2(700, 1208)) << "40 above the finger, in the tree layer";
    EXPECT_FALSE(c->nextItem()->isVisible());
    s.up({700, 500});
    EXPECT_EQ(s.stage(), 6);
    EXPECT_EQ(c->fish[1]->getPosition(), eng::Vec2(400, 1063));
    // At rest the fish has order 4 and the bowl's front 10, so the fish lies behind the rim again.
    EXPECT_EQ(c->fish[1]->getZOrder(), 4);
    EXPECT_EQ(c->bowl_front->getZOrder(), 10);
    EXPECT_EQ(c->main_hint->ring_sprite->getPosition(), kParked);
    EXPECT_TRUE(c->nextItem()->isVisible());
    const uint64_t dropped = s.h.frame();
    const float held = c->fish[1]->getScaleX();
    // Frame 59 is the last of the still second; the peak at frame 84 is 60 frames of rest plus the
    // 24 of the rise.
    s.stepTo(dropped + 59);
    EXPECT_FLOAT_EQ(c->fish[1]->getScaleX(), held) << "no pulse for a second";
    s.stepTo(dropped + 84);
    EXPECT_NEAR(c->fish[1]->getScaleX(), 0.65f, 2e-3);
}

TEST(CatRescue, AnEatenFishShrinksAwayAndCannotBeTakenAgain) {
    TreeStage s("Ph12_Cat_Saving");
    Ph12_Cat_Saving* c = s.cat();
    s.climbed();
    s.stepTo(s.h.frame() + 60);
    const uint64_t fed = s.feed(1);
    // Touch is off from the drop until frame 48, so no second fish can be taken while this one is
    // being eaten.
    EXPECT_FALSE(c->isTouchEnabled());
    EXPECT_TRUE(c->nextItem()->isVisible());
    s.stepTo(fed + 30);
    EXPECT_EQ(c->fish[0]->getPosition(), eng::Vec2(355, 1130));
    EXPECT_FLOAT_EQ(c->fish[0]->getScaleX(), 0);
    EXPECT_EQ(s.effectFrames("eating.mp3"), std::vector<uint64_t>{fed + 12});
    s.stepTo(fed + 48);
    // Only the latest sparkle is compared, as the climb may have played some before.
    EXPECT_EQ(s.effectFrames("dress up sparkle.mp3").back(), fed + 48);
    EXPECT_TRUE(c->isTouchEnabled());
    EXPECT_EQ(s.stage(), 6);
    // Where fish 1 was eaten, and at its home (fish 2 and 3 lie there too).
    s.down({355, 462});
    // The eaten fish stays at the mouth with scale 0, and its box has shrunk with it.
    EXPECT_EQ(s.stage(), 6) << "a box without area holds nothing";
    s.up({355, 462});
    s.down({403, 345});
    EXPECT_EQ(s.stage(), 6) << "only fish 1 lay there";
}

TEST(CatRescue, TheSwipeIsArmedOnlyWhenAllThreeAreEaten) {
    TreeStage s("Ph12_Cat_Saving");
    Ph12_Cat_Saving* c = s.cat();
    s.climbed();
    s.stepTo(s.h.frame() + 60);
    uint64_t fed = 0;
    for (int f = 1; f <= 3; ++f) {
        fed = s.feed(f);
        // One frame before the meal ends the voice must still be silent, for the third fish too,
        // so the closing step cannot come early.
        s.stepTo(fed + 47);
        EXPECT_EQ(s.effectFrames("WELL DONE .mp3").size(), 0u) << f;
        s.stepTo(fed + 48);
    }
    EXPECT_EQ(s.effectFrames("WELL DONE .mp3"), std::vector<uint64_t>{fed + 48});
    EXPECT_EQ(s.stage(), 8);
    EXPECT_EQ(c->main_hint->hand_sprite->getPosition(), kParked);
    EXPECT_EQ(c->mouth_target->getPosition(), eng::Vec2(347, 1180));
    EXPECT_FLOAT_EQ(c->mouth_target->getScaleX(), 1.5f);
    EXPECT_EQ(c->swipe_hint->hand_sprite->getPosition(), eng::Vec2(425, 495));
    s.stepTo(fed + 48 + 30);
    // The bowl has slid 1500 to the right, off the screen, within 30 frames.
    EXPECT_EQ(c->bowl_front->getPosition(), eng::Vec2(403 + 1500, 1033));
}

TEST(CatRescue, TheSwipeOverTheCatEndsTheLevel) {
    // A fire-fighter other than the first is chosen here so that the climb animation below can
    // show that the choice makes no difference.
    TreeStage s("Ph12_Cat_Saving", 4);
    Ph12_Cat_Saving* c = s.cat();
    s.climbed();
    s.allFed();
    ASSERT_EQ(s.stage(), 8);
    s.h.tap(kOverCat.x, kOverCat.y);
    EXPECT_EQ(s.stage(), 8) << "a tap is not a swipe";
    s.down({347, 500});
    s.move(kOverCat);
    // The level ends on the move itself, before the finger is lifted, so this frame is the zero
    // for all the times below.
    const uint64_t swiped = s.h.frame();
    s.up(kOverCat);
    EXPECT_EQ(s.stage(), 9);
    EXPECT_TRUE(c->isTouchEnabled()) << "touch stays on";
    EXPECT_FALSE(c->branch_piece->isVisible());
    EXPECT_FALSE(c->child_front->isVisible());
    EXPECT_TRUE(c->child_side->isVisible());
    EXPECT_EQ(c->swipe_hint->hand_sprite->getPosition(), kParked);
    s.stepTo(swiped + 30);
    EXPECT_EQ(c->cat->getPosition(), eng::Vec2(160, 1020));
    EXPECT_EQ(c->cat->getZOrder(), 15);
    EXPECT_FLOAT_EQ(c->cat->getScale(), 0.5f);
    EXPECT_EQ(c->back_view->currentAnimation(1), "climb_up_step_cat_3") << "fire-fighter 1 whatever was chosen";
    // The cat has come down 668 units, from 1020 to 352, the same distance as the tree layer's
    // earlier offset, and the layer is back at its origin.
    s.stepTo(swiped + 402);
    EXPECT_NEAR(c->cat->getPositionX(), 160, 1e-3);
    EXPECT_NEAR(c->cat->getPositionY(), 352, 1e-3);
    EXPECT_EQ(c->tree_layer->getPosition(), eng::Vec2(0, 0));
    EXPECT_FALSE(c->back_view->isVisible());
    EXPECT_TRUE(c->top_side->isVisible());
    EXPECT_EQ(c->top_side->getPosition(), eng::Vec2(175, 260));
    s.stepTo(swiped + 432);
    EXPECT_NEAR(c->cat->getPositionX(), 365, 1e-3);
    EXPECT_NEAR(c->cat->getPositionY(), 300, 1e-3);
    EXPECT_EQ(s.effectFrames("cat.mp3"), std::vector<uint64_t>{swiped + 402});
    EXPECT_EQ(s.effectFrames("THE CAT IS SAVED NOW .mp3"), std::vector<uint64_t>{swiped + 30});
    EXPECT_EQ(s.effectFrames("BRAVO.mp3"), std::vector<uint64_t>{swiped + 300});
    s.stepTo(swiped + 450);
    EXPECT_EQ(s.effectFrames(kCelebration), std::vector<uint64_t>{swiped + 450});
    // The medal follows 90 frames after the celebration sound, and by frame 960 the next button is
    // back.
    s.stepTo(swiped + 540);
    ASSERT_NE(c->medalOverlay(), nullptr);
    s.stepTo(swiped + 960);
    EXPECT_TRUE(c->nextItem()->isVisible());
    EXPECT_TRUE(c->ladder->isVisible()) << "the ladder stays to the end";
    // Touch stays on and nothing acts on it.
    s.h.tap(kOverCat.x, kOverCat.y);
    s.h.tap(kFishAt[0].x, kFishAt[0].y);
    EXPECT_EQ(s.stage(), 9);
}

}  // namespace
}  // namespace tree_test
