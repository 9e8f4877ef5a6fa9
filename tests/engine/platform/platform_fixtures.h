/*
 * TempDir creates a uniquely named folder when constructed and deletes the whole tree when
 * destroyed; its helpers take names relative to that folder. EventRecorder swaps itself in as the
 * event sink, appends what it receives to a vector that its queries search, and puts the previous
 * sink back at the end. Nested recorders must therefore be destroyed in reverse order of creation.
 */
#pragma once
// Shared helpers for the platform tests: a throw-away folder and a recorder
// for the events (including log lines) the platform code emits.
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "engine/platform/events.h"

namespace eng::testing {

class TempDir {
public:
    TempDir() {
        std::string pattern = (std::filesystem::temp_directory_path() / "fb-platform-XXXXXX").string();
        // mkdtemp writes the final name over the X characters, so it needs the string's own
        // buffer.
        if (::mkdtemp(pattern.data()) == nullptr) ADD_FAILURE() << "mkdtemp failed";
        path_ = pattern + "/";
    }
    ~TempDir() {
        std::error_code ec;
        // The error_code form is used so that a failed removal doesn't throw out of the
        // destructor.
        std::filesystem::remove_all(path_, ec);
    }
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    // Ends with '/'.
    const std::string& path() const { return path_; }
    std::string file(const std::string& name) const { return path_ + name; }
    void write(const std::string& name, const std::string& contents) const {
        // Creates parent folders, so names such as "sub/nested.txt" work directly.
        std::filesystem::create_directories(std::filesystem::path(file(name)).parent_path());
        std::ofstream(file(name), std::ios::binary) << contents;
    }
    std::string read(const std::string& name) const {
        // A missing file reads as empty text; use has() to tell the two apart.
        std::ifstream in(file(name), std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    bool has(const std::string& name) const { return std::filesystem::exists(file(name)); }

private:
    std::string path_;
};

struct Event {
    std::string type;
    nlohmann::json fields;
};

// Installs itself as the event sink for its lifetime.
class EventRecorder {
public:
    EventRecorder() {
        // The sink captures this, so a recorder must stay at its address while installed.
        previous_ = setEventSink([this](const std::string& type, const nlohmann::json& fields) {
            events.push_back({type, fields});
        });
    }
    ~EventRecorder() { setEventSink(std::move(previous_)); }

    std::vector<Event> ofType(const std::string& type) const {
        std::vector<Event> out;
        for (const auto& e : events) {
            if (e.type == type) out.push_back(e);
        }
        return out;
    }
    // Events other than log lines, in order.
    std::vector<Event> nonLog() const {
        std::vector<Event> out;
        for (const auto& e : events) {
            if (e.type != "log") out.push_back(e);
        }
        return out;
    }
    bool logged(const std::string& part) const {
        for (const auto& e : events) {
            if (e.type == "log" && e.fields.value("text", "").find(part) != std::string::npos) return true;
        }
        return false;
    }
    size_t logCount() const { return ofType("log").size(); }

    std::vector<Event> events;

private:
    EventSink previous_;
};

}  // namespace eng::testing
