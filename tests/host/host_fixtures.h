#pragma once
// Small scenes and applications for driving a session in the host tests.
#include <string>
#include <vector>

#include "engine/base/ref.h"
#include "engine/director/application.h"
#include "engine/director/director.h"
#include "engine/nodes/layer.h"
#include "host/session/start_scene.h"

namespace host_test {

// Records every touch and back key with the game frame it arrived in.
class TouchProbe : public eng::Layer {
public:
    struct Seen {
        eng::TouchPhase phase;
        uint64_t frame;
        eng::Vec2 at;
        int id;
    };

    static eng::Scene* scene() {
        eng::Scene* s = eng::Scene::create();
        auto* probe = eng::make<TouchProbe>();
        probe->init();
        s->addChild(probe);
        return s;
    }
    bool init() override {
        setTouchEnabled(true);
        setKeypadEnabled(true);
        return true;
    }
    void touchesBegan(const eng::TouchSet& t) override { record(eng::TouchPhase::Began, t); }
    void touchesMoved(const eng::TouchSet& t) override { record(eng::TouchPhase::Moved, t); }
    void touchesEnded(const eng::TouchSet& t) override { record(eng::TouchPhase::Ended, t); }
    void touchesCancelled(const eng::TouchSet& t) override { record(eng::TouchPhase::Cancelled, t); }
    void keyBackClicked() override { backs.push_back(eng::Director::shared().frameCount()); }

    std::vector<Seen> seen;
    std::vector<uint64_t> backs;

private:
    void record(eng::TouchPhase phase, const eng::TouchSet& touches) {
        for (eng::Touch* t : touches) seen.push_back({phase, eng::Director::shared().frameCount(), t->location, t->id});
    }
};

// An application that notes its handlers with the game frame count; it opens
// the probe scene (or the one the host asks for) and leaves the animation on
// in the background, so only the host can stop the frames.
class ProbeApplication : public eng::Application {
public:
    explicit ProbeApplication(std::vector<std::string>& calls, bool askForFirstScene = true)
        : calls_(calls), ask_(askForFirstScene) {}
    bool applicationDidFinishLaunching() override {
        note("launch");
        eng::Director::shared().runWithScene(ask_ ? fb::firstScene(TouchProbe::scene) : TouchProbe::scene());
        return true;
    }
    void applicationDidEnterBackground() override { note("background"); }
    void applicationWillEnterForeground() override { note("foreground"); }

private:
    void note(const char* what) {
        calls_.push_back(std::string(what) + "@" + std::to_string(eng::Director::shared().frameCount()));
    }
    std::vector<std::string>& calls_;
    bool ask_;
};

}  // namespace host_test
