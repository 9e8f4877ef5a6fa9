// The jungle's taps: which fire or person a tap takes, the pour with its
// times, the rope ladder, the winch and the roll-up, and the end.
#include <gtest/gtest.h>

#include "game/kit/setting_panal.h"
#include "tests/levels/rescue/jungle_fixture.h"

namespace {

using namespace jungle_test;

// One row of the tap table: where the jungle and the helicopter stand, which way it faces, and
// what a single tap must then take. Fires and the person are separate results because one tap can
// take both.
struct TapCase {
    const char* what;
    float L;  // the jungle's x
    float H;  // the helicopter's x
    bool facingRight;
    std::vector<int> firesHit;
    int personPicked;  // -1: nobody
};

// A tap serves what lies in the drop zone under the helicopter. Facing left at H, the zone runs
// from H - 165 to H + 45 on screen; subtracting L gives the jungle's own x. At 449 it covers 3356
// to 3566, which holds both the aim that takes fire 8 alone (3392) and the aim that takes person 3
// alone (3562).
TEST(JungleTap, ResolutionTable) {
    // The zone is 210 wide, 60 to the facing side of the helicopter.
    const TapCase cases[] = {
        {"opening: person 3 below", -3072, 550, false, {}, 3},
        {"facing right the zone moves: fire 9", -3072, 625, true, {9}, -1},
        {"fire 8 alone", -3072, 380, false, {8}, -1},
        {"fire 8 and person 3 aimed between them", -3072, 449, false, {8}, 3},
        {"fire 0 alone, person 0 157 away", -100, 260, false, {0}, -1},
        {"person 0 alone", -100, 417, false, {}, 0},
        {"fire 3 and person 1 140 apart, aimed at the person", -1000, 541, false, {}, 1},
        {"nothing below", -1700, 512, false, {}, -1},
    };
    for (const TapCase& c : cases) {
        SCOPED_TRACE(c.what);
        // Each row needs a fresh stage, since a fire already hit or a rescue already running would
        // change what the next tap takes.
        JungleStage s;
        s.stepTo(kTouchOn);
        ph11_jungleView* level = s.level();
        level->jungleLayer->setPositionX(c.L);
        level->helicopter->setPositionX(c.H);
        if (c.facingRight) {
            // The turn is set by hand: left zone at 0 and right zone at 0.7 is what a press on the
            // right button leaves behind.
            level->dropZoneLeft->setScale(0);
            level->dropZoneRight->setScale(0.7f, 1);
        }
        s.h.step(1);  // the zones follow the helicopter
        s.tapHelicopter();
        std::vector<int> hit;
        for (int f = 0; f < jungle::kFires; ++f) {
            if (level->fireState[f] != 0) hit.push_back(f);
        }
        EXPECT_EQ(hit, c.firesHit);
        EXPECT_EQ(level->currentPerson, c.personPicked);
        // The tap ends the circle hint in every row, even the one with nothing below.
        EXPECT_EQ(level->hintCircle->getOpacity(), 0);
    }
}

TEST(JungleTap, ATapOffTheHelicopterTakesNothing) {
    JungleStage s;
    s.stepTo(kTouchOn);
    // The point shares the helicopter's x but lies far below its y of about 540, so it shows that
    // the touch must land on the helicopter itself.
    s.tap({550, 300});
    EXPECT_EQ(s.level()->rescueState[3], 0);
    EXPECT_EQ(s.level()->currentPerson, -1);
}

TEST(JungleFire, ThePourAndItsTimes) {
    JungleStage s;
    s.stepTo(kTouchOn);
    ph11_jungleView* level = s.level();
    level->jungleLayer->setPositionX(-3072);
    level->helicopter->setPositionX(625);
    level->dropZoneLeft->setScale(0);
    level->dropZoneRight->setScale(0.7f, 1);
    s.h.step(1);
    s.tapHelicopter();
    // The helper returns one frame after the down, and the level's times count from the down,
    // hence the minus one.
    const uint64_t t = s.h.frame() - 1;  // the tap's down
    ASSERT_EQ(level->fireState[9], -1) << "a ground fire: its splash is taken by the same tap's pour";
    EXPECT_FALSE(level->isTouchEnabled());
    EXPECT_EQ(s.effectFrames("Other button.mp3"), (std::vector<uint64_t>{t}));
    s.stepToFrame(t + framesIn(5));
    EXPECT_NEAR(static_cast<double>(s.effectFrames("helicopter pour water.mp3").at(0)), t + framesIn(1), 2);
    EXPECT_NEAR(static_cast<double>(s.effectFrames("dress up sparkle.mp3").at(0)), t + framesIn(3), 1);
    // The praise at 3.2 s: one clip of the list, right then.
    const auto praise = s.h.eventsWhere(
        [&](const fb_test::RecordedEvent& e) { return e.type == "effect" && e.frame == t + framesIn(3.2); });
    // The clip is one of a list, so the event is found by its frame and not by a file name; its id
    // must be the one the level kept. The assert also guards the index below.
    ASSERT_EQ(praise.size(), 1u);
    EXPECT_EQ(level->praiseId, praise[0].fields["id"].get<unsigned>());
    EXPECT_EQ(level->fires[9]->getScaleX(), 0);
    EXPECT_TRUE(level->isTouchEnabled());
    // Only one fire is out, so the voice for the last fire must stay silent.
    EXPECT_TRUE(s.effectFrames("NO MORE FIRE .mp3").empty());
}

TEST(JungleFire, TheSplashShowsOnlyForGroundFires) {
    for (bool ground : {true, false}) {
        SCOPED_TRACE(ground);
        JungleStage s;
        s.stepTo(kTouchOn);
        ph11_jungleView* level = s.level();
        level->jungleLayer->setPositionX(-3072);
        // These are two rows of the tap table: 625 facing right takes fire 9, a ground fire, and
        // 380 facing left takes fire 8, which is not one.
        level->helicopter->setPositionX(ground ? 625 : 380);
        if (ground) {
            level->dropZoneLeft->setScale(0);
            level->dropZoneRight->setScale(0.7f, 1);
        }
        s.h.step(1);
        const uint64_t t = s.h.frame();
        s.tapHelicopter();
        s.stepToFrame(t + framesIn(1.7));
        EXPECT_EQ(level->splash->isVisible(), ground);
        EXPECT_TRUE(level->stream->isVisible());
    }
}

// Follows one rescue through its states: rescueState goes 0, 1, 2 and WinchState goes 0, 1, -1.
// ladderBusy holds from the tap until the ladder is rolled up again.
TEST(JungleRescue, TheChainFromPickToRollUp) {
    JungleStage s;
    s.stepTo(kTouchOn);
    s.tapHelicopter();
    ph11_jungleView* level = s.level();
    const uint64_t t = s.h.frame() - 1;
    EXPECT_EQ(level->rescueState[3], 1);
    EXPECT_TRUE(level->ladderBusy);
    EXPECT_EQ(level->WinchState, 0);
    EXPECT_EQ(level->winch->getPosition(), (eng::Vec2{920, 300}));
    EXPECT_EQ(s.effectFrames("helicopter door Open.mp3"), (std::vector<uint64_t>{t}));
    EXPECT_EQ(s.effectFrames("helicopter stair down.mp3"), (std::vector<uint64_t>{t + 1}));
    s.stepToFrame(t + framesIn(1.9));
    // Person 3 needs 18 segments, indices 0 to 17, so index 18 must still be hidden.
    EXPECT_EQ(level->segmentsShown, 18);
    EXPECT_TRUE(level->ladderSegments[17]->isVisible());
    EXPECT_FALSE(level->ladderSegments[18]->isVisible());
    // Checking one frame early and then on the frame pins the pick-up to exactly 3 s after the
    // tap.
    s.stepToFrame(t + framesIn(3) - 1);
    EXPECT_EQ(level->rescueState[3], 1);
    s.stepToFrame(t + framesIn(3));
    EXPECT_EQ(level->rescueState[3], 2);
    EXPECT_EQ(level->WinchState, 1);
    // The person now hangs from the helicopter node, so moving the helicopter carries the person
    // along.
    EXPECT_EQ(level->persons[3]->getParent(), level->helicopter);
    EXPECT_FLOAT_EQ(level->persons[3]->getScaleX(), 0.7f);
    EXPECT_EQ(level->persons[3]->currentAnimation(1), "step_1");
    EXPECT_TRUE(level->hintHand->isVisible());
    // The winch: one move inside its box lifts.
    s.down(kWinchAt);
    s.move(kWinchAt + eng::Vec2{3, 0});
    // The lift starts with the move and not with the press, so the roll-up is timed from this
    // frame.
    const uint64_t w = s.h.frame();
    EXPECT_FALSE(level->hintHand->isVisible());
    EXPECT_FALSE(level->isTouchEnabled());
    EXPECT_EQ(level->liftStarted, 1);
    s.up(kWinchAt);
    // Touch is back at 1.3 s: a second move spins the winch and plays the sounds, but lifts no more.
    s.stepToFrame(w + framesIn(1.5));
    EXPECT_TRUE(level->isTouchEnabled());
    s.down(kWinchAt);
    s.move(kWinchAt + eng::Vec2{3, 0});
    s.up(kWinchAt);
    EXPECT_EQ(s.effectFrames("helicopter stair up.mp3").size(), 2u) << "each move starts the two sounds again";
    EXPECT_EQ(level->persons[3]->numberOfRunningActions(), 1u) << "one lift";
    // The roll-up: 18 segments 0.2 s apart, the end 3.6 s after the lift.
    s.stepToFrame(w + framesIn(3.5));
    EXPECT_TRUE(level->ladderBusy);
    // 18 segments at 0.2 s make 3.6 s; two frames of slack are allowed for the end to take effect.
    s.stepToFrame(w + framesIn(3.6) + 2);
    EXPECT_FALSE(level->ladderBusy);
    // Everything is back to idle for the next rescue: no winch state, no current person, and the
    // winch 1000 to the right of where it was worked.
    EXPECT_EQ(level->WinchState, -1);
    EXPECT_EQ(level->currentPerson, -1);
    EXPECT_EQ(level->winch->getPosition(), (eng::Vec2{1920, 300}));
    EXPECT_EQ(s.effectFrames("helicopter door Close.mp3").size(), 1u);
    EXPECT_EQ(s.effectFrames("dress up sparkle.mp3").size(), 1u);
    EXPECT_EQ(level->persons[3]->getScaleX(), 0);
    // The counter drops its slot about a second after the roll-up, and only that one: its
    // neighbour keeps its size.
    s.stepToFrame(w + framesIn(4.7) + 2);
    EXPECT_EQ(level->counter.slots[3]->getScaleX(), 0);
    EXPECT_GT(level->counter.slots[2]->getScaleX(), 0);
}

TEST(JungleRescue, AFireCanBeHitWhileARescueRuns) {
    JungleStage s;
    s.stepTo(kTouchOn);
    s.tapHelicopter();
    ph11_jungleView* level = s.level();
    ASSERT_EQ(level->rescueState[3], 1);
    // Shifted under fire 8 by hand (steering is refused now).
    level->helicopter->setPositionX(380);
    s.h.step(1);
    s.tapHelicopter();
    EXPECT_EQ(level->fireState[8], -1);
    // The pour must leave the running rescue where it was.
    EXPECT_EQ(level->rescueState[3], 1);
}

TEST(JungleFire, TwoFiresInOneZoneAreBothHitEachWithItsPour) {
    JungleStage s;
    s.stepTo(kTouchOn);
    ph11_jungleView* level = s.level();
    // Fire 7 moved by hand next to fire 8 (the table keeps them apart).
    level->fires[7]->setPosition(3420, 10);
    level->helicopter->setPositionX(380);
    s.h.step(1);
    s.tapHelicopter();
    EXPECT_EQ(level->fireState[7], -1) << "a ground fire: the first pour's splash takes it";
    EXPECT_EQ(level->fireState[8], -1);
    // A pour is heard about 1 s after its tap, so 1.2 s is enough to count both.
    s.h.stepSeconds(1.2);
    EXPECT_EQ(s.effectFrames("helicopter pour water.mp3").size(), 2u);
    EXPECT_EQ(s.effectFrames("Other button.mp3").size(), 2u);
}

}  // namespace
