#pragma once
// Small scenes and applications for driving a session in the host tests.
#include <memory>
#include <string>
#include <vector>

#include "engine/base/ref.h"
#include "engine/director/application.h"
#include "engine/director/director.h"
#include "engine/nodes/layer.h"
#include "engine/nodes/menu.h"
#include "engine/platform/audio.h"
#include "engine/platform/settings.h"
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

template <class L>
eng::Scene* sceneWith() {
    eng::Scene* s = eng::Scene::create();
    L* layer = eng::make<L>();
    layer->init();
    s->addChild(layer);
    return s;
}

// The scene a button probe leads to.
class NextProbe : public eng::Layer {
public:
    static eng::Scene* scene() { return sceneWith<NextProbe>(); }
};

// One button in the middle: a press plays the click and, a second later,
// moves on to NextProbe.
class ButtonProbe : public eng::Layer {
public:
    static constexpr float kNextSceneDelay = 1.0f;
    static eng::Scene* scene() { return sceneWith<ButtonProbe>(); }
    bool init() override {
        button_ = eng::MenuItemImage::create("probe_button.png", "", "", [this](eng::MenuItem*) {
            eng::AudioEngine::shared().playEffect("Other button.mp3");
            scheduleOnce(&ButtonProbe::goNext, kNextSceneDelay);
        });
        eng::Size win = eng::Director::shared().getWinSize();
        button_->setPosition(win.width / 2, win.height / 2);
        eng::Menu* menu = eng::Menu::create(button_);
        menu->setPosition(0, 0);
        addChild(menu);
        return true;
    }
    eng::MenuItemImage* button() const { return button_; }

private:
    void goNext(float) { eng::Director::shared().replaceScene(NextProbe::scene()); }
    eng::MenuItemImage* button_ = nullptr;
};

// The probe scenes by name, next to the game's own, for --start and enterScene.
inline void registerProbeScenes() {
    eng::SceneRegistry::shared().add("TouchProbe", TouchProbe::scene);
    eng::SceneRegistry::shared().add("ButtonProbe", ButtonProbe::scene);
    eng::SceneRegistry::shared().add("NextProbe", NextProbe::scene);
}

// A small game: counts its launches in the settings, starts looped music and
// opens the button probe (or the scene the host asks for); the background
// stops its animation.
class ButtonProbeApplication : public eng::Application {
public:
    static constexpr const char* kLaunchCountKey = "probe_launches";
    bool applicationDidFinishLaunching() override {
        eng::UserDefaults& store = eng::UserDefaults::shared();
        store.setInt(kLaunchCountKey, store.getInt(kLaunchCountKey) + 1);
        store.flush();
        eng::AudioEngine::shared().playBackgroundMusic("music.mp3", true);
        eng::Director::shared().runWithScene(fb::firstScene(ButtonProbe::scene));
        return true;
    }
    void applicationDidEnterBackground() override { eng::Director::shared().stopAnimation(); }
    void applicationWillEnterForeground() override { eng::Director::shared().startAnimation(); }
};

inline std::unique_ptr<eng::Application> makeButtonProbeApplication() {
    return std::make_unique<ButtonProbeApplication>();
}

}  // namespace host_test
