// The water hose in the bucket and house games: steering, the stretch rule
// with its single-precision clamp, the pour sound, the hand and the jet.
#include <gtest/gtest.h>

#include "engine/media/particles.h"
#include "game/kit/setting_panal.h"
#include "tests/levels/training/timed_fixture.h"

namespace {

using namespace timed_test;

TEST(WaterHoseStretch, Rows) {
    // The pipe picture is 300 high, so the stretch is distance / 800.
    struct Row {
        float scaleBefore;
        double distance;
        float expect;
    };
    const Row rows[] = {
        {1.0f, 880, 1.1f},    // within range: distance over 500 + H
        {1.0f, 400, 1.0f},    // below 1: clamped to 1
        {1.0f, 1200, 1.2f},   // above 1.2: clamped to the single-precision 1.2
        {1.2f, 880, 1.2f},    // the float 1.2 is above the double 1.2: no longer stretched
        {1.1f, 900, 1.125f},  // inside the range it follows the finger
        {0.95f, 900, 0.95f},  // the idle wobble left it below 1: unchanged
        {1.19f, 100, 1.0f},
    };
    Stage s("Ph7_Fill_Bucket", bucketBuildDraws(3));
    WaterHose& hose = s.game<Ph7_Fill_Bucket>()->hose;
    ASSERT_FLOAT_EQ(hose.pipe->getContentSize().height, 300);
    for (const Row& row : rows) {
        SCOPED_TRACE(row.distance);
        hose.pipe->setScaleY(row.scaleBefore);
        hose.last_distance = row.distance;
        hose.stretch();
        EXPECT_FLOAT_EQ(hose.pipe->getScaleY(), row.expect);
    }
}

TEST(WaterHoseSteering, TurnsWithin40DegreesAndTheJetReachesTheFinger) {
    Stage s("ph7_House_Save", houseDraws());
    s.stepTo(kFirstTick);
    WaterHose& hose = s.game<ph7_House_Save>()->hose;
    // Upright from (512, -200): 30 degrees to the right.
    const float dy = 500, dx = dy * std::tan(30 * 3.14159265f / 180);
    s.downAt({512 + dx, -200 + dy});
    EXPECT_NEAR(hose.pipe->getRotation(), 30, 0.01);
    s.h.step();
    const double d = std::sqrt(dx * dx + dy * dy);
    EXPECT_NEAR(hose.jet->getScaleY(), d / (300 / 1.2), 1e-4);
    EXPECT_FLOAT_EQ(hose.jet->getScaleX(), 0.5f);
    // Far to the side (after the pipe's little jump): the angle stays, the jet still reaches.
    s.stepTo(s.h.frame() + 15);
    s.moveTo({1000, 10});
    EXPECT_NEAR(hose.pipe->getRotation(), 30, 0.01);
    s.h.step();
    EXPECT_NEAR(hose.jet->getScaleY(), std::hypot(488.0, 210.0) / 250, 1e-4);
    EXPECT_EQ(hose.marker->getPosition(), eng::Vec2(1000, 10));
    s.upAt({1000, 10});
    EXPECT_EQ(hose.marker->getPosition(), eng::Vec2(0, 0));
    EXPECT_FALSE(hose.jet->isActive());
}

TEST(WaterHosePour, SoundsEvery15SecondsWhileHeld) {
    const struct {
        double held;
        size_t pours;
    } rows[] = {{0.1, 0}, {15.1, 1}, {30.1, 2}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.held);
        Stage s("Ph7_Fill_Bucket", bucketBuildDraws(3));
        s.stepTo(kFirstTick);
        s.downAt({300, 150});
        s.stepTo(s.h.frame() + at(row.held));
        s.upAt({300, 150});
        const auto pours = s.h.eventsWith("effect", "file", "water pour bucket.mp3");
        EXPECT_EQ(pours.size(), row.pours);
        if (!pours.empty()) {
            const unsigned last = pours.back().fields["id"];
            bool stopped = false;
            for (const auto& e : s.h.eventsOf("effect-stop"))
                stopped = stopped || (e.fields["id"] == last && e.frame == s.h.frame());
            EXPECT_TRUE(stopped) << "the release stops the last pour";
        }
    }
}

TEST(WaterHoseHint, TheHandShowsUntilTheFirstTouchAndNeverAgain) {
    Stage s("Ph7_Fill_Bucket", bucketBuildDraws(3));
    WaterHose& hose = s.game<Ph7_Fill_Bucket>()->hose;
    s.stepTo(kTouchOn - 1);
    EXPECT_FALSE(hose.hand->isVisible());
    s.stepTo(kTouchOn + 1);
    EXPECT_TRUE(hose.hand->isVisible());
    s.tapAt({300, 150});
    EXPECT_FALSE(hose.hand->isVisible());
    s.stepTo(s.h.frame() + at(5.5));
    EXPECT_TRUE(hose.hand->isVisible()) << "the idle hint shows it, but where it was parked";
    EXPECT_NEAR(hose.hand->getPositionX(), 10000, 10.01);
    EXPECT_NEAR(hose.hand->getPositionY(), 10000, 10.01);
    EXPECT_GT(hose.pipe->numberOfRunningActions(), 0u) << "the pipe wobbles again";
}

TEST(WaterHosePanel, MovesHideAndTouchEndsShowThePanelAndButtons) {
    Stage s("Ph7_Fill_Bucket", bucketBuildDraws(3));
    s.stepTo(kFirstTick);
    auto* game = s.game<Ph7_Fill_Bucket>();
    s.downAt({300, 150});
    s.moveTo({310, 160});
    EXPECT_FALSE(game->nextItem()->isVisible());
    s.upAt({310, 160});
    EXPECT_TRUE(game->nextItem()->isVisible());
}

}  // namespace
