#include "host/desktop/terminal_report.h"

#include <cstdio>
#include <utility>

namespace fb::desktop {

namespace {

bool startsWith(const std::string& s, const std::string& head) { return s.compare(0, head.size(), head) == 0; }

// The file a "PREFIX FILE SUFFIX" line names, when the line is of that form.
bool fileBetween(const std::string& text, const std::string& prefix, const std::string& suffix, std::string& file) {
    if (!startsWith(text, prefix)) return false;
    // The search starts behind the prefix and stops at the first suffix; what follows is ignored.
    // "audio: boom.ogg not found; it plays nothing" gives "boom.ogg". A line that does not fit
    // leaves file untouched, so show can try one form after another.
    const size_t end = text.find(suffix, prefix.size());
    if (end == std::string::npos) return false;
    file = text.substr(prefix.size(), end - prefix.size());
    return true;
}

}  // namespace

bool TerminalReport::show(const std::string& text) {
    std::string file;
    if (fileBetween(text, "TextureCache: ", " not found", file) ||
        fileBetween(text, "SkeletonNode: ", " not found", file) ||
        fileBetween(text, "SkeletonNode: atlas ", " not found", file) ||
        fileBetween(text, "SkeletonNode: ", " is a stand-in", file)) {
        pictures_.insert(file);
        return false;
    }
    if (fileBetween(text, "audio: ", " not found", file)) {
        missingSounds_.insert(file);
        return false;
    }
    if (fileBetween(text, "ParticleSystem: ", " not found", file) ||
        fileBetween(text, "Label: font '", "' not found", file)) {
        otherFiles_.insert(file);
        return false;
    }
    // The sound library's own messages (no device, driver notes) and the host's
    // state chatter are for the log.
    if (startsWith(text, "audio: library: ")) return false;
    for (const char* chatter :
         {"host: home screen: ", "host: full-screen ad: ", "host: review prompt: ", "host: multi-touch "}) {
        if (startsWith(text, chatter)) return false;
    }
    // The closing line says it again.
    if (startsWith(text, "host: ") && text.find(" s of game time in ") != std::string::npos) return false;
    return true;
}

std::string TerminalReport::summary(double gameSeconds, double wallSeconds) const {
    char head[96];
    // With 40.04 and 41.5 seconds the head reads "40.0 s played (41.5 s on the clock)". snprintf
    // cuts an overlong text at the buffer's end.
    std::snprintf(head, sizeof head, "%.1f s played (%.1f s on the clock)", gameSeconds, wallSeconds);
    std::string line = std::string(head) + "; stand-ins used: " + std::to_string(pictures_.size()) + " pictures, " +
                       std::to_string(standInSounds_.size()) + " sounds";
    if (!missingSounds_.empty()) line += "; " + std::to_string(missingSounds_.size()) + " sounds missing";
    if (!otherFiles_.empty()) line += "; " + std::to_string(otherFiles_.size()) + " other files missing";
    return line;
}

}  // namespace fb::desktop
