/*
 * Turns a script of timed events into ScriptEvent values, one event a line as time, name and
 * arguments. Each line loses its comment and outer blanks, then parseLine splits it, looks the
 * name up in kForms and reads the arguments that the form asks for. parseScript also checks that
 * times do not go back, and gathers one error for each bad line instead of stopping at the first;
 * any error empties the event list.
 */
#include "host/headless/script_reader.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <sstream>

#include <nlohmann/json.hpp>

#include "host/headless/options.h"

namespace fb::headless {

namespace {

// The line without its comment; a '#' inside a double-quoted string (one that
// starts a word) is text.
std::string withoutComment(const std::string& line) {
    bool quoted = false;
    for (size_t i = 0; i < line.size(); ++i) {
        char c = line[i];
        // A backslash takes the next character with it, so an escaped quote does not end the
        // string.
        if (quoted && c == '\\') {
            ++i;
        } else if (c == '"' && (quoted || i == 0 || std::isspace(static_cast<unsigned char>(line[i - 1])))) {
            // In NAME "a # b" # note, only the second # starts the comment. A quote in the middle
            // of an unquoted word, as in 5", opens nothing.
            quoted = !quoted;
        } else if (c == '#' && !quoted) {
            return line.substr(0, i);
        }
    }
    return line;
}

std::string trimmed(const std::string& s) {
    const char* blanks = " \t\r\n\f\v";
    size_t first = s.find_first_not_of(blanks);
    if (first == std::string::npos) return {};
    size_t last = s.find_last_not_of(blanks);
    return s.substr(first, last - first + 1);
}

std::vector<std::string> words(const std::string& s) {
    std::istringstream in(s);
    std::vector<std::string> out;
    std::string w;
    while (in >> w) out.push_back(w);
    return out;
}

bool parseCoordinate(const std::string& text, float& out) {
    if (text.empty()) return false;
    char* end = nullptr;
    errno = 0;
    double v = std::strtod(text.c_str(), &end);
    if (end != text.c_str() + text.size() || errno == ERANGE || !std::isfinite(v)) return false;
    // Negative values are allowed; the limit keeps the narrowing to float far inside its range.
    if (std::fabs(v) > 1.0e9) return false;
    out = static_cast<float>(v);
    return true;
}

bool parseFinger(const std::string& text, int& out) {
    uint32_t v = 0;
    if (!parseUint32(text, v) || v > static_cast<uint32_t>(INT_MAX)) return false;
    out = static_cast<int>(v);
    return true;
}

// A text argument: the rest of the line, or one JSON string.
bool parseText(const std::string& rest, std::string& out, std::string& error) {
    if (rest.empty() || rest.front() != '"') {
        out = rest;
        return true;
    }
    // With exceptions off, bad JSON comes back as a discarded value. Anything but blanks after the
    // closing quote also makes the parse fail.
    nlohmann::json j = nlohmann::json::parse(rest, nullptr, false);
    if (j.is_discarded() || !j.is_string()) {
        error = "a quoted text must be one JSON string";
        return false;
    }
    out = j.get<std::string>();
    return true;
}

// How the arguments of one event are read. The args text appears in error messages only, and count
// is not looked at when text is set.
struct Form {
    ScriptOp op;
    const char* args;  // for messages
    size_t count;      // numeric arguments; text events take the rest instead
    bool text;
};

// formNamed finds only events with a row here. Without one, an event is reported as unknown even
// if scriptOpNames() lists it in that same message.
const Form kForms[] = {
    {ScriptOp::Down, "ID X Y", 3, false},
    {ScriptOp::Move, "ID X Y", 3, false},
    {ScriptOp::Up, "ID X Y", 3, false},
    {ScriptOp::Tap, "X Y", 2, false},
    {ScriptOp::Drag, "X1 Y1 X2 Y2 SECONDS", 5, false},
    {ScriptOp::Back, "", 0, false},
    {ScriptOp::Background, "", 0, false},
    {ScriptOp::Foreground, "", 0, false},
    {ScriptOp::Banner, "TEXT", 0, true},
    {ScriptOp::ShareDone, "", 0, false},
    {ScriptOp::Screenshot, "FILE", 0, true},
};

const Form* formNamed(const std::string& name) {
    for (const Form& f : kForms) {
        if (name == scriptOpName(f.op)) return &f;
    }
    return nullptr;
}

std::string knownEvents() {
    std::string text;
    for (const std::string& name : scriptOpNames()) text += (text.empty() ? "" : ", ") + name;
    return text;
}

// Parses one line that has content; returns an error text or empty.
std::string parseLine(const std::string& content, ScriptEvent& event) {
    // "1.5 NAME 100 200" splits into the time "1.5", the name and the rest "100 200". With no
    // blank found the whole line is the time, and the npos test keeps substr from being called
    // beyond the end.
    size_t timeEnd = content.find_first_of(" \t");
    std::string timeText = content.substr(0, timeEnd);
    if (!parseSeconds(timeText, event.time)) return "'" + timeText + "' is not a time in seconds (0 or more)";
    std::string afterTime = timeEnd == std::string::npos ? "" : trimmed(content.substr(timeEnd));
    if (afterTime.empty()) return "an event is missing after the time";
    size_t nameEnd = afterTime.find_first_of(" \t");
    std::string name = afterTime.substr(0, nameEnd);
    std::string rest = nameEnd == std::string::npos ? "" : trimmed(afterTime.substr(nameEnd));

    const Form* form = formNamed(name);
    if (!form) return "unknown event '" + name + "' (events: " + knownEvents() + ")";
    event.op = form->op;
    std::string usageText = std::string("'") + name + (*form->args ? " " : "") + form->args + "'";

    if (form->text) {
        std::string error;
        if (!parseText(rest, event.text, error)) return usageText + ": " + error;
        // A banner may have an empty text, but a screenshot needs a file to go to.
        if (form->op == ScriptOp::Screenshot && event.text.empty()) return usageText + ": the file name is missing";
        return {};
    }
    std::vector<std::string> args = words(rest);
    if (args.size() != form->count) {
        return usageText + " takes " + std::to_string(form->count) + " argument" + (form->count == 1 ? "" : "s") +
               ", got " + std::to_string(args.size());
    }
    size_t first = 0;
    if (form->op == ScriptOp::Down || form->op == ScriptOp::Move || form->op == ScriptOp::Up) {
        if (!parseFinger(args[0], event.id)) return usageText + ": '" + args[0] + "' is not a finger number";
        first = 1;
    }
    // The coordinates fill x, y, x2, y2 in that order. A finger event has 3 arguments with the id
    // first, leaving 2; a drag has 5, of which 4 are coordinates and the last is the duration.
    float* targets[] = {&event.x, &event.y, &event.x2, &event.y2};
    size_t coordinates = form->op == ScriptOp::Drag ? 4 : args.size() - first;
    for (size_t i = 0; i < coordinates; ++i) {
        if (!parseCoordinate(args[first + i], *targets[i]))
            return usageText + ": '" + args[first + i] + "' is not a coordinate";
    }
    if (form->op == ScriptOp::Drag) {
        if (!parseSeconds(args[4], event.seconds))
            return usageText + ": '" + args[4] + "' is not a duration in seconds";
        if (event.seconds > kLongestDrag)
            return usageText + ": a drag lasts at most " + std::to_string(static_cast<int>(kLongestDrag)) + " s";
    }
    return {};
}

}  // namespace

ParsedScript parseScript(std::istream& in, const std::string& sourceName) {
    ParsedScript result;
    std::string line;
    int number = 0;
    double previousTime = 0;
    while (std::getline(in, line)) {
        ++number;
        std::string content = trimmed(withoutComment(line));
        if (content.empty()) continue;
        ScriptEvent event;
        std::string error = parseLine(content, event);
        // A bad line whose time could be read still sets the time the next
        // lines must not go back from.
        double time = 0;
        const bool timeRead = parseSeconds(content.substr(0, content.find_first_of(" \t")), time);
        // A line with an unreadable time already has an error, so its 0 is not compared. Equal
        // times are allowed.
        if (error.empty() && time < previousTime) {
            std::ostringstream text;
            text << "time " << time << " is before the previous event's " << previousTime;
            error = text.str();
        }
        // The mark does not fall: after times 5 and 3 it is still 5, so a following 4 is reported
        // as well.
        if (timeRead) previousTime = std::max(previousTime, time);
        if (!error.empty()) {
            result.error += sourceName + ":" + std::to_string(number) + ": " + error + "\n";
            continue;
        }
        result.events.push_back(std::move(event));
    }
    result.ok = result.error.empty();
    // A faulty script yields no events at all, so a caller cannot run half of it; an empty script
    // is valid.
    if (!result.ok) result.events.clear();
    return result;
}

ParsedScript parseScriptText(const std::string& text, const std::string& sourceName) {
    std::istringstream in(text);
    return parseScript(in, sourceName);
}

}  // namespace fb::headless
