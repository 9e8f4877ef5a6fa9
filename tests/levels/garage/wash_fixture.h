#pragma once
// The truck wash driven through the harness: the level entered by name, and
// each step of the wash played with real touches at the places the child would
// use, so that a test can stop at any stage and look.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "game/levels/garage/ph3_wash_view.h"
#include "tests/harness/harness.h"

namespace wash_test {

using namespace wash;

inline uint64_t framesIn(double seconds) { return static_cast<uint64_t>(std::llround(seconds * 60)); }

// Where the child puts a finger so that a tool's collider sits on a target.
inline eng::Vec2 showerFingerFor(eng::Vec2 spot) { return spot - kShowerColliderFromFinger; }
inline eng::Vec2 tyreFingerFor(eng::Vec2 dirt) { return dirt - kTyreCleanerFromFinger; }
inline eng::Vec2 rubFingerFor(eng::Vec2 bubble) { return bubble - kRubRectFromFinger - eng::Vec2{5, 5}; }
inline eng::Vec2 dryerFingerFor(eng::Vec2 target) { return target - kDryerAirFromFinger; }
// The hose's collider covers all rows of bubbles from here; three columns cover them all.
constexpr float kHoseFingerY = 750;
constexpr float kHoseColumns[3] = {254, 574, 727};

class WashRun {
public:
    explicit WashRun(fb::SessionOptions options = {}) : h(std::move(options)) {
        EXPECT_TRUE(h.enterScene("ph3_wash_view"));
    }
    ph3_wash_view* level() const { return h.layer<ph3_wash_view>(); }

    // A moving finger: one frame per move, alternating by a unit so that every event is a move.
    void hold(int id, eng::Vec2 at, int moves) {
        for (int i = 0; i < moves; ++i) h.move(id, at.x + static_cast<float>(i % 2), at.y);
    }
    void holdUntil(int id, eng::Vec2 at, const std::function<bool()>& done, int maxMoves) {
        for (int i = 0; i < maxMoves && !done(); ++i) h.move(id, at.x + static_cast<float>(i % 2), at.y);
    }

    // The arrival: tap the shutter, then wait until the shower hangs down and its hand shows.
    uint64_t arrive(double tapAt = 3) {
        h.session().runUntil(framesIn(tapAt) - 1);
        h.tap(kTapTargetHome.x, kTapTargetHome.y);
        const uint64_t tapped = h.frame() - 1;
        h.session().runUntil(tapped + framesIn(kTruckWait + kTruckDrive + kShowerHandAfter));
        return tapped;
    }
    // The overhead shower over all eight spots; the finger lifts at the end.
    void shower() {
        h.down(0, kShowerDown.x, kShowerDown.y);
        for (int i = 0; i < kSpotCount; ++i) {
            holdUntil(
                0, showerFingerFor(kSpots[i]), [&] { return level()->SpotDirt[i] <= kSpotDoneAtMost; }, 100);
        }
        h.up(0, 500, 500);
    }
    void waitForStage(int stage, double maxSeconds = 10) {
        h.stepUntil([&] { return level()->WashStage == stage && level()->isTouchEnabled(); }, maxSeconds);
    }
    void tyres() {
        waitForStage(stage::TyreCleaner);
        const eng::Vec2 icon = kTools[TyreCleaner].at;
        h.down(0, icon.x, icon.y);
        for (int side = 0; side < 2; ++side) {
            holdUntil(
                0, tyreFingerFor(kTyreDirtAt[side]), [&] { return level()->TyreDirt[side] == 0; }, 300);
        }
        h.up(0, 500, 500);
    }
    void soapDip() {
        waitForStage(stage::Soap);
        const eng::Vec2 icon = kTools[Soap].at;
        h.down(0, icon.x, icon.y);
        h.move(0, 114, 80);  // the soap over the bucket
        h.up(0, 114, 80);
        h.stepUntil([&] { return level()->SoapReady == 1 && level()->isTouchEnabled(); }, 5);
    }
    void soapRub() {
        h.down(0, kSoapDipPath[1].x, kSoapDipPath[1].y);
        for (int i = 0; i < kBubbleCount && level()->WashStage == stage::Soap; ++i) {
            const eng::Vec2 f = rubFingerFor(kBubbles[i]);
            h.move(0, f.x, f.y);
        }
        h.up(0, 500, 500);
    }
    void hose() {
        waitForStage(stage::Hose);
        const eng::Vec2 icon = kTools[Hose].at;
        h.down(0, icon.x, icon.y);
        for (float x : kHoseColumns) {
            holdUntil(
                0, {x, kHoseFingerY}, [&] { return level()->WashStage != stage::Hose; }, 51);
        }
        h.up(0, 500, 500);
    }
    void underWash() {
        waitForStage(stage::UnderWash);
        h.tap(kTools[UnderWash].at.x, kTools[UnderWash].at.y);
    }
    void dryer() {
        waitForStage(stage::Dryer);
        h.stepSeconds(kFifthToolAfter);
        const eng::Vec2 icon = kTools[Dryer].at;
        h.down(0, icon.x, icon.y);
        for (int i = 0; i < kUnderDropCount && level()->WashStage == stage::Dryer; ++i) {
            holdUntil(
                0, dryerFingerFor(kUnderDrops[i] + eng::Vec2{0, -10}),
                [&] { return level()->UnderDropLeft[i] <= kDropAbove || level()->WashStage != stage::Dryer; }, 400);
        }
        for (int i = 0; i < kHoseDropCount && level()->WashStage == stage::Dryer; ++i) {
            holdUntil(
                0, dryerFingerFor(kHoseDrops[i] + eng::Vec2{0, -10}),
                [&] { return level()->HoseDropLeft[i] <= kDropAbove || level()->WashStage != stage::Dryer; }, 400);
        }
        h.up(0, 500, 500);
    }
    // Taps the shiner; returns the frame of the tap.
    uint64_t shine() {
        waitForStage(stage::Shiner);
        h.stepSeconds(kNextToolAfter);
        h.tap(kTools[Shiner].at.x, kTools[Shiner].at.y);
        return h.frame() - 1;
    }
    // Every step up to and including the given stage's end.
    void playThrough(int lastStage) {
        arrive();
        shower();
        if (lastStage == stage::Shower) return;
        tyres();
        if (lastStage == stage::TyreCleaner) return;
        soapDip();
        soapRub();
        if (lastStage == stage::Soap) return;
        hose();
        if (lastStage == stage::Hose) return;
        underWash();
        if (lastStage == stage::UnderWash) return;
        dryer();
    }

    std::vector<uint64_t> effectFrames(const std::string& file) const {
        return fb_test::framesOf(h.eventsWith("effect", "file", file));
    }
    std::vector<std::string> effectFiles() const {
        std::vector<std::string> files;
        for (const auto& e : h.eventsOf("effect")) files.push_back(e.fields.value("file", ""));
        return files;
    }
    // The frame an effect id stopped, 0 when it never did.
    uint64_t stopFrameOf(unsigned id) const {
        for (const auto& e : h.eventsOf("effect-stop")) {
            if (e.fields.value("id", 0u) == id) return e.frame;
        }
        return 0;
    }
    // Ids of looped effects that were started and never stopped (one by one or all at once).
    std::vector<unsigned> loopsStillPlaying() const {
        std::vector<unsigned> playing;
        for (const auto& e : h.events()) {
            if (e.type == "effect" && e.fields.value("loop", false)) playing.push_back(e.fields.value("id", 0u));
            if (e.type == "effect-stop") {
                const unsigned id = e.fields.value("id", 0u);
                playing.erase(std::remove(playing.begin(), playing.end(), id), playing.end());
            }
            if (e.type == "effects-stop-all") playing.clear();
        }
        return playing;
    }

    mutable fb_test::Harness h;
};

}  // namespace wash_test
