// The truck repair's edge cases: the asked parts' draws with repeats, a placed
// part that takes no touch, one finger on the welding machine, the pump's
// stroke bands, the swipes, the sprays' touch-off, the cap's states and the
// back key that builds one level map however fast it is pressed.
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/actions/actions.h"
#include "engine/director/touch_dispatcher.h"
#include "game/bridge/host_bridge.h"
#include "tests/levels/garage/repair_fixture.h"

namespace repair_test {
namespace {

// The rows fit a draw taken modulo 4, plus 1, with a number already asked skipped. For {5, 4, 9,
// 8, 2}: 5 gives part 2, 4 gives part 1, 9 and 8 repeat those two and are dropped, and 2 gives
// part 3, hence {2, 1, 3}.
TEST(RepairParts, TheAskedPartsAreDrawnWithoutRepeats) {
    const struct {
        std::vector<uint32_t> draws;
        std::array<int, 3> asked;
    } cases[] = {{{0, 1, 2}, {1, 2, 3}},
                 {{0, 0, 1, 1, 2}, {1, 2, 3}},
                 {{3, 3, 2, 6, 1}, {4, 3, 2}},
                 {{5, 4, 9, 8, 2}, {2, 1, 3}}};
    for (const auto& c : cases) {
        RepairRun r(withDraws(c.draws));
        r.h.stepSeconds(1.1);
        EXPECT_EQ(r.level()->AskedParts, c.asked);
        EXPECT_EQ(r.level()->HintPanelCount, 3);
    }
}

TEST(RepairParts, APlacedPartTakesNoTouchAndAWrongPartGoesHome) {
    RepairRun r;
    r.towel();
    r.drag(kTopIcons[1].at, {342, 242});
    r.h.stepSeconds(0.6);
    Ph10_TruckRepairing* level = r.level();
    // Part 5 is never asked: dropped on the hole it jumps home.
    r.down(kParts[0].home);
    r.move({428, 320});
    // The wrong part is refused on the move itself: it is back home and out of the hand before the
    // finger lifts, so these checks must stay ahead of the up.
    EXPECT_EQ(level->part(0)->getPosition(), kParts[0].home);
    EXPECT_EQ(level->HeldPart, 0);
    r.up({428, 320});
    // An asked part placed, then touched again while it shrinks away.
    r.drag(kParts[2].home, {428, 320});  // id 1
    EXPECT_EQ(level->PlacedCount, 1);
    // Counted after the part is placed, so that a difference below can come only from the second
    // touch.
    const size_t taps = r.effectFrames(sound::Tap).size();
    r.h.step(3);
    // Aimed at where the part is now, not at its home, so that the touch is refused for the part's
    // state and not because it missed. The move to the hole that follows would count the part
    // again if it had been picked up.
    r.down(level->part(2)->getPosition());
    EXPECT_EQ(level->HeldPart, 0);
    EXPECT_EQ(r.effectFrames(sound::Tap).size(), taps);
    r.move({428, 320});
    r.up({428, 320});
    EXPECT_EQ(level->PlacedCount, 1) << "counted once";
}

TEST(RepairParts, TheWeldingMachineAnswersOnlyAfterTheThirdPart) {
    RepairRun r;
    r.towel();
    r.drag(kTopIcons[1].at, {342, 242});
    r.h.stepSeconds(0.6);
    // The same point starts the welding loop in the next test once the three asked parts are in.
    // Here none is placed, so it must neither put a part in the hand nor make a sound.
    r.down({828, 176});
    EXPECT_EQ(r.level()->HeldPart, 0);
    EXPECT_TRUE(r.effectFrames(sound::Welding).empty());
    r.up({828, 176});
}

TEST(RepairFingers, TwoFingersOnTheWeldingMachineLeaveNoLoopPlaying) {
    RepairRun r;
    r.towel();
    r.drag(kTopIcons[1].at, {342, 242});
    r.h.stepSeconds(0.6);
    // The asked numbers depend on the draws, so each one is looked up by id to find the home it is
    // dragged from.
    for (int id : r.level()->AskedParts) {
        for (const PartRow& p : kParts) {
            if (p.id == id) r.drag(p.home, {428, 320});
        }
    }
    demoClass::setMultiTouchOn(true);  // as the decorating level does, through the host
    r.h.down(0, 828, 176);
    r.h.down(1, 828, 176);  // the machine is hidden but keeps its box
    EXPECT_EQ(r.effectFrames(sound::Welding).size(), 1u);
    // The second finger lifts before the followed one. After both are up the loop must be stopped
    // and followedFinger back at -1, which stands for no finger.
    r.h.up(1, 828, 176);
    r.h.up(0, 828, 176);
    EXPECT_TRUE(r.loopsStillPlaying().empty());
    EXPECT_EQ(r.level()->followedFinger(), -1);
    // The switch is set by a call on the class and not on this run, so it is turned off again
    // before later tests start.
    demoClass::setMultiTouchOn(false);
}

// Moving up to y 350 arms the handle and coming back to 290 counts the stroke. Further moves
// inside the same band add nothing: 350, 351, 290, 291 is one stroke. Several strokes may share
// one touch, but the fourth up and down leaves the count at 3.
TEST(RepairPump, AStrokeIsUpThenDownAndThreeAreTheMost) {
    const struct {
        const char* name;
        std::vector<eng::Vec2> moves;
        int strokes;
    } cases[] = {
        {"down only", {{550, 290}, {550, 291}}, 0},
        {"up, down", {{550, 350}, {550, 290}}, 1},
        {"up, up, down, down", {{550, 350}, {550, 351}, {550, 290}, {550, 291}}, 1},
        {"two in one touch", {{550, 350}, {550, 290}, {550, 350}, {550, 290}}, 2},
        {"four tries",
         {{550, 350}, {550, 290}, {550, 350}, {550, 290}, {550, 350}, {550, 290}, {550, 350}, {550, 290}},
         3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Strokes adds up over a level, so each row plays its own run from the start.
        RepairRun r;
        r.towel();
        r.insideView();
        r.brushAndScratch();
        r.drag(kTopIcons[4].at, {530, 135});
        r.down({550, 290});
        for (eng::Vec2 m : c.moves) r.move(m);
        r.up({550, 290});
        EXPECT_EQ(r.level()->Strokes, c.strokes);
        EXPECT_EQ(r.effectFrames(sound::AirFill).size(), static_cast<size_t>(c.strokes));
        if (c.strokes == 3) {
            r.down({550, 290});
            EXPECT_EQ(r.level()->PumpArmed, 0) << "the handle cannot be armed again";
        }
    }
}

TEST(RepairBulb, SwipesNeedTheWiresAndTheSocketAndAFourthScrewIsNotTaken) {
    RepairRun r;
    r.towel();
    r.insideView();
    r.brushAndScratch();
    r.pump();
    Ph10_TruckRepairing* level = r.level();
    r.h.tap(250, 265);
    r.h.stepSeconds(0.6);
    // A swipe from y 580 to 500 unscrews and the reverse one screws in. The same swipes are tried
    // before and after their conditions hold, so a count of 0 shows the condition at work and not
    // a badly aimed finger.
    r.drag({800, 580}, {810, 500});
    EXPECT_EQ(level->Unscrews, 0) << "the wires are still broken";
    r.drag({660, 370}, {585, 395});  // green end onto a yellow end
    EXPECT_FALSE(level->GreenJoined);
    r.drag({660, 370}, {500, 300});
    r.drag({585, 395}, {640, 190});
    r.drag({810, 500}, {800, 580});
    EXPECT_EQ(level->Screws, 0) << "no bulb in the socket yet";
    for (int i = 0; i < 5; ++i) r.drag({800, 580}, {810, 500});
    EXPECT_EQ(level->Unscrews, 5);
    r.h.stepSeconds(0.6);
    r.drag({250, 344}, {834, 566});
    // One swipe more than the bulb takes: the fourth must leave Screws at 3. The level's progress
    // is read from the sprite's opacity, compared with a mark value.
    for (int i = 0; i < 4; ++i) r.drag({810, 500}, {800, 580});
    EXPECT_EQ(level->Screws, 3);
    EXPECT_EQ(level->newBulbSprite()->getOpacity(), mark::BulbScrewed);
}

TEST(RepairEngine, ASprayHitTakesNoTouchForTwoSeconds) {
    RepairRun r;
    r.towel();
    r.insideView();
    r.brushAndScratch();
    r.pump();
    r.bulb();
    r.bonnetAndXRay();
    r.rubWith(EngineTowel, kEngineIcons[1].at);
    Ph10_TruckRepairing* level = r.level();
    r.down(kEngineIcons[2].at);
    r.move({447, 357});
    const uint64_t hit = r.h.frame();
    EXPECT_EQ(level->ScratchSprayCount, 1);
    EXPECT_FALSE(level->isTouchEnabled());
    r.up({447, 357});
    // Runs to one frame before the two seconds are over, where touch is still off; the single step
    // after it reaches the exact frame on which touch returns.
    r.h.session().runUntil(hit + framesIn(2) - 1);
    EXPECT_FALSE(level->isTouchEnabled());
    r.h.step();
    EXPECT_TRUE(level->isTouchEnabled());
    EXPECT_EQ(r.effectFrames(sound::Spray).size(), 3u);
    // The cap cannot be lifted yet: the engine brush is not done.
    r.drag({348, 170}, {469, 72});
    EXPECT_EQ(level->capSprite()->getOpacity(), mark::CapLocked);
}

TEST(RepairBackKey, TwoPressesInOneFrameBuildOneLevelMap) {
    RepairRun r;
    r.h.stepSeconds(2.1);
    // Both presses carry the time 2.2 s so that they fall in the same frame, before the scene
    // change started by the first can take the level away.
    r.h.play({fb::ScriptEvent::simple(fb::ScriptOp::Back, 2.2), fb::ScriptEvent::simple(fb::ScriptOp::Back, 2.2)});
    const uint64_t pressed = r.h.frame();
    r.h.stepSeconds(1.6);
    const auto names = r.h.sceneNames();
    EXPECT_EQ(std::count(names.begin(), names.end(), "level_screen"), 1);
    EXPECT_EQ(std::count(names.begin(), names.end(), "GxTransitionRoundFade"), 1);
    // Building a level map tells the host the home screen is not showing.
    const auto calls = r.h.eventsWhere([&](const fb_test::RecordedEvent& e) {
        return e.type == "host" && e.frame == pressed && e.fields.value("method", "") == "mainScreenFalse";
    });
    EXPECT_EQ(calls.size(), 1u) << "one level map built";
    EXPECT_EQ(r.h.eventsOf("effects-stop-all").size(), 1u);
}

TEST(RepairBackKey, AnswersFromTwoSecondsEvenWhileTheLockNodeRuns) {
    RepairRun r;
    r.h.stepSeconds(1.9);
    r.h.back();
    r.h.stepSeconds(0.1);
    // The delay of 10 s outlasts the 1.6 s waited below, so the lock node is still busy when the
    // key is pressed. The clock stands at 1.9 + 0.1 = 2.0 s, the first moment the key should
    // answer.
    r.level()->lockNode()->runAction(eng::DelayTime::create(10));
    r.down(kTopIcons[0].at);  // a tool in hand
    r.h.back();
    r.h.stepSeconds(1.6);
    EXPECT_EQ(r.h.sceneName(), "level_screen");
}

}  // namespace
}  // namespace repair_test

namespace repair_test {
namespace {

TEST(RepairEngine, XRayEndsOnlyJoinTheirOwnWireAndTheCapGoesBackOnlyAfterThePour) {
    RepairRun r;
    r.towel();
    r.insideView();
    r.brushAndScratch();
    r.pump();
    r.bulb();
    Ph10_TruckRepairing* level = r.level();
    r.h.tap(270, 344);
    r.h.tap(270, 344);  // the bonnet answers once
    EXPECT_EQ(r.effectFrames(sound::Bonnet).size(), 1u);
    r.h.stepSeconds(3.1);
    r.drag({444, 603}, {665, 432});
    EXPECT_FALSE(level->XJoined[Blue]) << "the panel is not open yet";
    r.drag(kEngineIcons[0].at, {300, 280});
    r.h.tap(247, 279);
    r.h.stepSeconds(0.6);
    // The point (558, 394) is where the green wire joins a few lines below. Neither flag may
    // change here, neither that of the wire carried nor that of the end it was dropped on.
    r.drag({444, 603}, {558, 394});  // blue end onto a green end
    EXPECT_FALSE(level->XJoined[Blue]);
    EXPECT_FALSE(level->XJoined[Green]);
    r.drag({444, 603}, {665, 432});
    r.drag({355, 318}, {558, 394});
    EXPECT_EQ(level->injurySprite()->getOpacity(), mark::InjuryOpen) << "two of three: the panel stays";
    r.drag({448, 332}, {616, 160});
    EXPECT_EQ(level->injurySprite()->getOpacity(), mark::InjuryJoined) << "closed on the touch end";
    r.engineCleaning();
    r.drag({348, 170}, {469, 72});
    ASSERT_EQ(level->capSprite()->getOpacity(), mark::CapLifted);
    r.down({459, 162});
    EXPECT_EQ(level->RepairTool, NoTool) << "a lifted cap waits for the water";
    // Carries the finger on from the lifted cap to show that the cap does not close before the
    // water is poured.
    r.move({359, 83});
    r.up({359, 83});
    EXPECT_EQ(level->capSprite()->getOpacity(), mark::CapLifted);
    r.drag(kEngineIcons[5].at, {481, 74});
    EXPECT_FALSE(level->isTouchEnabled()) << "six seconds of pouring";
    // The two waits bracket the six seconds: at 5.9 s touch is still off, at 6.1 s it is back,
    // with the cap marked as poured and the gauge full.
    r.h.stepSeconds(5.9);
    EXPECT_FALSE(level->isTouchEnabled());
    r.h.stepSeconds(0.2);
    EXPECT_TRUE(level->isTouchEnabled());
    EXPECT_EQ(level->capSprite()->getOpacity(), mark::CapPoured);
    EXPECT_FLOAT_EQ(level->gauge()->getPercentage(), 100);
}

}  // namespace
}  // namespace repair_test
