#pragma once
// The level frame driven through the harness at exact 1/60 s frames: a stand-in
// level opened by its registered name, or a small level of the tests' own
// built on the frame with the values a case needs.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "engine/nodes/sprite.h"
#include "game/bridge/host_bridge.h"
#include "game/kit/level_globals.h"
#include "game/kit/level_scene.h"
#include "tests/harness/harness.h"
#include "tests/support/frame_standin.h"

namespace frame_test {

// Where a stand-in's parts stand on the screen.
const eng::Vec2 kNextAt{960, 700};
const eng::Vec2 kBackAt{160, 700};
const eng::Vec2 kFinishAt{512, 384};

constexpr const char* kClick = "Other button.mp3";
constexpr const char* kCelebration = "particle 2.mp3";

inline uint64_t framesIn(double seconds) { return static_cast<uint64_t>(std::llround(seconds * 60)); }

// A level of the tests' own: the frame with the values of `frame`, a lock node
// sprite and nothing else.
class FrameTestLevel : public LevelScene {
public:
    static LevelFrame& nextFrame() {
        static LevelFrame frame;
        return frame;
    }
    static eng::Scene* scene() { return makeScene<FrameTestLevel>(); }

    bool init() override {
        if (!openLevel(nextFrame())) return false;
        backdrop = eng::Sprite::create("frame_test_backdrop.png");
        backdrop->setPosition(512, 384);
        addChild(backdrop, 0);
        setLockNode(backdrop);
        closeLevel();
        return true;
    }

    eng::Sprite* backdrop = nullptr;
    int praiseBusy() const { return praise_busy; }
    unsigned praiseSound() const { return praise_sound; }
};

// One harness with one level running.
class FrameStage {
public:
    // A stand-in level of the tests (StandInWash, StandInRepair) or a registered scene, by its name.
    explicit FrameStage(const std::string& name, fb::SessionOptions options = {}) : h(std::move(options)) {
        EXPECT_TRUE(h.enterScene(name));
    }
    // The tests' own level with these frame values.
    explicit FrameStage(const LevelFrame& frame) {
        FrameTestLevel::nextFrame() = frame;
        EXPECT_TRUE(h.enterScene(&FrameTestLevel::scene));
    }
    ~FrameStage() {
        isSharing = false;
        FrameTestLevel::nextFrame() = LevelFrame{};
    }

    LevelScene* level() const { return h.layer<LevelScene>(); }
    void stepTo(uint64_t frame) { h.session().runUntil(frame); }
    void tapAt(eng::Vec2 p) { h.tap(p.x, p.y); }

    std::vector<uint64_t> framesOf(const std::function<bool(const fb_test::RecordedEvent&)>& match) const {
        std::vector<uint64_t> frames;
        for (const auto& e : h.eventsWhere(match)) frames.push_back(e.frame);
        return frames;
    }
    std::vector<uint64_t> effectFrames(const std::string& file) const {
        return framesOf(
            [&](const fb_test::RecordedEvent& e) { return e.type == "effect" && e.fields.value("file", "") == file; });
    }
    std::vector<std::string> effectFiles() const {
        std::vector<std::string> files;
        for (const auto& e : h.eventsOf("effect")) files.push_back(e.fields.value("file", ""));
        return files;
    }
    std::vector<uint64_t> sceneFrames(const std::string& name) const {
        return framesOf(
            [&](const fb_test::RecordedEvent& e) { return e.type == "scene" && e.fields.value("name", "") == name; });
    }
    // Scene names after the first one (the level itself).
    std::vector<std::string> laterScenes() const {
        std::vector<std::string> names = h.sceneNames();
        if (!names.empty()) names.erase(names.begin());
        return names;
    }
    bool logged(const std::string& part) const {
        for (const std::string& line : h.logLines()) {
            if (line.find(part) != std::string::npos) return true;
        }
        return false;
    }

    fb_test::Harness h;
};

}  // namespace frame_test
