#pragma once
// The iris between scenes: a picture at the window's centre shrinks from 17
// times its size to its own size in half the duration, the scenes swap while
// it covers the window, and it grows back to 17 times on the new scene.
#include <cstdint>

#include "engine/base/color.h"
#include "engine/director/transition.h"

class GxTransitionRoundFade : public eng::TransitionScene {
public:
    static constexpr const char* kPicture = "GxTransitionRoundFade.png";
    static constexpr int kIrisTag = static_cast<int32_t>(0xfadefadeu);
    static constexpr int kIrisZOrder = 2;
    static constexpr float kOpenScale = 17;
    static constexpr float kClosedScale = 1;

    static GxTransitionRoundFade* create(float duration, eng::Scene* scene, const eng::Color3B& color);
    static GxTransitionRoundFade* create(float duration, eng::Scene* scene);

    ~GxTransitionRoundFade() override = default;
    void onEnter() override;
    void onExit() override;
    virtual bool initWithDuration(float duration, eng::Scene* scene);
    virtual bool initWithDuration(float duration, eng::Scene* scene, const eng::Color3B& color);

    // The creation colour with alpha 0; it is stored, never drawn.
    const eng::Color4B& color() const { return color_; }

private:
    // Both run on the transition's own timers, so that the scenes swap and the
    // transition ends on time whatever happens to the picture.
    void swapScenes(float);
    void finishTransition(float);

    eng::Color4B color_{0, 0, 0, 0};
};
