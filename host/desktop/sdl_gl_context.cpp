/*
 * Wraps the OpenGL ES 2 context of an SDL window for the renderer. The attributes must be
 * requested before the window is made; create then makes the context and hands back its owner,
 * through which the renderer makes it current, asks its size and presents frames.
 */
#include "host/desktop/sdl_gl_context.h"

#include <SDL.h>

#include "engine/render/gl_api.h"

namespace fb::desktop {

void SdlGlContext::requestGlesAttributes() {
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 2);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
}

std::unique_ptr<SdlGlContext> SdlGlContext::create(SDL_Window* window, std::string& error) {
    SDL_GLContext context = window ? SDL_GL_CreateContext(window) : nullptr;
    if (!context) {
        error = std::string("no OpenGL ES 2 context for the window: ") + SDL_GetError();
        return nullptr;
    }
    std::unique_ptr<SdlGlContext> made(new SdlGlContext(window, context));
    // The step loop keeps its own time; waiting for the display would only add to it.
    SDL_GL_SetSwapInterval(0);
    // SDL_GL_CreateContext leaves the new context current, which glGetString needs in order to
    // answer; a null answer becomes "unknown".
    auto text = [](GLenum name) {
        const GLubyte* value = glGetString(name);
        return value ? std::string(reinterpret_cast<const char*>(value)) : std::string("unknown");
    };
    made->description_ = "SDL window, " + std::string(SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "?") +
                         " (" + text(GL_RENDERER) + ", " + text(GL_VERSION) + ")";
    return made;
}

SdlGlContext::~SdlGlContext() {
    // Only the context is owned. The window belongs to the caller and must still exist while this
    // object uses it.
    if (context_) SDL_GL_DeleteContext(static_cast<SDL_GLContext>(context_));
}

bool SdlGlContext::makeCurrent() { return SDL_GL_MakeCurrent(window_, static_cast<SDL_GLContext>(context_)) == 0; }

int SdlGlContext::surfaceWidth() const {
    int w = 0, h = 0;
    // Asked anew on each call, so a resized window is seen without any notice to this class.
    SDL_GL_GetDrawableSize(window_, &w, &h);
    return w;
}

int SdlGlContext::surfaceHeight() const {
    int w = 0, h = 0;
    SDL_GL_GetDrawableSize(window_, &w, &h);
    return h;
}

void SdlGlContext::present() { SDL_GL_SwapWindow(window_); }

}  // namespace fb::desktop
