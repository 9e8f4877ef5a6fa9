/*
 * Runs the game in fixed steps against the wall clock and feeds it the window's events. run()
 * opens the log, launches the session, then alternates between draining SDL events through
 * handle() and playing the frames that real time has made due. Mouse and finger events both end in
 * pointer(), which asks fingers_ for a touch id before queueing the touch with the director. The
 * minimised_ flag ties the parts together: it pauses drawing, drops touches and back keys, and
 * pairs each Background event with one Foreground event.
 */
#include "host/desktop/desktop_loop.h"

#include <SDL.h>

#include <algorithm>

#include "engine/director/director.h"
#include "engine/director/touch.h"
#include "engine/director/touch_dispatcher.h"
#include "engine/platform/audio.h"
#include "engine/platform/files.h"
#include "engine/platform/log.h"
#include "engine/render/render_system.h"
#include "engine/render/screenshot.h"
#include "host/desktop/desktop_launch.h"
#include "host/desktop/sdl_audio.h"
#include "host/headless/log_writer.h"
#include "host/jvm/host_link.h"
#include "host/session/script_event.h"
#include "host/session/session.h"

namespace fb::desktop {

namespace {

constexpr double kStep = 1.0 / kTicksPerSecond;
// After a stall (a dragged window, a slow disk) the game catches up this many
// frames at most; the rest of the lost time is dropped.
constexpr int kMostFramesPerWake = 4;

// Common phases for mouse and finger events, so that pointer() can treat both alike.
enum Phase { kBegan, kMoved, kEnded };

eng::TouchPhase touchPhase(int phase) {
    if (phase == kBegan) return eng::TouchPhase::Began;
    if (phase == kMoved) return eng::TouchPhase::Moved;
    return eng::TouchPhase::Ended;
}

bool isBackKey(const SDL_Keysym& key) {
    return key.sym == SDLK_ESCAPE || key.sym == SDLK_AC_BACK || key.scancode == SDL_SCANCODE_AC_BACK;
}

// Plain Enter is left alone; either Enter key counts only together with Alt.
bool isFullScreenKey(const SDL_Keysym& key) {
    return key.sym == SDLK_F11 || ((key.sym == SDLK_RETURN || key.sym == SDLK_KP_ENTER) && (key.mod & KMOD_ALT));
}

}  // namespace

DesktopLoop::DesktopLoop(SDL_Window* window, eng::RenderSystem& render, const DesktopOptions& options)
    : window_(window), render_(render), options_(options) {}

// The session lives inside run() and its listener writes to log_, so the file is closed here,
// after the session is gone.
DesktopLoop::~DesktopLoop() {
    if (log_) std::fclose(log_);
}

void DesktopLoop::report(const SessionEvent& event) {
    if (log_) {
        const std::string line = headless::formatLogLine(event);
        std::fprintf(log_, "%s\n", line.c_str());
        // Flushed after each event, so the log is complete up to that point even if the process
        // dies.
        std::fflush(log_);
    }
    if (event.type == "log") {
        std::fprintf(stderr, "[%8.3f] %s\n", event.time(), event.fields.value("text", std::string()).c_str());
    }
}

// Returns 1 if the log can't be opened, 2 if the launch fails and 0 after a normal end.
int DesktopLoop::run() {
    if (!options_.logPath.empty()) {
        log_ = std::fopen(options_.logPath.c_str(), "w");
        if (!log_) {
            std::fprintf(stderr, "fb_desktop: cannot write the log %s\n", options_.logPath.c_str());
            return 1;
        }
    }
    // The window plays sound: the session installs it in place of the recording back end.
    SessionOptions sessionOptions = options_.session;
    sessionOptions.audioBackend = [] { return std::make_unique<SdlAudio>(); };
    Session session(sessionOptions);
    // Set before the launch, so that events from the start-up are reported as well.
    session.setEventListener([this](const SessionEvent& event) { report(event); });
    if (!launch(session)) {
        std::fprintf(stderr, "fb_desktop: %s\n", session.error().c_str());
        return 2;
    }

    const uint64_t lastTick = options_.seconds ? ticksIn(*options_.seconds) : 0;
    const double frequency = static_cast<double>(SDL_GetPerformanceFrequency());
    const Uint64 started = SDL_GetPerformanceCounter();
    Uint64 previous = started;
    // Real time in seconds that has passed but has not been played yet. If 40 ms go by, two frames
    // of 16.7 ms run and about 6.7 ms stay owed, so the loop sleeps for about 10 ms.
    double owed = 0;
    while (!quit_) {
        SDL_Event event;
        while (SDL_PollEvent(&event)) handle(session, event);
        if (quit_) break;

        const Uint64 now = SDL_GetPerformanceCounter();
        owed += static_cast<double>(now - previous) / frequency;
        previous = now;
        int frames = 0;
        while (owed >= kStep && frames < kMostFramesPerWake) {
            frame(session);
            owed -= kStep;
            ++frames;
            // The limit counts session frames, so it is game time: time dropped after a stall does
            // not bring the end closer.
            if (options_.seconds && session.frame() >= lastTick) quit_ = true;
        }
        // After a stall of 1 s, four frames leave about 0.93 s owed; this cuts it to one step, so
        // the game doesn't race to catch up.
        if (frames == kMostFramesPerWake) owed = std::min(owed, kStep);
        const double wait = kStep - owed;
        // SDL_Delay takes whole milliseconds, so a shorter wait is spent polling. Rounding down
        // means waking early rather than late.
        if (wait > 0.001) SDL_Delay(static_cast<Uint32>(wait * 1000));
    }
    // Counted from after the launch. If it is clearly longer than the game time, frames were
    // dropped.
    const double wall = static_cast<double>(SDL_GetPerformanceCounter() - started) / frequency;
    eng::logf("host: %.1f s of game time in %.1f s", session.time(), wall);
    session.close();
    return 0;
}

void DesktopLoop::frame(Session& session) {
    jvm::passOnHostLog();
    // The session keeps the engine's dispatcher in step with the game's switch,
    // also when no Java host is there to hold it.
    fingers_.setMultiTouch(eng::Director::shared().touchDispatcher().multiTouch());
    // Minimised: the session keeps its clock but does not step the game, and
    // nothing is drawn.
    const bool draw = !session.inBackground() && !minimised_;
    // The renderer's frame has to enclose the tick, during which the game draws.
    if (draw) render_.beginFrame();
    session.tick();
    if (draw) render_.endFrame();
}

bool DesktopLoop::launch(Session& session) {
    LaunchHooks hooks;
    // Answers a share the way a share sheet would, after a moment.
    hooks.shareAnswerMillis = 1500;
    if (!launchWithHost(session, hooks)) return false;
    // The session started the director afresh: the window's renderer goes in
    // now, and the frame follows the window (the start-up was told the design size).
    render_.install();
    followDrawableSize();
    return true;
}

void DesktopLoop::followDrawableSize() {
    int w = 0, h = 0;
    SDL_GL_GetDrawableSize(window_, &w, &h);
    // An empty size, as a hidden window may report, is ignored and the last usable one stays in
    // force.
    if (w > 0 && h > 0) eng::Director::shared().setFrameSize(eng::Size(static_cast<float>(w), static_cast<float>(h)));
}

void DesktopLoop::toggleFullScreen() {
    const bool full = (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
    if (SDL_SetWindowFullscreen(window_, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP) != 0) {
        eng::logf("host: full screen could not be switched (%s)", SDL_GetError());
    }
    followDrawableSize();
}

void DesktopLoop::screenshot() {
    // Numbers start at 1 in every run, so a later run with the same folder uses the same names
    // again.
    const std::string path =
        eng::FileUtils::shared().writablePath() + "desktop-" + std::to_string(++screenshots_) + ".png";
    if (eng::captureFrame(path)) eng::logf("host: screenshot written to %s", path.c_str());
}

void DesktopLoop::pointer(int phase, int64_t pointerKey, float viewX, float viewY) {
    std::optional<int> id;
    if (phase == kBegan) {
        id = fingers_.down(pointerKey);
    } else if (phase == kMoved) {
        id = fingers_.find(pointerKey);
    } else {
        id = fingers_.up(pointerKey);
    }
    // Checked after fingers_ has been updated: a pointer released while minimised still frees its
    // id, though the game isn't told.
    if (!id || minimised_) return;
    eng::Director::shared().queueTouchFromView(touchPhase(phase), *id, eng::Vec2(viewX, viewY));
}

void DesktopLoop::handle(Session& session, const SDL_Event& event) {
    // Window coordinates to drawable pixels (they differ on high-density screens).
    int windowW = 1, windowH = 1, drawW = 1, drawH = 1;
    // A window 1024 wide with a drawable of 2048 gives a factor of 2, so a click at x = 100
    // becomes 200. The factor is 1 where the window has no size.
    SDL_GetWindowSize(window_, &windowW, &windowH);
    SDL_GL_GetDrawableSize(window_, &drawW, &drawH);
    const float sx = windowW > 0 ? static_cast<float>(drawW) / static_cast<float>(windowW) : 1.0f;
    const float sy = windowH > 0 ? static_cast<float>(drawH) / static_cast<float>(windowH) : 1.0f;

    switch (event.type) {
        case SDL_QUIT:
            quit_ = true;
            break;
        case SDL_WINDOWEVENT:
            switch (event.window.event) {
                case SDL_WINDOWEVENT_SIZE_CHANGED:
                    followDrawableSize();
                    break;
                case SDL_WINDOWEVENT_MINIMIZED:
                    // SDL also sends RESTORED when a window leaves the maximised state. The flag
                    // keeps such an event from posting a Foreground that no Background came
                    // before.
                    if (!minimised_) {
                        minimised_ = true;
                        session.post(ScriptEvent::simple(ScriptOp::Background));
                    }
                    break;
                case SDL_WINDOWEVENT_RESTORED:
                case SDL_WINDOWEVENT_MAXIMIZED:
                    if (minimised_) {
                        minimised_ = false;
                        session.post(ScriptEvent::simple(ScriptOp::Foreground));
                    }
                    break;
                default:
                    break;
            }
            break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            // Mouse events that SDL derives from touches are skipped, as the finger events already
            // cover them and the press would count twice.
            if (event.button.which == SDL_TOUCH_MOUSEID || event.button.button != SDL_BUTTON_LEFT) break;
            pointer(event.type == SDL_MOUSEBUTTONDOWN ? kBegan : kEnded, FingerMap::kMouse,
                    static_cast<float>(event.button.x) * sx, static_cast<float>(event.button.y) * sy);
            break;
        case SDL_MOUSEMOTION:
            // Motion matters only while the left button is held; plain hovering is no touch.
            if (event.motion.which == SDL_TOUCH_MOUSEID || !(event.motion.state & SDL_BUTTON_LMASK)) break;
            pointer(kMoved, FingerMap::kMouse, static_cast<float>(event.motion.x) * sx,
                    static_cast<float>(event.motion.y) * sy);
            break;
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
            const int phase = event.type == SDL_FINGERDOWN ? kBegan : event.type == SDL_FINGERMOTION ? kMoved : kEnded;
            // SDL gives finger positions as fractions of the window, so they are multiplied by the
            // drawable size and not by sx and sy: 0.5 of 2048 is 1024.
            pointer(phase, static_cast<int64_t>(event.tfinger.fingerId), event.tfinger.x * static_cast<float>(drawW),
                    event.tfinger.y * static_cast<float>(drawH));
            break;
        }
        case SDL_KEYDOWN:
            // Without this, holding F11 would keep switching full screen back and forth.
            if (event.key.repeat) break;
            if (isBackKey(event.key.keysym)) {
                if (!minimised_) eng::Director::shared().queueBackKey();
            } else if (isFullScreenKey(event.key.keysym)) {
                toggleFullScreen();
            } else if (event.key.keysym.sym == SDLK_F12) {
                screenshot();
            }
            break;
        default:
            break;
    }
}

}  // namespace fb::desktop
