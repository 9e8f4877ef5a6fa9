// The water level's swipes and drags, as tables: how many separate swipes each
// swipe step needs, where its voice comes, what a long movement does; where each
// dragged thing is tested, and where it goes back to when it is let go.
#include <gtest/gtest.h>

#include <functional>

#include "tests/levels/station/water_fixture.h"

namespace water_test {
namespace {

// The DragStep each swipe and drag holds, as the level's steps name them.
int dragStepOf(int step) {
    switch (step) {
        case 1:
            return 1;
        case 2:
            return 10;
        case 3:
            return 11;
        case 6:
            return 20;
        case 8:
            return 50;
        case 10:
            return 60;
        case 11:
            return 70;
        case 12:
            return 71;
        default:
            return 0;
    }
}

struct SwipeCase {
    int step;
    eng::Vec2 from, to;
    int notches, voiceNotch;
    const char* voice;
    float perNotch;
    std::function<eng::Sprite*(ph2_waterfilling*)> moved;
    // What the finished step leaves: a marker and its value.
    std::function<uint8_t(ph2_waterfilling*)> marker;
    uint8_t markerBefore, markerAfter;
    int countAfter;
};

const SwipeCase kSwipes[] = {
    {1, kUpperStart, kDownEnd, 5, 3, "DO IT PROPERLY .mp3", 20, [](ph2_waterfilling* l) { return l->old_valve; },
     [](ph2_waterfilling* l) { return l->old_valve->getOpacity(); }, 255, 254, 0},
    {3, kLowerStart, kUpEnd, 3, 1, "FOX IT PROPERLY .mp3", -21.7f, [](ph2_waterfilling* l) { return l->new_valve; },
     [](ph2_waterfilling* l) { return l->new_valve->getOpacity(); }, 254, 253, 0},
    {10, kUpperStart, kDownEnd, 4, 2, "DO IT PROPERLY .mp3", 21.7f, [](ph2_waterfilling* l) { return l->new_valve; },
     [](ph2_waterfilling* l) { return l->tank_door->getOpacity(); }, 250, 249, 0},
    {12, kLowerStart, kUpEnd, 5, 3, "FOX IT PROPERLY .mp3", -18, [](ph2_waterfilling* l) { return l->old_valve; },
     [](ph2_waterfilling* l) { return l->water_meter->getOpacity(); }, 254, 255, 5},
};

TEST(WaterSwipes, EachNotchNeedsItsOwnTouchAndTheVoicePlaysOnceAtItsNotch) {
    for (const SwipeCase& c : kSwipes) {
        SCOPED_TRACE(c.step);
        WaterStage s;
        s.readyFor(c.step);
        ph2_waterfilling* level = s.level();
        const float x0 = c.moved(level)->getPositionX();
        const size_t notchesBefore = s.effectCount("water pump lid open.mp3");
        const size_t voicesBefore = s.effectCount(c.voice);
        for (int notch = 1; notch <= c.notches; ++notch) {
            SCOPED_TRACE(notch);
            ASSERT_EQ(c.marker(level), c.markerBefore) << "not done before its last notch";
            s.h.down(0, c.from.x, c.from.y);
            EXPECT_EQ(level->DragStep, dragStepOf(c.step));
            // One long movement through the target zone and back turns one notch.
            for (int i = 0; i < 3; ++i) {
                s.h.move(0, c.to.x, c.to.y);
                s.h.move(0, c.from.x, c.from.y);
            }
            s.h.up(0, c.from.x, c.from.y);
            EXPECT_EQ(level->DragStep, 0);
            EXPECT_EQ(s.effectCount("water pump lid open.mp3") - notchesBefore, static_cast<size_t>(notch));
            EXPECT_EQ(s.effectCount(c.voice) - voicesBefore, notch >= c.voiceNotch ? 1u : 0u);
            s.h.stepSeconds(0.35);
            if (notch < c.notches) {
                EXPECT_EQ(level->notch_count, notch);
                EXPECT_NEAR(c.moved(level)->getPositionX(), x0 + notch * c.perNotch, 0.01);
            }
        }
        EXPECT_EQ(c.marker(level), c.markerAfter);
        EXPECT_EQ(level->notch_count, c.countAfter) << "steps 1, 3 and 10 start the count again";
    }
}

TEST(WaterSwipes, ASwipeStartedWhereTheZonesOverlapCountsOnItsFirstMove) {
    for (int step : {1, 3}) {
        SCOPED_TRACE(step);
        WaterStage s;
        s.readyFor(step);
        ph2_waterfilling* level = s.level();
        const eng::Vec2 overlap{250, 515};
        s.h.down(0, overlap.x, overlap.y);
        s.h.move(0, overlap.x, overlap.y);
        EXPECT_EQ(level->notch_count, 1);
        EXPECT_EQ(level->DragStep, 0);
        s.h.up(0, overlap.x, overlap.y);
    }
}

TEST(WaterSwipes, ASwipeLetGoBeforeItsNotchOnlyRestartsTheHint) {
    WaterStage s;
    s.readyFor(1);
    ph2_waterfilling* level = s.level();
    s.h.down(0, kUpperStart.x, kUpperStart.y);
    EXPECT_FALSE(level->swipe_hand->isVisible()) << "the hand stops while the child swipes";
    s.h.move(0, kUpperStart.x, kUpperStart.y - 10);  // still clear of the lower zone
    EXPECT_FALSE(s.navigationShown());
    s.h.up(0, kUpperStart.x, kUpperStart.y - 10);
    EXPECT_EQ(level->DragStep, 0);
    EXPECT_EQ(level->notch_count, 0);
    EXPECT_FLOAT_EQ(level->old_valve->getPositionX(), 191);
    EXPECT_TRUE(s.navigationShown());
    EXPECT_EQ(level->swipe_hand->getPosition(), eng::Vec2(165, 537)) << "the downward hint starts again";
    EXPECT_GT(level->swipe_hand->numberOfRunningActions(), 0u);
}

// A notch that does not finish the step leaves DragStep 0, so the release
// that follows restores nothing: the navigation must come back with the notch.
TEST(WaterSwipes, AChildWhoStopsAfterTwoNotchesStillHasThePanelAndTheButtons) {
    WaterStage s;
    s.readyFor(1);
    for (int i = 0; i < 2; ++i) {
        s.h.down(0, kUpperStart.x, kUpperStart.y);
        s.h.move(0, kUpperStart.x, kUpperStart.y - 10);
        EXPECT_FALSE(s.navigationShown()) << "a move under way hides them";
        s.h.move(0, kDownEnd.x, kDownEnd.y);
        EXPECT_TRUE(s.navigationShown()) << "the notch brings them back";
        s.h.move(0, kDownEnd.x, kDownEnd.y - 5);
        EXPECT_TRUE(s.navigationShown()) << "later moves of the spent touch leave them";
        s.h.up(0, kDownEnd.x, kDownEnd.y);
        s.h.stepSeconds(0.2);
    }
    EXPECT_EQ(s.level()->notch_count, 2);
    s.h.stepSeconds(3);
    EXPECT_TRUE(s.navigationShown());
}

struct DragCase {
    int step;
    eng::Vec2 pick;
    eng::Vec2 nearMiss;  // the finger on the target with the held box away, or for the hose the reverse
    eng::Vec2 drop;
    std::function<eng::Sprite*(ph2_waterfilling*)> held;
    float above;
    eng::Vec2 rest;  // where the held sprite is after a release
    std::function<bool(ph2_waterfilling*)> restored;
};

const DragCase kDrags[] = {
    {2,
     kNewValveRest,
     {257, 518},
     kNewValveDrop,
     [](ph2_waterfilling* l) { return l->new_valve; },
     70,
     {484, 178},
     [](ph2_waterfilling* l) {
         return l->new_valve_shadow->isVisible() && l->new_valve->getRotation() == 13 &&
                l->new_valve->numberOfRunningActions() > 0;
     }},
    {6,
     kHose,
     {580, 200},
     kHoseDrop,
     [](ph2_waterfilling* l) { return l->hose_end; },
     70,
     {10000, 10000},
     [](ph2_waterfilling* l) {
         return l->hose->isVisible() && l->hose_shadow->isVisible() && l->hose->numberOfRunningActions() > 0;
     }},
    {8,
     kCapDown,
     {848, 320},
     kCapDrop,
     [](ph2_waterfilling* l) { return l->tank_cap; },
     70,
     {835, 82},
     [](ph2_waterfilling* l) { return l->tank_cap->getZOrder() == 5; }},
    {11,
     kOldValveAside,
     {269, 516},
     kOldValveDrop,
     [](ph2_waterfilling* l) { return l->old_valve; },
     80,
     {542, 291},
     [](ph2_waterfilling* l) { return l->old_valve_shadow->isVisible(); }},
};

bool ringHidden(HintAnimation* hint) { return hint->ring_sprite->getOpacity() == 0; }

TEST(WaterDrags, ALetGoAwayFromTheTargetSendsItBackWithItsShadowTheHandAndTheNavigation) {
    for (const DragCase& c : kDrags) {
        SCOPED_TRACE(c.step);
        WaterStage s;
        s.readyFor(c.step);
        ph2_waterfilling* level = s.level();
        s.h.down(0, c.pick.x, c.pick.y);
        ASSERT_EQ(level->DragStep, dragStepOf(c.step));
        s.h.step(2);
        EXPECT_FALSE(ringHidden(level->ring_hint)) << "the ring marks the target";
        s.h.move(0, 700, 600);
        EXPECT_EQ(c.held(level)->getPosition(), eng::Vec2(700, 600 + c.above));
        EXPECT_FALSE(s.navigationShown());
        s.h.up(0, 700, 600);
        EXPECT_EQ(level->DragStep, 0);
        EXPECT_EQ(c.held(level)->getPosition(), c.rest);
        EXPECT_TRUE(c.restored(level));
        EXPECT_TRUE(level->tap_hand->isVisible());
        EXPECT_TRUE(ringHidden(level->ring_hint));
        EXPECT_TRUE(s.navigationShown());

        // Picked up again, it is tested where it is held, the hose at the finger.
        s.h.down(0, c.pick.x, c.pick.y);
        s.h.move(0, c.nearMiss.x, c.nearMiss.y);
        EXPECT_EQ(level->DragStep, dragStepOf(c.step)) << "not there yet";
        s.h.move(0, c.drop.x, c.drop.y);
        EXPECT_EQ(level->DragStep, 0);
        EXPECT_TRUE(s.navigationShown()) << "a success brings the navigation back";
        s.h.up(0, c.drop.x, c.drop.y);
    }
}

TEST(WaterDrags, EachDragLandsItsThingWhereItBelongs) {
    const struct {
        int step;
        std::function<bool(ph2_waterfilling*)> landed;
    } cases[] = {
        {2,
         [](ph2_waterfilling* l) {
             return l->new_valve->getPosition() == eng::Vec2(306, 503) && l->new_valve->getOpacity() == 254;
         }},
        {6,
         [](ph2_waterfilling* l) {
             return l->hose_end->getPosition() == eng::Vec2(554, 359) && l->hose->getOpacity() == 253 &&
                    l->tap_source->getZOrder() == 400 && l->new_valve->getZOrder() == 399;
         }},
        {8,
         [](ph2_waterfilling* l) {
             return l->tank_cap->getPosition() == eng::Vec2(845, 319) && l->tank_cap->getOpacity() == 250 &&
                    l->tank_door->getOpacity() == 251;
         }},
        {11,
         [](ph2_waterfilling* l) {
             return l->old_valve->getPosition() == eng::Vec2(280, 505) && l->old_valve->getOpacity() == 249 &&
                    l->water_meter->getOpacity() == 254;
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.step);
        WaterStage s;
        s.playThrough(c.step);
        EXPECT_TRUE(c.landed(s.level()));
    }
}

}  // namespace
}  // namespace water_test

namespace water_test {
namespace {

// The flights are an eased move, a jump in place and two turns at once. Moves
// and jumps stack, so each valve lands where it is sent plus what the last
// notch's move still had to go when the flight began (all of it: they start
// in the same frame).
TEST(WaterSteps, TheValvesFlyOffAndLandWhereTheyAreSent) {
    const struct {
        int step, notches;
        eng::Vec2 from, to;
        std::function<eng::Sprite*(ph2_waterfilling*)> valve;
        eng::Vec2 lands;
        bool shownAfter;
    } cases[] = {
        {1, 5, kUpperStart, kDownEnd, [](ph2_waterfilling* l) { return l->old_valve; }, {542 + 20, 291}, true},
        {10, 4, kUpperStart, kDownEnd, [](ph2_waterfilling* l) { return l->new_valve; }, {542 + 21.7f, -391}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.step);
        WaterStage s;
        s.readyFor(c.step);
        for (int i = 0; i < c.notches; ++i) {
            s.perform({Gesture::Swipe, c.from, c.to, 0, c.step});
            if (i + 1 < c.notches) s.h.stepSeconds(0.4);
        }
        ph2_waterfilling* level = s.level();
        s.h.stepSeconds(0.5);
        EXPECT_GT(c.valve(level)->getPositionY(), c.lands.y + 50) << "it jumps on its way";
        s.h.stepSeconds(2);
        // Within one frame's share of the notch: the engine may give the
        // notch's first step to the flight's start in that shared frame.
        EXPECT_NEAR(c.valve(level)->getPositionX(), c.lands.x, 21.7 / 18 + 0.01);
        EXPECT_NEAR(c.valve(level)->getPositionY(), c.lands.y, 0.01);
        EXPECT_NEAR(c.valve(level)->getRotation(), -720, 0.01);
        EXPECT_EQ(c.valve(level)->isVisible(), c.shownAfter);
    }
}

}  // namespace
}  // namespace water_test

namespace water_test {
namespace {

// Each step moves its markers on: a tap on the thing where it now lies finds
// no step.
TEST(WaterSteps, ATapStepDoesNotRunTwice) {
    const struct {
        int step;
        eng::Vec2 at;
    } cases[] = {{4, kDoorOpen}, {5, kCapDown}, {7, kHoseEnd}, {9, kDoor}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.step);
        WaterStage s;
        s.playThrough(c.step);
        s.h.stepSeconds(2);
        const size_t before = s.h.eventsOf("effect").size();
        s.h.tap(c.at.x, c.at.y);
        s.h.stepSeconds(0.5);
        EXPECT_EQ(s.h.eventsOf("effect").size(), before);
        EXPECT_EQ(s.level()->DragStep, 0);
    }
}

TEST(WaterSteps, TheHoseEndAnswersFromFourteenSecondsAfterItLands) {
    WaterStage s;
    const uint64_t landed = s.playThrough(6)[6];
    s.h.session().runUntil(landed + framesIn(13.9));
    s.h.tap(kHoseEnd.x, kHoseEnd.y);
    EXPECT_EQ(s.effectCount("objects pull out.mp3"), 0u) << "touch is still off";
    s.h.session().runUntil(landed + framesIn(14.1));
    s.h.tap(kHoseEnd.x, kHoseEnd.y);
    EXPECT_EQ(s.effectCount("objects pull out.mp3"), 1u);
    EXPECT_EQ(s.level()->hose->getOpacity(), 252);
}

}  // namespace
}  // namespace water_test
