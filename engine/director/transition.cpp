/*
 * Acts as the running scene while one scene gives way to another, and holds a reference to both.
 * The director calls setOutgoing() before onEnter(), which brings the incoming scene on stage.
 * finish() retires the outgoing scene and hands the incoming one to the director.
 */
#include "engine/director/transition.h"

#include "engine/director/director.h"
#include "engine/platform/log.h"

namespace eng {

TransitionScene::~TransitionScene() {
    if (incoming_) incoming_->release();
    if (outgoing_) outgoing_->release();
}

bool TransitionScene::initWithDuration(double duration, Scene* incoming) {
    duration_ = duration;
    if (incoming_) incoming_->release();
    incoming_ = incoming;
    if (incoming_) incoming_->retain();
    return incoming_ != nullptr;
}

void TransitionScene::setOutgoing(Scene* scene) {
    // Retaining first means that passing the scene already held cannot free it.
    if (scene) scene->retain();
    if (outgoing_) outgoing_->release();
    outgoing_ = scene;
}

std::string TransitionScene::className() const { return Node::className(); }

void TransitionScene::onEnter() {
    Node::onEnter();
    if (outgoing_) outgoing_->onExitTransitionDidStart();
    if (incoming_) {
        incoming_->setVisible(false);
        incoming_->onEnter();
    }
}

void TransitionScene::onExit() { Node::onExit(); }

void TransitionScene::cleanup() { Node::cleanup(); }

void TransitionScene::visit(Renderer& renderer, const Affine& parentWorld) {
    // Drawn from back to front: outgoing scene, incoming scene, then the transition's own
    // children.
    if (outgoing_ && outgoing_->isVisible()) outgoing_->visit(renderer, parentWorld);
    if (incoming_ && incoming_->isVisible()) incoming_->visit(renderer, parentWorld);
    Node::visit(renderer, parentWorld);
}

void TransitionScene::hideOutShowIn() {
    if (outgoing_) outgoing_->setVisible(false);
    if (incoming_) incoming_->setVisible(true);
}

void TransitionScene::finish() {
    if (finished_) return;
    // Set before the callbacks, so a nested finish() returns at once and isTransitionRunning() is
    // already false.
    finished_ = true;
    if (incoming_) incoming_->setVisible(true);
    if (outgoing_) {
        // hideOutShowIn() may have hidden this scene; another owner gets it back visible.
        outgoing_->setVisible(true);
        outgoing_->onExit();
        outgoing_->cleanup();
        outgoing_->release();
        outgoing_ = nullptr;
    }
    // The director leaves its release of this transition to the pool, so the object outlives this
    // call.
    Director::shared().setRunningSceneFromTransition(incoming_);
}

}  // namespace eng
