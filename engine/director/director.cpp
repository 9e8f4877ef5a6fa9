/*
 * Runs the frame loop and controls which scene is on stage. Input and scene changes are queued:
 * mainLoop() delivers input before the updates, while replaceScene() only parks a scene in
 * pending_ for setNextScene() to swap in after them, so the old scene is not torn down inside its
 * own update callbacks. A transition becomes the running scene itself and later hands over through
 * setRunningSceneFromTransition(). The pointers running_ and pending_ each own one reference,
 * which every swap has to keep balanced.
 */
#include "engine/director/director.h"

#include "engine/actions/action_manager.h"
#include "engine/base/ref.h"
#include "engine/director/touch_dispatcher.h"
#include "engine/director/transition.h"
#include "engine/nodes/layer.h"
#include "engine/platform/log.h"
#include "engine/render/renderer.h"
#include "engine/scheduler/frame_serial.h"
#include "engine/scheduler/scheduler.h"

namespace eng {

namespace {
std::unique_ptr<Director>& instance() {
    static std::unique_ptr<Director> d;
    return d;
}

void collectKeypadLayers(Node* node, std::vector<Layer*>& out) {
    if (!node) return;
    if (auto* layer = dynamic_cast<Layer*>(node)) {
        if (layer->isKeypadEnabled()) out.push_back(layer);
    }
    for (Node* child : node->getChildren()) collectKeypadLayers(child, out);
}
}  // namespace

Director& Director::shared() {
    if (!instance()) instance().reset(new Director());
    return *instance();
}

void Director::reset() {
    // The destructor drains the pool while the services still exist; the drain after this line
    // covers what their own destruction may add.
    instance().reset();
    AutoreleasePool::shared().drain();
}

Director::Director()
    : scheduler_(std::make_unique<Scheduler>()),
      actions_(std::make_unique<ActionManager>()),
      touches_(std::make_unique<TouchDispatcher>()) {}

Director::~Director() {
    // A pending scene has not entered yet, so it gets no onExit() or cleanup(), only its reference
    // back.
    if (pending_) {
        pending_->release();
        pending_ = nullptr;
    }
    if (running_) {
        Scene* s = running_;
        running_ = nullptr;
        s->onExit();
        s->cleanup();
        s->release();
    }
    AutoreleasePool::shared().drain();
}

void Director::setFrameSize(Size pixels) {
    // A zero or negative size keeps the previous one, so convertToGL() does not divide by zero.
    if (pixels.width > 0 && pixels.height > 0) frameSize_ = pixels;
    hasView_ = true;
}

Vec2 Director::convertToGL(Vec2 p) const {
    float sx = designSize_.width / frameSize_.width;
    float sy = designSize_.height / frameSize_.height;
    // y is scaled first and then flipped. With a 2048x1536 frame and a 1024x768 design, view point
    // (100, 100) becomes (50, 768 - 50) = (50, 718).
    return {p.x * sx, designSize_.height - p.y * sy};
}

Vec2 Director::convertToView(Vec2 p) const {
    float sx = frameSize_.width / designSize_.width;
    float sy = frameSize_.height / designSize_.height;
    return {p.x * sx, (designSize_.height - p.y) * sy};
}

void Director::announce(Scene* scene) {
    if (sceneObserver_) sceneObserver_(scene);
}

void Director::runWithScene(Scene* scene) {
    if (!scene) return;
    if (running_) {
        replaceScene(scene);
        return;
    }
    scene->retain();
    running_ = scene;
    scene->onEnter();
    scene->onEnterTransitionDidFinish();
    announce(scene);
}

bool Director::isTransitionRunning() const {
    // The cast of a null running_ gives null, so having no scene counts as no transition.
    auto* t = dynamic_cast<TransitionScene*>(running_);
    return t && !t->finished();
}

void Director::replaceScene(Scene* scene) {
    if (!scene) return;
    if (!running_) {
        runWithScene(scene);
        return;
    }
    // The first request wins and nothing queues behind it. A refused scene is not retained here,
    // so it lives only as long as its other owners keep it.
    if (isTransitionRunning() || pending_) {
        logf("Director: scene change to %s ignored, another change is under way", scene->className().c_str());
        return;
    }
    scene->retain();
    pending_ = scene;
}

void Director::setNextScene() {
    Scene* next = pending_;
    // Cleared before any callback runs, so a plain scene's onEnter() can already request the next
    // change. The reference taken in replaceScene() moves on to running_ without another retain.
    pending_ = nullptr;
    Scene* old = running_;
    auto* transition = dynamic_cast<TransitionScene*>(next);
    // Comes before onExit(), while the old scene's layers and menus are still there to hear the
    // cancel.
    touches_->cancelAll();
    if (transition) {
        // The old scene stays on stage during a transition. setOutgoing() takes its own reference,
        // so the release below does not free the scene; its onExit() and cleanup() wait for
        // TransitionScene::finish().
        transition->setOutgoing(old);
    } else if (old) {
        old->onExit();
        old->cleanup();
    }
    running_ = next;
    if (old) old->release();
    next->onEnter();
    if (!transition) next->onEnterTransitionDidFinish();
    announce(next);
}

void Director::setRunningSceneFromTransition(Scene* incoming) {
    Scene* old = running_;
    if (!incoming || old == incoming) return;
    // The transition gives up its own reference to this scene when it is destroyed, so the
    // director needs one of its own.
    incoming->retain();
    running_ = incoming;
    touches_->cancelAll();
    if (old) {
        old->onExit();
        old->cleanup();
        // The transition may be inside its own callback: let the pool free it.
        old->autorelease();
    }
    incoming->onEnterTransitionDidFinish();
    announce(incoming);
}

void Director::queueTouch(TouchPhase phase, int id, Vec2 p) { input_.push_back({false, phase, id, p}); }

void Director::queueTouchFromView(TouchPhase phase, int id, Vec2 viewPoint) {
    queueTouch(phase, id, convertToGL(viewPoint));
}

void Director::queueBackKey() { input_.push_back({true, TouchPhase::Began, 0, {}}); }

void Director::dispatchInput() {
    std::deque<InputEvent> events;
    // Events queued by a handler land in the emptied queue and wait for the next frame.
    events.swap(input_);
    for (const InputEvent& e : events) {
        // Input that comes up with no scene or during a transition is dropped, not kept for later.
        if (!running_ || isTransitionRunning()) continue;
        if (e.back) {
            std::vector<Layer*> layers;
            collectKeypadLayers(running_, layers);
            // All layers are retained before the first callback, since a handler may remove
            // another layer. Each is checked again at its turn, so one that has left the stage is
            // skipped.
            for (Layer* l : layers) l->retain();
            for (Layer* l : layers) {
                if (l->isRunning() && l->isKeypadEnabled()) l->keyBackClicked();
            }
            for (Layer* l : layers) l->release();
        } else {
            touches_->dispatch(e.phase, e.id, e.point);
        }
    }
}

void Director::setFrameHook(const std::string& name, std::function<void()> hook) {
    if (hook) {
        frameHooks_[name] = std::move(hook);
    } else {
        frameHooks_.erase(name);
    }
}

void Director::mainLoop(double dt) {
    // While stopped, nothing advances: input stays queued, and the pool is not drained here.
    if (!animating_) return;
    ++frames_;
    totalTime_ += dt;
    advanceFrameSerial();
    if (!frameHooks_.empty()) {
        // A copy, so that hooks may change the set while they run.
        const auto hooks = frameHooks_;
        for (const auto& entry : hooks) entry.second();
    }
    dispatchInput();
    actions_->update(dt);
    scheduler_->update(dt);
    // Placed before drawing, so a new scene is drawn in the frame in which it enters.
    if (pending_) setNextScene();
    drawScene();
    AutoreleasePool::shared().drain();
}

void Director::drawScene() {
    if (!renderer_ || !running_) return;
    running_->visit(*renderer_, Affine::identity());
    renderer_->flush();
}

}  // namespace eng
