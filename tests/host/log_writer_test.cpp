/*
 * Checks the JSON lines of the headless log: one object per event, opening with t, frame and type,
 * with the event's own fields behind them. Hand-made events go straight through formatLogLine, and
 * the last test sends two through a LogWriter onto a temporary file, so line ends are checked as
 * well.
 */
#include <gtest/gtest.h>

#include <cstdio>

#include <nlohmann/json.hpp>

#include "host/headless/log_writer.h"

namespace {

using fb::SessionEvent;
using fb::headless::formatLogLine;

TEST(HeadlessLog, LineStartsWithTimeFrameAndType) {
    SessionEvent e{61, "effect", {{"file", "Other button.mp3"}, {"loop", false}, {"id", 3}}};
    // nlohmann::json keeps the keys of an object sorted, so id is expected before loop although
    // the event lists it after.
    EXPECT_EQ(formatLogLine(e),
              R"({"t":1.0166666666666666,"frame":61,"type":"effect","file":"Other button.mp3","id":3,"loop":false})");
    EXPECT_EQ(formatLogLine({0, "flush", nlohmann::json::object()}), R"({"t":0.0,"frame":0,"type":"flush"})");
}

TEST(HeadlessLog, TimeReadsBackAsFrameOverSixty) {
    for (uint64_t frame : {1ull, 7ull, 59ull, 60ull, 61ull, 3599ull, 216001ull, 123456789ull}) {
        auto j = nlohmann::json::parse(formatLogLine({frame, "log", {{"text", "x"}}}));
        // Compared exactly, not nearly: the printed digits must be enough to give back the same
        // double.
        EXPECT_EQ(j["t"].get<double>(), static_cast<double>(frame) / 60.0) << frame;
        EXPECT_EQ(j["frame"].get<uint64_t>(), frame);
    }
}

TEST(HeadlessLog, OddFieldsStayOnOneValidLine) {
    // Text that is not UTF-8, a newline, and fields that would hide the line's own keys.
    SessionEvent e{5, "log", {{"text", std::string("bad \xff byte\nnext")}, {"type", "spoof"}, {"frame", 99}}};
    std::string line = formatLogLine(e);
    EXPECT_EQ(line.find('\n'), std::string::npos);
    auto j = nlohmann::json::parse(line);
    EXPECT_EQ(j["type"], "log");
    EXPECT_EQ(j["frame"], 5);
    // The byte ff cannot stand in UTF-8 and is replaced by U+FFFD, the three bytes EF BF BD; the
    // newline travels as an escape and returns on parsing.
    EXPECT_EQ(j["text"], "bad \xEF\xBF\xBD byte\nnext");
}

TEST(HeadlessLog, WriterPutsOneLinePerEvent) {
    std::FILE* f = std::tmpfile();
    ASSERT_NE(f, nullptr);
    fb::headless::LogWriter writer(f);
    writer.write({0, "music", {{"file", "music.mp3"}, {"loop", true}}});
    writer.write({2, "music-stop", nlohmann::json::object()});
    EXPECT_FALSE(writer.failed());
    std::rewind(f);
    char buffer[256] = {};
    size_t n = std::fread(buffer, 1, sizeof buffer - 1, f);
    std::fclose(f);
    EXPECT_EQ(std::string(buffer, n),
              "{\"t\":0.0,\"frame\":0,\"type\":\"music\",\"file\":\"music.mp3\",\"loop\":true}\n"
              "{\"t\":0.03333333333333333,\"frame\":2,\"type\":\"music-stop\"}\n");
}

}  // namespace
