// The ladder stages of both tree rescues: taking the ladder, dropping it at the
// tree or elsewhere, the swipe up on it, and the climb's timeline.
#include "game/kit/setting_panal.h"
#include "tests/levels/rescue/tree_rescue_fixture.h"

namespace tree_test {
namespace {

TEST(TreeRescueLadder, ATouchWhileItSlidesInStopsItThere) {
    TreeStage s("Ph12_Kite_Saving");
    s.stepTo(framesIn(30.1));
    // The ladder comes in from the right towards its resting x of 400, so a larger x proves that
    // it is still on its way.
    const eng::Vec2 at = s.level()->ladder->getPosition();
    ASSERT_GT(at.x, 400);
    s.down(at);
    EXPECT_EQ(s.stage(), 2);
    // The slide must end with the touch, or it would pull the ladder away from the finger.
    EXPECT_EQ(s.level()->ladder->numberOfRunningActions(), 0u);
    // Raised above the rest of the scene while dragged; a drop puts it back to 3.
    EXPECT_EQ(s.level()->ladder->getZOrder(), 100);
    EXPECT_EQ(s.effectFrames(kTap), std::vector<uint64_t>{s.h.frame()});
}

TEST(TreeRescueLadder, DroppedElsewhereItGoesBackAndPulsesWithTheHint) {
    // To the right of the resting place, below the target at the tree, and the resting place
    // itself, which counts as a miss too.
    const eng::Vec2 drops[] = {{700, 300}, {150, 250}, {400, 330}};
    for (eng::Vec2 drop : drops) {
        SCOPED_TRACE(std::to_string(drop.x) + "," + std::to_string(drop.y));
        TreeStage s("Ph12_Cat_Saving");
        TreeRescueScene* l = s.level();
        s.ladderReady();
        s.down(kLadderOnTruck);
        s.move(drop);
        EXPECT_EQ(l->ladder->getPosition(), drop);
        EXPECT_FALSE(l->nextItem()->isVisible()) << "the buttons hide while the ladder is dragged";
        EXPECT_EQ(l->settingPanel()->setting_menu->getPositionX(), SettingPanal::kHiddenX);
        // While the ladder is dragged the ring marks the place at the tree where it belongs.
        EXPECT_EQ(l->main_hint->ring_sprite->getPosition(), eng::Vec2(150, 535));
        s.up(drop);
        EXPECT_EQ(s.stage(), 1);
        EXPECT_TRUE(l->nextItem()->isVisible());
        EXPECT_NE(l->settingPanel()->setting_menu->getPositionX(), SettingPanal::kHiddenX);
        EXPECT_EQ(l->ladder->getZOrder(), 3);
        EXPECT_EQ(l->main_hint->ring_sprite->getPosition(), eng::Vec2(10000, 100000));
        // After a miss the ring is parked and the hand points at the ladder on the truck again.
        EXPECT_EQ(l->main_hint->hand_sprite->getPosition(), eng::Vec2(300, 430));
        EXPECT_FLOAT_EQ(l->main_hint->hand_sprite->getRotation(), 180);
        // The way back takes 6 frames, even from a drop on the resting place; then the pulse
        // starts, and 24 frames later it is at 0.95.
        s.stepTo(s.h.frame() + 6);
        EXPECT_EQ(l->ladder->getPosition(), eng::Vec2(400, 330));
        s.stepTo(s.h.frame() + 24);
        EXPECT_NEAR(l->ladder->getScale(), 0.95f, 1e-3) << "pulsing again";
    }
}

TEST(TreeRescueLadder, DroppedAtTheTreeItStandsThereWithTheSwipeHint) {
    TreeStage s("Ph12_Kite_Saving", 2);
    TreeRescueScene* l = s.level();
    // Kept so that the check below can tell a new node from the old one moved to another parent.
    eng::Node* oldBack = l->back_view;
    s.ladderReady();
    s.down(kLadderOnTruck);
    // As with the kite, reaching the target is enough: the ladder is placed by the move, with the
    // finger still down.
    s.move(kLadderFoot);
    const uint64_t placed = s.h.frame();
    EXPECT_EQ(s.stage(), 3);
    EXPECT_EQ(l->ladder->getPosition(), eng::Vec2(170, 490));
    EXPECT_EQ(l->ladder->getZOrder(), 3);
    EXPECT_TRUE(l->nextItem()->isVisible()) << "placing brings the buttons back";
    // The back view now stands in the level layer, without a shadow.
    EXPECT_NE(l->back_view, oldBack);
    EXPECT_EQ(l->back_view->getParent(), l);
    EXPECT_EQ(l->back_view->getPosition(), eng::Vec2(550, 130));
    // The shadow would be a child node, so a count of 0 shows there is none.
    EXPECT_EQ(l->back_view->getChildrenCount(), 0u);
    EXPECT_EQ(l->back_view->currentAnimation(1), "idle");
    s.stepTo(placed + 6);
    EXPECT_EQ(s.effectFrames("dress up sparkle.mp3"), std::vector<uint64_t>{placed + 6});
    EXPECT_EQ(l->main_hint->hand_sprite->getPosition(), eng::Vec2(220, 300)) << "the hand waits at the stroke's start";
    // The stroke starts 12 frames after the placing and rises from 300 to about 450 in half a
    // second, showing the swipe to make.
    s.stepTo(placed + 12 + 30);
    EXPECT_NEAR(l->main_hint->hand_sprite->getPositionY(), 450, 6);
}

// A swipe counts only inside the ladder's box and when it rises more than 50.
TEST(TreeRescueLadder, ShortDownwardSidewaysOrOutsideSwipesDoNothing) {
    const struct {
        const char* what;
        eng::Vec2 from, to;
        bool climbs;
    } cases[] = {
        {"rises 50", {170, 400}, {170, 450}, false},
        {"rises 51", {170, 400}, {170, 451}, true},
        {"downward", {170, 600}, {170, 350}, false},
        {"sideways", {150, 400}, {210, 400}, false},
        {"ends outside the box", {170, 600}, {170, 700}, false},
        {"starts below the ladder", {170, 250}, {170, 400}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TreeStage s("Ph12_Cat_Saving");
        s.placeLadder();
        s.down(c.from);
        s.move(c.to);
        // A swipe that counts starts the climb during the move. Otherwise a press inside the box
        // waits in stage 4 for more movement, and a press outside leaves stage 3 as it was.
        EXPECT_EQ(s.stage(), c.climbs ? 5 : (s.level()->ladder->getBoundingBox().containsPoint(c.from) ? 4 : 3));
        s.up(c.to);
        // Lifting after a refused swipe returns to stage 3, so the player can try again.
        EXPECT_EQ(s.stage(), c.climbs ? 5 : 3);
        EXPECT_EQ(s.effectFrames("ladder drag.mp3").size(), c.climbs ? 1u : 0u);
    }
}

TEST(TreeRescueLadder, TheClimbRunsOnItsTimeline) {
    for (const char* level : {"Ph12_Kite_Saving", "Ph12_Cat_Saving"}) {
        SCOPED_TRACE(level);
        TreeStage s(level);
        TreeRescueScene* l = s.level();
        s.placeLadder();
        const uint64_t swiped = s.swipeUp();
        EXPECT_FALSE(l->isTouchEnabled());
        EXPECT_EQ(s.effectFrames("ladder drag.mp3"), std::vector<uint64_t>{swiped});
        s.stepTo(swiped + 60);
        // The extension is fully out one second after the swipe.
        EXPECT_EQ(l->ladder_extension->getPosition(), eng::Vec2(170, 895));
        EXPECT_TRUE(l->ladder_extension->isVisible());
        s.stepTo(swiped + 360 + 6);
        // The walk to the ladder ends 6 s after the swipe. The side view then hides, mirrored by
        // its negative scale, and the back view takes over at the foot of the ladder.
        EXPECT_FALSE(l->walking_side->isVisible());
        EXPECT_FLOAT_EQ(l->walking_side->getScaleX(), -1.15f);
        EXPECT_EQ(l->walking_side->getPosition(), eng::Vec2(175, 170));
        s.stepTo(swiped + 420);
        EXPECT_EQ(l->back_view->getPosition(), eng::Vec2(175, 260));
        s.stepTo(swiped + 792);
        // The scroll ends at a place of its own for each level, so it is read from the level's
        // variant.
        EXPECT_EQ(l->tree_layer->getPosition(), l->variant().climbTarget);
        EXPECT_FALSE(l->back_view->isVisible());
        EXPECT_TRUE(l->top_side->isVisible());
        EXPECT_TRUE(l->isTouchEnabled());

        std::vector<uint64_t> road, stairs;
        for (uint64_t i = 0; i < 7; ++i) road.push_back(swiped + 60 * i);
        // The first step on the ladder comes 12 frames after the back view stands ready at 420,
        // then one a second.
        for (uint64_t i = 0; i < 6; ++i) stairs.push_back(swiped + 432 + 60 * i);
        // Walking before the swipe may have played the same files, so earlier plays are dropped.
        const auto fromSwipe = [&](const char* file) {
            std::vector<uint64_t> after;
            for (uint64_t f : s.effectFrames(file)) {
                if (f >= swiped) after.push_back(f);
            }
            return after;
        };
        EXPECT_EQ(fromSwipe("foot step on road.mp3"), road);
        EXPECT_EQ(fromSwipe("foot step on stairs.mp3"), stairs);
    }
}

// Climbing up the ladder the back view hops by (0, 15), (0, 0), (0, -5) and
// (0, -7), then sways (kite) or holds still (cat) until the hook stops it.
TEST(TreeRescueLadder, TheBackViewSwaysInTheKiteLevelAndHoldsStillInTheCatLevel) {
    const struct {
        const char* level;
        float swayed;
    } cases[] = {{"Ph12_Kite_Saving", -10}, {"Ph12_Cat_Saving", 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.level);
        TreeStage s(c.level);
        TreeRescueScene* l = s.level();
        s.placeLadder();
        const uint64_t swiped = s.swipeUp();
        s.stepTo(swiped + 540);
        EXPECT_NEAR(l->back_view->getPositionX(), 175, 1e-3);
        // The climb starts at y 260, and the hops add 15, 0, -5 and -7, which gives 263.
        EXPECT_NEAR(l->back_view->getPositionY(), 263, 1e-3);
        EXPECT_EQ(l->back_view->currentAnimation(1), "climb_up_step_2");
        s.stepTo(swiped + 540 + 60);
        // One second into the sway the kite level has turned by -10; the cat level must still be
        // at 0.
        EXPECT_NEAR(l->back_view->getRotation(), c.swayed, 1e-3);
        s.stepTo(swiped + 793);
        // Read one frame after the hook and again a second later: a sway still running would have
        // changed it.
        const float held = l->back_view->getRotation();
        s.stepTo(swiped + 853);
        EXPECT_FLOAT_EQ(l->back_view->getRotation(), held) << "the hook stopped the sway";
    }
}

}  // namespace
}  // namespace tree_test
