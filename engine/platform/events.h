#pragma once
// Every observable platform call (sound, settings, host calls, message boxes,
// log lines) is reported here as one event. The headless host writes them to
// its JSON log with the frame time; the test harness keeps them in a list.
#include <functional>
#include <string>

#include <nlohmann/json.hpp>

namespace eng {

using EventSink = std::function<void(const std::string& type, const nlohmann::json& fields)>;

// Replaces the sink; an empty sink drops events. Returns the previous one.
EventSink setEventSink(EventSink sink);
bool hasEventSink();
void emitEvent(const std::string& type, const nlohmann::json& fields = nlohmann::json::object());

}  // namespace eng
