#pragma once
// The desktop window's OpenGL ES 2 context, for the engine's renderer. The
// window must have been made with SDL_WINDOW_OPENGL after
// requestGlesAttributes(); the renderer draws into its own surface, whose
// size follows the window (in pixels, which can differ from the window's
// size on high-density screens).
#include <memory>
#include <string>

#include "engine/render/gl_context.h"

struct SDL_Window;

namespace fb::desktop {

class SdlGlContext : public eng::GlContext {
public:
    // Call before the window is made: an OpenGL ES 2.0 context, double buffered.
    static void requestGlesAttributes();
    // Null, with `error`, when the window gets no such context.
    static std::unique_ptr<SdlGlContext> create(SDL_Window* window, std::string& error);

    ~SdlGlContext() override;
    SdlGlContext(const SdlGlContext&) = delete;
    SdlGlContext& operator=(const SdlGlContext&) = delete;

    bool makeCurrent() override;
    int surfaceWidth() const override;
    int surfaceHeight() const override;
    void present() override;
    std::string description() const override { return description_; }

private:
    SdlGlContext(SDL_Window* window, void* context) : window_(window), context_(context) {}

    SDL_Window* window_;
    void* context_;  // SDL_GLContext
    std::string description_;
};

}  // namespace fb::desktop
