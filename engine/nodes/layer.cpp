/*
 * Keeps a layer's registration with the touch dispatcher in step with two things: whether touches
 * are enabled and whether the layer is on stage. A change made off stage is only remembered, and
 * onEnter acts on it. The colour layer adds a filled rectangle to this, and the scene is a plain
 * node sized like the window.
 */
#include "engine/nodes/layer.h"

#include "engine/director/director.h"
#include "engine/director/touch_dispatcher.h"
#include "engine/render/renderer.h"

namespace eng {

Layer::Layer() {
    // The position then means the lower-left corner, while the centre anchor set next stays the
    // pivot for rotation and scale.
    ignoreAnchorPointForPosition(true);
    setAnchorPoint({0.5f, 0.5f});
    setContentSize(Director::shared().getWinSize());
}

Layer* Layer::create() {
    Layer* l = make<Layer>();
    l->init();
    return l;
}

void Layer::setTouchEnabled(bool on) {
    if (touchEnabled_ == on) return;
    touchEnabled_ = on;
    if (!isRunning()) return;
    // registered_ records what the dispatcher was last told, so a layer is never added or removed
    // twice.
    if (on != registered_) {
        registerWithDispatcher(on);
        registered_ = on;
    }
}

void Layer::registerWithDispatcher(bool on) {
    if (on) Director::shared().touchDispatcher().addLayer(this);
    else Director::shared().touchDispatcher().removeLayer(this);
}

// Registers before Node::onEnter enters the children, so a layer comes to the dispatcher ahead of
// the layers inside it.
void Layer::onEnter() {
    if (touchEnabled_ && !registered_) {
        registerWithDispatcher(true);
        registered_ = true;
    }
    Node::onEnter();
}

void Layer::onExit() {
    if (registered_) {
        registerWithDispatcher(false);
        registered_ = false;
    }
    Node::onExit();
}

LayerColor* LayerColor::create(const Color4B& color) {
    LayerColor* l = make<LayerColor>();
    l->setColorAndOpacity(color);
    l->init();
    return l;
}

LayerColor* LayerColor::create(const Color4B& color, float width, float height) {
    // The one-argument create leaves the window size from the constructor, which is replaced here.
    LayerColor* l = create(color);
    l->setContentSize({width, height});
    return l;
}

void LayerColor::setColorAndOpacity(const Color4B& c) {
    setColor({c.r, c.g, c.b});
    setOpacity(c.a);
}

void LayerColor::draw(Renderer& renderer, const Affine& world) {
    renderer.drawColorRect(world, Rect(0, 0, contentSize_.width, contentSize_.height),
                           Color4B{color_.r, color_.g, color_.b, opacity_});
}

Scene::Scene() {
    ignoreAnchorPointForPosition(true);
    setAnchorPoint({0.5f, 0.5f});
    setContentSize(Director::shared().getWinSize());
}

Scene* Scene::create() { return make<Scene>(); }

// Without a layer the first child's class name is used, and an empty scene gives "Scene".
std::string Scene::className() const {
    for (Node* child : getChildren()) {
        if (dynamic_cast<Layer*>(child)) return child->className();
    }
    return getChildren().empty() ? "Scene" : getChildren().front()->className();
}

}  // namespace eng
