#pragma once
// The base of scene transitions. The incoming scene enters the stage when the
// transition starts (hidden, but its timers and actions run); the outgoing one
// keeps running until the transition finishes.
#include "engine/nodes/layer.h"

namespace eng {

class TransitionScene : public Scene {
public:
    ~TransitionScene() override;
    bool initWithDuration(double duration, Scene* incoming);

    double duration() const { return duration_; }
    Scene* incoming() const { return incoming_; }
    Scene* outgoing() const { return outgoing_; }
    // Set by the director when the transition becomes the running scene.
    void setOutgoing(Scene* scene);

    void onEnter() override;
    void onExit() override;
    void cleanup() override;
    void visit(Renderer& renderer, const Affine& parentWorld) override;
    std::string className() const override;

    // Hides the outgoing scene and shows the incoming one.
    void hideOutShowIn();
    // The incoming scene becomes the running one; the outgoing one leaves the stage.
    void finish();
    bool finished() const { return finished_; }

protected:
    double duration_ = 0;
    Scene* incoming_ = nullptr;  // retained
    Scene* outgoing_ = nullptr;  // retained
    bool finished_ = false;
};

}  // namespace eng
