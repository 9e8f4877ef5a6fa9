#pragma once
// The rock level driven through the harness at exact frames, with the touches
// of a child who does each step right.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "engine/render/render_system.h"
#include "game/app/character_globals.h"
#include "game/levels/road/ph6_rock_on_road.h"
#include "tests/harness/harness.h"

namespace rock_test {

inline uint64_t framesIn(double seconds) { return static_cast<uint64_t>(std::llround(seconds * 60)); }

const eng::Vec2 kRock{875, 344};
// In the switch box and in the handle's box, once the jackhammer is there.
const eng::Vec2 kSwitch{855, 380};
// The finger over the drilling spot (the tip is 140 below it).
const eng::Vec2 kDrill{560, 540};
const eng::Vec2 kNextButton{980, 700};
const eng::Vec2 kNowhere{700, 600};
// Each piece's drop: the finger 50 below the middle of its 20 by 20 spot.
const eng::Vec2 kDropFinger[4] = {{160, 372}, {111, 255}, {943, 317}, {972, 205}};

class RockStage {
public:
    explicit RockStage(std::vector<uint32_t> draws = std::vector<uint32_t>(60, 0), int fireman = 1,
                       const char* banner = nullptr)
        : render(startDrawing()), h(options(std::move(draws))) {
        which_fireman = fireman;
        if (banner) {
            // The squeeze is applied when the level is made: the banner comes first.
            EXPECT_TRUE(h.enterScene("level_screen"));
            h.banner(banner);
            h.step();
            eng::Director::shared().replaceScene(Ph6_RockOnRoad::scene());
            h.step();
            start = h.frame();
        } else {
            EXPECT_TRUE(h.enterScene("Ph6_RockOnRoad"));
        }
    }
    ~RockStage() { which_fireman = 0; }

    static std::unique_ptr<eng::RenderSystem> startDrawing() {
        setenv("LIBGL_ALWAYS_SOFTWARE", "1", 0);
        return eng::RenderSystem::startHeadless(1024, 768);
    }
    static fb::SessionOptions options(std::vector<uint32_t> draws) {
        fb::SessionOptions o;
        o.randomValues = std::move(draws);
        return o;
    }

    Ph6_RockOnRoad* level() const { return h.layer<Ph6_RockOnRoad>(); }
    // Seconds from the level's start.
    void stepTo(double seconds) { h.session().runUntil(start + framesIn(seconds)); }
    void tap(eng::Vec2 p) { h.tap(p.x, p.y); }
    void drag(eng::Vec2 from, eng::Vec2 to, double seconds = 0.5) { h.drag(from.x, from.y, to.x, to.y, seconds); }

    void openFrontView() {
        stepTo(10.2);
        tap(kRock);
        h.stepSeconds(2.9);  // the jackhammer has arrived
    }
    // Down on the switch, then a move every frame over the spot for `seconds`.
    void drill(double seconds, eng::Vec2 at = kSwitch) {
        h.down(0, at.x, at.y);
        const int frames = static_cast<int>(std::lround(seconds * 60));
        for (int i = 0; i < frames; ++i) h.move(0, kDrill.x + static_cast<float>(i % 2) * 2, kDrill.y);
    }
    void toPieces() {
        openFrontView();
        drill(1.8);
        h.up(0, kDrill.x, kDrill.y);
        h.stepSeconds(0.5);
    }
    eng::Vec2 pieceAt(int i) const { return level()->rock_piece[i]->getPosition(); }
    void placePiece(int i) {
        drag(pieceAt(i), kDropFinger[i]);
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
    uint64_t start = 0;
};

}  // namespace rock_test
