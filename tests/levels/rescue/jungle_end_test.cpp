// The jungle played through: every fire and person reached by steering, the
// end after the last lift or the last pour, and the end run once.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>

#include "tests/levels/rescue/jungle_fixture.h"

namespace {

using namespace jungle_test;

// Jungle x of the fires and people in the order the helicopter reaches them
// from the opening: fire 9 to the right, then leftwards.
struct Target {
    float x;
    bool person;
};
const Target kRoute[] = {
    {3757, false}, {3392, false}, {3010, false}, {2733, false}, {2505, true}, {2308, false},
    {1986, false}, {1481, true},  {1341, false}, {1024, false}, {650, false},
};

size_t medalsIn(const fb_test::Harness& h) {
    return h
        .eventsWhere([](const fb_test::RecordedEvent& e) {
            return e.type == "setting" && e.frame > 0 && e.fields["key"].get<std::string>().rfind("giveAward_", 0) == 0;
        })
        .size();
}

// Everything but fire 0 and person 0.
void playAllButTheLastTwo(JungleStage& s) {
    s.stepTo(kTouchOn);
    s.tapHelicopter();  // person 3 below the helicopter
    ASSERT_EQ(s.level()->rescueState[3], 1);
    s.lift();
    for (const Target& t : kRoute) {
        ASSERT_TRUE(s.steerOver(t.x)) << t.x;
        s.tapHelicopter();
        if (t.person) {
            s.lift();
        } else {
            s.waitForTouch();
        }
    }
}

TEST(JungleEnd, EveryFireAndPersonThenTheEndAfterTheLastLift) {
    JungleStage s;
    playAllButTheLastTwo(s);
    ph11_jungleView* level = s.level();
    ASSERT_TRUE(s.steerOver(300));
    s.tapHelicopter();
    s.waitForTouch();
    ASSERT_TRUE(s.steerOver(457));  // back to the right for person 0
    s.tapHelicopter();
    s.lift();
    const uint64_t rolledUp = s.h.frame();
    for (int f = 0; f < jungle::kFires; ++f) EXPECT_EQ(level->fireState[f], -1) << f;
    for (int i = 0; i < 4; ++i) EXPECT_EQ(level->rescueState[i], 2) << i;
    EXPECT_FALSE(level->levelEnded());
    s.stepToFrame(rolledUp + framesIn(1) + 1);
    EXPECT_TRUE(level->levelEnded());
    EXPECT_FALSE(level->isTouchEnabled());
    s.stepToFrame(rolledUp + framesIn(2.5));
    EXPECT_EQ(s.effectFrames("particle 2.mp3").size(), 1u);
    EXPECT_NEAR(static_cast<double>(s.effectFrames("particle 2.mp3")[0]), rolledUp + framesIn(2), 2);
    // A press on the right button after the end does nothing.
    const size_t taps = s.effectFrames("tap button.mp3").size();
    s.tap(kRightAt);
    EXPECT_EQ(s.effectFrames("tap button.mp3").size(), taps);
    s.stepToFrame(rolledUp + framesIn(3.2));
    EXPECT_NEAR(level->helicopter->getPositionX(), 2000, 1e-3) << "flown off, shrinking, facing right";
    EXPECT_NEAR(level->helicopter->getScaleX(), -0.1, 1e-4);
    EXPECT_TRUE(level->helicopter->isVisible());
    s.stepToFrame(rolledUp + framesIn(5));
    EXPECT_FALSE(level->helicopter->isVisible());
    EXPECT_EQ(medalsIn(s.h), 1u);
    s.stepToFrame(rolledUp + framesIn(10.5));
    s.tap({980, 700});
    s.h.stepSeconds(1.3);
    EXPECT_EQ(s.h.sceneName(), "Ph5_WoodOnRoad");
    if (const char* out = std::getenv("FB_JUNGLE_SCRIPT")) std::ofstream(out) << s.script();
}

TEST(JungleEnd, TheLastFireAndPersonInOneTapEndTheLevelOnce) {
    // Mends: the end runs once, and touch goes off with it.
    for (bool liftBeforeTheEnd : {false, true}) {
        SCOPED_TRACE(liftBeforeTheEnd);
        JungleStage s;
        playAllButTheLastTwo(s);
        ph11_jungleView* level = s.level();
        ASSERT_TRUE(s.steerOver(378.5f));  // between fire 0 and person 0
        s.tapHelicopter();
        const uint64_t tap = s.h.frame() - 1;
        ASSERT_EQ(level->fireState[0], -1);
        ASSERT_EQ(level->rescueState[0], 1);
        if (liftBeforeTheEnd) {
            // Touch is back at 3 s, the person hangs: the lift starts before the end at 4 s.
            s.stepToFrame(tap + framesIn(3.1));
            s.down(kWinchAt);
            s.move(kWinchAt + eng::Vec2{3, 0});
            s.up(kWinchAt);
            ASSERT_EQ(level->liftStarted, 1);
        }
        s.stepToFrame(tap + framesIn(4) + 1);
        EXPECT_TRUE(level->levelEnded()) << "the end 4 s after the pour, the person on the ladder";
        EXPECT_FALSE(level->isTouchEnabled());
        s.stepToFrame(tap + framesIn(5));
        if (!liftBeforeTheEnd) {
            s.down(kWinchAt);
            s.move(kWinchAt + eng::Vec2{3, 0});
            s.up(kWinchAt);
            EXPECT_EQ(level->liftStarted, 0) << "a winch move after the end lifts nobody";
        }
        s.stepToFrame(tap + framesIn(16));
        const char* out = std::getenv("FB_JUNGLE_ONE_TAP_SCRIPT");
        if (out && !liftBeforeTheEnd) std::ofstream(out) << s.script();
        EXPECT_EQ(s.effectFrames("particle 2.mp3").size(), 1u);
        EXPECT_EQ(medalsIn(s.h), 1u);
        EXPECT_FALSE(level->isTouchEnabled());
    }
}

TEST(JungleEnd, UnderAStrongBannerSqueezeAHighFireIsStillHit) {
    // Mend: positions are compared in the level layer's units. Squeezed to 20 %,
    // fire 1 (y 170) shows at y 648 on the screen, above the zone's 610.
    JungleStage s;
    s.h.banner("19");
    s.stepTo(kTouchOn);
    ph11_jungleView* level = s.level();
    ASSERT_NEAR(level->getScaleY(), 0.2f, 1e-4);
    level->jungleLayer->setPositionX(0);
    level->helicopter->setPositionX(710);
    s.h.step(1);
    // The tap where the helicopter shows on the squeezed screen.
    const eng::Vec2 screen = level->convertToWorldSpace(level->helicopter->getPosition());
    s.tap(screen);
    EXPECT_EQ(level->fireState[1], -1);
}

}  // namespace
