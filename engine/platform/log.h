#pragma once
// The engine's and the game's log. Each line goes to the event sink as a "log"
// event; with no sink installed it goes to standard error.
#include <string>

namespace eng {

void logLine(const std::string& text);
void logf(const char* format, ...) __attribute__((format(printf, 1, 2)));

}  // namespace eng
