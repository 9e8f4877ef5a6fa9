#pragma once
// The burning-building rescue driven through the harness at exact frames.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "game/levels/rescue/ph9_building_view.h"
#include "tests/harness/harness.h"

namespace building_test {

inline uint64_t framesIn(double seconds) { return static_cast<uint64_t>(std::llround(seconds * 60)); }

// View positions (scale 0.95) that bring persons 0 to 3 onto the capture point (512, 380).
const eng::Vec2 kPersonViews[4] = {{90.7f, 244.45f}, {-152.5f, -371.15f}, {-792.8f, -63.35f}, {-1039.8f, -371.15f}};
// Where the pipe is grabbed: inside its box, near the nozzle.
const eng::Vec2 kGrab{512, 200};
// The stage is live from here on.
constexpr double kLiveAt = 9.1;

// Frames of action-timed steps: an action started in a frame takes its first
// step in the next one, and summed frame steps may reach a delay one frame
// late; two frames of slack cover both, a tenth of a second does not.
inline void expectFramesNear(const std::vector<uint64_t>& actual, const std::vector<uint64_t>& expected) {
    ASSERT_EQ(actual.size(), expected.size()) << ::testing::PrintToString(actual);
    for (size_t i = 0; i < actual.size(); ++i) {
        EXPECT_NEAR(static_cast<double>(actual[i]), static_cast<double>(expected[i]), 2) << "entry " << i;
    }
}

class BuildingStage {
public:
    explicit BuildingStage(fb::SessionOptions options = {}) : h(std::move(options)) {
        EXPECT_TRUE(h.enterScene("ph9_buildingView"));
    }
    ph9_buildingView* level() const { return h.layer<ph9_buildingView>(); }
    void stepTo(double seconds) { h.session().runUntil(framesIn(seconds)); }
    void stepToFrame(uint64_t frame) { h.session().runUntil(frame); }

    // The frames an effect started in.
    std::vector<uint64_t> effectFrames(const std::string& file) const {
        return fb_test::framesOf(h.eventsWith("effect", "file", file));
    }
    uint64_t firstEffect(const std::string& file) const {
        auto frames = effectFrames(file);
        return frames.empty() ? 0 : frames.front();
    }

    // One finger: down, one move by `delta` (design units, as on the level
    // layer; `squeeze` scales the screen's vertical motion), up. Returns the
    // frame of the move.
    uint64_t swipe(eng::Vec2 delta, float squeeze = 1) {
        const eng::Vec2 from{512 - delta.x / 2, 384 - delta.y * squeeze / 2};
        const eng::Vec2 to{from.x + delta.x, from.y + delta.y * squeeze};
        h.down(0, from.x, from.y);
        h.move(0, to.x, to.y);
        const uint64_t moved = h.frame();
        h.up(0, to.x, to.y);
        return moved;
    }
    // Pans the view from where it stands to `view` by one move.
    uint64_t panTo(eng::Vec2 view) {
        const eng::Vec2 at = level()->zoomLayer->getPosition();
        return swipe({view.x - at.x, view.y - at.y});
    }

    // The four captures, each as soon as the stage takes people again; the
    // frames of the capturing moves.
    std::vector<uint64_t> rescueAll() {
        std::vector<uint64_t> captures;
        stepTo(kLiveAt + 0.2);
        for (int i = 0; i < 4; ++i) {
            if (i > 0) stepToFrame(captures.back() + framesIn(9) + 2);
            captures.push_back(panTo(kPersonViews[i]));
        }
        return captures;
    }

    // A fire's place on the level layer in the overview.
    static eng::Vec2 overviewPoint(eng::Vec2 p) {
        return {256 + (p.x - 256) * building::kOverviewScale.x, 393 + (p.y - 393) * building::kOverviewScale.y};
    }
    // With the pipe held at `finger`, brings the aim onto fire k: one move that
    // puts the pipe under it, one that lets the aim catch up. Returns the new finger.
    eng::Vec2 aimAt(eng::Vec2 finger, int k) {
        const eng::Vec2 pipe = level()->waterPipe->getPosition();
        const eng::Vec2 want = overviewPoint(building::kFirePoints[k]) - eng::Vec2{0, building::kAimAbovePipe};
        const eng::Vec2 to = finger + (want - pipe);
        h.move(0, to.x, to.y);
        h.move(0, to.x, to.y);
        return to;
    }

    fb_test::Harness h;
};

}  // namespace building_test
