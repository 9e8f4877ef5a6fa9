/*
 * A small demo application that shows one button and moves on to a second scene when it is
 * pressed. Launching counts the run, starts the music and runs the first scene; the button plays
 * an effect and schedules goNext, which replaces the scene. makeApplication() and registerScenes()
 * are the entry points the hosts call.
 */
#include "host/session/demo_app.h"

#include "engine/base/ref.h"
#include "engine/director/director.h"
#include "engine/platform/audio.h"
#include "engine/platform/settings.h"
#include "host/session/app_factory.h"
#include "host/session/start_scene.h"

namespace fb {

namespace {
template <class L>
eng::Scene* sceneWith() {
    eng::Scene* scene = eng::Scene::create();
    L* layer = eng::make<L>();
    layer->init();
    scene->addChild(layer);
    return scene;
}
}  // namespace

bool DemoApplication::applicationDidFinishLaunching() {
    eng::UserDefaults& store = eng::UserDefaults::shared();
    // Reads the stored count and writes it back one higher, so 4 becomes 5; the flush follows at
    // once rather than waiting for a later save.
    store.setInt(kLaunchCountKey, store.getInt(kLaunchCountKey) + 1);
    store.flush();
    eng::AudioEngine::shared().playBackgroundMusic("music.mp3", true);
    // EngineDemo::scene is passed as a function, not called here.
    eng::Director::shared().runWithScene(firstScene(EngineDemo::scene));
    return true;
}

void DemoApplication::applicationDidEnterBackground() {
    eng::Director::shared().stopAnimation();
    eng::AudioEngine::shared().pauseBackgroundMusic();
}

void DemoApplication::applicationWillEnterForeground() {
    eng::Director::shared().startAnimation();
    eng::AudioEngine::shared().resumeBackgroundMusic();
}

eng::Scene* EngineDemo::scene() { return sceneWith<EngineDemo>(); }

bool EngineDemo::init() {
    // The callback captures this, so it must not run after the layer is gone.
    button_ = eng::MenuItemImage::create("demo_button.png", "", "",
                                         [this](eng::MenuItem* item) { buttonPressed(item); });
    eng::Size win = eng::Director::shared().getWinSize();
    // Half the window size each way: a 480 by 320 window gives 240, 160.
    button_->setPosition(win.width / 2, win.height / 2);
    eng::Menu* menu = eng::Menu::create(button_);
    menu->setPosition(0, 0);
    addChild(menu);
    return true;
}

void EngineDemo::buttonPressed(eng::MenuItem*) {
    eng::AudioEngine::shared().playEffect("Other button.mp3");
    // The scene changes only after kNextSceneDelay, through goNext, so the current scene stays up
    // while the effect starts.
    scheduleOnce(&EngineDemo::goNext, kNextSceneDelay);
}

void EngineDemo::goNext(float) { eng::Director::shared().replaceScene(EngineDemoNext::scene()); }

eng::Scene* EngineDemoNext::scene() { return sceneWith<EngineDemoNext>(); }

std::unique_ptr<eng::Application> makeApplication() { return std::make_unique<DemoApplication>(); }

void registerScenes() {
    // The registry gets the functions, not finished scenes, so registering builds no layer.
    eng::SceneRegistry::shared().add("EngineDemo", EngineDemo::scene);
    eng::SceneRegistry::shared().add("EngineDemoNext", EngineDemoNext::scene);
}

}  // namespace fb
