#pragma once
// The game under GoogleTest, stepped exactly like the headless host: a host
// tick every 1/60 s, script events applied at the start of their tick, every
// platform event recorded with its tick. By default each harness gets a fresh
// writable folder of its own, removed again when the harness goes.
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/director/director.h"
#include "engine/nodes/layer.h"
#include "engine/platform/audio.h"
#include "engine/platform/settings.h"
#include "host/session/app_factory.h"
#include "host/session/session.h"

namespace fb_test {

using RecordedEvent = fb::SessionEvent;

class Harness {
public:
    explicit Harness(fb::SessionOptions options = {});
    ~Harness();
    Harness(const Harness&) = delete;
    Harness& operator=(const Harness&) = delete;

    // --- starting (a failed result carries the reason) ---------------------
    ::testing::AssertionResult startGame(const fb::Session::ApplicationFactory& factory = fb::makeApplication);
    // Without any application: the scene alone.
    ::testing::AssertionResult enterScene(const std::string& registeredName);
    ::testing::AssertionResult enterScene(const fb::Session::SceneFactory& factory);

    // --- time ----------------------------------------------------------------
    void step(int frames = 1);
    void stepSeconds(double seconds);
    // Steps until done() holds, at most maxSeconds; returns done().
    bool stepUntil(const std::function<bool()>& done, double maxSeconds);
    uint64_t frame() const { return session_.frame(); }
    double time() const { return session_.time(); }

    // --- input ---------------------------------------------------------------
    // Each call applies its event at the next tick and steps until all of it
    // is delivered: one frame for down, move, up, back and the host events,
    // two for a tap, round(seconds * 60) + 1 (at least 2) for a drag.
    void down(int id, float x, float y);
    void move(int id, float x, float y);
    void up(int id, float x, float y);
    void tap(float x, float y);
    void drag(float x1, float y1, float x2, float y2, double seconds);
    void back();
    void background();
    void foreground();
    void banner(const std::string& text);
    void shareDone();
    void screenshot(const std::string& file);
    void apply(const fb::ScriptEvent& event);
    // Events at their own times, counted from the start of the run, as in a
    // headless script; steps through the last one.
    void play(const std::vector<fb::ScriptEvent>& events);

    // --- the running scene ---------------------------------------------------
    eng::Scene* scene() const { return eng::Director::shared().getRunningScene(); }
    std::string sceneName() const;
    // The running scene's first layer, or null (also during a transition,
    // whose scenes are not its children).
    eng::Layer* firstLayer() const;
    template <class T>
    T* layer() const {
        return dynamic_cast<T*>(firstLayer());
    }

    // --- what happened -------------------------------------------------------
    const std::vector<RecordedEvent>& events() const { return events_; }
    std::vector<RecordedEvent> eventsOf(const std::string& type) const;
    std::vector<RecordedEvent> eventsWhere(const std::function<bool(const RecordedEvent&)>& match) const;
    std::optional<RecordedEvent> firstOf(const std::string& type) const;
    // Events of a type whose field holds a text, e.g. eventsWith("effect", "file", "particle 2.mp3").
    std::vector<RecordedEvent> eventsWith(const std::string& type, const std::string& field,
                                          const std::string& value) const;
    // The names of the "scene" events and the texts of the "log" events, in order.
    std::vector<std::string> sceneNames() const;
    std::vector<std::string> logLines() const;
    void clearEvents() { events_.clear(); }
    eng::RecordingAudio& audio() { return session_.audio(); }

    // --- settings and files --------------------------------------------------
    eng::UserDefaults& settings() { return eng::UserDefaults::shared(); }
    const std::string& writableDir() const { return writableDir_; }

    fb::Session& session() { return session_; }

private:
    static fb::SessionOptions withWritable(fb::SessionOptions options, std::string& ownFolder);
    ::testing::AssertionResult result(bool ok);

    std::string ownFolder_;  // made for this harness, removed with it
    std::string writableDir_;
    fb::Session session_;
    std::vector<RecordedEvent> events_;
};

// The host ticks the events happened in, in order.
std::vector<uint64_t> framesOf(const std::vector<RecordedEvent>& events);

}  // namespace fb_test
