/*
 * Turns the argument list into options in one pass from left to right, stopping at the first
 * error. Flags stand alone, while the other options take the next argument as their value; if an
 * option is repeated, the last one counts. The result is usable only when ok is set, which happens
 * after the whole list has been read.
 */
#include "host/desktop/desktop_options.h"

#include "host/headless/options.h"

namespace fb::desktop {

ParsedDesktopOptions parseDesktopOptions(const std::vector<std::string>& args) {
    ParsedDesktopOptions parsed;
    DesktopOptions& o = parsed.options;
    // Returns a copy with ok still false; options read before the error stay filled in.
    auto fail = [&](const std::string& message) {
        parsed.error = message;
        return parsed;
    };
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& name = args[i];
        if (name == "--help" || name == "-h") {
            // Reading goes on, so a bad option after --help still gives an error.
            o.help = true;
            continue;
        }
        if (name == "--full-screen") {
            o.fullScreen = true;
            continue;
        }
        const bool takesValue = name == "--writable" || name == "--assets" || name == "--seed" || name == "--start" ||
                                name == "--log" || name == "--seconds";
        if (!takesValue) return fail("unknown option " + name);
        if (i + 1 >= args.size()) return fail(name + " needs a value");
        // The value is taken as it is, even if it looks like an option: "--log --seed" logs to a
        // file named "--seed".
        const std::string& value = args[++i];
        if (name == "--writable") {
            o.session.writableDir = value;
        } else if (name == "--assets") {
            o.session.assetsDir = value;
        } else if (name == "--start") {
            o.session.startScene = value;
        } else if (name == "--log") {
            o.logPath = value;
        } else if (name == "--seed") {
            uint32_t seed = 0;
            if (!headless::parseUint32(value, seed))
                return fail("--seed needs a whole number from 0 to 4294967295, not '" + value + "'");
            o.session.seed = seed;
        } else {
            double seconds = 0;
            if (!headless::parseSeconds(value, seconds))
                return fail("--seconds needs a number of seconds (0 or more), not '" + value + "'");
            // Set even for 0, which differs from leaving the option out and having no limit.
            o.seconds = seconds;
        }
    }
    parsed.ok = true;
    return parsed;
}

// Kept by hand beside the parser, so a new option has to be added in both places.
std::string desktopUsage() {
    return "usage: fb_desktop [options]\n"
           "  --writable DIR   folder for the settings and screenshots (created if missing)\n"
           "  --assets DIR     folder searched before the game's own assets\n"
           "  --seed N         seed of the game's random source (default 1)\n"
           "  --start NAME     open the registered scene NAME first\n"
           "  --log FILE       write every platform event as a JSON line to FILE\n"
           "  --seconds S      close by itself after S seconds\n"
           "  --full-screen    start in full screen\n"
           "  --help           this list\n"
           "keys: F11 or Alt+Enter full screen, Escape back, F12 screenshot into the writable folder\n";
}

}  // namespace fb::desktop
