/*
 * Plays the truck repair through an in-process harness, one helper for each stage, from the towel
 * to the radiator cap. The helpers share one scene and must be called in that order, because
 * finishing a stage unlocks the tools of the next. Places come partly from the level's own tables
 * and partly from fixed coordinates. Rubbing and waiting watch the level's state, while other
 * steps let a fixed time pass. The helpers check almost nothing themselves, so a test asserts on
 * the level or on the logged events between calls.
 */
#pragma once
// The truck repair driven through the harness with real touches at the places
// the child would use, step by step, so that a test can stop anywhere and look.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "game/levels/garage/ph10_truck_repairing.h"
#include "tests/harness/harness.h"

namespace repair_test {

using namespace repair;

// Rounds to the nearest frame at 60 a second, so a product just under a whole number does not lose
// a frame: 3.1 s is 186.
inline uint64_t framesIn(double seconds) { return static_cast<uint64_t>(std::llround(seconds * 60)); }
inline eng::Vec2 centre(const Rect& r) { return {r.x + r.w / 2, r.y + r.h / 2}; }

// Fixed draws make the level ask for the same parts in each run.
inline fb::SessionOptions withDraws(std::vector<uint32_t> draws) {
    fb::SessionOptions o;
    o.randomValues = std::move(draws);
    return o;
}

class RepairRun {
public:
    // EXPECT, because gtest's ASSERT macros cannot be used in a constructor; a failed entry is
    // recorded and the test goes on.
    explicit RepairRun(fb::SessionOptions options = withDraws({0, 1, 2})) : h(std::move(options)) {
        EXPECT_TRUE(h.enterScene("Ph10_TruckRepairing"));
    }
    Ph10_TruckRepairing* level() const { return h.layer<Ph10_TruckRepairing>(); }

    void down(eng::Vec2 p) { h.down(0, p.x, p.y); }
    void move(eng::Vec2 p) { h.move(0, p.x, p.y); }
    void up(eng::Vec2 p) { h.up(0, p.x, p.y); }
    void drag(eng::Vec2 from, eng::Vec2 to) {
        down(from);
        move(to);
        up(to);
    }
    // The x alternates by one unit so that successive moves differ. done is asked before each
    // move, so nothing is sent if it already holds; running out of maxMoves is silent.
    void holdUntil(eng::Vec2 at, const std::function<bool()>& done, int maxMoves) {
        for (int i = 0; i < maxMoves && !done(); ++i) h.move(0, at.x + static_cast<float>(i % 2), at.y);
    }
    // Besides done, the level must be taking touches again; a predicate that is always true waits
    // for that alone.
    void waitUntil(const std::function<bool()>& done, double maxSeconds = 10) {
        h.stepUntil([&] { return done() && level()->isTouchEnabled(); }, maxSeconds);
    }
    // A rubbing tool from its icon over each of its spots until they are clean.
    void rubWith(int tool, eng::Vec2 icon) {
        // The tool must have a row in kRubTools, since t is used below without a check.
        const RubTool* t = nullptr;
        for (const RubTool& r : kRubTools) {
            if (r.tool == tool) t = &r;
        }
        down(icon);
        for (int k = 0; k < t->spots; ++k) {
            // The offset is taken off so that finger plus offset lands at rub + (2, 2). The cap of
            // 80 moves leaves room over the 51 rubs a spot needs.
            const eng::Vec2 at = t->spot[k].rub - t->offset + eng::Vec2{2, 2};
            holdUntil(
                at, [&] { return level()->SpotLeft[t->firstCounter + k] <= 0; }, 80);
        }
        up({900, 400});
    }

    void towel() {
        h.stepSeconds(2.7);
        rubWith(Towel, kTopIcons[0].at);
    }
    void insideView() {
        drag(kTopIcons[1].at, {342, 242});
        h.stepSeconds(0.6);
        // Parts are matched by id, not by index: id 1 is in row 2 of kParts.
        for (int id : level()->AskedParts) {
            for (const PartRow& p : kParts) {
                if (p.id == id) drag(p.home, {428, 320});
            }
        }
        drag({828, 176}, {461, 337});  // the torch onto the injury
        h.stepSeconds(2.6);
    }
    void brushAndScratch() {
        rubWith(Brush, kTopIcons[2].at);
        rubWith(Scratch, kTopIcons[3].at);
    }
    void pump() {
        drag(kTopIcons[4].at, {530, 135});
        down({550, 290});
        // One touch held throughout; each trip from y 290 to 350 and back is one stroke, and the
        // tests expect three.
        for (int i = 0; i < 3; ++i) {
            move({550, 350});
            move({550, 290});
        }
        up({550, 290});
        h.stepSeconds(0.6);
    }
    void bulb() {
        h.tap(250, 265);
        h.stepSeconds(0.6);
        drag({660, 370}, {500, 300});
        drag({585, 395}, {640, 190});
        // Five drags one way before the new bulb is brought, then three the opposite way after it.
        for (int i = 0; i < 5; ++i) drag({800, 580}, {810, 500});
        h.stepSeconds(0.6);
        drag({250, 344}, {834, 566});
        for (int i = 0; i < 3; ++i) drag({810, 500}, {800, 580});
        h.tap(351, 452);
        h.stepSeconds(1.5);
    }
    void bonnetAndXRay() {
        h.tap(270, 344);
        h.stepSeconds(3.1);
        drag(kEngineIcons[0].at, {300, 280});
        h.tap(247, 279);
        h.stepSeconds(0.6);
        drag({444, 603}, {665, 432});
        drag({355, 318}, {558, 394});
        drag({448, 332}, {616, 160});
    }
    void engineCleaning() {
        rubWith(EngineTowel, kEngineIcons[1].at);
        drag(kEngineIcons[2].at, {447, 357});
        // Each wait here keeps the next drag from being sent while the level has touches turned
        // off.
        waitUntil([] { return true; }, 3);
        drag({420, 357}, {726, 345});
        waitUntil([] { return true; }, 3);
        drag(kEngineIcons[3].at, {340, 470});
        waitUntil([] { return true; }, 3);
        drag({224, 440}, {418, 164});
        waitUntil([] { return true; }, 3);
        drag({320, 140}, {734, 440});
        waitUntil([] { return true; }, 3);
        h.stepSeconds(1.6);
        rubWith(EngineBrush, kEngineIcons[4].at);
    }
    // Lifts the cap, pours the water and puts the cap back; returns the frame of the close.
    uint64_t radiator() {
        drag({348, 170}, {469, 72});
        drag(kEngineIcons[5].at, {481, 74});
        waitUntil([] { return true; }, 7);
        down({459, 162});
        move({359, 83});
        // Read between the move and the lift, because the move is what closes the cap and the
        // celebration is timed from it.
        const uint64_t closed = h.frame();
        up({359, 83});
        return closed;
    }

    std::vector<uint64_t> effectFrames(const std::string& file) const {
        return fb_test::framesOf(h.eventsWith("effect", "file", file));
    }
    // Replays the event log: a looping effect adds its id, a stop removes it and a stop-all clears
    // the list. What remains was never stopped.
    std::vector<unsigned> loopsStillPlaying() const {
        std::vector<unsigned> playing;
        for (const auto& e : h.events()) {
            if (e.type == "effect" && e.fields.value("loop", false)) playing.push_back(e.fields.value("id", 0u));
            if (e.type == "effect-stop") {
                const unsigned id = e.fields.value("id", 0u);
                for (auto it = playing.begin(); it != playing.end();) it = *it == id ? playing.erase(it) : it + 1;
            }
            if (e.type == "effects-stop-all") playing.clear();
        }
        return playing;
    }

    // Mutable so that the const helpers can query the harness; public so that tests can step it
    // directly.
    mutable fb_test::Harness h;
};

}  // namespace repair_test
