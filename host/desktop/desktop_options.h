#pragma once
// The desktop host's command line. --writable, --assets, --seed and --start
// mean what they mean for the headless host.
#include <optional>
#include <string>
#include <vector>

#include "host/session/session.h"

namespace fb::desktop {

struct DesktopOptions {
    SessionOptions session;
    std::string logPath;            // the JSON event log (the headless host's format); empty: none
    std::optional<double> seconds;  // close by itself after this long (smoke checks)
    bool fullScreen = false;
    bool help = false;
};

struct ParsedDesktopOptions {
    bool ok = false;
    DesktopOptions options;
    std::string error;
};

ParsedDesktopOptions parseDesktopOptions(const std::vector<std::string>& args);
std::string desktopUsage();

}  // namespace fb::desktop
