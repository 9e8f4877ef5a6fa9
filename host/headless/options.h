#pragma once
// The headless host's command line.
#include <optional>
#include <string>
#include <vector>

#include "host/session/session.h"

namespace fb::headless {

struct Options {
    std::optional<double> seconds;  // unset: until the script's last event
    std::string scriptPath;         // "-": standard input; empty: no script
    std::string logPath;            // empty or "-": standard output
    SessionOptions session;
    bool help = false;
    bool draw = false;  // draw every frame into the headless GL context, as a window would
};

struct ParsedOptions {
    bool ok = false;
    Options options;
    std::string error;  // one line, naming the option
};

// `args` without the program name. A later option of the same name wins.
ParsedOptions parseOptions(const std::vector<std::string>& args);

// Strict readers for option values and script fields: the whole text must be
// the number, finite, in range.
bool parseUint32(const std::string& text, uint32_t& out);
bool parseSeconds(const std::string& text, double& out);  // >= 0
bool parseDate(const std::string& text, Date& out);       // YYYY-MM-DD, a real day

std::string usage();

}  // namespace fb::headless
