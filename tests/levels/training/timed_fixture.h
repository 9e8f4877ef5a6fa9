#pragma once
// The timed games driven through the harness at exact 1/60 s frames, with
// the random draws scripted: helpers to reach their moments and read what
// they played, stored and showed.
#include <gtest/gtest.h>

#include <stdlib.h>

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/base/random.h"
#include "engine/render/render_system.h"
#include "game/levels/training/ph7_fill_bucket.h"
#include "game/levels/training/ph7_house_save.h"
#include "game/levels/training/timed_game.h"
#include "tests/harness/harness.h"

namespace timed_test {

inline uint64_t at(double seconds) { return static_cast<uint64_t>(std::llround(seconds * 60)); }

// Frames of the opening (the scene is built at frame 0).
constexpr uint64_t kTouchOn = 420;    // 7.0 s
constexpr uint64_t kFirstTick = 480;  // 8.0 s
constexpr uint64_t kLastTick = 4020;  // 67 s

const eng::Vec2 kPauseAt{959, 624};
const eng::Vec2 kNextAt{850, 717};
const eng::Vec2 kBackAt{160, 700};
const eng::Vec2 kEndMenuAt{600, 244}, kEndReplayAt{420, 244};
const eng::Vec2 kPauseMenuAt{687, 364}, kPausePlayAt{512, 364}, kPauseReplayAt{337, 364};

// The draws a bucket game makes while it is built: d1 and d2 for each of the
// six buckets, then the layout (value % 5 + 1).
inline std::vector<uint32_t> bucketBuildDraws(int layout) {
    std::vector<uint32_t> draws(12, 0);
    draws.push_back(static_cast<uint32_t>(layout - 1));
    return draws;
}

// A house game's draws: a character per window, then `zeros` zero draws, so
// that no room or person pops up while they last.
inline std::vector<uint32_t> houseDraws(size_t zeros = 2000) {
    std::vector<uint32_t> draws(6, 0);
    draws.insert(draws.end(), zeros, 0);
    return draws;
}

inline fb::SessionOptions withDraws(std::vector<uint32_t> draws, const std::string& writable = "") {
    fb::SessionOptions options;
    options.randomValues = std::move(draws);
    options.writableDir = writable;
    return options;
}

// A folder of the test's own for a settings store that outlives one harness.
class TempFolder {
public:
    TempFolder() {
        std::string pattern = (std::filesystem::temp_directory_path() / "fb-timed-store-XXXXXX").string();
        if (mkdtemp(pattern.data())) path = pattern;
    }
    ~TempFolder() {
        std::error_code ec;
        if (!path.empty()) std::filesystem::remove_all(path, ec);
    }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;
    std::string path;
};

class Stage {
public:
    // With `drawing`, a GL context like the headless host's: the games that
    // pick by drawing (the pixel-exact test) need it.
    Stage(const std::string& name, std::vector<uint32_t> draws, const std::string& writable = "", bool drawing = false)
        : render(drawing ? startDrawing() : nullptr), h(withDraws(std::move(draws), writable)) {
        EXPECT_TRUE(h.enterScene(name));
    }
    static std::unique_ptr<eng::RenderSystem> startDrawing() {
        setenv("LIBGL_ALWAYS_SOFTWARE", "1", 0);
        return eng::RenderSystem::startHeadless(1024, 768);
    }

    template <class T>
    T* game() const {
        return h.layer<T>();
    }
    TimedGame* timed() const { return h.layer<TimedGame>(); }

    void stepTo(uint64_t frame) { h.session().runUntil(frame); }
    void tapAt(eng::Vec2 p) { h.tap(p.x, p.y); }
    void downAt(eng::Vec2 p) { h.down(0, p.x, p.y); }
    void moveTo(eng::Vec2 p) { h.move(0, p.x, p.y); }
    void upAt(eng::Vec2 p) { h.up(0, p.x, p.y); }

    std::vector<uint64_t> effectFrames(const std::string& file) const {
        std::vector<uint64_t> frames;
        for (const auto& e : h.eventsWith("effect", "file", file)) frames.push_back(e.frame);
        return frames;
    }
    size_t count(const std::string& file) const { return effectFrames(file).size(); }
    std::vector<uint64_t> sceneFrames(const std::string& name) const {
        std::vector<uint64_t> frames;
        for (const auto& e : h.eventsWith("scene", "name", name)) frames.push_back(e.frame);
        return frames;
    }
    std::vector<std::string> laterScenes() const {
        std::vector<std::string> names = h.sceneNames();
        if (!names.empty()) names.erase(names.begin());
        return names;
    }
    // "key=value" of the settings written after the start, in order, with "flush" between.
    std::vector<std::string> writes(const std::string& prefix) const {
        std::vector<std::string> out;
        bool mine = false;
        for (const auto& e : h.events()) {
            if (e.type == "setting") {
                const std::string key = e.fields.value("key", "");
                mine = key.rfind(prefix, 0) == 0;
                if (mine) out.push_back(key + "=" + e.fields["value"].dump());
            } else if (e.type == "flush" && mine) {
                out.push_back("flush");
                mine = false;
            }
        }
        return out;
    }

    std::unique_ptr<eng::RenderSystem> render;
    fb_test::Harness h;
};

}  // namespace timed_test
