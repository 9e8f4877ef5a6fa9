#pragma once
// The water level under the harness: its gestures as the child makes them
// (a swipe is one touch: down in the start zone, one move, up), the whole main
// path as a table of them, and readers for what the level holds.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/base/random.h"
#include "game/kit/achiment_screen.h"
#include "game/kit/setting_panal.h"
#include "game/levels/station/ph2_waterfilling.h"
#include "tests/harness/harness.h"

namespace water_test {

inline uint64_t framesIn(double seconds) { return static_cast<uint64_t>(std::llround(seconds * 60)); }

// Random draws the level makes at start: the seven butterfly targets.
inline std::vector<uint32_t> butterflyDraws() { return {10, 20, 30, 1, 2, 3, 4}; }

// Where the child touches.
const eng::Vec2 kYardSource{185, 295};
const eng::Vec2 kUpperStart{250, 560};  // in the upper zone only
const eng::Vec2 kLowerStart{250, 470};  // in the lower zone only
const eng::Vec2 kDownEnd{250, 500};     // a 15- or 20-unit square here meets the lower zone
const eng::Vec2 kUpEnd{250, 520};       // and here the upper zone
const eng::Vec2 kNewValveRest{484, 178};
const eng::Vec2 kNewValveDrop{260, 450};  // held 70 above: its box meets (255, 516, 5, 5)
const eng::Vec2 kDoor{844, 314};
const eng::Vec2 kDoorOpen{944, 314};
const eng::Vec2 kCapOn{845, 319};
const eng::Vec2 kHose{183, 194};
const eng::Vec2 kHoseDrop{560, 290};  // the 50-unit square meets (555, 286, 50, 50)
const eng::Vec2 kHoseEnd{554, 359};
const eng::Vec2 kCapDown{835, 82};
const eng::Vec2 kCapDrop{845, 250};  // held 70 above: on the tank
const eng::Vec2 kOldValveAside{542, 291};
const eng::Vec2 kOldValveDrop{270, 440};  // held 80 above: meets (267, 514, 5, 5)
const eng::Vec2 kNext{978, 710};

enum class Gesture { Tap, Swipe, Drag };
struct Move {
    Gesture gesture;
    eng::Vec2 from, to;
    double waitAfter;  // seconds until the next gesture
    int step;          // the step it belongs to (0: the source tap)
};

// The main path, from the first moment the source answers (17 s) to the last
// notch; the waits cover the touch-off times and the moves of each step.
inline std::vector<Move> mainPath() {
    std::vector<Move> path = {{Gesture::Tap, kYardSource, kYardSource, 2.5, 0}};
    auto swipes = [&](int n, eng::Vec2 from, eng::Vec2 to, int step, double lastWait) {
        for (int i = 0; i < n; ++i) path.push_back({Gesture::Swipe, from, to, i + 1 < n ? 0.2 : lastWait, step});
    };
    swipes(5, kUpperStart, kDownEnd, 1, 5.5);  // touch off 3 s, the new valve lands at 2.5 s
    path.push_back({Gesture::Drag, kNewValveRest, kNewValveDrop, 0.5, 2});
    swipes(3, kLowerStart, kUpEnd, 3, 0.5);
    path.push_back({Gesture::Tap, kDoor, kDoor, 1, 4});
    path.push_back({Gesture::Tap, kCapOn, kCapOn, 2, 5});  // touch off 1.5 s
    path.push_back({Gesture::Drag, kHose, kHoseDrop, 14.5, 6});
    path.push_back({Gesture::Tap, kHoseEnd, kHoseEnd, 0.5, 7});
    path.push_back({Gesture::Drag, kCapDown, kCapDrop, 0.5, 8});
    path.push_back({Gesture::Tap, kDoorOpen, kDoorOpen, 1, 9});
    swipes(4, kUpperStart, kDownEnd, 10, 2.5);  // touch off 1 s, the valve flies 2 s
    path.push_back({Gesture::Drag, kOldValveAside, kOldValveDrop, 0.5, 11});
    swipes(5, kLowerStart, kUpEnd, 12, 0);
    return path;
}

class WaterStage {
public:
    explicit WaterStage(std::vector<uint32_t> draws = butterflyDraws()) : h(options(std::move(draws))) {
        EXPECT_TRUE(h.enterScene("ph2_waterfilling"));
    }

    ph2_waterfilling* level() const { return h.layer<ph2_waterfilling>(); }

    void toSecond(double seconds) { h.session().runUntil(framesIn(seconds)); }

    // A tap is down and up; a swipe or a drag is down, one move, up, a frame
    // each. Returns the frame it acts in: the down of a tap, the move of the others.
    uint64_t perform(const Move& m) {
        h.down(0, m.from.x, m.from.y);
        uint64_t acted = h.frame();
        if (m.gesture != Gesture::Tap) {
            h.move(0, m.to.x, m.to.y);
            acted = h.frame();
        }
        h.up(0, m.to.x, m.to.y);
        return acted;
    }

    // Plays the moves in order, with their waits (none after the last one);
    // the frame each acted in.
    std::vector<uint64_t> play(const std::vector<Move>& moves) {
        std::vector<uint64_t> frames;
        for (size_t i = 0; i < moves.size(); ++i) {
            frames.push_back(perform(moves[i]));
            if (i + 1 < moves.size()) h.stepSeconds(moves[i].waitAfter);
        }
        return frames;
    }

    // From the start to the last gesture of step `lastStep`, which ends with its
    // touch's up; the frame of the
    // last gesture of each step, by step.
    std::vector<uint64_t> playThrough(int lastStep) {
        toSecond(17.1);
        std::vector<Move> moves;
        for (const Move& m : mainPath()) {
            if (m.step <= lastStep) moves.push_back(m);
        }
        const std::vector<uint64_t> frames = play(moves);
        std::vector<uint64_t> lastOf(13, 0);
        for (size_t i = 0; i < moves.size(); ++i) lastOf[moves[i].step] = frames[i];
        return lastOf;
    }

    // Played up to step `step`, with the wait the step before it needs.
    void readyFor(int step) {
        std::vector<Move> path = mainPath();
        double wait = 0;
        for (const Move& m : path) {
            if (m.step == step - 1) wait = m.waitAfter;
        }
        playThrough(step - 1);
        h.stepSeconds(wait);
    }

    std::vector<uint64_t> effectFrames(const std::string& file) const {
        std::vector<uint64_t> frames;
        for (const auto& e : h.eventsWith("effect", "file", file)) frames.push_back(e.frame);
        return frames;
    }
    size_t effectCount(const std::string& file) const { return h.eventsWith("effect", "file", file).size(); }
    std::vector<std::string> effectFiles() const {
        std::vector<std::string> files;
        for (const auto& e : h.eventsOf("effect")) files.push_back(e.fields.value("file", ""));
        return files;
    }
    bool navigationShown() const {
        ph2_waterfilling* l = level();
        return l->settingPanel()->setting_menu->getPositionX() == 70 && l->nextItem()->isVisible() &&
               l->backItem()->isVisible() && l->nextMenu()->isEnabled() && l->backMenu()->isEnabled();
    }

    fb_test::Harness h;

private:
    static fb::SessionOptions options(std::vector<uint32_t> draws) {
        fb::SessionOptions o;
        o.randomValues = std::move(draws);
        return o;
    }
};

}  // namespace water_test
