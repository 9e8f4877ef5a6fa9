#pragma once
// The desktop host's run: launches the game in a session, then steps it one
// 1/60 s frame at a time while passing on the window's input and state.
#include <cstdio>
#include <memory>

#include "host/desktop/desktop_options.h"
#include "host/desktop/finger_map.h"
#include "host/desktop/terminal_report.h"

struct SDL_Window;
union SDL_Event;

namespace eng {
class RenderSystem;
}

namespace fb {
class Session;
struct SessionEvent;
}  // namespace fb

namespace fb::desktop {

class DesktopLoop {
public:
    DesktopLoop(SDL_Window* window, eng::RenderSystem& render, const DesktopOptions& options);
    ~DesktopLoop();
    DesktopLoop(const DesktopLoop&) = delete;
    DesktopLoop& operator=(const DesktopLoop&) = delete;

    // Until the window is closed (or --seconds ran out); the exit status.
    int run();

private:
    bool launch(Session& session);
    void report(const SessionEvent& event);
    void handle(Session& session, const SDL_Event& event);
    void pointer(int phase, int64_t pointerKey, float viewX, float viewY);
    void followDrawableSize();
    void toggleFullScreen();
    void screenshot();
    void frame(Session& session);

    SDL_Window* window_;
    eng::RenderSystem& render_;
    DesktopOptions options_;
    FingerMap fingers_;
    TerminalReport terminal_;
    std::FILE* log_ = nullptr;
    bool quit_ = false;
    bool minimised_ = false;
    int screenshots_ = 0;
};

}  // namespace fb::desktop
