#pragma once
// The fallen-tree level driven through the harness at exact frames, with the
// touches of a child who does each step right, so that a test can go straight
// to the stage it looks at.
#include <gtest/gtest.h>

#include <stdlib.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "engine/render/render_system.h"
#include "game/app/character_globals.h"
#include "game/levels/road/ph5_wood_on_road.h"
#include "tests/harness/harness.h"

namespace wood_test {

inline uint64_t framesIn(double seconds) { return static_cast<uint64_t>(std::llround(seconds * 60)); }
// A timer or action asked for in a touch handler starts counting at the next frame.
constexpr uint64_t kNextFrame = 1;

// Where the child touches.
const eng::Vec2 kWood{946, 321};
const eng::Vec2 kBackButton{160, 700};
// In the first placement zone, then in the second.
const eng::Vec2 kZoneOne{440, 330}, kZoneTwo{420, 250};
// The saw body's place at which the blade meets a line's start, reached from
// below the right one so that the finger meets none of its checkpoints.
const eng::Vec2 kRightFrom{480, 420}, kRightStart{560, 350}, kLeftStart{393, 327};
const eng::Vec2 kSawHome{417, 150};
// Traces down through each line's three checkpoints.
const eng::Vec2 kRightTraceFrom{550, 312}, kRightTraceTo{550, 225};
const eng::Vec2 kLeftTraceFrom{400, 302}, kLeftTraceTo{400, 235};
// On each piece's wood where it lies after the cuts, and a point in all three
// boxes but on none of them.
const eng::Vec2 kOnPiece[3] = {{330, 290}, {512, 320}, {680, 290}};
const eng::Vec2 kOnNoPiece{420, 300};
// Where the finger puts each piece in its drop zone.
const eng::Vec2 kDropFinger[3] = {{150, 220}, {190, 220}, {950, 270}};
const eng::Vec2 kNowhere{700, 100};

class WoodStage {
public:
    explicit WoodStage(std::vector<uint32_t> draws = std::vector<uint32_t>(40, 0), int fireman = 1)
        : render(startDrawing()), h(options(std::move(draws))) {
        which_fireman = fireman;
        EXPECT_TRUE(h.enterScene("Ph5_WoodOnRoad"));
    }
    ~WoodStage() { which_fireman = 0; }

    // The pieces are picked by drawing them: a GL context like the headless host's.
    static std::unique_ptr<eng::RenderSystem> startDrawing() {
        setenv("LIBGL_ALWAYS_SOFTWARE", "1", 0);
        return eng::RenderSystem::startHeadless(1024, 768);
    }
    bool drawing() const { return render && render->drawing(); }

    static fb::SessionOptions options(std::vector<uint32_t> draws) {
        fb::SessionOptions o;
        o.randomValues = std::move(draws);
        return o;
    }

    Ph5_WoodOnRoad* level() const { return h.layer<Ph5_WoodOnRoad>(); }
    void stepTo(double seconds) { h.session().runUntil(framesIn(seconds)); }
    void tap(eng::Vec2 p) { h.tap(p.x, p.y); }
    void drag(eng::Vec2 from, eng::Vec2 to, double seconds = 0.5) { h.drag(from.x, from.y, to.x, to.y, seconds); }

    // Each stage as the child reaches it; every step waits until touch is on.
    void openFrontView() {
        stepTo(10.2);
        tap(kWood);
        h.stepSeconds(0.8);
    }
    void placeSaw() {
        drag(kZoneOne, kZoneTwo, 0.3);
        h.stepSeconds(2.1);
    }
    void cutRight() {
        drag(kRightFrom, kRightStart);
        h.stepSeconds(0.1);
        drag(kRightTraceFrom, kRightTraceTo);
        h.stepSeconds(1.7);
    }
    void cutLeft() {
        drag(kSawHome, kLeftStart);
        h.stepSeconds(0.1);
        drag(kLeftTraceFrom, kLeftTraceTo);
        h.stepSeconds(1.7);
    }
    void toPieces() {
        openFrontView();
        placeSaw();
        cutRight();
        cutLeft();
        h.stepSeconds(0.5);
    }
    void placePiece(int i) {
        drag(kOnPiece[i], kDropFinger[i]);
        h.stepSeconds(0.6);
        tap(kNowhere);  // the drop's touch end fell in the praise's touch-off
        h.stepSeconds(0.2);
    }

    std::vector<uint64_t> effectFrames(const std::string& file) const {
        std::vector<uint64_t> frames;
        for (const auto& e : h.eventsWith("effect", "file", file)) frames.push_back(e.frame);
        return frames;
    }
    size_t effectCount(const std::string& file) const { return h.eventsWith("effect", "file", file).size(); }

    std::unique_ptr<eng::RenderSystem> render;
    fb_test::Harness h;
};

}  // namespace wood_test
