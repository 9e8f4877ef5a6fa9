/*
 * Keeps one process-wide event sink, created on first use, and hands each event to it
 * synchronously; setEventSink returns the old sink so that callers can restore it.
 */
#include "engine/platform/events.h"

namespace eng {

namespace {
EventSink& sink() {
    static EventSink s;
    return s;
}
}  // namespace

EventSink setEventSink(EventSink s) {
    EventSink old = std::move(sink());
    sink() = std::move(s);
    return old;
}

bool hasEventSink() { return static_cast<bool>(sink()); }

void emitEvent(const std::string& type, const nlohmann::json& fields) {
    if (sink()) sink()(type, fields);
}

}  // namespace eng
