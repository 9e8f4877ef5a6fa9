#pragma once
// Reads a session script: one event a line, "TIME EVENT ARGS", times in
// seconds from the start and in order; '#' starts a comment. Text arguments
// (banner, screenshot) are the rest of the line, or one double-quoted JSON
// string when they need leading blanks or a '#'.
#include <istream>
#include <string>
#include <vector>

#include "host/session/script_event.h"

namespace fb::headless {

struct ParsedScript {
    bool ok = false;
    std::vector<ScriptEvent> events;
    // Every bad line, one per line: "SOURCE:LINE: what is wrong".
    std::string error;
};

ParsedScript parseScript(std::istream& in, const std::string& sourceName);
ParsedScript parseScriptText(const std::string& text, const std::string& sourceName = "script");

}  // namespace fb::headless
