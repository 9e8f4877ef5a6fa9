/*
 * Checks the reader that turns the text of a session script into a list of timed events. Good
 * scripts are compared event by event. Bad ones must give no events and an error text with one
 * entry per bad line, led by the script's name and the line number. The order of times is checked
 * across lines, bad ones included.
 */
#include <gtest/gtest.h>

#include "host/headless/script_reader.h"

namespace {

using fb::ScriptOp;
using fb::headless::parseScriptText;

TEST(HeadlessScript, ReadsEveryEvent) {
    // Sixteen lines give thirteen events: two whole-line comments, one of them indented, and the
    // blank line add nothing. Two neighbours may share a time, as the move and the up at 0.5 do.
    const char* text =
        "# a whole session\n"
        "0     down 0 10 20\n"
        "0.5   move 0 11.5 -20   # trailing comment\n"
        "0.5   up 0 12 21\n"
        "\n"
        "1     tap 512 384\n"
        "1.25  drag 100 200 300 400 0.5\n"
        "2     back\n"
        "3     background\n"
        "3.5   foreground\n"
        "4     banner 12 and more\n"
        "4     banner \"  -7 # not a comment\"\n"
        "4     banner\n"
        "5     share-done\r\n"
        "6     screenshot shots/end.png\n"
        "\t  # indented comment\n";
    auto script = parseScriptText(text);
    ASSERT_TRUE(script.ok) << script.error;
    ASSERT_EQ(script.events.size(), 13u);
    const auto& e = script.events;

    EXPECT_EQ(e[0].op, ScriptOp::Down);
    EXPECT_EQ(e[0].time, 0.0);
    EXPECT_EQ(e[0].id, 0);
    EXPECT_EQ(e[0].x, 10.0f);
    EXPECT_EQ(e[0].y, 20.0f);
    EXPECT_EQ(e[1].op, ScriptOp::Move);
    EXPECT_EQ(e[1].x, 11.5f);
    EXPECT_EQ(e[1].y, -20.0f);
    EXPECT_EQ(e[2].op, ScriptOp::Up);
    EXPECT_EQ(e[3].op, ScriptOp::Tap);
    EXPECT_EQ(e[3].x, 512.0f);
    EXPECT_EQ(e[3].y, 384.0f);
    EXPECT_EQ(e[4].op, ScriptOp::Drag);
    EXPECT_EQ(e[4].time, 1.25);
    EXPECT_EQ(e[4].x, 100.0f);
    EXPECT_EQ(e[4].y, 200.0f);
    EXPECT_EQ(e[4].x2, 300.0f);
    EXPECT_EQ(e[4].y2, 400.0f);
    EXPECT_EQ(e[4].seconds, 0.5);
    EXPECT_EQ(e[5].op, ScriptOp::Back);
    EXPECT_EQ(e[6].op, ScriptOp::Background);
    EXPECT_EQ(e[7].op, ScriptOp::Foreground);
    EXPECT_EQ(e[8].op, ScriptOp::Banner);
    // Unquoted banner text runs to the end of the line with its inner spaces kept.
    EXPECT_EQ(e[8].text, "12 and more");
    // Quotes make the text a JSON string, which keeps leading blanks and a # that would otherwise
    // begin a comment.
    EXPECT_EQ(e[9].text, "  -7 # not a comment");
    // A banner without text is accepted and carries an empty one, unlike a screenshot without a
    // file name.
    EXPECT_EQ(e[10].text, "");
    // This line ends in CR LF; the CR must not count as an argument, since share-done takes none.
    EXPECT_EQ(e[11].op, ScriptOp::ShareDone);
    EXPECT_EQ(e[12].op, ScriptOp::Screenshot);
    EXPECT_EQ(e[12].text, "shots/end.png");
}

TEST(HeadlessScript, FingerNumbersAreKept) {
    // Finger numbers are kept as written, not renumbered; the second is the largest a 32-bit int
    // holds.
    auto script = parseScriptText("1 down 3 1 2\n1 down 2147483647 1 2\n");
    ASSERT_TRUE(script.ok) << script.error;
    EXPECT_EQ(script.events[0].id, 3);
    EXPECT_EQ(script.events[1].id, 2147483647);
}

// A script line to refuse and a piece of the error it has to cause.
struct BadLine {
    const char* line;
    const char* errorMentions;
};

TEST(HeadlessScript, BadLinesAreReportedWithTheirLineNumber) {
    const BadLine cases[] = {
        {"1 jump 3 4", "unknown event 'jump' (events: down, move, up, tap, drag, back"},
        {"1", "an event is missing after the time"},
        {"soon tap 1 2", "'soon' is not a time"},
        {"-1 tap 1 2", "'-1' is not a time"},
        {"1 tap 1", "'tap X Y' takes 2 arguments, got 1"},
        {"1 tap 1 2 3", "'tap X Y' takes 2 arguments, got 3"},
        {"1 tap 1 y", "'y' is not a coordinate"},
        {"1 tap 1 nan", "'nan' is not a coordinate"},
        {"1 down -1 1 2", "'-1' is not a finger number"},
        {"1 down 0.5 1 2", "'0.5' is not a finger number"},
        {"1 move 0 1", "'move ID X Y' takes 3 arguments, got 2"},
        {"1 drag 1 2 3 4", "'drag X1 Y1 X2 Y2 SECONDS' takes 5 arguments, got 4"},
        {"1 drag 1 2 3 4 -1", "'-1' is not a duration in seconds"},
        {"1 drag 1 2 3 4 4000", "a drag lasts at most 3600 s"},
        {"1 back now", "'back' takes 0 arguments, got 1"},
        {"1 share-done 1", "'share-done' takes 0 arguments, got 1"},
        {"1 screenshot", "'screenshot FILE': the file name is missing"},
        {"1 banner \"open", "'banner TEXT': a quoted text must be one JSON string"},
        {"1 banner \"a\" b", "'banner TEXT': a quoted text must be one JSON string"},
    };
    for (const BadLine& c : cases) {
        std::string text = std::string("0 back\n# comment\n") + c.line + "\n";
        auto script = parseScriptText(text, "s.txt");
        EXPECT_FALSE(script.ok) << c.line;
        // One bad line empties the whole result, even though the back at 0 was readable.
        EXPECT_TRUE(script.events.empty()) << c.line;
        // rfind from position 0 can match only at the start, so this tests that the error begins
        // with name and line.
        EXPECT_EQ(script.error.rfind("s.txt:3: ", 0), 0u) << script.error;
        EXPECT_NE(script.error.find(c.errorMentions), std::string::npos)
            << "line: " << c.line << "\nerror was: " << script.error;
    }
}

TEST(HeadlessScript, TimesMustNotGoBack) {
    // Equal times are allowed; only the step from 1 to 0.5 is an error. The whole text is
    // compared, so the line at 2 must not add a second entry.
    auto script = parseScriptText("1 back\n1 back\n0.5 back\n2 back\n", "s.txt");
    EXPECT_FALSE(script.ok);
    EXPECT_EQ(script.error, "s.txt:3: time 0.5 is before the previous event's 1\n");
}

TEST(HeadlessScript, TimeGoingBackAfterABadLineIsReported) {
    // The time to compare with is the latest one read so far, whether or not the rest of its line
    // was good. In the second case the bad line raises it to 5, so 3 is too early.
    const struct {
        const char* text;
        const char* error;
    } cases[] = {
        // The bad line's own time counts for the next line.
        {"1 back\n5 fly\n3 back\n", "s.txt:2: unknown event 'fly' (events: "},
        {"1 back\n5 fly\n3 back\n", "s.txt:3: time 3 is before the previous event's 5\n"},
        // A bad line that itself goes back does not lower the time after it.
        {"4 back\n2 fly\n3 back\n", "s.txt:3: time 3 is before the previous event's 4\n"},
        // A line without a readable time leaves the previous one in force.
        {"4 back\nsoon back\n3 back\n", "s.txt:3: time 3 is before the previous event's 4\n"},
    };
    for (const auto& c : cases) {
        auto script = parseScriptText(c.text, "s.txt");
        EXPECT_FALSE(script.ok) << c.text;
        EXPECT_NE(script.error.find(c.error), std::string::npos) << "script:\n" << c.text << "error:\n" << script.error;
    }
    // The counterpart of the first script: with the event names right and the times not falling,
    // the same shape passes.
    EXPECT_TRUE(parseScriptText("1 back\n5 back\n5 back\n", "s.txt").ok);
}

TEST(HeadlessScript, EveryBadLineIsListed) {
    auto script = parseScriptText("1 fly\n2 back\n3 tap\n", "s.txt");
    EXPECT_FALSE(script.ok);
    EXPECT_NE(script.error.find("s.txt:1: unknown event 'fly'"), std::string::npos) << script.error;
    EXPECT_NE(script.error.find("s.txt:3: 'tap X Y' takes 2 arguments, got 0"), std::string::npos) << script.error;
    // Reading goes on after an error, yet the good line between the two bad ones must not be
    // mentioned.
    EXPECT_EQ(script.error.find("s.txt:2"), std::string::npos) << script.error;
}

TEST(HeadlessScript, EmptyScriptIsFine) {
    // A script with nothing but comments and blanks is valid and has no events.
    auto script = parseScriptText("# nothing\n\n   \n");
    EXPECT_TRUE(script.ok);
    EXPECT_TRUE(script.events.empty());
}

}  // namespace
