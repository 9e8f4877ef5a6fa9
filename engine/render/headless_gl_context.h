#pragma once
// An OpenGL ES 2 context without a window: EGL on Mesa's surfaceless
// platform (or the default display with a small pbuffer), drawing into an
// off-screen frame buffer of a given size. Works with the software
// rasteriser, so it needs no graphics card.
#include <memory>
#include <string>

#include "engine/render/gl_context.h"

namespace eng {

class HeadlessGlContext : public GlContext {
public:
    // Null when no context can be had; lastError() says why.
    static std::unique_ptr<HeadlessGlContext> create(int width = 1024, int height = 768);
    static const std::string& lastError();

    ~HeadlessGlContext() override;
    HeadlessGlContext(const HeadlessGlContext&) = delete;
    HeadlessGlContext& operator=(const HeadlessGlContext&) = delete;

    bool makeCurrent() override;
    int surfaceWidth() const override { return width_; }
    int surfaceHeight() const override { return height_; }
    unsigned framebuffer() const override { return framebuffer_; }
    void present() override;
    std::string description() const override { return description_; }

private:
    HeadlessGlContext() = default;
    bool createFramebuffer(int width, int height);

    void* display_ = nullptr;  // EGLDisplay
    void* context_ = nullptr;  // EGLContext
    void* surface_ = nullptr;  // EGLSurface; null when the display needs none
    unsigned framebuffer_ = 0;
    unsigned colour_ = 0;
    int width_ = 0;
    int height_ = 0;
    std::string description_;
};

}  // namespace eng
