#pragma once
// The director: design space, the running scene and scene changes, the frame
// step, and the engine's shared services (scheduler, action manager, touches).
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <string>

#include "engine/base/geometry.h"
#include "engine/director/touch.h"

namespace eng {

class ActionManager;
class Scene;
class Scheduler;
class TouchDispatcher;
class Renderer;
class TransitionScene;

class Director {
public:
    static Director& shared();
    // Tears down every scene and service and starts over (tests and hosts).
    static void reset();

    ~Director();

    // --- view and design space ----------------------------------------------
    // The drawing surface in pixels.
    void setFrameSize(Size pixels);
    Size getFrameSize() const { return frameSize_; }
    bool hasView() const { return hasView_; }
    // Exact fit: each axis is stretched on its own to fill the frame.
    void setDesignResolution(Size design) { designSize_ = design; }
    Size getWinSize() const { return designSize_; }
    Size getVisibleSize() const { return designSize_; }
    // View pixels (y down) to design units (y up).
    Vec2 convertToGL(Vec2 viewPoint) const;
    Vec2 convertToView(Vec2 designPoint) const;

    // --- scenes --------------------------------------------------------------
    void runWithScene(Scene* scene);
    // Takes effect at the end of the frame's updates; ignored (logged) while a
    // transition runs or another replacement is pending.
    void replaceScene(Scene* scene);
    Scene* getRunningScene() const { return running_; }
    bool isTransitionRunning() const;
    bool hasPendingScene() const { return pending_ != nullptr; }
    // Used by transitions when they finish.
    void setRunningSceneFromTransition(Scene* incoming);
    // Called whenever a new scene becomes the running one (hosts log it).
    void setSceneObserver(std::function<void(Scene*)> observer) { sceneObserver_ = std::move(observer); }

    // --- animation and frames ------------------------------------------------
    void setAnimationInterval(double seconds) { animationInterval_ = seconds; }
    double getAnimationInterval() const { return animationInterval_; }
    void stopAnimation() { animating_ = false; }
    void startAnimation() { animating_ = true; }
    bool isAnimating() const { return animating_; }
    void setDisplayStats(bool on) { displayStats_ = on; }

    // One frame: frame hooks, input, actions, per-frame updates, timers, scene
    // change, drawing, pool.
    void mainLoop(double dt);
    // Work that must run once at the start of every frame whatever the
    // scheduler holds (paused nodes, no running scene). A hook is known by its
    // name: setting it again replaces it, an empty hook removes it. Hooks run
    // in name order; a hook may set or remove hooks, which counts from the
    // next frame.
    void setFrameHook(const std::string& name, std::function<void()> hook);
    bool hasFrameHook(const std::string& name) const { return frameHooks_.count(name) != 0; }
    uint64_t frameCount() const { return frames_; }
    double totalTime() const { return totalTime_; }

    // --- input ---------------------------------------------------------------
    // Queued and delivered at the start of the next frame.
    void queueTouch(TouchPhase phase, int id, Vec2 designPoint);
    void queueTouchFromView(TouchPhase phase, int id, Vec2 viewPoint);
    void queueBackKey();
    TouchDispatcher& touchDispatcher() { return *touches_; }

    Scheduler& scheduler() { return *scheduler_; }
    ActionManager& actionManager() { return *actions_; }

    void setRenderer(Renderer* renderer) { renderer_ = renderer; }
    Renderer* renderer() const { return renderer_; }
    // Draws the running scene now (hosts call it for screenshots).
    void drawScene();

private:
    Director();
    void dispatchInput();
    void setNextScene();
    void announce(Scene* scene);

    struct InputEvent {
        bool back;
        TouchPhase phase;
        int id;
        Vec2 point;
    };

    Size frameSize_{1024, 768};
    Size designSize_{1024, 768};
    bool hasView_ = false;
    Scene* running_ = nullptr;  // retained
    Scene* pending_ = nullptr;  // retained
    double animationInterval_ = 1.0 / 60;
    bool animating_ = true;
    bool displayStats_ = false;
    uint64_t frames_ = 0;
    double totalTime_ = 0;
    std::deque<InputEvent> input_;
    std::unique_ptr<Scheduler> scheduler_;
    std::unique_ptr<ActionManager> actions_;
    std::unique_ptr<TouchDispatcher> touches_;
    Renderer* renderer_ = nullptr;
    std::function<void(Scene*)> sceneObserver_;
    std::map<std::string, std::function<void()>> frameHooks_;
};

}  // namespace eng
