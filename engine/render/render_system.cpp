/*
 * Owns a graphics context and the GL renderer built on it, and falls back to a renderer that draws
 * nothing when either cannot be had. renderer() picks between the two at call time and install()
 * hands that choice to the director, so it must be repeated when the choice changes. The frame
 * calls do nothing until a GL renderer exists.
 */
#include "engine/render/render_system.h"

#include "engine/director/director.h"
#include "engine/platform/log.h"
#include "engine/render/gl_renderer.h"
#include "engine/render/headless_gl_context.h"

namespace eng {

RenderSystem::RenderSystem(std::unique_ptr<GlContext> context, const std::string& whyNoContext)
    : context_(std::move(context)) {
    if (!context_) {
        logf("render: no graphics context (%s); the game runs without drawing",
             whyNoContext.empty() ? "none given" : whyNoContext.c_str());
        return;
    }
    startRenderer();
}

std::unique_ptr<RenderSystem> RenderSystem::startHeadless(int width, int height) {
    std::unique_ptr<HeadlessGlContext> context = HeadlessGlContext::create(width, height);
    std::string why = context ? "" : "headless: " + HeadlessGlContext::lastError();
    return std::make_unique<RenderSystem>(std::move(context), why);
}

RenderSystem::~RenderSystem() {
    // Another renderer may have been installed since; that one is left in place.
    if (installed_ && Director::shared().renderer() == &renderer()) Director::shared().setRenderer(nullptr);
    // GL objects can only be deleted with their context current, and the renderer must go before
    // that context.
    if (context_) context_->makeCurrent();
    gl_.reset();
    context_.reset();
}

void RenderSystem::startRenderer() {
    if (!context_) return;
    if (!context_->makeCurrent()) {
        logf("render: the graphics context (%s) cannot be made current; the game runs without drawing",
             context_->description().c_str());
        context_.reset();
        return;
    }
    auto gl = std::make_unique<GlRenderer>();
    // gl_ is assigned only after init() succeeds, so a non-null gl_ means a started renderer. On
    // failure the context is kept, and a later restoreAfterContextLoss() can try again.
    if (!gl->init()) return;  // init logged why
    gl->setSurface(context_->framebuffer(), context_->surfaceWidth(), context_->surfaceHeight());
    gl_ = std::move(gl);
}

Renderer& RenderSystem::renderer() {
    if (gl_) return *gl_;
    return null_;
}

void RenderSystem::install() {
    Director::shared().setRenderer(&renderer());
    installed_ = true;
}

void RenderSystem::beginFrame(Color4F clear) {
    if (!gl_ || !context_) return;
    context_->makeCurrent();
    gl_->setSurface(context_->framebuffer(), context_->surfaceWidth(), context_->surfaceHeight());
    gl_->setDesignSize(Director::shared().getWinSize());
    gl_->beginFrame(clear);
}

void RenderSystem::endFrame() {
    if (!gl_ || !context_) return;
    gl_->endFrame();
    context_->present();
}

bool RenderSystem::restoreAfterContextLoss(std::unique_ptr<GlContext> replacement) {
    if (replacement) context_ = std::move(replacement);
    if (!context_ || !context_->makeCurrent()) {
        logf("render: no graphics context after the context was lost; drawing is off");
        return false;
    }
    if (!gl_) {
        startRenderer();
    } else if (!gl_->restoreAfterContextLoss()) {
        return false;
    }
    if (!gl_) return false;
    gl_->setSurface(context_->framebuffer(), context_->surfaceWidth(), context_->surfaceHeight());
    // If start-up had failed, the director still points at null_; installing again switches it to
    // the new GL renderer.
    if (installed_) install();
    return true;
}

}  // namespace eng
