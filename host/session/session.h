#pragma once
// A run of the game without a window, shared by the headless host and the
// test harness. The session owns the host clock: it ticks every 1/60 s from 0
// (the launch happens at tick 0) and each tick first applies the script
// events due at it, then steps the game one frame unless the game is in the
// background. Every platform event is stamped with the tick it happened in.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <jni.h>

#include <nlohmann/json.hpp>

#include "host/session/script_event.h"

namespace eng {
class Application;
class AudioBackend;
class RecordingAudio;
class Scene;
}  // namespace eng

namespace fb {

struct Date {
    int year = 0, month = 0, day = 0;
};
bool isValidDate(const Date& date);

struct SessionOptions {
    static constexpr uint32_t kDefaultSeed = 1;
    uint32_t seed = kDefaultSeed;
    std::vector<uint32_t> randomValues;  // returned first, then the seeded generator
    std::optional<Date> date;            // the local date the game sees; unset: the real clock
    std::string writableDir;             // empty: the platform's user data folder
    std::string assetsDir;               // searched before the game's own assets
    std::string startScene;              // a registered layer class name; empty: the game's own
    // The sound back end the game plays through; unset: a recording one (audio()).
    std::function<std::unique_ptr<eng::AudioBackend>()> audioBackend;
};

// One platform event as the session saw it.
struct SessionEvent {
    uint64_t frame = 0;  // host tick
    std::string type;
    nlohmann::json fields = nlohmann::json::object();
    double time() const { return static_cast<double>(frame) / kTicksPerSecond; }
};

class Session {
public:
    using ApplicationFactory = std::function<std::unique_ptr<eng::Application>()>;
    using SceneFactory = std::function<eng::Scene*()>;
    using EventListener = std::function<void(const SessionEvent&)>;
    using HostCallback = std::function<void(const std::string& text)>;
    // Writes the picture of the current frame to `path`; false when it could not.
    using CaptureHook = std::function<bool(const std::string& path)>;

    // The drawing surface the session reports to the renderer start-up.
    static constexpr int kSurfaceWidth = 1024;
    static constexpr int kSurfaceHeight = 768;

    // The assets folder shipped with the game (the repository's assets/).
    static std::string defaultAssetsDir();

    explicit Session(SessionOptions options = {});
    ~Session();
    Session(const Session&) = delete;
    Session& operator=(const Session&) = delete;

    // Set before launch to see the launch's own events.
    void setEventListener(EventListener listener) { listener_ = std::move(listener); }

    // Sets up the platform (files, settings, random, clock, audio, events) and
    // launches the application the way a device's host does: the library's
    // load hook with the Java VM, then the renderer start-up with the surface
    // size, whose first call makes the application (here with `factory`) and
    // runs it. False, with error(), for options that cannot be honoured (an
    // unknown start scene, a missing assets folder, a bad date).
    bool launch(const ApplicationFactory& factory);
    // The Java VM the load hook is given; none by default. Set before launch.
    void setJavaVM(JavaVM* vm) { javaVM_ = vm; }
    // The renderer start-up again, as after the host made its graphics
    // context anew: the running game restores its graphics state.
    void recreateSurface();
    // Sets up the platform and runs a scene without any application.
    bool enterScene(const std::string& registeredName);
    bool enterScene(const SceneFactory& factory);
    bool started() const { return started_; }
    const std::string& error() const { return error_; }
    eng::Application* application() const;

    // Script events: at their own time, or at the next tick.
    void schedule(const ScriptEvent& event);
    void scheduleAt(uint64_t tick, const ScriptEvent& event);
    void post(const ScriptEvent& event) { scheduleAt(frame_ + 1, event); }
    // The last tick that has an event waiting; 0 when none.
    uint64_t lastScheduledTick() const;
    // Primitive events (downs, moves, ups and the rest) still to come.
    size_t pendingEvents() const;

    // One host tick: the events due at it, then a game frame unless in the background.
    void tick();
    void runUntil(uint64_t frame);
    uint64_t frame() const { return frame_; }
    double time() const { return static_cast<double>(frame_) / kTicksPerSecond; }
    bool inBackground() const { return background_; }

    // What the script's "banner" and "share-done" events call. By default they
    // reach the game's bridge exports; another callback replaces that, an
    // empty one removes it (such events are then only logged).
    void setHostCallback(const std::string& name, HostCallback callback);
    void setCaptureHook(CaptureHook hook) { capture_ = std::move(hook); }
    // Called around every game frame that is stepped (a host that draws begins and shows its frame there).
    void setFrameHooks(std::function<void()> before, std::function<void()> after) {
        beforeFrame_ = std::move(before);
        afterFrame_ = std::move(after);
    }
    // Where a screenshot file of that name goes (the writable folder unless absolute).
    std::string screenshotPath(const std::string& file) const;

    // Every sound call of the run, with its host time. Valid until close().
    // The recording back end; it records nothing when SessionOptions::audioBackend plays instead.
    eng::RecordingAudio& audio() { return *audio_; }

    // Detaches from the platform and tears the game down; the destructor calls
    // it. A closed session cannot start again.
    void close();

private:
    bool setUpPlatform();
    bool fail(std::string message);
    void apply(const ScriptEvent& event);
    void callHost(const std::string& name, const std::string& text);
    void takeScreenshot(const std::string& file);

    SessionOptions options_;
    EventListener listener_;
    JavaVM* javaVM_ = nullptr;
    JavaVM* previousJavaVM_ = nullptr;  // the bridge's machine before launch, given back at close
    bool handedJavaVM_ = false;
    std::unique_ptr<eng::RecordingAudio> ownedAudio_;  // until handed to the audio engine (kept when another plays)
    eng::RecordingAudio* audio_ = nullptr;
    // Events by (tick, order of scheduling): a tap or drag stays one entry that
    // moves on a tick at a time, keeping its place before later lines.
    struct Pending {
        ScriptEvent event;
        uint64_t step = 0;
    };
    std::map<std::pair<uint64_t, uint64_t>, Pending> queue_;
    uint64_t scheduled_ = 0;  // order of scheduling
    uint64_t lastTick_ = 0;   // the last tick any scheduled event reaches
    std::map<std::string, HostCallback> hostCallbacks_;
    CaptureHook capture_;
    std::function<void()> beforeFrame_, afterFrame_;
    uint64_t frame_ = 0;
    bool background_ = false;
    bool platformReady_ = false;
    bool started_ = false;
    bool closed_ = false;
    std::string error_;
};

}  // namespace fb
