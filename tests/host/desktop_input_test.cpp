// The desktop host's pointer ids and command line (the window itself is
// checked by scripts/desktop-smoke under a virtual display).
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "host/desktop/desktop_options.h"
#include "host/desktop/finger_map.h"

namespace {

using fb::desktop::FingerMap;

constexpr int64_t kMouse = FingerMap::kMouse;

// A refused pointer leaves no trace in the map: the lift of 77 must not free the id that the mouse
// holds. Finger 77 gets id 0 only through a new down after the mouse is up.
TEST(DesktopFingers, SingleTouchPassesOnlyThePointerThatWentDownFirst) {
    FingerMap map;
    EXPECT_EQ(map.down(kMouse), 0);
    EXPECT_EQ(map.down(77), std::nullopt) << "a second finger is ignored while multi-touch is off";
    EXPECT_EQ(map.find(77), std::nullopt) << "and so are its moves";
    EXPECT_EQ(map.up(77), std::nullopt) << "and its lift";
    EXPECT_EQ(map.find(kMouse), 0);
    EXPECT_EQ(map.up(kMouse), 0);
    EXPECT_EQ(map.down(77), 0) << "once the mouse is up, a finger takes id 0";
    EXPECT_EQ(map.up(77), 0);
    EXPECT_EQ(map.pressed(), 0u);
}

TEST(DesktopFingers, MultiTouchGivesEachFingerTheLowestFreeId) {
    FingerMap map;
    map.setMultiTouch(true);
    EXPECT_EQ(map.down(500), 0);
    EXPECT_EQ(map.down(501), 1);
    EXPECT_EQ(map.down(502), 2);
    EXPECT_EQ(map.up(501), 1);
    // Ids 0 and 2 are held here, so the lowest free one is 1, not the next unused 3.
    EXPECT_EQ(map.down(503), 1) << "a freed id is given again";
    EXPECT_EQ(map.down(503), 1) << "a repeated down is the same finger";
    // The mouse takes id 0 or nothing: id 3 is free at this point, yet it is refused until 500
    // lifts.
    EXPECT_EQ(map.down(kMouse), std::nullopt) << "the mouse is finger 0, which a finger holds";
    EXPECT_EQ(map.up(500), 0);
    EXPECT_EQ(map.down(kMouse), 0);
    // Ids do not move up when others lift; a shift would make the game see one finger jump to
    // another's place.
    EXPECT_EQ(map.find(502), 2);
}

// The mode decides about new downs only. Fingers 1 and 2 keep ids 0 and 1 after the switch, so
// their moves and lifts still reach the game, and finger 3 is let in once both are gone.
TEST(DesktopFingers, SwitchingMultiTouchOffKeepsThePressedFingersUntilTheyLift) {
    FingerMap map;
    map.setMultiTouch(true);
    ASSERT_EQ(map.down(1), 0);
    ASSERT_EQ(map.down(2), 1);
    map.setMultiTouch(false);
    EXPECT_EQ(map.find(2), 1);
    EXPECT_EQ(map.down(3), std::nullopt);
    EXPECT_EQ(map.up(2), 1);
    EXPECT_EQ(map.up(1), 0);
    EXPECT_EQ(map.down(3), 0);
}

TEST(DesktopOptions, ReadsTheHeadlessHostsOptionsAndItsOwn) {
    auto parsed =
        fb::desktop::parseDesktopOptions({"--writable", "/tmp/w", "--assets", "/tmp/a", "--seed", "42", "--start",
                                          "Mainscreen", "--log", "e.jsonl", "--seconds", "2.5", "--full-screen"});
    ASSERT_TRUE(parsed.ok) << parsed.error;
    const auto& o = parsed.options;
    EXPECT_EQ(o.session.writableDir, "/tmp/w");
    EXPECT_EQ(o.session.assetsDir, "/tmp/a");
    EXPECT_EQ(o.session.seed, 42u);
    EXPECT_EQ(o.session.startScene, "Mainscreen");
    EXPECT_EQ(o.logPath, "e.jsonl");
    // Asserted before the dereference below, since reading an empty optional is undefined
    // behaviour.
    ASSERT_TRUE(o.seconds.has_value());
    EXPECT_DOUBLE_EQ(*o.seconds, 2.5);
    EXPECT_TRUE(o.fullScreen);
    EXPECT_FALSE(o.help);

    // An empty command line is valid; seconds stays without a value, which keeps "not given"
    // distinct from a number such as 0.
    auto defaults = fb::desktop::parseDesktopOptions({});
    ASSERT_TRUE(defaults.ok);
    EXPECT_EQ(defaults.options.session.seed, fb::SessionOptions::kDefaultSeed);
    EXPECT_FALSE(defaults.options.seconds.has_value());
}

TEST(DesktopOptions, BadValuesAndUnknownOptionsAreErrorsNamingTheOption) {
    struct Case {
        std::vector<std::string> args;
        std::string mention;
    };
    // The seeds sit just outside the range of 32 unsigned bits: 4294967296 is 2^32 and would wrap
    // to 0, and -1 would wrap to 4294967295. "3s" begins with a valid number, so the whole text
    // has to be checked. --writable lacks its value, and --script is not an option of this host.
    const Case cases[] = {
        {{"--seed", "-1"}, "--seed"},   {{"--seed", "4294967296"}, "--seed"}, {{"--seconds", "3s"}, "--seconds"},
        {{"--writable"}, "--writable"}, {{"--script", "x"}, "--script"},
    };
    for (const Case& c : cases) {
        auto parsed = fb::desktop::parseDesktopOptions(c.args);
        EXPECT_FALSE(parsed.ok) << c.args[0];
        EXPECT_NE(parsed.error.find(c.mention), std::string::npos) << parsed.error;
    }
}

}  // namespace

// The two leading spaces make the search match an indented entry; an option named in running text
// after a single space would not count.
TEST(DesktopOptions, UsageListsEveryOptionItReads) {
    const std::string usage = fb::desktop::desktopUsage();
    for (const char* option :
         {"--writable", "--assets", "--seed", "--start", "--log", "--seconds", "--full-screen", "--help"}) {
        EXPECT_NE(usage.find(std::string("  ") + option), std::string::npos) << option;
    }
}
