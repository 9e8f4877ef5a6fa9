#pragma once
// The jungle rescue driven through the harness at exact frames, with a
// recorder that can write what it played as a headless script.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "game/levels/rescue/ph11_jungle_view.h"
#include "tests/harness/harness.h"

namespace jungle_test {

inline uint64_t framesIn(double seconds) { return static_cast<uint64_t>(std::llround(seconds * 60)); }

const eng::Vec2 kLeftAt{70, 70}, kRightAt{950, 70}, kWinchAt{920, 300};
// Touch comes on in this frame's timers: a tap must come after it.
constexpr double kTouchOn = 16.1;

enum class Side { Left, Right };

class JungleStage {
public:
    explicit JungleStage(fb::SessionOptions options = {}) : h(std::move(options)) {
        EXPECT_TRUE(h.enterScene("ph11_jungleView"));
    }
    ph11_jungleView* level() const { return h.layer<ph11_jungleView>(); }
    void stepTo(double seconds) { h.session().runUntil(framesIn(seconds)); }
    void stepToFrame(uint64_t frame) { h.session().runUntil(frame); }

    std::vector<uint64_t> effectFrames(const std::string& file) const {
        return fb_test::framesOf(h.eventsWith("effect", "file", file));
    }

    // Input, each written down as a script line at the tick it lands in.
    void down(eng::Vec2 p) {
        note("down 0", p);
        h.down(0, p.x, p.y);
    }
    void move(eng::Vec2 p) {
        note("move 0", p);
        h.move(0, p.x, p.y);
    }
    void up(eng::Vec2 p) {
        note("up 0", p);
        h.up(0, p.x, p.y);
    }
    void tap(eng::Vec2 p) {
        note("tap", p);
        h.tap(p.x, p.y);
    }

    // Holds a steering button for `frames` frames after the press.
    void hold(Side side, int frames) {
        const eng::Vec2 at = side == Side::Left ? kLeftAt : kRightAt;
        down(at);
        h.step(frames);
        up(at);
    }
    // The centre of the active drop zone, in level-layer x.
    float zoneCentre() const {
        ph11_jungleView* l = level();
        const eng::Sprite* zone = l->dropZoneLeft->getScaleX() > 0 ? l->dropZoneLeft : l->dropZoneRight;
        return zone->getPositionX();
    }
    // Steers until the zone's centre is over jungle x `target` (one step
    // either side), then lets go and waits for the sway to settle.
    bool steerOver(float target) {
        ph11_jungleView* l = level();
        const auto offset = [&] { return target + l->jungleLayer->getPositionX() - zoneCentre(); };
        const Side side = offset() < 0 ? Side::Left : Side::Right;
        const eng::Vec2 at = side == Side::Left ? kLeftAt : kRightAt;
        down(at);
        // Facing is set by the press; the steps of the held frames follow.
        const bool reached = h.stepUntil([&] { return std::fabs(offset()) <= 12; }, 30);
        up(at);
        h.stepSeconds(1.2);
        return reached;
    }
    void tapHelicopter() {
        const eng::Vec2 p = level()->helicopter->getPosition();
        tap({p.x, 540});
    }
    // Lets the person picked last take hold and lifts them with one winch move.
    void lift() {
        ph11_jungleView* l = level();
        ASSERT_TRUE(h.stepUntil([&] { return l->WinchState == 1; }, 4));
        down(kWinchAt);
        move(kWinchAt + eng::Vec2{5, 0});
        up(kWinchAt + eng::Vec2{5, 0});
        ASSERT_TRUE(h.stepUntil([&] { return !l->ladderBusy; }, 5));
    }
    // Waits for touch to come back after a pour.
    void waitForTouch() {
        ph11_jungleView* l = level();
        ASSERT_TRUE(h.stepUntil([&] { return l->isTouchEnabled(); }, 5));
        h.step(2);
    }

    std::string script() const { return script_; }

    fb_test::Harness h;

private:
    void note(const char* what, eng::Vec2 p) {
        char line[128];
        std::snprintf(line, sizeof line, "%.4f  %s %.3f %.3f\n", static_cast<double>(h.frame() + 1) / 60, what, p.x,
                      p.y);
        script_ += line;
    }
    std::string script_;
};

}  // namespace jungle_test
