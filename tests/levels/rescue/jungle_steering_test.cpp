// The jungle's opening and steering: voices and arrivals at their times, one
// steering step a frame with the limits tested before each step, the release.
#include <gtest/gtest.h>

#include "game/kit/setting_panal.h"
#include "tests/levels/rescue/jungle_fixture.h"

namespace {

using namespace jungle_test;

TEST(JungleOpening, VoicesArrivalsAndTouchAtTheirTimes) {
    JungleStage s;
    ph11_jungleView* level = s.level();
    s.stepTo(10);
    EXPECT_EQ(level->jungleLayer->getPosition(), (eng::Vec2{-3072, 0}));
    s.stepTo(15.9);
    EXPECT_FALSE(level->isTouchEnabled());
    s.tap({550, 540});
    EXPECT_EQ(level->rescueState[3], 0) << "nothing is served before 16 s";
    s.stepTo(16.05);
    EXPECT_TRUE(level->isTouchEnabled());
    EXPECT_EQ(s.effectFrames("AW THE JUNGLE IS ON FIRE.mp3"), (std::vector<uint64_t>{60}));
    EXPECT_EQ(s.effectFrames("NEED TO EXTINGUISHED THE FIRE .mp3"), (std::vector<uint64_t>{150}));
    EXPECT_EQ(s.effectFrames("NEED TO RESCUE THE PEOPLE .mp3"), (std::vector<uint64_t>{900}));
    EXPECT_EQ(s.effectFrames("helicopter sound.mp3").front(), 660u);
    EXPECT_NEAR(level->helicopter->getPositionX(), 550, 1e-3);
    EXPECT_EQ(level->leftButton->getPosition(), (eng::Vec2{70, 70}));
    EXPECT_EQ(level->rightButton->getPosition(), (eng::Vec2{950, 70}));
    // The bob runs through the fly-in: the helicopter stays within 5 of y 540.
    EXPECT_GE(level->helicopter->getPositionY(), 540 - 1e-3);
    EXPECT_LE(level->helicopter->getPositionY(), 545 + 1e-3);
}

TEST(JungleSteering, APressHeldFromFrameNToFrameMMakesMMinusNMinusOneSteps) {
    JungleStage s;
    s.stepTo(kTouchOn);
    ph11_jungleView* level = s.level();
    const float h0 = level->helicopter->getPositionX();
    s.hold(Side::Right, 5);  // down in frame n, up in frame n + 6
    EXPECT_NEAR(level->helicopter->getPositionX() - h0, 7 * 5, 1e-3);
    EXPECT_LT(level->helicopter->getScaleX(), 0) << "facing right";
    EXPECT_EQ(level->dropZoneLeft->getScaleX(), 0);
    EXPECT_FLOAT_EQ(level->dropZoneRight->getScaleX(), 0.7f);
    EXPECT_EQ(s.effectFrames("tap button.mp3").size(), 1u);
}

struct StepCase {
    const char* what;
    float L, H;
    Side side;
    float expectedL, expectedH;  // after one step
};

TEST(JungleSteering, OneStepTable) {
    const StepCase cases[] = {
        {"right, jungle past its limit: the helicopter moves", -3072, 550, Side::Right, -3072, 557},
        {"right, past the limit at the margin: nothing", -3072, 825, Side::Right, -3072, 825},
        {"right, on the margin itself: one more step", -3072, 824, Side::Right, -3072, 831},
        {"right, left of the middle: the helicopter", -1000, 512, Side::Right, -1000, 519},
        {"right, right of the middle: the jungle", -1000, 513, Side::Right, -1010, 513},
        {"right, at the limit itself: the jungle", -2930, 600, Side::Right, -2940, 600},
        {"left, jungle past its limit: the helicopter", -171, 512, Side::Left, -171, 505},
        {"left, past the limit below the margin: nothing", -171, 199, Side::Left, -171, 199},
        {"left, on the margin: one more step", -171, 200, Side::Left, -171, 193},
        {"left, right of the middle: the helicopter", -1000, 512, Side::Left, -1000, 505},
        {"left, left of the middle: the jungle", -1000, 511, Side::Left, -990, 511},
        {"left, at the limit itself: the jungle", -180, 300, Side::Left, -170, 300},
    };
    for (const StepCase& c : cases) {
        SCOPED_TRACE(c.what);
        JungleStage s;
        s.stepTo(kTouchOn);
        ph11_jungleView* level = s.level();
        level->jungleLayer->setPositionX(c.L);
        level->helicopter->setPositionX(c.H);
        s.hold(c.side, 1);
        EXPECT_NEAR(level->jungleLayer->getPositionX(), c.expectedL, 1e-3);
        EXPECT_NEAR(level->helicopter->getPositionX(), c.expectedH, 1e-3);
    }
}

TEST(JungleSteering, FromTheOpeningLeftBringsTheHelicopterToTheMiddleThenScrolls) {
    JungleStage s;
    s.stepTo(kTouchOn);
    ph11_jungleView* level = s.level();
    // 550 to 508 in six steps, then the jungle.
    s.hold(Side::Left, 10);
    EXPECT_NEAR(level->helicopter->getPositionX(), 508, 1e-3);
    EXPECT_NEAR(level->jungleLayer->getPositionX(), -3072 + 40, 1e-3);
    EXPECT_FLOAT_EQ(level->dropZoneLeft->getScaleX(), 0.7f);
    EXPECT_EQ(level->dropZoneRight->getScaleX(), 0);
}

TEST(JungleSteering, RightFromTheOpeningStopsFirstPastTheMargin) {
    JungleStage s;
    s.stepTo(kTouchOn);
    ph11_jungleView* level = s.level();
    s.hold(Side::Right, 60);
    // 550 + 7k first passes 824 at 830; the grid from 550 hits the left margin exactly.
    EXPECT_NEAR(level->helicopter->getPositionX(), 830, 1e-3);
    s.h.stepSeconds(1.2);
    s.hold(Side::Left, 200);
    EXPECT_NEAR(level->helicopter->getPositionX(), 508, 1e-3);
}

TEST(JungleSteering, TheReleaseRestartsTheBobAndBringsThePanelBack) {
    JungleStage s;
    s.stepTo(kTouchOn);
    ph11_jungleView* level = s.level();
    s.down(kLeftAt);
    s.h.step(3);
    EXPECT_NEAR(level->helicopter->getRotation(), -20 * (3.0 / 30), 1.5) << "tilting";
    s.up({500, 400});  // the finger ends elsewhere: still the release
    EXPECT_EQ(level->leftButton->getScaleX(), 1);
    EXPECT_EQ(level->leftButton->numberOfRunningActions(), 0u);
    const float x = level->helicopter->getPositionX();
    s.h.stepSeconds(1.05);
    EXPECT_NEAR(level->helicopter->getPositionX(), x, 1e-3) << "the sway moves out and back";
    EXPECT_EQ(level->helicopter->getRotation(), 0);
    EXPECT_EQ(level->settingPanel()->setting_item->isVisible(), true);
    // Put above 546 when the bob restarts: back at 540 instead.
    level->helicopter->setPositionY(550);
    s.tap({500, 400});
    s.h.step(1);
    EXPECT_EQ(level->helicopter->getPositionY(), 540);
}

TEST(JungleSteering, RefusedWhileARescueRuns) {
    JungleStage s;
    s.stepTo(kTouchOn);
    s.tapHelicopter();
    ph11_jungleView* level = s.level();
    ASSERT_EQ(level->rescueState[3], 1);
    const size_t taps = s.effectFrames("tap button.mp3").size();
    const float x = level->helicopter->getPositionX();
    s.h.stepSeconds(0.5);
    s.hold(Side::Right, 10);
    EXPECT_EQ(s.effectFrames("tap button.mp3").size(), taps);
    EXPECT_NEAR(level->helicopter->getPositionX(), x, 1e-3);
    EXPECT_GT(level->helicopter->getScaleX(), 0) << "still facing left";
    EXPECT_FLOAT_EQ(level->dropZoneLeft->getScaleX(), 0.7f);
    s.h.stepSeconds(3);
    ASSERT_EQ(level->WinchState, 1);
    s.hold(Side::Left, 10);
    EXPECT_NEAR(level->helicopter->getPositionX(), x, 1e-3);
}

}  // namespace
