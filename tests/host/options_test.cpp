/*
 * Checks how the headless host's command line becomes options. Argument lists go through
 * parseOptions, whose result carries ok, an error text and the filled options; the accepted lists
 * are compared field by field, the refused ones by a piece of their error. The readers for seconds
 * and dates are also called alone, for the edges of what they take.
 */
#include <gtest/gtest.h>

#include "host/headless/options.h"

namespace {

using fb::headless::parseOptions;

TEST(HeadlessOptions, EveryOptionReachesItsField) {
    // The values sit on edges: 4294967295 is the largest 32-bit seed, 2024-02-29 exists only
    // because 2024 is a leap year, and a lone dash must pass as the value of --script, not as an
    // option.
    auto parsed = parseOptions({"--seconds", "2.5", "--script", "-", "--seed", "4294967295", "--random",
                                "7,0,4294967295", "--date", "2024-02-29", "--writable", "/tmp/w", "--assets", "/tmp/a",
                                "--start", "EngineDemoNext", "--log", "out.jsonl", "--draw"});
    ASSERT_TRUE(parsed.ok) << parsed.error;
    const auto& o = parsed.options;
    ASSERT_TRUE(o.seconds.has_value());
    EXPECT_EQ(*o.seconds, 2.5);
    EXPECT_EQ(o.scriptPath, "-");
    EXPECT_EQ(o.session.seed, 4294967295u);
    EXPECT_EQ(o.session.randomValues, (std::vector<uint32_t>{7, 0, 4294967295u}));
    ASSERT_TRUE(o.session.date.has_value());
    EXPECT_EQ(o.session.date->year, 2024);
    EXPECT_EQ(o.session.date->month, 2);
    EXPECT_EQ(o.session.date->day, 29);
    EXPECT_EQ(o.session.writableDir, "/tmp/w");
    EXPECT_EQ(o.session.assetsDir, "/tmp/a");
    EXPECT_EQ(o.session.startScene, "EngineDemoNext");
    EXPECT_EQ(o.logPath, "out.jsonl");
    EXPECT_TRUE(o.draw);
    EXPECT_FALSE(o.help);
}

TEST(HeadlessOptions, DefaultsWithoutOptions) {
    auto parsed = parseOptions({});
    ASSERT_TRUE(parsed.ok);
    const auto& o = parsed.options;
    EXPECT_FALSE(o.seconds.has_value());
    EXPECT_TRUE(o.scriptPath.empty());
    EXPECT_TRUE(o.logPath.empty());
    EXPECT_EQ(o.session.seed, fb::SessionOptions::kDefaultSeed);
    EXPECT_TRUE(o.session.randomValues.empty());
    EXPECT_FALSE(o.session.date.has_value());
    EXPECT_TRUE(o.session.startScene.empty());
    EXPECT_FALSE(o.draw) << "only screenshots draw unless asked";
}

TEST(HeadlessOptions, LaterOptionWins) {
    // A repeated option is no error; the value read last replaces the earlier one, so 3 gives way
    // to 9.
    auto parsed = parseOptions({"--seed", "3", "--seed", "9"});
    ASSERT_TRUE(parsed.ok);
    EXPECT_EQ(parsed.options.session.seed, 9u);
}

// One refused argument list and the piece of text its error has to contain.
struct BadOptions {
    std::vector<std::string> args;
    const char* errorMentions;
};

TEST(HeadlessOptions, BadOptionsNameTheProblem) {
    // A number must fill its whole argument and its range: 12abc has a tail, and 4294967296 is one
    // more than 32 bits hold. Empty items in a --random list are refused, also after a last comma.
    const BadOptions cases[] = {
        {{"--frames", "3"}, "unknown option '--frames'"},
        {{"seconds", "3"}, "unknown option 'seconds'"},
        {{"--seconds"}, "--seconds needs a value"},
        {{"--seconds", "-1"}, "--seconds '-1'"},
        {{"--seconds", "3s"}, "--seconds '3s'"},
        {{"--seconds", "nan"}, "--seconds 'nan'"},
        {{"--seconds", "inf"}, "--seconds 'inf'"},
        {{"--seconds", ""}, "--seconds ''"},
        {{"--seed", "-1"}, "--seed '-1'"},
        {{"--seed", "4294967296"}, "--seed '4294967296'"},
        {{"--seed", "12abc"}, "--seed '12abc'"},
        {{"--random", "1,,2"}, "--random '1,,2'"},
        {{"--random", "1,2,"}, "--random '1,2,'"},
        {{"--random", "1, 2"}, "--random '1, 2'"},
        {{"--random", "5000000000"}, "--random '5000000000'"},
        {{"--date", "2023-02-29"}, "--date '2023-02-29'"},
        {{"--date", "2024-13-01"}, "--date '2024-13-01'"},
        {{"--date", "2024-4-1"}, "--date '2024-4-1'"},
        {{"--date", "2024-04-31"}, "--date '2024-04-31'"},
        {{"--date", "tomorrow"}, "--date 'tomorrow'"},
        {{"--script", ""}, "--script ''"},
        {{"--start", ""}, "--start ''"},
        {{"--log"}, "--log needs a value"},
    };
    for (const BadOptions& c : cases) {
        auto parsed = parseOptions(c.args);
        EXPECT_FALSE(parsed.ok) << c.errorMentions;
        // Searching for a piece leaves the rest of the message free to change, as long as it names
        // the option and the value given.
        EXPECT_NE(parsed.error.find(c.errorMentions), std::string::npos)
            << "error was: " << parsed.error << "\nexpected it to mention: " << c.errorMentions;
    }
}

TEST(HeadlessOptions, ValueReaders) {
    struct Seconds {
        const char* text;
        bool ok;
        double value;
    };
    // Blanks on either side are refused, and 1e999 is too large for a double.
    const Seconds seconds[] = {{"0", true, 0},   {"10", true, 10}, {"0.25", true, 0.25}, {"1e1", true, 10},
                               {" 1", false, 0}, {"1 ", false, 0}, {"-0.5", false, 0},   {"1e999", false, 0}};
    for (const Seconds& c : seconds) {
        // No accepted case expects -1, so a reader that reports success without storing a value is
        // caught.
        double v = -1;
        EXPECT_EQ(fb::headless::parseSeconds(c.text, v), c.ok) << c.text;
        if (c.ok) {
            EXPECT_EQ(v, c.value) << c.text;
        }
    }

    struct Dates {
        const char* text;
        bool ok;
    };
    // 1900 divides by 100 but not by 400 and has no 29 February; 2000 divides by 400 and has one.
    // The last two cases hold the form to dashes and a four-digit year.
    const Dates dates[] = {{"2000-02-29", true},  {"1900-02-29", false}, {"2100-02-28", true},
                           {"2024-12-31", true},  {"2024-00-10", false}, {"2024-01-00", false},
                           {"2024-01-32", false}, {"2024/01/02", false}, {"02024-01-02", false}};
    for (const Dates& c : dates) {
        fb::Date d;
        EXPECT_EQ(fb::headless::parseDate(c.text, d), c.ok) << c.text;
    }
}

TEST(HeadlessOptions, HelpIsNotAnError) {
    auto parsed = parseOptions({"--help"});
    ASSERT_TRUE(parsed.ok);
    EXPECT_TRUE(parsed.options.help);
    // The usage text is a separate call; parsing --help only sets the flag.
    EXPECT_NE(fb::headless::usage().find("--start NAME"), std::string::npos);
}

}  // namespace
