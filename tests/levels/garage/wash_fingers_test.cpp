// With multi-touch on (the decorating level switches it on and nothing switches
// it off) the wash follows one finger, the first one down, until it lifts: a
// second finger on the held shower or on a hidden tool icon starts no second
// loop, carries nothing and puts nothing back.
#include <gtest/gtest.h>

#include "engine/director/touch_dispatcher.h"
#include "game/bridge/host_bridge.h"
#include "tests/levels/garage/wash_fixture.h"

namespace wash_test {
namespace {

TEST(WashFingers, ASecondFingerOnTheHeldToolStartsNoSecondLoop) {
    const struct {
        const char* name;
        int stage;  // -1: the shower after the arrival
        eng::Vec2 first, second;
        const char* loop;
        Part held;
    } cases[] = {
        {"shower", -1, kShowerDown, {863, 800}, sound::Shower, Part::Shower},
        {"hose", stage::Hose, kTools[Hose].at, kTools[Hose].at, sound::Shower, Part::HoseHead},
        {"dryer", stage::Dryer, kTools[Dryer].at, kTools[Dryer].at, sound::Blower, Part::Dryer},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        WashRun w;
        demoClass::setMultiTouchOn(true);  // as the decorating level does, through the host
        if (c.stage < 0) {
            w.arrive();
        } else {
            w.level()->WashStage = c.stage;
        }
        ph3_wash_view* level = w.level();
        w.h.down(0, c.first.x, c.first.y);
        w.h.down(1, c.second.x, c.second.y);
        EXPECT_EQ(w.effectFrames(c.loop).size(), 1u);
        EXPECT_EQ(level->trackedFinger(), 0);
        const eng::Vec2 held = level->sprite(c.held)->getPosition();
        w.h.move(1, 300, 600);
        w.h.up(1, 300, 600);
        EXPECT_NEAR(level->sprite(c.held)->getPositionX(), held.x, 1) << "the second finger carries nothing";
        EXPECT_EQ(w.loopsStillPlaying().size(), 1u) << "nor puts anything back";
        w.h.up(0, c.first.x, c.first.y);
        EXPECT_TRUE(w.loopsStillPlaying().empty());
        EXPECT_EQ(level->trackedFinger(), -1);
        // The next finger down is followed.
        w.h.down(2, c.first.x, c.first.y);
        EXPECT_EQ(level->trackedFinger(), 2);
        w.h.up(2, c.first.x, c.first.y);
        EXPECT_TRUE(w.loopsStillPlaying().empty());
        demoClass::setMultiTouchOn(false);
    }
}

TEST(WashFingers, AFingerDownWhileTouchWasOffDoesNotBlockTheNextOne) {
    WashRun w;
    w.playThrough(stage::TyreCleaner);
    w.waitForStage(stage::Soap);
    ph3_wash_view* level = w.level();
    w.h.down(0, kTools[Soap].at.x, kTools[Soap].at.y);
    w.h.move(0, 114, 80);  // the dip switches touch off with the finger down
    EXPECT_FALSE(level->isTouchEnabled());
    w.h.stepSeconds(2.3);
    EXPECT_TRUE(level->isTouchEnabled());
    w.h.up(0, 114, 80);
    w.h.down(1, kSoapDipPath[1].x, kSoapDipPath[1].y);
    EXPECT_EQ(level->trackedFinger(), 1);
    EXPECT_EQ(level->ToolHeld, kToolInHand) << "the tap on the dipped soap";
}

}  // namespace
}  // namespace wash_test
