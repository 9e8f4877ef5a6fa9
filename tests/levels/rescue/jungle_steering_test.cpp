// The jungle's opening and steering: voices and arrivals at their times, one
// steering step a frame with the limits tested before each step, the release.
#include <gtest/gtest.h>

#include "game/kit/setting_panal.h"
#include "tests/levels/rescue/jungle_fixture.h"

namespace {

using namespace jungle_test;

// Checks the opening against the clock. stepTo takes seconds here while effectFrames gives frames
// at 60 a second, so 60, 150, 660 and 900 stand for 1, 2.5, 11 and 15 s.
TEST(JungleOpening, VoicesArrivalsAndTouchAtTheirTimes) {
    JungleStage s;
    ph11_jungleView* level = s.level();
    s.stepTo(10);
    EXPECT_EQ(level->jungleLayer->getPosition(), (eng::Vec2{-3072, 0}));
    s.stepTo(15.9);
    EXPECT_FALSE(level->isTouchEnabled());
    // This tap is aimed at the helicopter's resting place above person 3. The same aim picks the
    // person once touch is on, so only the early time can make it fail.
    s.tap({550, 540});
    EXPECT_EQ(level->rescueState[3], 0) << "nothing is served before 16 s";
    s.stepTo(16.05);
    EXPECT_TRUE(level->isTouchEnabled());
    EXPECT_EQ(s.effectFrames("AW THE JUNGLE IS ON FIRE.mp3"), (std::vector<uint64_t>{60}));
    EXPECT_EQ(s.effectFrames("NEED TO EXTINGUISHED THE FIRE .mp3"), (std::vector<uint64_t>{150}));
    EXPECT_EQ(s.effectFrames("NEED TO RESCUE THE PEOPLE .mp3"), (std::vector<uint64_t>{900}));
    // Only the first start of the engine sound is checked.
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
    // The first step comes in the frame after the down and the frame of the release makes none, so
    // n to n + 6 gives five steps of 7. At the opening the jungle is already past its right limit,
    // so the helicopter moves instead of the jungle.
    s.hold(Side::Right, 5);  // down in frame n, up in frame n + 6
    EXPECT_NEAR(level->helicopter->getPositionX() - h0, 7 * 5, 1e-3);
    // The helicopter is drawn facing left, so a negative scale mirrors it to the right; the drop
    // zones swap with it.
    EXPECT_LT(level->helicopter->getScaleX(), 0) << "facing right";
    EXPECT_EQ(level->dropZoneLeft->getScaleX(), 0);
    EXPECT_FLOAT_EQ(level->dropZoneRight->getScaleX(), 0.7f);
    EXPECT_EQ(s.effectFrames("tap button.mp3").size(), 1u);
}

// One row of the steering table: the start places of jungle and helicopter, the button, and where
// both must stand one step later. At most one of the two moves in a step.
struct StepCase {
    const char* what;
    float L, H;
    Side side;
    float expectedL, expectedH;  // after one step
};

// The limits are tested before the step and a value on the limit still passes, so a step may
// overshoot: 824 goes to 831, 200 to 193, and the jungle from -2930 to -2940. Between its limits
// the jungle scrolls by 10 once the helicopter has reached the middle at 512; before that the
// helicopter moves by 7. Past a limit only the helicopter moves, up to its margin.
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
        // Holding for one frame between down and up makes exactly one step.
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
    // 39 steps reach 823, still within the margin, so a 40th leads to 830; the other 20 frames do
    // nothing.
    s.hold(Side::Right, 60);
    // 550 + 7k first passes 824 at 830.
    EXPECT_NEAR(level->helicopter->getPositionX(), 830, 1e-3);
    // The release sets off a sway that moves the helicopter out and back, so the test waits it out
    // before steering again.
    s.h.stepSeconds(1.2);
    // 46 steps lead from 830 to 508, then the jungle takes over. The remaining 154 steps scroll it
    // to -1532, short of its left limit, so the helicopter stays at 508.
    s.hold(Side::Left, 200);
    EXPECT_NEAR(level->helicopter->getPositionX(), 508, 1e-3);
}

TEST(JungleSteering, TheReleaseRestartsTheBobAndBringsThePanelBack) {
    JungleStage s;
    s.stepTo(kTouchOn);
    ph11_jungleView* level = s.level();
    s.down(kLeftAt);
    s.h.step(3);
    // The tilt runs to -20 over 30 frames, so three frames give about -2.
    EXPECT_NEAR(level->helicopter->getRotation(), -20 * (3.0 / 30), 1.5) << "tilting";
    s.up({500, 400});  // the finger ends elsewhere: still the release
    // The button is back at full size at once, with no press animation left running on it.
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
    // Counted before the refused press, so that it can be shown to add no sound.
    const size_t taps = s.effectFrames("tap button.mp3").size();
    const float x = level->helicopter->getPositionX();
    s.h.stepSeconds(0.5);
    s.hold(Side::Right, 10);
    EXPECT_EQ(s.effectFrames("tap button.mp3").size(), taps);
    EXPECT_NEAR(level->helicopter->getPositionX(), x, 1e-3);
    EXPECT_GT(level->helicopter->getScaleX(), 0) << "still facing left";
    EXPECT_FLOAT_EQ(level->dropZoneLeft->getScaleX(), 0.7f);
    // The person is now on the ladder and the level waits for the winch; steering stays refused in
    // this phase too.
    s.h.stepSeconds(3);
    ASSERT_EQ(level->WinchState, 1);
    s.hold(Side::Left, 10);
    EXPECT_NEAR(level->helicopter->getPositionX(), x, 1e-3);
}

TEST(JungleOpening, IdlePicksEverySixSecondsOnWhateverNodeThePersonHas) {
    fb::SessionOptions options;
    // Each person takes one draw a round, in order, so draw i gives person i its pick i in the
    // first round.
    options.randomValues = {0, 1, 2, 3, 4, 5, 6, 13};  // the first rounds' picks
    JungleStage s(options);
    s.stepTo(6);
    s.h.step(1);
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(s.level()->persons[i]->currentAnimation(1), jungle::kPersons[i].picks[i]);
        EXPECT_EQ(s.level()->persons[i]->queuedAnimations(1), 1u) << "the looped idle behind it";
    }
    // Person 3 on the ladder: the timer reaches the back view, which lacks the names.
    s.stepTo(kTouchOn);
    s.tapHelicopter();
    // The back view replaces the person 3 s after the tap, and this runs on past the pick at 24 s.
    // The missing name must not stop the level; the test looks for the log line that tells of it.
    s.stepTo(24.1);
    bool logged = false;
    for (const std::string& line : s.h.logLines()) {
        logged = logged || line.find("Character_4_S_Back") != std::string::npos;
    }
    EXPECT_TRUE(logged);
}

TEST(JungleOpening, HintsAndTheirEnd) {
    JungleStage s;
    ph11_jungleView* level = s.level();
    s.stepTo(13.9);
    EXPECT_EQ(level->hintArrows[0]->getScaleX(), 0);
    s.stepTo(14.3);
    // The arrow starts at 14 s and grows to 1.3 in 0.5 s, so 0.3 s later it should be at about
    // 0.78.
    EXPECT_NEAR(level->hintArrows[0]->getScaleX(), 1.3f * 0.3f / 0.5f, 0.03f) << "growing as it slides";
    EXPECT_LT(level->hintArrows[0]->getPositionX(), 325) << "sliding out to the left";
    s.stepTo(15.4);
    // The circle pulses, so only its range can be checked.
    EXPECT_GE(level->hintCircle->getScaleX(), 0.5f);
    EXPECT_LE(level->hintCircle->getScaleX(), 0.6f);
    s.stepTo(kTouchOn);
    // The first steering press ends all the hints, the circle over the helicopter included.
    s.hold(Side::Left, 2);
    EXPECT_FALSE(level->hintArrows[0]->isVisible());
    EXPECT_FALSE(level->hintArrows[1]->isVisible());
    EXPECT_EQ(level->hintCircle->getOpacity(), 0);
}

TEST(JungleOpening, BackButtonLeadsToThePetrolLevel) {
    JungleStage s;
    s.stepTo(3);
    // This is 13 s before the level takes touches, so the back button has to work on its own.
    s.tap({160, 700});
    s.h.stepSeconds(1.3);
    EXPECT_EQ(s.h.sceneName(), "Ph3_PetrolFilling");
}

}  // namespace
