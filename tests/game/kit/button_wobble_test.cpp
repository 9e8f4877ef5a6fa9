// The press wobble of navigation and panel buttons.
#include <gtest/gtest.h>

#include "engine/actions/compound.h"
#include "engine/nodes/sprite.h"
#include "game/kit/button_wobble.h"
#include "tests/harness/harness.h"

namespace {

using fb_test::Harness;

// One sample of the button's scale, taken at the end of a wobble step.
struct Pose {
    int frame;  // after the wobble was run
    float x, y;
};

// 0.15 s is nine frames.
const Pose kPoses[] = {{9, 0.95f, 1}, {18, 1, 0.95f}, {27, 0.95f, 1}, {36, 1, 0.95f}, {45, 1, 1}};

class ButtonWobbleTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(h.enterScene([] { return eng::Scene::create(); }));
        button = eng::Sprite::create("wobble_probe.png");
        h.scene()->addChild(button);
        h.step();
    }
    // Declared before the button, which is a plain pointer: the scene keeps the sprite, so it is
    // valid only while that scene lives.
    Harness h;
    eng::Sprite* button = nullptr;
};

TEST_F(ButtonWobbleTest, FiveStepsOfAFifteenthOfASecondAndOneAxisAtATime) {
    eng::ActionInterval* wobble = ButtonWobble();
    EXPECT_NEAR(wobble->duration(), 0.75, 1e-6);
    button->runAction(wobble);
    int at = 0;
    for (const Pose& p : kPoses) {
        // The frames in the table count from the start of the wobble, so only the difference is
        // stepped: 18 - 9 = 9 for the second pose.
        h.step(p.frame - at);
        at = p.frame;
        EXPECT_NEAR(button->getScaleX(), p.x, 1e-5) << "frame " << p.frame;
        EXPECT_NEAR(button->getScaleY(), p.y, 1e-5) << "frame " << p.frame;
    }
    EXPECT_EQ(button->numberOfRunningActions(), 0u);
    // Half-way through the first step only x has moved.
    button->runAction(ButtonWobble());
    // Four of the first step's nine frames, so x must lie strictly between 1 and 0.95.
    h.step(4);
    EXPECT_LT(button->getScaleX(), 1);
    EXPECT_GT(button->getScaleX(), 0.95f);
    EXPECT_EQ(button->getScaleY(), 1);
}

TEST_F(ButtonWobbleTest, RepeatsForeverAndAPressRunsOnTop) {
    button->runAction(eng::RepeatForever::create(ButtonWobble()));
    // Three whole rounds of 45 frames and nine more make 144.
    h.step(45 * 3 + 9);
    EXPECT_NEAR(button->getScaleX(), 0.95f, 1e-5) << "the fourth round is at its first step";
    button->runAction(ButtonWobble());
    EXPECT_EQ(button->numberOfRunningActions(), 2u);
    // Exactly one wobble long, 0.75 s, so the single press has just ended.
    h.step(45);
    EXPECT_EQ(button->numberOfRunningActions(), 1u) << "the press ends, the endless one goes on";
}

}  // namespace
