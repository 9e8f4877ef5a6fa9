#pragma once
// The level map driven through the harness at exact 1/60 s frames. The map's
// random draws are scripted: a uniform script makes every draw the same value,
// so that whatever draws first, each draw's outcome is known.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "engine/base/random.h"
#include "engine/director/director.h"
#include "game/app/character_globals.h"
#include "game/app/level_screen.h"
#include "game/bridge/host_bridge.h"
#include "game/kit/gx_transition_round_fade.h"
#include "game/kit/level_globals.h"
#include "tests/harness/harness.h"

namespace map_test {

using eng::Vec2;
using fb_test::Harness;
using fb_test::RecordedEvent;

constexpr const char* kClick = "Other button.mp3";
constexpr const char* kBurstSound = "dress up sparkle.mp3";
const Vec2 kHomeAt{49, 719};
const eng::Color4B kButtonColour{150, 250, 94, 0};
const eng::Color4B kNoColour{0, 0, 0, 0};

inline uint64_t framesIn(double seconds) { return static_cast<uint64_t>(std::llround(seconds * 60)); }

// Every draw returns `value` for the first `count` draws.
inline fb::SessionOptions uniformDraws(uint32_t value, size_t count = 4000) {
    fb::SessionOptions options;
    options.randomValues.assign(count, value);
    return options;
}

inline fb::SessionOptions draws(std::vector<uint32_t> values) {
    fb::SessionOptions options;
    options.randomValues = std::move(values);
    return options;
}

inline GxTransitionRoundFade* runningIris() {
    return dynamic_cast<GxTransitionRoundFade*>(eng::Director::shared().getRunningScene());
}

// One harness with the map running from frame 0.
class MapStage {
public:
    explicit MapStage(fb::SessionOptions options = {}) : h(std::move(options)) {
        EXPECT_TRUE(h.enterScene(level_screen::scene));
        map = h.layer<level_screen>();
        EXPECT_NE(map, nullptr) << "running scene: " << h.sceneName();
    }

    void stepTo(uint64_t frame) {
        if (frame > h.frame()) h.step(static_cast<int>(frame - h.frame()));
    }
    // A tap; returns the frame its touch came down in (the up follows a frame later).
    uint64_t tapAt(Vec2 p) {
        h.tap(p.x, p.y);
        return h.frame() - 1;
    }
    // The back key; returns the frame it was delivered in.
    uint64_t back() {
        h.back();
        return h.frame();
    }

    std::vector<uint64_t> framesOf(const std::function<bool(const RecordedEvent&)>& match) const {
        std::vector<uint64_t> frames;
        for (const RecordedEvent& e : h.eventsWhere(match)) frames.push_back(e.frame);
        return frames;
    }
    std::vector<uint64_t> effectFrames(const std::string& file) const {
        return framesOf(
            [&](const RecordedEvent& e) { return e.type == "effect" && e.fields.value("file", "") == file; });
    }
    std::vector<uint64_t> sceneFrames(const std::string& name) const {
        return framesOf(
            [&](const RecordedEvent& e) { return e.type == "scene" && e.fields.value("name", "") == name; });
    }
    std::vector<uint64_t> hostFrames(const std::string& method) const {
        return framesOf(
            [&](const RecordedEvent& e) { return e.type == "host" && e.fields.value("method", "") == method; });
    }
    // Scene names after the map's own start.
    std::vector<std::string> laterScenes() const {
        std::vector<std::string> names;
        for (const RecordedEvent& e : h.eventsOf("scene")) {
            if (e.frame > 0) names.push_back(e.fields.value("name", ""));
        }
        return names;
    }
    bool logged(const std::string& part) const {
        for (const std::string& line : h.logLines()) {
            if (line.find(part) != std::string::npos) return true;
        }
        return false;
    }

    Harness h;
    level_screen* map = nullptr;
};

// Puts the process-wide state the map reads and writes back to a fresh run.
class MapTest : public ::testing::Test {
protected:
    void SetUp() override { reset(); }
    void TearDown() override { reset(); }
    static void reset() {
        ad = 0;
        which_character = which_fireman = 0;
        which_level = 0;
        ScalePixels.store(100);
        IsScaleWithAnimation.store(false);
        isSharing.store(false);
    }
};

}  // namespace map_test
