// The burning building's water stage and end: the pipe rises after the zoom
// out, the held pipe's aim puts fires out in three one-second ticks, a release
// stops the water, and the eighth fire ends the level with one medal.
#include <gtest/gtest.h>

#include "game/kit/setting_panal.h"
#include "tests/levels/rescue/building_fixture.h"

namespace {

using namespace building_test;

class BuildingWater : public ::testing::Test {
protected:
    void SetUp() override {
        const auto captures = s.rescueAll();
        last = captures.back();
        zoomOutAt = last + framesIn(11.7);
    }
    // Holds the pipe once touch is back.
    void grab() {
        s.stepToFrame(zoomOutAt + framesIn(3.6));
        s.h.down(0, kGrab.x, kGrab.y);
        finger = kGrab;
    }
    ph9_buildingView* level() { return s.level(); }

    BuildingStage s;
    uint64_t last = 0, zoomOutAt = 0;
    eng::Vec2 finger;
};

TEST_F(BuildingWater, ThePipeRisesAfterTheZoomOut) {
    s.stepToFrame(zoomOutAt + framesIn(1));
    EXPECT_FALSE(level()->isTouchEnabled());
    EXPECT_FALSE(level()->truckFireman->isVisible());
    EXPECT_FALSE(level()->counter.panel->isVisible());
    // The ease covers the delay too: no area (and no grab) until about 3.27 s.
    s.stepToFrame(zoomOutAt + framesIn(3.2));
    EXPECT_LE(level()->waterPipe->getScaleX(), 0);
    s.stepToFrame(zoomOutAt + framesIn(3.35));
    EXPECT_GT(level()->waterPipe->getScaleX(), 0);
    s.stepToFrame(zoomOutAt + framesIn(3.6));
    EXPECT_TRUE(level()->isTouchEnabled());
    EXPECT_EQ(level()->zoomLayer->getPosition(), (eng::Vec2{0, 0}));
    EXPECT_FLOAT_EQ(level()->zoomLayer->getScaleX(), 0.334f);
    EXPECT_FALSE(level()->truck->isVisible());
    EXPECT_FALSE(level()->ladderStageLive());
}

TEST_F(BuildingWater, ATouchOffThePipeDoesNothing) {
    s.stepToFrame(zoomOutAt + framesIn(3.6));
    s.h.down(0, 512, 300);  // above the pipe's box
    s.h.move(0, 400, 300);
    s.h.up(0, 400, 300);
    EXPECT_EQ(level()->pipeDrag, -1);
    EXPECT_EQ(level()->zoomLayer->getPosition(), (eng::Vec2{0, 0}));
    EXPECT_TRUE(s.effectFrames("fire water.mp3").empty());
}

TEST_F(BuildingWater, AFreshFireGoesOutAtTheThirdTick) {
    grab();
    EXPECT_EQ(level()->pipeDrag, 1);
    EXPECT_EQ(level()->waterPipe->numberOfRunningActions(), 0u) << "the pulse stops";
    finger = s.aimAt(finger, 4);
    const uint64_t hit = s.h.frame();
    EXPECT_EQ(level()->currentFire, 4);
    // The click and the loop came with the first move of the drag.
    EXPECT_EQ(s.effectFrames("Other button.mp3").size(), 1u);
    EXPECT_EQ(s.effectFrames("fire water.mp3"), (std::vector<uint64_t>{hit - 1}));
    s.stepToFrame(hit + framesIn(1) + 1);
    EXPECT_TRUE(level()->fireSmoke[4]->isActive()) << "the smoke starts at the first tick";
    s.stepToFrame(hit + framesIn(2) + 1);
    EXPECT_EQ(level()->fireOut[4], 0);
    EXPECT_GT(level()->fires[4]->getScaleX(), 0.33f);
    s.stepToFrame(hit + framesIn(3) - 1);
    EXPECT_EQ(level()->fireOut[4], 0);
    s.stepToFrame(hit + framesIn(3) + 1);
    EXPECT_EQ(level()->fireOut[4], 1);
    EXPECT_FALSE(level()->fireSmoke[4]->isActive());
    const uint64_t out = hit + framesIn(3);
    s.stepToFrame(out + framesIn(1.5));
    expectFramesNear({s.effectFrames("dress up sparkle.mp3").back()}, {out + framesIn(0.5)});
    // Ticks after it went out change nothing.
    s.stepToFrame(out + framesIn(4));
    EXPECT_FALSE(level()->fires[4]->isVisible());
    EXPECT_EQ(level()->fireOut[4], 1);
    for (int k = 0; k < 8; ++k) {
        if (k != 4) {
            EXPECT_EQ(level()->fireOut[k], 0) << k;
        }
    }
}

TEST_F(BuildingWater, ReleaseStopsTheWaterAndAHalfDousedFireKeepsItsSize) {
    grab();
    finger = s.aimAt(finger, 0);
    const uint64_t hit = s.h.frame();
    s.stepToFrame(hit + framesIn(1.5));
    s.h.up(0, finger.x, finger.y);
    const unsigned loopId = s.h.eventsWith("effect", "file", "fire water.mp3").front().fields["id"];
    EXPECT_FALSE(s.h.eventsWhere([&](const fb_test::RecordedEvent& e) {
                        return e.type == "effect-stop" && e.fields["id"] == loopId;
                    })
                     .empty());
    EXPECT_FALSE(level()->isScheduled(&ph9_buildingView::wtrIntrsect));
    EXPECT_EQ(level()->currentFire, -1);
    EXPECT_EQ(level()->pipeDrag, 0);
    EXPECT_EQ(level()->waterPipe->getPosition(), (eng::Vec2{512, 50}));
    EXPECT_EQ(level()->waterPipe->numberOfRunningActions(), 1u) << "pulsing again";
    s.stepToFrame(hit + framesIn(4));
    const float kept = level()->fires[0]->getScaleX();
    EXPECT_NEAR(kept, 0.67f, 1e-4);
    EXPECT_EQ(level()->fireOut[0], 0);
    // Held again: two more ticks put it out.
    s.h.down(0, kGrab.x, kGrab.y);
    finger = s.aimAt(kGrab, 0);
    const uint64_t again = s.h.frame();
    EXPECT_EQ(s.effectFrames("fire water.mp3").size(), 2u) << "a new loop for the new drag";
    s.stepToFrame(again + framesIn(2) + 1);
    EXPECT_EQ(level()->fireOut[0], 1);
}

TEST_F(BuildingWater, TheCurrentFireBurnsDownAfterTheAimLeavesIt) {
    grab();
    finger = s.aimAt(finger, 1);
    const uint64_t hit = s.h.frame();
    // The aim moves to open sky: fire 1 stays current.
    s.h.move(0, finger.x + 200, finger.y + 200);
    s.h.move(0, finger.x + 200, finger.y + 200);
    EXPECT_EQ(level()->currentFire, 1);
    s.stepToFrame(hit + framesIn(3) + 1);
    EXPECT_EQ(level()->fireOut[1], 1);
}

TEST_F(BuildingWater, EightFiresOutEndTheLevelWithOneMedal) {
    grab();
    std::vector<uint64_t> outs;
    for (int k = 0; k < 8; ++k) {
        finger = s.aimAt(finger, k);
        ASSERT_EQ(level()->currentFire, k);
        ASSERT_TRUE(s.h.stepUntil([&] { return level()->fireOut[k] == 1; }, 3.2)) << k;
        outs.push_back(s.h.frame());
    }
    // Three ticks apart: the rhythm of the first hit goes on through the drag.
    for (size_t k = 1; k < outs.size(); ++k) EXPECT_EQ(outs[k] - outs[k - 1], framesIn(3)) << k;
    const uint64_t end = outs.back() + framesIn(1);
    s.stepToFrame(end + 1);
    EXPECT_TRUE(level()->levelEnded());
    EXPECT_FALSE(level()->isTouchEnabled());
    EXPECT_EQ(level()->waterPipe->getScaleX(), 0);
    EXPECT_TRUE(level()->truckFireman->isVisible());
    s.stepToFrame(end + framesIn(2));
    // The finger held through the end keeps the water loop until the celebration stops every effect.
    EXPECT_EQ(s.h.eventsOf("effects-stop-all").size(), 1u);
    expectFramesNear(s.effectFrames("particle 2.mp3"), {end + framesIn(1)});
    expectFramesNear(s.effectFrames("LOOK THE FIRE IS EXTINGUISHED .mp3"), {end + framesIn(1)});
    s.stepToFrame(end + framesIn(10) + 2);
    const auto medals = s.h.eventsWhere([](const fb_test::RecordedEvent& e) {
        return e.type == "setting" && e.fields["key"].get<std::string>().rfind("giveAward_", 0) == 0 && e.frame > 0;
    });
    ASSERT_EQ(medals.size(), 1u);
    EXPECT_NEAR(static_cast<double>(medals[0].frame), static_cast<double>(end + framesIn(10)), 1);
    EXPECT_NEAR(level()->truck->getPositionX(), 3380, 20) << "the truck drove off";
    // A later praise does not end the level again; the next button leads to the water level.
    s.stepToFrame(end + framesIn(16.5));
    EXPECT_TRUE(level()->nextItem()->isVisible());
    s.h.up(0, finger.x, finger.y);  // the level's touch is off: only the finger goes
    EXPECT_EQ(level()->pipeDrag, 1);
    s.h.tap(980, 700);
    s.h.stepSeconds(1.3);
    EXPECT_EQ(s.h.sceneName(), "ph2_waterfilling");
}

TEST_F(BuildingWater, TicksTable) {
    // Each tick takes the current fire a stage down; the third puts it out.
    struct Tick {
        float scale;
        int opacity;
        bool smoke;
        int out;
    };
    const Tick ticks[] = {{0.67f, 170, true, 0}, {0.34f, 85, true, 0}, {0, 0, false, 1}};
    grab();
    for (int n = 1; n <= 3; ++n) {
        SCOPED_TRACE(n);
        const Tick& t = ticks[n - 1];
        // One tick per hold: the release stops the ticks, the fire keeps what the tick gave it.
        if (n > 1) s.h.down(0, kGrab.x, kGrab.y);
        finger = s.aimAt(kGrab, 6);
        const uint64_t hit = s.h.frame();
        s.stepToFrame(hit + framesIn(1) + 1);
        s.h.up(0, finger.x, finger.y);
        s.h.stepSeconds(1.2);
        EXPECT_NEAR(level()->fires[6]->getScaleX(), t.scale, 1e-3);
        EXPECT_EQ(level()->fires[6]->getOpacity(), t.opacity);
        EXPECT_EQ(level()->fireSmoke[6]->isActive(), t.smoke);
        EXPECT_EQ(level()->fireOut[6], t.out);
    }
    EXPECT_FALSE(level()->fires[6]->isVisible());
}

TEST_F(BuildingWater, RingHintsWhileThePipeIsHeld) {
    grab();
    s.h.step(12);
    for (int k = 0; k < 8; ++k)
        EXPECT_EQ(level()->fireRings[k]->ring_sprite->getPosition(), building::kFirePoints[k]) << k;
    finger = s.aimAt(finger, 2);
    const uint64_t hit = s.h.frame();
    // Fire 2 goes out at the third tick; its ring hides with the praise 1 s later.
    s.stepToFrame(hit + framesIn(3.5));
    EXPECT_EQ(level()->fireRings[2]->ring_sprite->getPosition(), building::kFirePoints[2]);
    s.stepToFrame(hit + framesIn(4) + 1);
    EXPECT_EQ(level()->fireRings[2]->ring_sprite->getPosition(), (eng::Vec2{10000, 100000}));
    EXPECT_EQ(level()->fireRings[3]->ring_sprite->getPosition(), building::kFirePoints[3]);
    s.h.up(0, finger.x, finger.y);
    for (int k = 0; k < 8; ++k) {
        EXPECT_EQ(level()->fireRings[k]->ring_sprite->getPosition(), (eng::Vec2{10000, 100000})) << k;
    }
}

TEST_F(BuildingWater, TwoFiresInTheAimTheHigherIndexIsCurrent) {
    grab();
    // Fire 5 moved by hand next to fire 4, both inside the 30-unit aim.
    level()->fires[5]->setPosition(building::kFirePoints[4] + eng::Vec2{20, 0});
    finger = s.aimAt(finger, 4);
    EXPECT_EQ(level()->currentFire, 5);
}

TEST_F(BuildingWater, ReleaseAfterTheEighthFireLeavesThePipeForTheEnd) {
    grab();
    for (int k = 0; k < 8; ++k) {
        finger = s.aimAt(finger, k);
        ASSERT_TRUE(s.h.stepUntil([&] { return level()->fireOut[k] == 1; }, 3.2)) << k;
    }
    const eng::Vec2 pipe = level()->waterPipe->getPosition();
    s.h.up(0, finger.x, finger.y);
    EXPECT_EQ(level()->waterPipe->getPosition(), pipe);
    EXPECT_EQ(level()->pipeDrag, 1);
    EXPECT_FALSE(level()->levelEnded());
    ASSERT_TRUE(s.h.stepUntil([&] { return level()->levelEnded(); }, 1.1));
    EXPECT_EQ(level()->waterPipe->getPosition(), building::kFarAway);
    // After the end no touch of the level does anything.
    s.h.down(0, 512, 384);
    s.h.move(0, 600, 400);
    s.h.up(0, 600, 400);
    EXPECT_EQ(level()->waterPipe->getPosition(), building::kFarAway);
}

}  // namespace
