#pragma once
// A level stand-in that records the touches and back keys reaching it, run by
// the harness at exact 1/60 s frames, with the medal overlay added over it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/base/random.h"
#include "engine/nodes/layer.h"
#include "game/kit/achiment_screen.h"
#include "tests/harness/harness.h"

namespace medal_test {

class TouchRecordingLevel : public eng::Layer {
public:
    bool init() override {
        setTouchEnabled(true);
        setKeypadEnabled(true);
        return true;
    }
    void touchesBegan(const eng::TouchSet& touches) override { began.push_back(touches[0]->location); }
    void touchesEnded(const eng::TouchSet& touches) override { ended.push_back(touches[0]->location); }
    void keyBackClicked() override { ++backKeys; }

    std::vector<eng::Vec2> began, ended;
    int backKeys = 0;
};

class MedalStage : public ::testing::Test {
protected:
    static constexpr int kOverlayZ = 10000;

    void SetUp() override {
        ASSERT_TRUE(h.enterScene([this] {
            eng::Scene* scene = eng::Scene::create();
            level = eng::make<TouchRecordingLevel>();
            level->init();
            scene->addChild(level);
            return scene;
        }));
    }

    // A new overlay over the level, its medal drawn from `draws` (values of
    // the random source; empty: the seeded generator).
    Achiment_screen* addOverlay(const std::vector<uint32_t>& draws = {}) {
        if (!draws.empty()) eng::Random::shared().script(draws);
        Achiment_screen* overlay = Achiment_screen::create();
        if (overlay) level->addChild(overlay, kOverlayZ);
        return overlay;
    }

    void storeCount(int medal, int count) {
        h.settings().setInt(Achiment_screen::counterKey(medal), count);
        h.settings().flush();
    }
    int storedCount(int medal) { return h.settings().getInt(Achiment_screen::counterKey(medal), 0); }

    // The "setting" events that wrote a medal counter.
    std::vector<fb_test::RecordedEvent> counterWrites() const {
        return h.eventsWhere([](const fb_test::RecordedEvent& e) {
            return e.type == "setting" && e.fields.value("key", "").rfind("giveAward_", 0) == 0;
        });
    }

    void step(int frames = 1) { h.step(frames); }
    uint64_t frame() const { return h.frame(); }

    fb_test::Harness h;
    TouchRecordingLevel* level = nullptr;
};

}  // namespace medal_test
