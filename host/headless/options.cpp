/*
 * Turns the command line into an Options value. Flags are handled directly; every other option is
 * looked up in a table of setters, which check the following argument and store it. The first
 * mistake ends parsing with ok still false and one error line, so the options count only when ok
 * is true. The strict number readers also serve the script reader and write to their output only
 * on success.
 */
#include "host/headless/options.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <map>

namespace fb::headless {

bool parseUint32(const std::string& text, uint32_t& out) {
    // Ten digits are enough for 4294967295, and the cap keeps the sum far inside 64 bits:
    // 9999999999 is added up without overflow and then refused by the range test. Leading zeros
    // count towards the ten.
    if (text.empty() || text.size() > 10) return false;
    uint64_t value = 0;
    for (char c : text) {
        if (c < '0' || c > '9') return false;
        value = value * 10 + static_cast<uint64_t>(c - '0');
    }
    if (value > 0xffffffffull) return false;
    out = static_cast<uint32_t>(value);
    return true;
}

bool parseSeconds(const std::string& text, double& out) {
    // strtod would skip leading blanks, so they are refused first.
    if (text.empty() || std::isspace(static_cast<unsigned char>(text.front()))) return false;
    char* end = nullptr;
    errno = 0;
    double value = std::strtod(text.c_str(), &end);
    // end must reach the end of the text, so "1.5s" fails: strtod stops at the s. strtod also
    // reads "nan" and "inf", which isfinite turns away, and ERANGE catches numbers too large for a
    // double.
    if (end != text.c_str() + text.size() || errno == ERANGE || !std::isfinite(value) || value < 0) return false;
    out = value;
    return true;
}

bool parseDate(const std::string& text, Date& out) {
    // Exactly four, two and two digits.
    if (text.size() != 10 || text[4] != '-' || text[7] != '-') return false;
    auto digits = [&](size_t from, size_t count, int& value) {
        value = 0;
        for (size_t i = from; i < from + count; ++i) {
            if (text[i] < '0' || text[i] > '9') return false;
            value = value * 10 + (text[i] - '0');
        }
        return true;
    };
    Date d;
    if (!digits(0, 4, d.year) || !digits(5, 2, d.month) || !digits(8, 2, d.day)) return false;
    if (!isValidDate(d)) return false;
    out = d;
    return true;
}

namespace {

bool parseRandomList(const std::string& text, std::vector<uint32_t>& out) {
    std::vector<uint32_t> values;
    size_t start = 0;
    while (true) {
        size_t comma = text.find(',', start);
        std::string item = text.substr(start, comma == std::string::npos ? std::string::npos : comma - start);
        uint32_t v = 0;
        // An empty item is an error, so "", "5," and "5,,7" are all refused. For "7,12" the first
        // round takes "7" and moves start to 2; the second finds no comma, takes "12" and stops.
        if (!parseUint32(item, v)) return false;
        values.push_back(v);
        if (comma == std::string::npos) break;
        start = comma + 1;
    }
    out = std::move(values);
    return true;
}

using Setter = std::function<std::string(const std::string& value, Options& o)>;

// Each setter returns an error text, or empty when the value was taken.
const std::map<std::string, Setter>& setters() {
    // Built on the first call and then shared. A returned text completes the message "--seed 'x':
    // expected ..." in parseOptions, so it names what is wanted, not what went wrong.
    static const std::map<std::string, Setter> table = {
        {"--seconds",
         [](const std::string& v, Options& o) -> std::string {
             double s = 0;
             if (!parseSeconds(v, s)) return "a number of seconds (0 or more)";
             o.seconds = s;
             return {};
         }},
        {"--script",
         [](const std::string& v, Options& o) -> std::string {
             // An empty name is refused because an empty scriptPath means that there is no script.
             if (v.empty()) return "a file name, or - for standard input";
             o.scriptPath = v;
             return {};
         }},
        {"--seed",
         [](const std::string& v, Options& o) -> std::string {
             if (!parseUint32(v, o.session.seed)) return "a whole number from 0 to 4294967295";
             return {};
         }},
        {"--random",
         [](const std::string& v, Options& o) -> std::string {
             if (!parseRandomList(v, o.session.randomValues))
                 return "comma-separated whole numbers from 0 to 4294967295";
             return {};
         }},
        {"--date",
         [](const std::string& v, Options& o) -> std::string {
             Date d;
             if (!parseDate(v, d)) return "a date YYYY-MM-DD";
             o.session.date = d;
             return {};
         }},
        {"--writable",
         [](const std::string& v, Options& o) -> std::string {
             if (v.empty()) return "a folder";
             o.session.writableDir = v;
             return {};
         }},
        {"--assets",
         [](const std::string& v, Options& o) -> std::string {
             if (v.empty()) return "a folder";
             o.session.assetsDir = v;
             return {};
         }},
        {"--start",
         [](const std::string& v, Options& o) -> std::string {
             if (v.empty()) return "a scene's layer class name";
             o.session.startScene = v;
             return {};
         }},
        {"--log",
         [](const std::string& v, Options& o) -> std::string {
             if (v.empty()) return "a file name";
             o.logPath = v;
             return {};
         }},
    };
    return table;
}

}  // namespace

ParsedOptions parseOptions(const std::vector<std::string>& args) {
    ParsedOptions result;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& name = args[i];
        if (name == "--help" || name == "-h") {
            // Parsing goes on after the help flag, so a later mistake still makes the whole
            // command line fail.
            result.options.help = true;
            continue;
        }
        if (name == "--draw") {
            result.options.draw = true;
            continue;
        }
        auto it = setters().find(name);
        if (it == setters().end()) {
            result.error = "unknown option '" + name + "'";
            return result;
        }
        if (i + 1 >= args.size()) {
            result.error = name + " needs a value";
            return result;
        }
        // The next argument is taken as the value whatever it looks like: "--log --draw" logs to a
        // file named --draw.
        const std::string& value = args[++i];
        std::string wanted = it->second(value, result.options);
        if (!wanted.empty()) {
            result.error = name + " '" + value + "': expected " + wanted;
            return result;
        }
    }
    result.ok = true;
    return result;
}

std::string usage() {
    // Written by hand: a new option needs a line here as well as its entry in setters() or its
    // flag test in parseOptions.
    return "usage: fb_headless [options]\n"
           "  --seconds S          run S seconds (default: until the script's last event)\n"
           "  --script FILE        script of timed events, - for standard input\n"
           "  --seed N             seed of the random source (default 1)\n"
           "  --random V1,V2,...   values the random source returns first\n"
           "  --date YYYY-MM-DD    the local date the game sees\n"
           "  --writable DIR       folder for the settings file and screenshots\n"
           "  --assets DIR         assets folder searched before the game's own\n"
           "  --start NAME         open the scene whose layer class is NAME first\n"
           "  --log FILE           event log (default standard output)\n"
           "  --draw               draw every frame, as a window does (default: only screenshots draw)\n"
           "  --help               this list\n";
}

}  // namespace fb::headless
