/*
 * logf measures its text before formatting it, so a line of any length reaches logLine whole, and
 * logLine picks the sink or standard error.
 */
#include "engine/platform/log.h"

#include <cstdarg>
#include <cstdio>
#include <vector>

#include "engine/platform/events.h"

namespace eng {

void logLine(const std::string& text) {
    if (hasEventSink()) {
        emitEvent("log", {{"text", text}});
    } else {
        std::fprintf(stderr, "%s\n", text.c_str());
    }
}

void logf(const char* format, ...) {
    va_list args;
    va_start(args, format);
    // Measuring uses up the list it is given, so it gets a copy and args stays fresh for the real
    // formatting.
    va_list copy;
    va_copy(copy, args);
    int n = std::vsnprintf(nullptr, 0, format, copy);
    va_end(copy);
    std::string text;
    if (n > 0) {
        std::vector<char> buf(static_cast<size_t>(n) + 1);
        std::vsnprintf(buf.data(), buf.size(), format, args);
        text.assign(buf.data(), static_cast<size_t>(n));
    }
    va_end(args);
    logLine(text);
}

}  // namespace eng
