// The game in a window: SDL2 for the window, input and sound, OpenGL ES 2 for
// drawing, the Java host classes in an embedded JVM. The game is stepped at
// exactly 1/60 s per frame, like the headless host; the window only decides
// when the next frame is due.
#include <SDL.h>

#include <cstdio>
#include <memory>
#include <string>

#include "engine/platform/audio.h"
#include "engine/platform/log.h"
#include "engine/render/render_system.h"
#include "host/desktop/desktop_loop.h"
#include "host/desktop/desktop_options.h"
#include "host/desktop/sdl_audio.h"
#include "host/desktop/sdl_gl_context.h"

namespace {

constexpr int kDefaultWidth = 1024;
constexpr int kDefaultHeight = 768;

int complain(const std::string& message, int code) {
    std::fprintf(stderr, "fb_desktop: %s\n", message.c_str());
    return code;
}

}  // namespace

int main(int argc, char** argv) {
    fb::desktop::ParsedDesktopOptions parsed = fb::desktop::parseDesktopOptions({argv + 1, argv + argc});
    if (!parsed.ok) {
        std::fprintf(stderr, "fb_desktop: %s\n%s", parsed.error.c_str(), fb::desktop::desktopUsage().c_str());
        return 2;
    }
    if (parsed.options.help) {
        std::fputs(fb::desktop::desktopUsage().c_str(), stdout);
        return 0;
    }

    // Touch screens give fingers and the mouse gives the mouse: neither is copied into the other.
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        return complain(std::string("no window can be opened (") + SDL_GetError() + ")", 1);
    }
    fb::desktop::SdlGlContext::requestGlesAttributes();
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    if (parsed.options.fullScreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    SDL_Window* window = SDL_CreateWindow("Fire Brigade", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, kDefaultWidth,
                                          kDefaultHeight, flags);
    if (!window) {
        std::string why = SDL_GetError();
        SDL_Quit();
        return complain("the window could not be made (" + why + ")", 1);
    }

    int code = 0;
    {
        std::string why;
        std::unique_ptr<fb::desktop::SdlGlContext> context = fb::desktop::SdlGlContext::create(window, why);
        int width = 0, height = 0;
        SDL_GetWindowSize(window, &width, &height);
        if (context) {
            std::fprintf(stderr, "fb_desktop: a window of %d by %d, drawing with %s\n", width, height,
                         context->description().c_str());
        }
        // The renderer outlives the game, whose pictures give their names back to it.
        eng::RenderSystem render(std::move(context), why);

        fb::desktop::DesktopLoop loop(window, render, parsed.options);
        code = loop.run();
    }
    SDL_DestroyWindow(window);
    SDL_Quit();
    return code;
}
