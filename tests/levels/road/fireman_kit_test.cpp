// The road levels' fire-fighter kit on the wood level: the front animations by
// character, the claps, the truck's idle bob, the iris.
#include <gtest/gtest.h>

#include "tests/levels/road/wood_fixture.h"

namespace wood_test {
namespace {

// Checks the fire-fighter's animations, claps, truck bob and iris by running the wood level and
// calling the shared road methods directly at chosen times. Each test builds its own stage, steps
// the clock and then reads the nodes, the schedule or the recorded sound events. The times sit
// slightly past or between the moments of change, so a frame of rounding does not decide the
// result.
TEST(FiremanKit, FrontAnimationsFollowTheCharacterAndNoneOutsideOneToFour) {
    const struct {
        int fireman;
        const char* clap;
        const char* idle;
    } cases[] = {{1, "clapping_2", "idle"},
                 {2, "Claping_2", "Idle"},
                 {3, "Clapping_2", "Idle"},
                 {4, "Claping_2", "idle"},
                 {0, "", ""},
                 {5, "", ""}};
    // Numbers 0 and 5 have no names, yet the level is still built with them and the clap is still
    // called. Both must leave the track without an animation.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.fireman);
        EXPECT_EQ(frontFiremanAnimations(c.fireman).clap, c.clap);
        EXPECT_EQ(frontFiremanAnimations(c.fireman).idle, c.idle);
        WoodStage s({}, c.fireman);
        Ph5_WoodOnRoad* level = s.level();
        ASSERT_NE(level, nullptr);
        const int track = RoadClearingLevel::kSkeletonTrack;
        EXPECT_EQ(level->front_fireman->currentAnimation(track), c.idle) << "idles from the start";
        level->Char_Front_Clapping(0);
        EXPECT_EQ(level->front_fireman->currentAnimation(track), c.clap);
        s.h.stepSeconds(1.45);
        EXPECT_EQ(level->front_fireman->currentAnimation(track), c.idle) << "back to idle 1.4 s later";
    }
}

TEST(FiremanKit, ClapSoundPlaysSixClapsEachCutOffAtItsEnd) {
    WoodStage s;
    Ph5_WoodOnRoad* level = s.level();
    s.h.stepSeconds(6);
    // Drops the sounds of the first 6 s, so the list below holds only what comes after the direct
    // call.
    s.h.clearEvents();
    level->Clap_Sound(0);
    s.h.stepSeconds(2.5);
    const std::vector<uint64_t> claps = s.effectFrames("clap.mp3");
    ASSERT_EQ(claps.size(), 6u);
    // Six claps have five gaps of 0.31 s, and 5 * 0.31 * 60 is 93 frames, give or take one for
    // rounding.
    EXPECT_NEAR(double(claps.back() - claps.front()), 5 * 0.31 * 60, 1.0);
    size_t stopped = 0;
    for (const auto& clap : s.h.eventsWith("effect", "file", "clap.mp3")) {
        for (const auto& stop : s.h.eventsOf("effect-stop")) {
            // The two defaults differ on purpose: with no id on either event, 0 and 1 do not match
            // and the pair is not counted.
            if (stop.fields.value("id", 0u) == clap.fields.value("id", 1u)) ++stopped;
        }
    }
    EXPECT_EQ(stopped, 6u) << "each clap stopped when its action ends";
}

TEST(FiremanKit, TheTruckBobLeavesTheBodyWhereItWasAndStopsAtSixSeconds) {
    WoodStage s;
    Ph5_WoodOnRoad* level = s.level();
    s.stepTo(4.2);  // the stop's dip is over
    const eng::Vec2 before = level->body_layer->getPosition();
    // These three steps run from 4.2 s to 5.4 s, inside the time the bob is scheduled. The body
    // must be back at its height after each step, so the bob adds up no drift.
    for (int i = 0; i < 3; ++i) {
        s.h.stepSeconds(0.4);
        EXPECT_NEAR(level->body_layer->getPositionY(), before.y, 0.02f);
    }
    EXPECT_TRUE(level->isScheduled(&RoadClearingLevel::Truck_Breathing));
    s.stepTo(6.1);
    EXPECT_FALSE(level->isScheduled(&RoadClearingLevel::Truck_Breathing));
}

TEST(FiremanKit, TheIrisIsClosedFromPointFourToPointFiveAndStaysOnTheLevel) {
    WoodStage s;
    Ph5_WoodOnRoad* level = s.level();
    s.stepTo(1);
    eng::Sprite* iris = level->RoadIris(false);
    EXPECT_EQ(iris->getParent(), level);
    EXPECT_EQ(iris->getZOrder(), RoadClearingLevel::kIrisZ);
    EXPECT_EQ(iris->getPosition(), eng::Vec2(512, 386));
    EXPECT_EQ(iris->getScale(), 17);
    // 0.45 s is the middle of the closed time from 0.4 s to 0.5 s. The next step ends at 1.05 s,
    // when the iris is fully open again.
    s.h.stepSeconds(0.45);
    EXPECT_NEAR(iris->getScale(), 1, 1e-3);
    s.h.stepSeconds(0.6);
    EXPECT_NEAR(iris->getScale(), 17, 1e-3);
    EXPECT_EQ(iris->getPosition(), eng::Vec2(512, 386)) << "not parked";
}

}  // namespace
}  // namespace wood_test
