#pragma once
// Layers: the nodes that take touches and the back key. Placed by their
// lower-left corner; their content size is the design size unless set.
#include "engine/director/touch.h"
#include "engine/nodes/node.h"

namespace eng {

class Layer : public Node {
public:
    Layer();
    static Layer* create();
    virtual bool init() { return true; }

    bool isTouchEnabled() const { return touchEnabled_; }
    void setTouchEnabled(bool on);
    bool isKeypadEnabled() const { return keypadEnabled_; }
    void setKeypadEnabled(bool on) { keypadEnabled_ = on; }

    // Set-based touch handlers; the default ones ignore the touches.
    virtual void touchesBegan(const TouchSet& touches) {}
    virtual void touchesMoved(const TouchSet& touches) {}
    virtual void touchesEnded(const TouchSet& touches) {}
    virtual void touchesCancelled(const TouchSet& touches) {}
    // The back key, once per press, while the keypad is on.
    virtual void keyBackClicked() {}

    void onEnter() override;
    void onExit() override;

protected:
    // Layers take set-based touches; menus override this to claim touches first.
    virtual void registerWithDispatcher(bool on);

private:
    bool touchEnabled_ = false;
    bool keypadEnabled_ = false;
    bool registered_ = false;
};

class LayerColor : public Layer {
public:
    static LayerColor* create(const Color4B& color);
    static LayerColor* create(const Color4B& color, float width, float height);
    void setColorAndOpacity(const Color4B& c);
    void changeWidth(float w) { setContentSize({w, contentSize_.height}); }
    void changeHeight(float h) { setContentSize({contentSize_.width, h}); }
    void draw(Renderer& renderer, const Affine& world) override;
};

class Scene : public Node {
public:
    Scene();
    static Scene* create();
    // The class name of the scene's first layer, for logs.
    std::string className() const override;
};

}  // namespace eng
