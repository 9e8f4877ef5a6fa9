#pragma once
// A plain scene with one layer, run by the harness at exact 1/60 s frames,
// for the kit's pieces: they are added to `level` and driven by stepping.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/nodes/layer.h"
#include "tests/harness/harness.h"

namespace kit_test {

// A layer whose class name tells the scene apart in the event log.
class KitLevel : public eng::Layer {};

class KitStage : public ::testing::Test {
protected:
    explicit KitStage(fb::SessionOptions options = {}) : h(std::move(options)) {}

    void SetUp() override {
        ASSERT_TRUE(h.enterScene([this] {
            eng::Scene* scene = eng::Scene::create();
            level = eng::make<KitLevel>();
            scene->addChild(level);
            return scene;
        }));
    }

    uint64_t frame() const { return h.frame(); }
    void step(int frames = 1) { h.step(frames); }

    // Frames of the "effect" events that played `file`.
    std::vector<uint64_t> effectFrames(const std::string& file) const {
        std::vector<uint64_t> frames;
        for (const auto& e : h.eventsOf("effect")) {
            if (e.fields.value("file", "") == file) frames.push_back(e.frame);
        }
        return frames;
    }
    // Frames of the "effect-stop" events for effect `id`.
    std::vector<uint64_t> stopFrames(unsigned id) const {
        std::vector<uint64_t> frames;
        for (const auto& e : h.eventsOf("effect-stop")) {
            if (e.fields.value("id", 0u) == id) frames.push_back(e.frame);
        }
        return frames;
    }
    bool loggedSomething(const std::string& part) const {
        for (const std::string& line : h.logLines()) {
            if (line.find(part) != std::string::npos) return true;
        }
        return false;
    }

    fb_test::Harness h;
    eng::Layer* level = nullptr;
};

}  // namespace kit_test
