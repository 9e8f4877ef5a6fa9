#pragma once
// The haul level driven through the harness: the level opened by name, the
// touches of its main path at the places the level gives its sprites, and
// small readers for the sounds and the stages.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "game/app/character_globals.h"
#include "game/kit/level_globals.h"
#include "game/levels/road/ph8_truck_view.h"
#include "tests/harness/harness.h"

namespace haul_test {

inline uint64_t ticks(double seconds) { return static_cast<uint64_t>(std::llround(seconds * 60)); }

// Where the child touches.
const eng::Vec2 kPumpAt{450, 500};
const eng::Vec2 kRightDrop{540, 240}, kRightStroke{570, 405};
const eng::Vec2 kLeftDrop{110, 240}, kLeftStroke{177, 401};
const eng::Vec2 kPipeAt[5] = {{596, 111}, {387, 176}, {333, 152}, {388, 109}, {131, 124}};
const eng::Vec2 kPipeDrop{448, 502};
const eng::Vec2 kTieHandAt{750, 330};
const eng::Vec2 kCrane1{886, 565}, kCrane2{787, 631};
const eng::Vec2 kHookAt{709, 560}, kHookTarget{662, 390};
const eng::Vec2 kHookedOnScreen{700, 425};
const eng::Vec2 kNextAt{960, 700}, kBackAt{160, 700};

class HaulStage {
public:
    explicit HaulStage(fb::SessionOptions options = {}, int fireman = 1) : h(std::move(options)) {
        which_fireman = fireman;
        which_character = fireman;
        EXPECT_TRUE(h.enterScene("ph8_truckView"));
    }
    ~HaulStage() { which_fireman = 0; }

    ph8_truckView* level() const { return h.layer<ph8_truckView>(); }
    void at(double seconds) { h.session().runUntil(ticks(seconds)); }
    void tap(eng::Vec2 p) { h.tap(p.x, p.y); }
    void drag(eng::Vec2 from, eng::Vec2 to, double seconds = 0.5) { h.drag(from.x, from.y, to.x, to.y, seconds); }

    std::vector<uint64_t> effectFrames(const std::string& file) const {
        std::vector<uint64_t> frames;
        for (const auto& e : h.eventsWith("effect", "file", file)) frames.push_back(e.frame);
        return frames;
    }
    size_t effectCount(const std::string& file) const { return h.eventsWith("effect", "file", file).size(); }

    // The stages of the main path, each at its earliest sure time. The pump
    // is tapped and dragged in one touch: a tap alone ends on the pump and
    // sends it back.
    void pumpRightTyre() {
        at(29);
        drag(kPumpAt, kRightDrop);
        for (double t : {30.0, 31.1, 32.2}) {
            at(t);
            tap(kRightStroke);
        }
    }
    void pumpLeftTyre() {
        at(34);
        drag(kPumpAt, kLeftDrop);
        for (double t : {35.0, 36.1, 37.2}) {
            at(t);
            tap(kLeftStroke);
        }
    }
    void loadPipes() {
        for (int i = 0; i < 5; ++i) {
            at(43 + i);
            drag(kPipeAt[i], kPipeDrop);
        }
    }
    void tie() {
        at(49.5);
        tap(kTieHandAt);
    }
    void lowerCrane() {
        at(56.5);
        tap(kCrane1);
        at(58.5);
        tap(kCrane2);
    }
    void hook() {
        at(60);
        drag(kHookAt, kHookTarget);
    }
    void playToHooked() {
        pumpRightTyre();
        pumpLeftTyre();
        loadPipes();
        tie();
        lowerCrane();
        hook();
    }

    fb_test::Harness h;
};

}  // namespace haul_test
