// The medal overlay on the stage: its timeline (medal panel, stripe, board,
// sparkle), the catch-all item that keeps touches from the level until its
// panel has shrunk away, the back key left to the level, and the banner
// squeeze applied inside the level's own.
#include <cmath>

#include "engine/media/label.h"
#include "engine/media/particles.h"
#include "game/bridge/host_bridge.h"
#include "tests/game/medal/medal_fixture.h"

namespace medal_test {
namespace {

using eng::Vec2;

// The draw is scripted, so the tests know which medal they get: the value 2 from the random source
// gives medal 3. Times in the tests are seconds since the overlay was added.
class MedalOverlay : public MedalStage {
protected:
    // The base set-up has to come first, because addOverlay attaches to the level, which is null
    // until the scene is entered.
    void SetUp() override {
        MedalStage::SetUp();
        overlay = addOverlay({2});  // medal 3
        ASSERT_NE(overlay, nullptr);
        created = frame();
    }
    // Takes an absolute time and steps just the difference, so frames used by taps in between do
    // not shift the timeline. After stepTo(0.5), stepTo(1) steps 60 - 30 = 30 frames. Rounding
    // keeps a time such as 4 - 1/60 on frame 239. Times within one test must not go backwards.
    void stepTo(double seconds) {
        step(static_cast<int>(std::lround(seconds * 60)) - static_cast<int>(frame() - created));
    }

    // Where the level's touch handlers saw taps, after tapping each point.
    size_t tapsReachingLevel(const std::vector<Vec2>& points) {
        // Clearing both lists limits the count to this call: 0 means the overlay took every tap,
        // points.size() means none was held back.
        level->began.clear();
        level->ended.clear();
        for (Vec2 p : points) h.tap(p.x, p.y);
        EXPECT_EQ(level->began.size(), level->ended.size());
        return level->began.size();
    }

    Achiment_screen* overlay = nullptr;
    uint64_t created = 0;
};

// The centre, four points 5 units inside the corners of the 1024 x 768 screen, and two near the
// top.
const std::vector<Vec2> kScreenPoints = {{512, 384}, {5, 5}, {1019, 763}, {5, 763}, {1019, 5}, {960, 700}, {160, 700}};

// No frame is stepped after the overlay is added, so the zero panel scales checked here are the
// state before the growth begins.
TEST_F(MedalOverlay, PanelsAndPicturesStandWhereTheyBelong) {
    EXPECT_EQ(overlay->Panel_A->getZOrder(), 1000000);
    EXPECT_EQ(overlay->Panel_B->getZOrder(), 10000000);
    for (eng::Layer* panel : {overlay->Panel_A, overlay->Panel_B}) {
        EXPECT_EQ(panel->getParent(), overlay);
        EXPECT_EQ(panel->getPosition(), Vec2(0, -40));
        EXPECT_EQ(panel->getContentSize().width, 1024);
        EXPECT_EQ(panel->getContentSize().height, 768);
        EXPECT_EQ(panel->getScaleX(), 0);
        EXPECT_EQ(panel->getScaleY(), 0);
    }
    EXPECT_EQ(overlay->transparent_item->getTag(), 1000);
    EXPECT_FALSE(overlay->transparent_item->hasCallback());
    EXPECT_FLOAT_EQ(overlay->transparent_item->getScaleX(), 1);
    EXPECT_FLOAT_EQ(overlay->transparent_item->getScaleY(), 1.3f);
    EXPECT_EQ(overlay->transparent_menu->getPosition(), Vec2(512, 384));
    EXPECT_EQ(overlay->transparent_menu->getParent(), overlay->Panel_A);
    EXPECT_EQ(overlay->stripe->getPosition(), Vec2(512, 384));
    // These arrays are indexed by medal number, starting at 1. Label, badge and board medal are
    // nested, so the label's (25, 22) is measured inside its badge.
    for (int i = 1; i <= Achiment_screen::kMedalCount; ++i) {
        EXPECT_EQ(overlay->medal[i]->getPosition(), Vec2(510, 390));
        EXPECT_EQ(overlay->badge[i]->getParent(), overlay->board_medal[i]);
        EXPECT_EQ(overlay->count_label[i]->getParent(), overlay->badge[i]);
        EXPECT_EQ(overlay->count_label[i]->getPosition(), Vec2(25, 22));
        EXPECT_EQ(overlay->count_label[i]->getZOrder(), 2);
        EXPECT_EQ(overlay->count_label[i]->getFontName(), "debussy");
        EXPECT_EQ(overlay->count_label[i]->getFontSize(), 35);
        EXPECT_EQ(overlay->shadow[i]->getPosition(), overlay->board_medal[i]->getPosition());
    }
    // The badge offset differs between medals, 100 high on the first and 90 on the ninth, so it
    // cannot be treated as one shared constant.
    EXPECT_EQ(overlay->board_medal[1]->getPosition(), Vec2(467, 640));
    EXPECT_EQ(overlay->badge[1]->getPosition(), Vec2(190, 100));
    EXPECT_EQ(overlay->board_medal[9]->getPosition(), Vec2(902, 305));
    EXPECT_EQ(overlay->badge[9]->getPosition(), Vec2(190, 90));
    // The sparkle waits, unlit, on the drawn medal's place.
    EXPECT_EQ(overlay->sparkle->getParent(), overlay->Panel_B);
    EXPECT_EQ(overlay->sparkle->getZOrder(), 10000);
    // This place belongs to medal 3, so it has to change along with the draw scripted in SetUp.
    EXPECT_EQ(overlay->sparkle->getPosition(), Vec2(897, 641));
    EXPECT_EQ(overlay->sparkle->sourceFile(), "toolComplete.plist");
    EXPECT_FALSE(overlay->sparkle->isActive());
}

// The steps overlap: the medal panel grows until 1 s, the stripe turns from 1 s to 2.5 s, the
// board grows from 2.3 s to 3.3 s, and the sparkle starts at 4 s. At 1.75 s the stripe is 0.75 s
// into its 1.5 s turn, hence 180 degrees.
TEST_F(MedalOverlay, MedalGrowsStripeTurnsBoardGrowsThenTheMedalSparkles) {
    // Frame times add up to the action times within float rounding.
    constexpr float kSliver = 1e-3f;
    stepTo(0.5);
    EXPECT_GT(overlay->Panel_A->getScaleY(), 0.5f);
    EXPECT_NEAR(overlay->stripe->getRotation(), 0, kSliver);
    stepTo(1);
    EXPECT_FLOAT_EQ(overlay->Panel_A->getScaleX(), 1.1f);
    EXPECT_FLOAT_EQ(overlay->Panel_A->getScaleY(), 1.3f);
    EXPECT_NEAR(overlay->stripe->getRotation(), 0, kSliver);
    stepTo(1.75);
    EXPECT_NEAR(overlay->stripe->getRotation(), 180, kSliver);
    // Pins the board's start to one frame: still flat at frame 138, visibly open at 139.
    stepTo(2.3);
    EXPECT_NEAR(overlay->Panel_B->getScaleY(), 0, kSliver);
    step();
    EXPECT_GT(overlay->Panel_B->getScaleY(), 0.01f);
    stepTo(2.5);
    EXPECT_NEAR(overlay->stripe->getRotation(), 360, kSliver);
    stepTo(3.3);
    EXPECT_FLOAT_EQ(overlay->Panel_B->getScaleX(), 1);
    EXPECT_FLOAT_EQ(overlay->Panel_B->getScaleY(), 1.1f);

    // Returns the frames at which the sound played, so one list shows both how often and when.
    auto sparkleSounds = [this] {
        std::vector<uint64_t> frames;
        for (const auto& e : h.eventsOf("effect")) {
            if (e.fields.value("file", "") == "medals give sparkle.mp3") frames.push_back(e.frame);
        }
        return frames;
    };
    // Frame 239, the last one before the sparkle is due at frame 240.
    stepTo(4 - 1.0 / 60);
    EXPECT_FALSE(overlay->sparkle->isActive());
    EXPECT_TRUE(sparkleSounds().empty());
    step();
    EXPECT_TRUE(overlay->sparkle->isActive());
    EXPECT_EQ(sparkleSounds(), std::vector<uint64_t>{created + 240});
    stepTo(10);
    EXPECT_EQ(sparkleSounds().size(), 1u);                      // once only
    EXPECT_NEAR(overlay->stripe->getRotation(), 360, kSliver);  // it turns once only
}

TEST_F(MedalOverlay, CatchAllTakesEveryTouchWhileShownAndNoneOnceShrunk) {
    stepTo(1);
    EXPECT_EQ(tapsReachingLevel(kScreenPoints), 0u);
    stepTo(5);  // the board over it changes nothing
    EXPECT_EQ(tapsReachingLevel(kScreenPoints), 0u);

    overlay->shrinkPanels();
    const uint64_t shrinkStarted = frame();
    step(30);
    EXPECT_EQ(tapsReachingLevel({{512, 384}}), 0u);  // still shrinking
    // Counts from the frame where the shrink began, since the taps above may have used frames of
    // their own.
    step(static_cast<int>(shrinkStarted + 60 - frame()));
    EXPECT_EQ(overlay->Panel_A->getScaleX(), 0);
    EXPECT_EQ(overlay->Panel_A->getScaleY(), 0);
    EXPECT_EQ(overlay->Panel_B->getScaleY(), 0);
    EXPECT_EQ(tapsReachingLevel(kScreenPoints), kScreenPoints.size());
    // The overlay stays, invisible, on the level.
    EXPECT_EQ(overlay->getParent(), level);
    // Runs well past the timeline to show that nothing grows back later.
    stepTo(20);
    EXPECT_EQ(overlay->Panel_A->getScaleY(), 0);
    EXPECT_EQ(tapsReachingLevel({{512, 384}}), 1u);
}

// The shrink comes at 1 s, before the board's growth is due at 2.3 s. By 6 s that growth would
// long have finished had it stayed scheduled.
TEST_F(MedalOverlay, EarlyShrinkKeepsThePendingBoardFromGrowingBack) {
    stepTo(1);
    overlay->shrinkPanels();
    stepTo(6);
    EXPECT_EQ(overlay->Panel_A->getScaleY(), 0);
    EXPECT_EQ(overlay->Panel_B->getScaleX(), 0);
    EXPECT_EQ(overlay->Panel_B->getScaleY(), 0);
    EXPECT_EQ(tapsReachingLevel({{512, 384}, {700, 600}}), 2u);
}

TEST_F(MedalOverlay, BackKeyStaysWithTheLevel) {
    EXPECT_FALSE(overlay->isKeypadEnabled());
    stepTo(2);
    h.back();
    EXPECT_EQ(level->backKeys, 1);
}

TEST_F(MedalOverlay, OwnTouchHandlersOnlyRecordThePoint) {
    // A touch that no menu claims still reaches the overlay's own handlers.
    overlay->shrinkPanels();
    // By now the catch-all has shrunk to nothing with its panel, so no menu claims the tap.
    stepTo(3);
    h.tap(300, 200);
    EXPECT_EQ(overlay->touch_point, Vec2(300, 200));
    // The overlay's handler records the point without swallowing the touch, so the level sees it
    // as well.
    EXPECT_EQ(level->began.size(), 1u);
}

// Builds on MedalStage directly because the banner values must be set before the overlay is
// created.
class MedalOverlaySqueeze : public MedalStage {
protected:
    // These globals outlive the test, so the unsqueezed values are put back for the tests that
    // follow.
    void TearDown() override {
        ScalePixels.store(100);
        IsScaleWithAnimation.store(false);
    }
};

TEST_F(MedalOverlaySqueeze, OverlaySqueezesItselfInsideTheSqueezedLevel) {
    ScalePixels.store(80);
    // Puts the level in the pose of an 80 percent squeeze by hand, then raises the flag for the
    // overlay to consume.
    level->setAnchorPoint({0.5f, 1});
    level->setScaleY(0.8f);
    IsScaleWithAnimation.store(true);
    Achiment_screen* overlay = addOverlay({0});
    ASSERT_NE(overlay, nullptr);
    EXPECT_EQ(overlay->getAnchorPoint(), Vec2(0.5f, 1));
    EXPECT_FLOAT_EQ(overlay->getScaleY(), 0.8f);
    EXPECT_FLOAT_EQ(overlay->getScaleX(), 1);
    EXPECT_FALSE(IsScaleWithAnimation.load());
    // The top edge stays; the overlay's own height is 0.8 of 0.8 of the screen.
    Vec2 top = overlay->convertToWorldSpace({0, 768});
    Vec2 bottom = overlay->convertToWorldSpace({0, 0});
    // The two squeezes multiply: 768 * 0.8 * 0.8 = 491.52, which puts the bottom edge at 276.48.
    EXPECT_NEAR(top.y, 768, 1e-3);
    EXPECT_NEAR(top.y - bottom.y, 768 * 0.64f, 1e-2);

    // A new banner value while it shows: a 0.5 s scale, pivoting on the bottom.
    ScalePixels.store(-90);
    IsScaleWithAnimation.store(true);
    // One frame is enough to move the pivot and consume the flag; the scale itself needs the 30
    // frames stepped below.
    step();
    EXPECT_EQ(overlay->getAnchorPoint(), Vec2(0.5f, 0));
    EXPECT_FALSE(IsScaleWithAnimation.load());
    step(30);
    EXPECT_FLOAT_EQ(overlay->getScaleY(), 0.9f);
    EXPECT_FLOAT_EQ(overlay->getScaleX(), 1);
}

}  // namespace
}  // namespace medal_test
