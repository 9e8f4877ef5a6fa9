/*
 * Turns the host's native calls into one run of the game. The state behind state() holds the maker
 * and the application, and that application pointer alone decides what a renderer start-up does.
 * While it is null, nativeInit sets the frame size, attaches the main-loop queue and then makes
 * and launches an application; once it is set, nativeInit only restores graphics.
 * releaseApplication empties it again.
 */
#include "game/app/entry.h"

#include "engine/director/director.h"
#include "engine/platform/jni/jni_bridge.h"
#include "engine/platform/log.h"
#include "engine/platform/notifications.h"
#include "engine/render/gl_renderer.h"
#include "game/bridge/main_loop_queue.h"
#include "host/session/app_factory.h"

namespace fb {

namespace {

struct EntryState {
    ApplicationMaker maker;
    std::unique_ptr<eng::Application> application;
};

EntryState& state() {
    static EntryState s;
    return s;
}

void startApplication(jint width, jint height) {
    eng::Director& director = eng::Director::shared();
    if (width <= 0 || height <= 0) {
        eng::logf("start-up: the surface is %dx%d; the frame keeps %gx%g", static_cast<int>(width),
                  static_cast<int>(height), static_cast<double>(director.getFrameSize().width),
                  static_cast<double>(director.getFrameSize().height));
    }
    director.setFrameSize(eng::Size(static_cast<float>(width), static_cast<float>(height)));
    attachMainLoopQueue();

    EntryState& s = state();
    s.application = s.maker ? s.maker() : makeApplication();
    // The pointer stays null here, so the next nativeInit takes the first-start path again.
    if (!s.application) {
        eng::logLine("start-up: no application was made; nothing runs");
        return;
    }
    // A failed start is only logged: the application is kept, so later calls to nativeInit restore
    // graphics and do not launch it again.
    if (!s.application->applicationDidFinishLaunching())
        eng::logLine("start-up: the application reported a failed start");
}

// The context is current on the calling thread, as the host's renderer calls us.
void restoreGraphics() {
    // Graphics are restored before the notification goes out, so its observers run after that
    // work.
    if (eng::GlRenderer* gl = eng::GlRenderer::active()) gl->restoreAfterContextLoss();
    eng::NotificationCenter::shared().post(kComeToForegroundNotification);
}

}  // namespace

void setApplicationMaker(ApplicationMaker maker) { state().maker = std::move(maker); }

eng::Application* runningApplication() { return state().application.get(); }

// The application goes first, so work its destructor might queue is dropped too. The maker stays
// set for the next start-up.
void releaseApplication() {
    state().application.reset();
    clearMainLoopQueue();
}

}  // namespace fb

extern "C" {

JNIEXPORT jint JNICALL JNI_OnLoad(JavaVM* vm, void*) {
    eng::JniBridge::setJavaVM(vm);
    return JNI_VERSION_1_4;
}

JNIEXPORT void JNICALL Java_org_firebrigade_engine_EngineRenderer_nativeInit(JNIEnv*, jobject, jint width,
                                                                             jint height) {
    // One application per run: only the first call makes one.
    if (!fb::runningApplication()) {
        fb::startApplication(width, height);
    } else {
        fb::restoreGraphics();
    }
}

}  // extern "C"
