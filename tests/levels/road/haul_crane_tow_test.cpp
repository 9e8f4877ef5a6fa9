// The haul level's crane and tow: the hook's angle and stretch, the hook
// released away from the truck, the rope sound's rate, the hook refused once
// hooked or released, the rope picture without height, and stray touches.
#include <cmath>

#include "tests/levels/road/haul_fixture.h"

namespace haul_test {
namespace {

// Plays the haul level up to its crane and drags the hook, checking the rope's shape, the tow step
// and the rope sound along the way. The angle and stretch formulas are also called on their own
// with plain numbers. The hook cannot be reached directly: both tyres, the pipes, the tie and the
// crane have to be played first, in that order. Positions are compared with a small tolerance,
// since they come out of float arithmetic.
bool near(eng::Vec2 a, eng::Vec2 b, float tolerance = 0.01f) {
    return std::abs(a.x - b.x) < tolerance && std::abs(a.y - b.y) < tolerance;
}

// The angle runs from 0 straight below the top down through -90 on the right and -180 above to
// -270 on the left. The lower left therefore gives -315 and not 45, so the value keeps one sign
// all the way round.
TEST(HaulHook, TheAngleTurnsTheRopeFromItsTopTowardsTheFinger) {
    const struct {
        eng::Vec2 offset;
        float degrees;
    } cases[] = {
        {{0, -100}, 0},     // straight below
        {{100, 0}, -90},    // level, on the right
        {{-100, 0}, -270},  // level, on the left
        {{0, 100}, -180},   // straight above
        {{100, -100}, -45}, {{-100, -100}, -315}, {{50, -86.6025f}, -30},
    };
    for (const auto& c : cases) {
        EXPECT_NEAR(ph8_truckView::hookAngle(c.offset), c.degrees, 1e-3) << c.offset.x << "," << c.offset.y;
    }
}

TEST(HaulHook, TheRopeStretchesFromTheCraneTipToTheFinger) {
    HaulStage t;
    ph8_truckView* w = t.level();
    t.pumpRightTyre();
    t.pumpLeftTyre();
    t.loadPipes();
    t.tie();
    t.lowerCrane();
    t.at(60);
    // The fingers lie to the right of the rope's top, to its left and almost straight below it, so
    // both directions of turn and a nearly plain stretch are covered.
    for (eng::Vec2 finger : {eng::Vec2{800, 500}, eng::Vec2{600, 450}, eng::Vec2{709, 480}}) {
        t.h.down(0, kHookAt.x, kHookAt.y);
        t.h.move(0, finger.x, finger.y);
        // Sending a point of the picture through the rope's own transform tests angle and stretch
        // together, as an error in either would move this end off the finger.
        EXPECT_EQ(w->TowStep, 1);
        // The rope's lower end (its picture's bottom middle) lies under the finger.
        const eng::Vec2 end = w->tow_rope->nodeToParentTransform().apply({5, 0});
        EXPECT_TRUE(near(end, finger, 0.05f)) << end.x << "," << end.y;
        EXPECT_FLOAT_EQ(w->tow_hook->getRotation(), w->tow_rope->getRotation());
        EXPECT_TRUE(near(w->tow_hook->getPosition(), finger));
        // Letting go here puts the tow step back to 0, which the next round needs in order to take
        // the hook at its starting place again.
        t.h.up(0, finger.x, finger.y);
        EXPECT_EQ(w->TowStep, 0);
    }
}

TEST(HaulHook, AHookReleasedAwayGoesBackSwingingAndCanBeDraggedAgain) {
    HaulStage s;
    ph8_truckView* v = s.level();
    s.pumpRightTyre();
    s.pumpLeftTyre();
    s.loadPipes();
    s.tie();
    s.lowerCrane();
    s.at(60);
    s.drag(kHookAt, {900, 300}, 2);
    EXPECT_EQ(v->TowStep, 0);
    EXPECT_TRUE(near(v->tow_hook->getPosition(), {713, 560}));
    EXPECT_FLOAT_EQ(v->tow_rope->getScaleY(), 0);
    EXPECT_EQ(v->tow_hook->getZOrder(), 1);
    EXPECT_EQ(v->tow_rope->getZOrder(), 1);
    EXPECT_TRUE(v->hint_hand->isVisible());
    EXPECT_GT(v->tow_hook->numberOfRunningActions(), 0u) << "swinging";
    // The rope sound: at most once in 0.55 s however often the finger moves.
    const std::vector<uint64_t> rope = s.effectFrames("rope drag.mp3");
    ASSERT_GE(rope.size(), 3u);
    // Each sound is compared with the one before it. The check above for at least three makes sure
    // there are gaps to measure.
    for (size_t i = 1; i < rope.size(); ++i) EXPECT_GE(rope[i] - rope[i - 1], ticks(0.55));

    s.at(63);
    // The second drag starts from where the hook came to rest, which shows that the return left it
    // ready to be taken.
    s.drag({713, 560}, kHookTarget);
    EXPECT_EQ(v->TowStep, 2);
}

TEST(HaulHook, AfterTheHookingAndAfterTheFinalTapTheHookTakesNoNewDrag) {
    HaulStage s;
    ph8_truckView* v = s.level();
    s.playToHooked();
    ASSERT_EQ(v->TowStep, 2);
    // The tow step might stay the same even if a drag were taken up, so the number of rope sounds
    // is kept as a second witness and compared at the end.
    const size_t ropeSounds = s.effectCount("rope drag.mp3");
    s.at(62);
    s.drag(kHookedOnScreen, {900, 300});  // while towing
    EXPECT_EQ(v->TowStep, 2);
    s.at(60.5 + 26);
    s.tap(kHookedOnScreen);
    ASSERT_EQ(v->TowStep, 3);
    // Within the 1.1 s before the hook goes, it is still under the finger.
    s.drag(kHookedOnScreen, {800, 200}, 0.5);
    EXPECT_EQ(v->TowStep, 3);
    EXPECT_EQ(s.effectCount("rope drag.mp3"), ropeSounds);
    s.at(60.5 + 30);
    EXPECT_FLOAT_EQ(v->tow_hook->getScale(), 0) << "its departure ran on";
    EXPECT_TRUE(near(v->tow_hook->getPosition(), {713, 553}));
}

TEST(HaulHook, ARopePictureWithoutHeightKeepsTheRopeLengthInsteadOfDividingByZero) {
    // The arguments are the distance, the picture's height and the present stretch. A height of
    // 200 gives 100 / 200 = 0.5, while a height of 0 or below returns the present 0.25.
    EXPECT_FLOAT_EQ(ph8_truckView::ropeStretch(100, 0, 0.25f), 0.25f);
    EXPECT_FLOAT_EQ(ph8_truckView::ropeStretch(100, -5, 0.25f), 0.25f);
    EXPECT_FLOAT_EQ(ph8_truckView::ropeStretch(100, 200, 0.25f), 0.5f);

    HaulStage s;
    ph8_truckView* v = s.level();
    s.pumpRightTyre();
    s.pumpLeftTyre();
    s.loadPipes();
    s.tie();
    s.lowerCrane();
    s.at(60);
    // The height is taken away only after the level is ready, just before the drag. The stretch at
    // rest is 0, so keeping it means 0 below.
    v->tow_rope->setContentSize({10, 0});
    s.h.down(0, kHookAt.x, kHookAt.y);
    s.h.move(0, 800, 450);
    EXPECT_TRUE(std::isfinite(v->tow_rope->getScaleY()));
    EXPECT_FLOAT_EQ(v->tow_rope->getScaleY(), 0);
    bool logged = false;
    for (const std::string& line : s.h.logLines())
        logged |= line.find("rope picture has no height") != std::string::npos;
    EXPECT_TRUE(logged);
    // Meeting the target must not depend on the rope's picture, or a missing height would leave
    // the player stuck at this step.
    s.h.move(0, kHookTarget.x, kHookTarget.y);
    EXPECT_EQ(v->TowStep, 2) << "the hook still meets its target";
}

TEST(HaulTouches, TouchesFarOffScreenChangeNothingAtAnyStage) {
    HaulStage s;
    ph8_truckView* v = s.level();
    // Notes the counters afresh at each call, so one check serves every stage of play. The pipe in
    // hand is compared with the fixed empty value instead, since no pipe is held at these moments.
    const auto stray = [&] {
        const int pump = v->PumpStep, loaded = v->PipesLoaded, crane = v->CraneStep, tow = v->TowStep;
        // The points lie far to the upper left, at very large coordinates, and at a normal height
        // but well past the right edge. The last catches a test that looks only at y.
        for (eng::Vec2 p : {eng::Vec2{-5000, 9000}, eng::Vec2{1e7f, -1e7f}, eng::Vec2{3000, 384}}) {
            s.tap(p);
            s.drag(p, {p.x + 300, p.y - 300}, 0.05);
        }
        EXPECT_EQ(v->PumpStep, pump);
        EXPECT_EQ(v->PipesLoaded, loaded);
        EXPECT_EQ(v->CraneStep, crane);
        EXPECT_EQ(v->TowStep, tow);
        EXPECT_EQ(v->PipeInHand, ph8_truckView::kNoPipe);
    };
    s.at(28.6);
    stray();
    s.pumpRightTyre();
    stray();
    s.pumpLeftTyre();
    s.at(41);
    stray();
    s.loadPipes();
    s.tie();
    stray();
    s.lowerCrane();
    s.hook();
    stray();
    s.at(60.5 + 26);
    s.tap(kHookedOnScreen);
    stray();
    // Reaching the last step shows that the stray touches also did not block the real moves made
    // between them.
    EXPECT_EQ(v->TowStep, 3);
}

}  // namespace
}  // namespace haul_test
