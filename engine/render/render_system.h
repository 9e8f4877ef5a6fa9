#pragma once
// What a host holds to draw: a graphics context and the renderer on it, or,
// when no context can be had, the null renderer (the game runs, nothing is
// drawn, render-texture reads fail). One line is logged in that case.
//
//   auto render = eng::RenderSystem::startHeadless();       // or RenderSystem(std::move(windowContext))
//   render->install();                                      // Director::shared().setRenderer(...)
//   each frame: render->beginFrame(); Director::shared().mainLoop(dt); render->endFrame();
//   context recreated: render->restoreAfterContextLoss();   // the renderer start-up's second call
//   screenshot: eng::captureFrame(path)                     (engine/render/screenshot.h)
#include <memory>
#include <string>

#include "engine/base/color.h"
#include "engine/render/gl_context.h"
#include "engine/render/renderer.h"

namespace eng {

class GlRenderer;

class RenderSystem {
public:
    // Takes the context and starts a GL renderer on it. Null: no context, for
    // the reason given, which goes into the log line.
    explicit RenderSystem(std::unique_ptr<GlContext> context, const std::string& whyNoContext = "");
    // A headless context of the given size (the design size by default).
    static std::unique_ptr<RenderSystem> startHeadless(int width = 1024, int height = 768);
    // Takes itself out of the director if installed; the renderer goes before its context.
    ~RenderSystem();
    RenderSystem(const RenderSystem&) = delete;
    RenderSystem& operator=(const RenderSystem&) = delete;

    bool drawing() const { return gl_ != nullptr; }
    Renderer& renderer();
    GlRenderer* glRenderer() const { return gl_.get(); }
    GlContext* context() const { return context_.get(); }

    // Makes this the director's renderer.
    void install();
    // Makes the context current, follows the surface size and the director's
    // design size, and clears. Nothing happens without a context.
    void beginFrame(Color4F clear = Color4F{0, 0, 0, 1});
    // Draws what is pending and shows the frame.
    void endFrame();

    // The host made its context again (the old one and everything in it is
    // gone): shaders, buffers and textures are rebuilt lazily on the new one.
    // A replacement context object may be handed over; null keeps the current one.
    bool restoreAfterContextLoss(std::unique_ptr<GlContext> replacement = nullptr);

private:
    void startRenderer();

    std::unique_ptr<GlContext> context_;
    std::unique_ptr<GlRenderer> gl_;
    NullRenderer null_;
    bool installed_ = false;
};

}  // namespace eng
