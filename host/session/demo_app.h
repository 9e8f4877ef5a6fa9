#pragma once
// A tiny stand-in for the game so that the hosts have something to run: a
// launch count in the settings and music at launch, one button that plays a
// sound and moves on to a second scene.
#include "engine/director/application.h"
#include "engine/nodes/layer.h"
#include "engine/nodes/menu.h"

namespace fb {

class DemoApplication : public eng::Application {
public:
    static constexpr const char* kLaunchCountKey = "demo_launches";
    bool applicationDidFinishLaunching() override;
    void applicationDidEnterBackground() override;
    void applicationWillEnterForeground() override;
};

class EngineDemo : public eng::Layer {
public:
    static constexpr float kNextSceneDelay = 1.0f;
    static eng::Scene* scene();
    bool init() override;

    eng::MenuItemImage* button() const { return button_; }

private:
    void buttonPressed(eng::MenuItem* item);
    void goNext(float dt);
    eng::MenuItemImage* button_ = nullptr;
};

class EngineDemoNext : public eng::Layer {
public:
    static eng::Scene* scene();
};

}  // namespace fb
