/*
 * Points the standard error descriptor itself at a temporary file, which also catches output that
 * bypasses stdio, then puts it back and logs the file line by line.
 */
#include "host/desktop/library_chatter.h"

#include <unistd.h>

#include <string>

#include "engine/platform/log.h"

namespace fb::desktop {

LibraryChatter::LibraryChatter() {
    std::fflush(stderr);
    file_ = std::tmpfile();
    saved_ = file_ ? dup(STDERR_FILENO) : -1;
    if (saved_ >= 0 && dup2(fileno(file_), STDERR_FILENO) < 0) {
        close(saved_);
        saved_ = -1;
    }
}

void LibraryChatter::restore() {
    if (saved_ >= 0) {
        // Text still buffered belongs in the temporary file, so it goes out before the switch.
        std::fflush(stderr);
        dup2(saved_, STDERR_FILENO);
        close(saved_);
        saved_ = -1;
    }
    if (!file_) return;
    std::rewind(file_);
    // A line over 511 characters is logged in pieces.
    char line[512];
    while (std::fgets(line, sizeof line, file_)) {
        std::string text(line);
        while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) text.pop_back();
        if (!text.empty()) eng::logLine("audio: library: " + text);
    }
    std::fclose(file_);
    file_ = nullptr;
}

}  // namespace fb::desktop
