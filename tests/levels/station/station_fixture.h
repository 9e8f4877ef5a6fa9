/*
 * Starts a named level scene in the harness and keeps a typed pointer to its layer for the test to
 * inspect. The character global is set before the scene is entered, so the level can read it while
 * it is built, and goes back to 0 when the stage is destroyed. The readers turn the harness's
 * event log into frames and counts, at 60 frames a second.
 */
#pragma once
// A station level running in the harness, with the few lookups its tests share.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/media/texture.h"
#include "engine/nodes/sprite.h"
#include "game/app/character_globals.h"
#include "tests/harness/harness.h"

namespace station_test {

inline uint64_t framesIn(double seconds) { return static_cast<uint64_t>(std::llround(seconds * 60)); }

inline std::string pictureOf(const eng::Sprite* sprite) {
    return sprite && sprite->getTexture() ? sprite->getTexture()->name() : std::string();
}

template <class Level>
class StationStage {
public:
    explicit StationStage(const std::string& name, int character = 1, fb::SessionOptions options = {})
        : h(std::move(options)) {
        which_character = character;
        EXPECT_TRUE(h.enterScene(name));
        level = h.layer<Level>();
        EXPECT_NE(level, nullptr);
    }
    ~StationStage() { which_character = 0; }

    // The tap's down lands in the frame after the call starts; this returns that frame.
    uint64_t tapAt(eng::Vec2 p) {
        h.tap(p.x, p.y);
        return h.frame() - 1;
    }
    void stepTo(double seconds) { h.session().runUntil(framesIn(seconds)); }
    std::vector<uint64_t> effectFrames(const std::string& file) const {
        std::vector<uint64_t> frames;
        for (const auto& e : h.eventsWith("effect", "file", file)) frames.push_back(e.frame);
        return frames;
    }
    size_t effectCount() const { return h.eventsOf("effect").size(); }
    size_t medals() const {
        size_t n = 0;
        for (const auto& e : h.eventsOf("setting")) {
            // Writes in frame 0 belong to the start, not to play, so they do not count as medals.
            // The rfind at position 0 is a prefix test.
            if (e.frame != 0 && e.fields.value("key", "").rfind("giveAward_", 0) == 0) ++n;
        }
        return n;
    }

    fb_test::Harness h;
    Level* level = nullptr;
};

}  // namespace station_test
