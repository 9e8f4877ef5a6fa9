/*
 * Wraps a host session so that a test can start the game or a single scene, step it tick by tick
 * and look back at what happened. Input helpers build one script event each and pass it to apply,
 * which schedules it for the next tick and runs until its last step is delivered. While ticks run,
 * the session's listener appends to events_, and the query methods filter that list into copies. A
 * start has to succeed before writableDir_ holds a path.
 */
#include "tests/harness/harness.h"

#include <cstdlib>
#include <filesystem>

#include "engine/platform/files.h"

namespace fb_test {

namespace fs = std::filesystem;

// Runs inside the constructor's initializer list, so it can write to ownFolder only because
// ownFolder_ is declared, and therefore built, before session_. A folder given by the caller
// leaves ownFolder empty, which tells the destructor to delete nothing.
fb::SessionOptions Harness::withWritable(fb::SessionOptions options, std::string& ownFolder) {
    if (options.writableDir.empty()) {
        std::string pattern = (fs::temp_directory_path() / "fb-harness-XXXXXX").string();
        // mkdtemp creates the folder and replaces the XXXXXX in place, so pattern has to be a
        // writable string of its own.
        if (char* made = mkdtemp(pattern.data())) {
            ownFolder = made;
            options.writableDir = ownFolder;
        } else {
            ADD_FAILURE() << "cannot make a writable folder from " << pattern;
        }
    }
    return options;
}

Harness::Harness(fb::SessionOptions options) : session_(withWritable(std::move(options), ownFolder_)) {
    session_.setEventListener([this](const RecordedEvent& e) { events_.push_back(e); });
}

Harness::~Harness() {
    // Members are destroyed after this body, so without the explicit close the folder would be
    // removed while the session was still open.
    session_.close();
    if (!ownFolder_.empty()) {
        // With an error code remove_all reports a failed removal without a filesystem exception,
        // which would end the program if it left a destructor.
        std::error_code ec;
        fs::remove_all(ownFolder_, ec);
    }
}

::testing::AssertionResult Harness::result(bool ok) {
    if (ok) {
        writableDir_ = eng::FileUtils::shared().writablePath();
        return ::testing::AssertionSuccess();
    }
    return ::testing::AssertionFailure() << session_.error();
}

::testing::AssertionResult Harness::startGame(const fb::Session::ApplicationFactory& factory) {
    return result(session_.launch(factory));
}

::testing::AssertionResult Harness::enterScene(const std::string& registeredName) {
    return result(session_.enterScene(registeredName));
}

::testing::AssertionResult Harness::enterScene(const fb::Session::SceneFactory& factory) {
    return result(session_.enterScene(factory));
}

void Harness::step(int frames) {
    for (int i = 0; i < frames; ++i) session_.tick();
}

void Harness::stepSeconds(double seconds) { session_.runUntil(session_.frame() + fb::ticksIn(seconds)); }

bool Harness::stepUntil(const std::function<bool()>& done, double maxSeconds) {
    // The limit is an absolute tick. done() is asked before each tick, so a condition that already
    // holds costs no frame, and it is asked once more for the return value, so it should not
    // change its answer by being called.
    uint64_t limit = session_.frame() + fb::ticksIn(maxSeconds);
    while (!done() && session_.frame() < limit) session_.tick();
    return done();
}

void Harness::apply(const fb::ScriptEvent& event) {
    // At frame 10 a tap, which has two steps, is scheduled at 11 and run through 12; a down has
    // one step, so it starts and ends at 11.
    uint64_t at = session_.frame() + 1;
    uint64_t last = at + fb::stepOffset(event, fb::stepCount(event) - 1);
    session_.scheduleAt(at, event);
    session_.runUntil(last);
}

void Harness::play(const std::vector<fb::ScriptEvent>& events) {
    // Everything is scheduled before the first tick, so events whose times overlap can interleave,
    // where consecutive apply calls would run one after the other.
    for (const fb::ScriptEvent& e : events) session_.schedule(e);
    session_.runUntil(session_.lastScheduledTick());
}

void Harness::down(int id, float x, float y) { apply(fb::ScriptEvent::touch(fb::ScriptOp::Down, id, x, y)); }
void Harness::move(int id, float x, float y) { apply(fb::ScriptEvent::touch(fb::ScriptOp::Move, id, x, y)); }
void Harness::up(int id, float x, float y) { apply(fb::ScriptEvent::touch(fb::ScriptOp::Up, id, x, y)); }
void Harness::tap(float x, float y) { apply(fb::ScriptEvent::tap(x, y)); }
void Harness::drag(float x1, float y1, float x2, float y2, double seconds) {
    apply(fb::ScriptEvent::drag(x1, y1, x2, y2, seconds));
}
void Harness::back() { apply(fb::ScriptEvent::simple(fb::ScriptOp::Back)); }
void Harness::background() { apply(fb::ScriptEvent::simple(fb::ScriptOp::Background)); }
void Harness::foreground() { apply(fb::ScriptEvent::simple(fb::ScriptOp::Foreground)); }
void Harness::banner(const std::string& text) { apply(fb::ScriptEvent::withText(fb::ScriptOp::Banner, text)); }
void Harness::shareDone() { apply(fb::ScriptEvent::simple(fb::ScriptOp::ShareDone)); }
void Harness::screenshot(const std::string& file) { apply(fb::ScriptEvent::withText(fb::ScriptOp::Screenshot, file)); }

std::string Harness::sceneName() const {
    eng::Scene* s = scene();
    return s ? s->className() : std::string();
}

eng::Layer* Harness::firstLayer() const {
    eng::Scene* s = scene();
    if (!s) return nullptr;
    for (eng::Node* child : s->getChildren()) {
        // Only direct children count, in child order. layer<T>() casts this one result, so it
        // gives null when a T sits behind another layer.
        if (auto* layer = dynamic_cast<eng::Layer*>(child)) return layer;
    }
    return nullptr;
}

std::vector<RecordedEvent> Harness::eventsWhere(const std::function<bool(const RecordedEvent&)>& match) const {
    std::vector<RecordedEvent> out;
    for (const RecordedEvent& e : events_) {
        if (match(e)) out.push_back(e);
    }
    return out;
}

std::vector<RecordedEvent> Harness::eventsOf(const std::string& type) const {
    return eventsWhere([&](const RecordedEvent& e) { return e.type == type; });
}

std::vector<RecordedEvent> Harness::eventsWith(const std::string& type, const std::string& field,
                                               const std::string& value) const {
    return eventsWhere([&](const RecordedEvent& e) {
        if (e.type != type) return false;
        auto it = e.fields.find(field);
        // A missing field or one that is not a string is no match; the type is tested first
        // because get<std::string>() throws on other JSON values.
        return it != e.fields.end() && it->is_string() && it->get<std::string>() == value;
    });
}

std::vector<uint64_t> framesOf(const std::vector<RecordedEvent>& events) {
    std::vector<uint64_t> frames;
    for (const RecordedEvent& e : events) frames.push_back(e.frame);
    return frames;
}

std::optional<RecordedEvent> Harness::firstOf(const std::string& type) const {
    for (const RecordedEvent& e : events_) {
        if (e.type == type) return e;
    }
    return std::nullopt;
}

std::vector<std::string> Harness::sceneNames() const {
    std::vector<std::string> out;
    // A scene event without a name still adds an empty string, so positions keep matching those in
    // eventsOf("scene").
    for (const RecordedEvent& e : eventsOf("scene")) out.push_back(e.fields.value("name", ""));
    return out;
}

std::vector<std::string> Harness::logLines() const {
    std::vector<std::string> out;
    for (const RecordedEvent& e : eventsOf("log")) out.push_back(e.fields.value("text", ""));
    return out;
}

}  // namespace fb_test
