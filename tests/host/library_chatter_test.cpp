// The sound libraries' own lines on standard error go into the log while a
// device is looked for; standard error is given back afterwards.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "engine/platform/events.h"
#include "engine/platform/log.h"
#include "host/desktop/library_chatter.h"

namespace {

std::string readAll(std::FILE* file) {
    std::fflush(file);
    std::rewind(file);
    std::string text;
    char buffer[256];
    size_t n;
    while ((n = std::fread(buffer, 1, sizeof buffer, file)) > 0) text.append(buffer, n);
    return text;
}

TEST(LibraryChatter, CaughtLinesGoToTheLogAndStandardErrorComesBack) {
    // Standard error into a file of the test's own for the duration.
    std::fflush(stderr);
    std::FILE* terminal = std::tmpfile();
    ASSERT_NE(terminal, nullptr);
    const int original = dup(STDERR_FILENO);
    ASSERT_GE(dup2(fileno(terminal), STDERR_FILENO), 0);

    std::vector<std::string> logged;
    eng::EventSink previous = eng::setEventSink([&logged](const std::string& type, const nlohmann::json& fields) {
        if (type == "log") logged.push_back(fields.value("text", std::string()));
    });
    {
        fb::desktop::LibraryChatter chatter;
        std::fprintf(stderr, "ALSA lib confmisc.c:767:(parse_card) cannot find card '0'\n");
        const char raw[] = "CRITICAL: You are using the SDL disk i/o audio driver!\n\n";
        ASSERT_EQ(write(STDERR_FILENO, raw, sizeof raw - 1), static_cast<ssize_t>(sizeof raw - 1));
        chatter.restore();
        eng::logLine("audio: no sound device (none); the game runs silent");
        chatter.restore();  // a second call changes nothing
    }
    std::fprintf(stderr, "after\n");
    eng::setEventSink(std::move(previous));

    std::fflush(stderr);
    dup2(original, STDERR_FILENO);
    close(original);
    EXPECT_EQ(readAll(terminal), "after\n");
    std::fclose(terminal);
    EXPECT_EQ(logged, (std::vector<std::string>{
                          "audio: library: ALSA lib confmisc.c:767:(parse_card) cannot find card '0'",
                          "audio: library: CRITICAL: You are using the SDL disk i/o audio driver!",
                          "audio: no sound device (none); the game runs silent",
                      }));
}

}  // namespace
