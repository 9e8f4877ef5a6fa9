/*
 * Runs the game on the engine's process-wide singletons, driven by a queue of script events. Both
 * launch and enterScene go through setUpPlatform, which checks the options, saves what it replaces
 * and installs the session's own event sink, folders, random numbers, clock and audio. After that,
 * tick takes the due steps from the queue, hands them to apply and lets the director run a frame.
 * close takes the platform down again and puts the saved sink, paths and Java VM back. Calls that
 * can be refused return false and leave the reason in error().
 */
#include "host/session/session.h"

#include <filesystem>

#include "engine/base/clock.h"
#include "engine/base/random.h"
#include "engine/director/application.h"
#include "engine/director/director.h"
#include "engine/director/touch_dispatcher.h"
#include "engine/media/texture_cache.h"
#include "engine/nodes/layer.h"
#include "engine/platform/audio.h"
#include "engine/platform/events.h"
#include "engine/platform/files.h"
#include "engine/platform/jni/jni_bridge.h"
#include "engine/platform/log.h"
#include "engine/platform/settings.h"
#include "game/app/entry.h"
#include "game/bridge/host_bridge.h"
#include "game/bridge/host_exports.h"
#include "host/session/app_factory.h"
#include "host/session/start_scene.h"

#ifndef FB_DEFAULT_ASSETS_DIR
#define FB_DEFAULT_ASSETS_DIR "assets"
#endif

namespace fb {

namespace {

// The platform is made of process-wide singletons, so one session at a time.
Session* activeSession = nullptr;
// What the session replaced, given back when it closes.
eng::EventSink previousSink;
std::vector<std::string> previousSearchPaths;
std::string previousWritable;

std::string knownScenesText() {
    std::string text;
    for (const std::string& name : eng::SceneRegistry::shared().names()) {
        if (!text.empty()) text += ", ";
        text += name;
    }
    return text.empty() ? "(none)" : text;
}

// The host's banner callback: with a Java VM the export gets a Java string,
// as on a device; without one the same reading of the text runs directly.
void sendBanner(const std::string& text) {
    JNIEnv* env = eng::JniBridge::env();
    // Null without a Java environment or when no string was made; both send the text down the
    // direct path.
    jstring value = env ? eng::JniBridge::newString(text) : nullptr;
    if (value) {
        Java_com_velmorant_tarvix_jni_AndroidJNI_ScaleMyView(env, nullptr, value);
        eng::JniBridge::releaseLocal(value);
    } else {
        receiveBannerText(text);
    }
}

void sendShareDone(const std::string&) {
    Java_com_velmorant_tarvix_jni_AndroidJNI_saveShareCallback(eng::JniBridge::env(), nullptr);
}

// The session plays the game's view: the view's multi-touch switch, as the
// game sets it through the bridge (with or without a Java host behind it),
// is what lets the engine hear a second finger.
void followViewSwitch(const nlohmann::json& fields) {
    // The defaults let events that lack a field pass without an exception.
    if (fields.value("class", std::string()) != demoClass::kSurfaceViewClass) return;
    const std::string method = fields.value("method", std::string());
    if (method == "multitouchon") eng::Director::shared().touchDispatcher().setMultiTouch(true);
    else if (method == "multitouchoff") eng::Director::shared().touchDispatcher().setMultiTouch(false);
}

// Meant for Down, Move and Up alone: any other op would come out as Ended.
eng::TouchPhase phaseOf(ScriptOp op) {
    if (op == ScriptOp::Down) return eng::TouchPhase::Began;
    if (op == ScriptOp::Move) return eng::TouchPhase::Moved;
    return eng::TouchPhase::Ended;
}

}  // namespace

std::string Session::defaultAssetsDir() { return FB_DEFAULT_ASSETS_DIR; }

// The recorder reads the host time through this session. audio_ keeps pointing at it after
// setUpPlatform has moved ownedAudio_ into the audio engine, and it relies on ownedAudio_ being
// declared, and so initialized, first.
Session::Session(SessionOptions options)
    : options_(std::move(options)),
      ownedAudio_(std::make_unique<eng::RecordingAudio>([this] { return time(); })),
      audio_(ownedAudio_.get()) {
    hostCallbacks_["banner"] = sendBanner;
    hostCallbacks_["share-done"] = sendShareDone;
}

Session::~Session() { close(); }

bool Session::fail(std::string message) {
    error_ = std::move(message);
    return false;
}

// The checks come before the platform is changed, apart from registering scenes, so a refused call
// leaves the director, paths and event sink as they were.
bool Session::setUpPlatform() {
    if (started_) return fail("the session has already started");
    if (closed_) return fail("the session has been closed");
    if (activeSession && activeSession != this) return fail("another session is running");
    if (options_.date && !isValidDate(*options_.date)) {
        const Date& d = *options_.date;
        return fail("no such date: " + std::to_string(d.year) + "-" + std::to_string(d.month) + "-" +
                    std::to_string(d.day));
    }
    std::error_code ec;
    // With the error code, a path that cannot be examined counts as missing instead of throwing.
    if (!options_.assetsDir.empty() && !std::filesystem::is_directory(options_.assetsDir, ec)) {
        return fail("the assets folder '" + options_.assetsDir + "' does not exist");
    }
    registerScenes();
    if (!options_.startScene.empty() && !eng::SceneRegistry::shared().has(options_.startScene)) {
        return fail("no scene named '" + options_.startScene + "'; known scenes: " + knownScenesText());
    }
    // An earlier call got this far but its factory made nothing. Going on would save the session's
    // own sink and paths as the previous ones, and close() could no longer restore the real ones.
    if (platformReady_) return true;

    // Whatever a previous run left behind goes before this session listens.
    eng::Director::reset();
    activeSession = this;
    // The sink captures this, so close() has to replace it before the session goes. The
    // multi-touch switch is followed even when nobody listens, and before the listener hears of
    // it.
    previousSink = eng::setEventSink([this](const std::string& type, const nlohmann::json& fields) {
        if (type == "host") followViewSwitch(fields);
        if (listener_) listener_(SessionEvent{frame_, type, fields});
    });
    eng::Director::shared().setSceneObserver([](eng::Scene* scene) {
        eng::emitEvent("scene", {{"name", scene->className()}});
    });

    previousSearchPaths = eng::FileUtils::shared().searchPaths();
    previousWritable = eng::FileUtils::shared().writablePathSetting();
    std::vector<std::string> search;
    if (!options_.assetsDir.empty()) search.push_back(options_.assetsDir);
    search.push_back(defaultAssetsDir());
    eng::FileUtils::shared().setSearchPaths(search);
    // Textures and sizes found through the old search paths may not match the files in the new
    // folders, so this has to follow setSearchPaths.
    eng::TextureCache::shared().removeAllTextures();
    eng::TextureCache::shared().reloadSizeTable();
    eng::FileUtils::shared().setWritablePath(options_.writableDir);
    eng::UserDefaults::shared().reload();

    resetRunState();
    eng::Random::shared().seed(options_.seed);
    eng::Random::shared().script(options_.randomValues);
    if (options_.date) {
        eng::WallClock::shared().pinDate(options_.date->year, options_.date->month, options_.date->day);
    } else {
        eng::WallClock::shared().unpin();
    }

    eng::AudioEngine::shared().reset();
    if (options_.audioBackend) {
        eng::AudioEngine::shared().setBackend(options_.audioBackend());
    } else {
        eng::AudioEngine::shared().setBackend(std::move(ownedAudio_));
    }

    // Drops a request left over from before; launch sets its own afterwards, and enterScene needs
    // none.
    requestStartScene("");
    platformReady_ = true;
    return true;
}

eng::Application* Session::application() const { return started_ ? runningApplication() : nullptr; }

bool Session::launch(const ApplicationFactory& factory) {
    if (!setUpPlatform()) return false;
    if (!factory) return fail("the application factory made no application");
    // Set ahead of the start-up so that application() already answers while the game launches, and
    // a nested launch or enterScene is refused. It is taken back below if no application appears.
    started_ = true;

    // Read before JNI_OnLoad gets the session's VM. The old VM may be null, so a separate flag
    // tells close() that there is something to give back.
    previousJavaVM_ = eng::JniBridge::javaVM();
    handedJavaVM_ = true;
    JNI_OnLoad(javaVM_, nullptr);

    const std::string& start = options_.startScene;
    // Has to precede nativeInit, during which the application is made and builds its first scene.
    requestStartScene(start);
    setApplicationMaker(factory);
    Java_org_firebrigade_engine_EngineRenderer_nativeInit(eng::JniBridge::env(), nullptr, kSurfaceWidth,
                                                          kSurfaceHeight);
    // The factory serves this one start-up; recreateSurface calls nativeInit again without it, and
    // therefore insists on a running application.
    setApplicationMaker(nullptr);
    if (!runningApplication()) {
        requestStartScene("");
        started_ = false;
        return fail("the application factory made no application");
    }
    // Still pending means that firstScene() was never called. An empty start scene leaves nothing
    // pending, so the game's own scene stays.
    if (startSceneRequestPending()) {
        // The application made its first scene without asking: swap it out.
        requestStartScene("");
        eng::logf("host: the application chose its own first scene; %s replaces it", start.c_str());
        eng::Director::shared().replaceScene(eng::SceneRegistry::shared().create(start));
    }
    requestStartScene("");
    return true;
}

void Session::recreateSurface() {
    if (!started_ || !runningApplication()) {
        eng::logf("host: no running game to give a new surface to");
        return;
    }
    Java_org_firebrigade_engine_EngineRenderer_nativeInit(eng::JniBridge::env(), nullptr, kSurfaceWidth,
                                                          kSurfaceHeight);
}

bool Session::enterScene(const std::string& registeredName) {
    registerScenes();
    if (!eng::SceneRegistry::shared().has(registeredName)) {
        return fail("no scene named '" + registeredName + "'; known scenes: " + knownScenesText());
    }
    // The scene is created inside the factory, after the platform is set up, so that it loads from
    // this session's folders and not from the earlier ones.
    return enterScene([registeredName] { return eng::SceneRegistry::shared().create(registeredName); });
}

// An empty factory and one returning null fail alike. started_ stays false then, so another launch
// or enterScene may follow on the platform already set up.
bool Session::enterScene(const SceneFactory& factory) {
    if (!setUpPlatform()) return false;
    eng::Scene* scene = factory ? factory() : nullptr;
    if (!scene) return fail("the scene factory made no scene");
    started_ = true;
    eng::Director::shared().runWithScene(scene);
    return true;
}

void Session::schedule(const ScriptEvent& event) { scheduleAt(tickForTime(event.time), event); }

void Session::scheduleAt(uint64_t tick, const ScriptEvent& event) {
    // The running number breaks ties, so events of the same tick are applied in the order they
    // were scheduled.
    queue_.emplace(std::make_pair(tick, scheduled_++), Pending{event, 0});
    // A drag with 3 moves has 4 steps, so scheduled at tick 10 it reaches tick 13.
    lastTick_ = std::max(lastTick_, tick + stepOffset(event, stepCount(event) - 1));
}

// lastTick_ is a running maximum that is not lowered when events finish, hence the separate answer
// for an empty queue.
uint64_t Session::lastScheduledTick() const { return queue_.empty() ? 0 : lastTick_; }

size_t Session::pendingEvents() const {
    uint64_t count = 0;
    for (const auto& [key, pending] : queue_) count += primitivesFrom(pending.event, pending.step);
    return static_cast<size_t>(count);
}

void Session::tick() {
    ++frame_;
    // The front is looked up afresh on each pass because both the next step and apply() may add
    // entries. Events scheduled for a tick already past are due at once.
    while (!queue_.empty() && queue_.begin()->first.first <= frame_) {
        // A copy, since the entry is erased on the next line and its event is still needed.
        auto [key, pending] = *queue_.begin();
        queue_.erase(queue_.begin());
        const uint64_t step = pending.step;
        if (step + 1 < stepCount(pending.event)) {
            // The next step counts from the entry's own tick, not from frame_, and keeps the order
            // number. A tap queued as (10, 0) goes down at 10 and returns as (11, 0), ahead of
            // (11, 1); a tap that is overdue plays both steps in one tick.
            const uint64_t next = key.first + stepOffset(pending.event, step + 1) - stepOffset(pending.event, step);
            queue_.emplace(std::make_pair(next, key.second), Pending{pending.event, step + 1});
        }
        for (const ScriptEvent& event : stepEvents(pending.event, step)) apply(event);
    }
    // The clock and the queue go on in the background, which is how a Foreground event can be
    // reached; the game then gets its frame in that same tick.
    if (!background_) {
        if (beforeFrame_) beforeFrame_();
        eng::Director::shared().mainLoop(1.0 / kTicksPerSecond);
        if (afterFrame_) afterFrame_();
    }
}

void Session::runUntil(uint64_t frame) {
    while (frame_ < frame) tick();
}

void Session::apply(const ScriptEvent& event) {
    eng::Director& director = eng::Director::shared();
    switch (event.op) {
        case ScriptOp::Down:
        case ScriptOp::Move:
        case ScriptOp::Up:
            if (background_) {
                eng::logf("host: %s of finger %d ignored in the background", scriptOpName(event.op), event.id);
            } else {
                director.queueTouch(phaseOf(event.op), event.id, {event.x, event.y});
            }
            break;
        case ScriptOp::Tap:
        case ScriptOp::Drag:
            // tick() has already split taps and drags through stepEvents. One that arrives whole
            // is queued for the current tick, where the loop in tick() picks it up.
            scheduleAt(frame_, event);
            break;
        case ScriptOp::Back:
            if (background_) eng::logf("host: back ignored in the background");
            else director.queueBackKey();
            break;
        case ScriptOp::Background:
            if (background_) {
                eng::logf("host: background ignored, the game is already in the background");
                break;
            }
            background_ = true;
            if (eng::Application* app = application()) app->applicationDidEnterBackground();
            break;
        case ScriptOp::Foreground:
            if (!background_) {
                eng::logf("host: foreground ignored, the game is not in the background");
                break;
            }
            // The flag changes after this call, and in the Background case before it, so
            // inBackground() is true during both application callbacks.
            if (eng::Application* app = application()) app->applicationWillEnterForeground();
            background_ = false;
            break;
        case ScriptOp::Banner:
            callHost("banner", event.text);
            break;
        case ScriptOp::ShareDone:
            callHost("share-done", "");
            break;
        case ScriptOp::Screenshot:
            takeScreenshot(event.text);
            break;
    }
}

void Session::setHostCallback(const std::string& name, HostCallback callback) {
    // Erasing an empty callback keeps callHost from invoking an empty function; it finds no entry
    // and logs instead.
    if (callback) hostCallbacks_[name] = std::move(callback);
    else hostCallbacks_.erase(name);
}

void Session::callHost(const std::string& name, const std::string& text) {
    auto it = hostCallbacks_.find(name);
    if (it != hostCallbacks_.end()) {
        it->second(text);
    } else if (name == "banner") {
        eng::logf("host: banner \"%s\" has no handler", text.c_str());
    } else {
        eng::logf("host: %s has no handler", name.c_str());
    }
}

std::string Session::screenshotPath(const std::string& file) const {
    if (!file.empty() && file.front() == '/') return file;
    // Joined without a separator, so the writable path has to end in one.
    return eng::FileUtils::shared().writablePath() + file;
}

void Session::takeScreenshot(const std::string& file) {
    std::string path = screenshotPath(file);
    // Sent before the capture and without regard to its result, so the event also appears when no
    // hook is set or writing fails.
    eng::emitEvent("screenshot", {{"file", path}});
    if (capture_ && !capture_(path)) eng::logf("host: screenshot %s could not be written", path.c_str());
}

void Session::close() {
    // Makes a second call harmless, such as the destructor's after an explicit close().
    if (!platformReady_) return;
    // Tearing down is not part of the run: nothing of it reaches the listener.
    eng::setEventSink(std::move(previousSink));
    // A moved-from function has an unspecified value, so it is emptied explicitly.
    previousSink = nullptr;
    // Scenes go first, then the application, then the VM, so that code run by the teardown still
    // finds what it was started with.
    eng::Director::reset();
    releaseApplication();
    if (handedJavaVM_) eng::JniBridge::setJavaVM(previousJavaVM_);
    handedJavaVM_ = false;
    eng::AudioEngine::shared().setBackend(nullptr);
    eng::AudioEngine::shared().reset();
    // The recorder may have gone with the engine's back end, so audio() must not be used from here
    // on.
    audio_ = nullptr;
    eng::WallClock::shared().unpin();
    eng::TextureCache::shared().removeAllTextures();
    eng::FileUtils::shared().setSearchPaths(previousSearchPaths);
    // Follows the restored search paths for the same reason as in setUpPlatform.
    eng::TextureCache::shared().reloadSizeTable();
    eng::FileUtils::shared().setWritablePath(previousWritable);
    requestStartScene("");
    queue_.clear();
    // Lets another session set up the platform; closed_ below keeps this one from doing so again.
    activeSession = nullptr;
    platformReady_ = false;
    started_ = false;
    closed_ = true;
}

}  // namespace fb
