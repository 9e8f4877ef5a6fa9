#pragma once
// A graphics context the renderer draws with. The headless context renders
// into an off-screen frame buffer; a window host brings its own (an SDL
// window with an OpenGL ES 2 context) by implementing the same interface.
#include <string>

namespace eng {

class GlContext {
public:
    virtual ~GlContext() = default;
    // Makes the context current on the calling thread; false when it cannot.
    virtual bool makeCurrent() = 0;
    // The drawing surface in pixels (a window's may change between frames).
    virtual int surfaceWidth() const = 0;
    virtual int surfaceHeight() const = 0;
    // The frame buffer frames are drawn into: 0 for a window's own surface.
    virtual unsigned framebuffer() const { return 0; }
    // Shows the finished frame (swaps a window's buffers; nothing off screen).
    virtual void present() {}
    // What it is, for the log: "EGL surfaceless (llvmpipe ...)".
    virtual std::string description() const = 0;
};

}  // namespace eng
