/*
 * Exercises the settings store shared by the whole process against real files in temporary
 * folders: typed round trips, lazy loading, failed and interrupted saves, damaged files, reads
 * across kinds and the events it reports. A typical test sets values in memory, flushes them to
 * disk, reloads and reads them back; what was not flushed is gone after the reload. Because the
 * store is a singleton, the fixture points it at a fresh folder before a test and puts the
 * writable path back afterwards. A recorder collects log lines and reports, so the tests can also
 * check that trouble was told and not swallowed.
 */
#include "engine/platform/settings.h"

#include <cmath>
#include <filesystem>
#include <limits>

#include <unistd.h>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "engine/platform/files.h"
#include "platform_fixtures.h"

namespace eng {
namespace {

using eng::testing::EventRecorder;
using eng::testing::TempDir;
using json = nlohmann::json;

constexpr const char* kFile = UserDefaults::kFileName;

// GoogleTest builds a new fixture object for each test, so the folder and the recorder start fresh
// while the store behind store() carries over. Members are destroyed after TearDown, so the folder
// still exists while the store is being pointed away from it.
class SettingsTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Taken before the reset hands the store this test's folder, so that TearDown can put back
        // the setting from before the test.
        savedWritable_ = FileUtils::shared().writablePathSetting();
        store().resetForTests(dir.path());
    }
    // The store reloads lazily from wherever the writable folder points next.
    void TearDown() override { FileUtils::shared().setWritablePath(savedWritable_); }
    static UserDefaults& store() { return UserDefaults::shared(); }

    TempDir dir;
    EventRecorder events;

private:
    std::string savedWritable_;
};

// The first four reads use the built-in defaults, the next four the caller's. A default handed
// back is not stored: the key stays absent and no file appears.
TEST_F(SettingsTest, MissingKeysGiveTheDefaults) {
    EXPECT_FALSE(store().getBool("nothing"));
    EXPECT_EQ(store().getInt("nothing"), 0);
    EXPECT_EQ(store().getFloat("nothing"), 0.0f);
    EXPECT_EQ(store().getString("nothing"), "");
    EXPECT_TRUE(store().getBool("nothing", true));
    EXPECT_EQ(store().getInt("nothing", -4), -4);
    EXPECT_EQ(store().getFloat("nothing", 2.5f), 2.5f);
    EXPECT_EQ(store().getString("nothing", "fallback"), "fallback");
    EXPECT_FALSE(store().contains("nothing"));
    EXPECT_FALSE(dir.has(kFile));  // reading writes nothing
}

TEST_F(SettingsTest, ValuesSurviveAFlushAndReloadWithTheirKinds) {
    // The two ends of the int range show that no step between memory and file narrows or rounds an
    // int.
    const int intMin = std::numeric_limits<int>::min();
    const int intMax = std::numeric_limits<int>::max();
    store().setBool("yes", true);
    store().setBool("no", false);
    store().setInt("zero", 0);
    store().setInt("min", intMin);
    store().setInt("max", intMax);
    store().setFloat("tenth", 0.1f);
    store().setFloat("tiny", 1e-30f);
    // JSON has no number for infinity or NaN, so these two need some other form in the file. The
    // test leaves that form open and only fixes that they come back.
    store().setFloat("inf", std::numeric_limits<float>::infinity());
    store().setFloat("nan", std::numeric_limits<float>::quiet_NaN());
    store().setString("empty", "");
    // The quote, the backslash and the newline need escaping in JSON, and the last two bytes are
    // one UTF-8 character that must come back byte for byte.
    store().setString("text", "quote \" slash \\ newline \n caf\xc3\xa9");
    // Setting a key again with another kind replaces the kind as well as the value; the file must
    // hold one string entry and no trace of the int.
    store().setInt("overwritten", 1);
    store().setString("overwritten", "now a string");
    ASSERT_TRUE(store().flush());

    json file = json::parse(dir.read(kFile));
    EXPECT_EQ(file["yes"], (json{{"kind", "bool"}, {"value", true}}));
    EXPECT_EQ(file["max"], (json{{"kind", "int"}, {"value", intMax}}));
    // Only the kind is compared, since 0.1f is not exactly 0.1 and the digits written are left
    // open; the reload below checks the value itself.
    EXPECT_EQ(file["tenth"]["kind"], "float");
    EXPECT_EQ(file["overwritten"], (json{{"kind", "string"}, {"value", "now a string"}}));

    store().reload();
    EXPECT_TRUE(store().getBool("yes"));
    // The fallback is the opposite of the stored value, so a lost key would show. The same goes
    // for the 9 and the "x" below.
    EXPECT_FALSE(store().getBool("no", true));
    EXPECT_EQ(store().getInt("zero", 9), 0);
    EXPECT_EQ(store().getInt("min"), intMin);
    EXPECT_EQ(store().getInt("max"), intMax);
    EXPECT_EQ(store().getFloat("tenth"), 0.1f);
    EXPECT_EQ(store().getFloat("tiny"), 1e-30f);
    EXPECT_EQ(store().getFloat("inf"), std::numeric_limits<float>::infinity());
    // NaN is unequal to itself, so EXPECT_EQ would fail even on a correct value.
    EXPECT_TRUE(std::isnan(store().getFloat("nan")));
    EXPECT_EQ(store().getString("empty", "x"), "");
    EXPECT_EQ(store().getString("text"), "quote \" slash \\ newline \n caf\xc3\xa9");
    EXPECT_EQ(store().getString("overwritten"), "now a string");
    // The kind came back too: an int read as a string is not one.
    EXPECT_EQ(store().getString("zero", "not a string"), "not a string");
}

TEST_F(SettingsTest, OnlyFlushedValuesPersist) {
    store().setInt("flushed", 7);
    store().flush();
    store().setInt("flushed", 8);
    store().setInt("pending", 1);
    // The reload throws away memory and reads the file again: 8 falls back to the flushed 7, and
    // the key that was never flushed vanishes.
    store().reload();
    EXPECT_EQ(store().getInt("flushed"), 7);
    EXPECT_FALSE(store().contains("pending"));
}

TEST_F(SettingsTest, ChangingTheWritableFolderLoadsThatFoldersFile) {
    store().setString("where", "first");
    store().flush();
    TempDir other;
    // No reload is called here: the next read has to notice the new path by itself. An empty
    // answer shows that the first folder's values did not leak into the second.
    FileUtils::shared().setWritablePath(other.path());
    EXPECT_EQ(store().getString("where"), "");
    store().setString("where", "second");
    store().flush();
    EXPECT_TRUE(other.has(kFile));

    // Both folders were flushed before the switch, so going back and forth must find each value in
    // its own file.
    FileUtils::shared().setWritablePath(dir.path());
    EXPECT_EQ(store().getString("where"), "first");
    FileUtils::shared().setWritablePath(other.path());
    EXPECT_EQ(store().getString("where"), "second");
}

// The file is in place before the store is pointed at its folder, so the first read has to do the
// loading.
TEST_F(SettingsTest, LoadsLazilyFromAFileWrittenBeforeFirstUse) {
    TempDir other;
    other.write(kFile, R"({"score": {"kind": "int", "value": 42}})");
    FileUtils::shared().setWritablePath(other.path());
    EXPECT_EQ(store().getInt("score"), 42);
    EXPECT_EQ(store().filePath(), other.file(kFile));
}

TEST_F(SettingsTest, StaleTemporaryFromACrashedFlushDoesNotHideTheGoodFile) {
    store().setInt("best", 12);
    store().flush();
    // A flush that died before its rename leaves a half-written temporary.
    dir.write(std::string(kFile) + ".tmp", R"({"best": {"kind": "int", "va)");
    store().reload();
    EXPECT_EQ(store().getInt("best"), 12);

    // The next flush has to succeed in spite of the leftover and also leave no temporary behind.
    store().setInt("best", 13);
    EXPECT_TRUE(store().flush());
    store().reload();
    EXPECT_EQ(store().getInt("best"), 13);
    EXPECT_FALSE(dir.has(std::string(kFile) + ".tmp"));
}

TEST_F(SettingsTest, WhatLiesWhereATemporaryWouldGoCannotBlockASave) {
    store().setInt("best", 12);
    store().flush();
    // A folder and a read-only file under temporary-like names: saves still work, and stay untouched.
    std::filesystem::create_directories(dir.file(std::string(kFile) + ".tmp") + "/inside");
    dir.write(std::string(kFile) + ".tmp-AAAAAA", "left over");
    for (int best : {13, 14}) {
        store().setInt("best", best);
        EXPECT_TRUE(store().flush());
        store().reload();
        EXPECT_EQ(store().getInt("best"), best);
    }
    // The folder is not empty, so an ordinary remove would fail on it; it has to survive both
    // saves.
    EXPECT_TRUE(std::filesystem::is_directory(dir.file(std::string(kFile) + ".tmp") + "/inside"));
    EXPECT_FALSE(dir.has(std::string(kFile) + ".tmp-AAAAAA"));  // a leftover temporary is cleaned up
}

TEST_F(SettingsTest, FailedFlushKeepsWhatTheLastFlushWrote) {
    // Root ignores the permission bits, so the flush would succeed and the test would prove
    // nothing.
    if (::geteuid() == 0) GTEST_SKIP() << "root writes into read-only folders";
    store().setInt("best", 12);
    store().flush();
    // Read and execute without write: the old file can still be opened, but no file can be
    // created, renamed or removed in the folder.
    std::filesystem::permissions(dir.path(), std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec);
    store().setInt("best", 99);
    EXPECT_FALSE(store().flush());
    // Deleting files needs write permission on their folder, so it is given back before the test
    // ends.
    std::filesystem::permissions(dir.path(), std::filesystem::perms::owner_all);
    EXPECT_TRUE(events.logged(kFile));
    EXPECT_EQ(store().getInt("best"), 99);  // still in memory
    store().reload();
    EXPECT_EQ(store().getInt("best"), 12);
}

TEST_F(SettingsTest, CorruptFilesAreKeptAsideAndTheStoreStartsEmpty) {
    // An empty file, broken syntax, valid JSON that is not an object, and arrays nested 100000
    // deep, which could exhaust the stack of code that recurses once per level.
    const std::string cases[] = {
        "",
        "{ not json",
        "[1, 2, 3]",
        std::string(100000, '[') + std::string(100000, ']'),
    };
    // The cases share one folder, so the copies pile up and take the next free number: the second
    // case must end up in .corrupt-2 beside .corrupt-1.
    int n = 0;
    for (const auto& contents : cases) {
        // The last case is 200000 characters long, so the trace shows only its start.
        SCOPED_TRACE(contents.substr(0, 40));
        ++n;
        dir.write(kFile, contents);
        // The recorder keeps the logs of earlier cases, so the count is compared with the one just
        // before the reload, not with zero.
        size_t logsBefore = events.logCount();
        store().reload();
        EXPECT_EQ(store().getInt("a", -1), -1);
        EXPECT_GT(events.logCount(), logsBefore);
        std::string aside = std::string(kFile) + ".corrupt-" + std::to_string(n);
        EXPECT_TRUE(events.logged(aside));
        // Nothing in the file was usable, so it is moved away and not copied: the original name
        // must be free.
        EXPECT_FALSE(dir.has(kFile));
        ASSERT_TRUE(dir.has(aside));
        EXPECT_EQ(dir.read(aside), contents);
    }
    // The store works normally afterwards, and earlier copies stay where they are.
    store().setBool("fresh", true);
    EXPECT_TRUE(store().flush());
    store().reload();
    EXPECT_TRUE(store().getBool("fresh"));
    EXPECT_TRUE(dir.has(std::string(kFile) + ".corrupt-1"));
}

// One entry the loader cannot take costs only itself: the medal counts beside it stay.
TEST_F(SettingsTest, BadEntriesAreDroppedAndTheRestKept) {
    // No kind, no value, a value of the wrong type, a fraction for an int, 3000000000 above the
    // int maximum of 2147483647, an unknown kind, and null. An entry is taken only when its kind
    // is known and its value fits it.
    const std::string cases[] = {
        R"({"a": 3})",
        R"({"a": {"kind": "int"}})",
        R"({"a": {"kind": "int", "value": "seven"}})",
        R"({"a": {"kind": "int", "value": 1.5}})",
        R"({"a": {"kind": "int", "value": 3000000000}})",
        R"({"a": {"kind": "bool", "value": 1}})",
        R"({"a": {"kind": "float", "value": "fast"}})",
        R"({"a": {"kind": "string", "value": 5}})",
        R"({"a": {"kind": "colour", "value": 5}})",
        R"({"bad": {"kind": "int", "value": null}})",
    };
    // Two good entries without outer braces. The loop cuts the first and last character off a
    // case, so {"a": 3} becomes "a": 3 and can join them in one object.
    const std::string medals =
        R"("giveAward_3": {"kind": "int", "value": 7}, "IsFirstTime": {"kind": "bool", "value": true})";
    int n = 0;
    for (const auto& bad : cases) {
        SCOPED_TRACE(bad);
        ++n;
        // The bad entry between two good ones.
        const std::string contents = "{" + medals + ", " + bad.substr(1, bad.size() - 2) + "}";
        dir.write(kFile, contents);
        store().reload();
        EXPECT_FALSE(store().contains("a"));
        EXPECT_FALSE(store().contains("bad"));
        EXPECT_EQ(store().getInt("giveAward_3"), 7);
        EXPECT_TRUE(store().getBool("IsFirstTime"));
        EXPECT_TRUE(events.logged("dropped"));
        std::string aside = std::string(kFile) + ".corrupt-" + std::to_string(n);
        // The number differs from case to case, so this log line can only come from the current
        // one.
        EXPECT_TRUE(events.logged(aside));
        ASSERT_TRUE(dir.has(aside));
        EXPECT_EQ(dir.read(aside), contents);  // the damaged original, whole
        // Unlike a wholly unusable file, a partly good one leaves a file under the normal name
        // besides the copy.
        EXPECT_TRUE(dir.has(kFile));
    }
    // The next flush writes the good entries only.
    EXPECT_TRUE(store().flush());
    store().reload();
    EXPECT_EQ(store().getInt("giveAward_3"), 7);
    EXPECT_FALSE(store().contains("bad"));
}

TEST_F(SettingsTest, NumbersAsTextAndWrongKindsAreLoggedWhenRead) {
    // Spaces around a whole number are ignored, so " 5 " reads as 5 and the conversion is logged.
    // Text that is no number gives the caller's fallback, and "true" does not turn into a bool.
    store().setString("count", " 5 ");
    store().setString("word", "five");
    store().setString("flag", "true");
    EXPECT_EQ(store().getInt("count"), 5);
    EXPECT_TRUE(events.logged("read as 5"));
    EXPECT_EQ(store().getInt("word", -1), -1);
    EXPECT_FALSE(store().getBool("flag"));
    EXPECT_TRUE(events.logged("\"flag\" holds a string where a bool is read"));
    EXPECT_EQ(store().getFloat("word", 2.5f), 2.5f);
}

TEST_F(SettingsTest, ALinkToNothingIsLoggedAndReplacedByTheNextSave) {
    // The target never exists. A check that follows links sees no file at all, as on a first
    // start, so the log line is what tells the two apart.
    std::filesystem::create_symlink(dir.file("gone.json"), dir.file(kFile));
    store().reload();
    EXPECT_TRUE(events.logged("link to nothing"));
    store().setInt("a", 1);
    EXPECT_TRUE(store().flush());
    store().reload();
    EXPECT_EQ(store().getInt("a"), 1);
}

TEST_F(SettingsTest, UnreadableFileIsKeptAside) {
    // A folder under the file's name cannot be read as a file. It is moved aside whole, which the
    // entry inside it proves, and then the name is free for the next flush.
    std::filesystem::create_directories(dir.file(kFile) + "/inside");
    store().reload();
    EXPECT_FALSE(store().contains("a"));
    EXPECT_TRUE(std::filesystem::is_directory(dir.file(std::string(kFile) + ".corrupt-1") + "/inside"));
    store().setInt("a", 1);
    EXPECT_TRUE(store().flush());
}

TEST_F(SettingsTest, ReadingAnotherKindConverts) {
    store().setBool("bool-true", true);
    store().setBool("bool-false", false);
    store().setInt("int-5", 5);
    store().setInt("int-0", 0);
    store().setInt("int-neg", -3);
    store().setFloat("float-2.75", 2.75f);
    store().setFloat("float-neg", -2.75f);
    store().setFloat("float-0", 0.0f);
    store().setFloat("float-huge", 1e20f);
    store().setFloat("float-nan", std::numeric_limits<float>::quiet_NaN());
    store().setString("string-12", "12");
    store().setString("string-true", "true");

    // One stored value and what the four getters must make of it, given the fallbacks named below.
    struct Case {
        const char* key;
        bool asBool;
        int asInt;
        float asFloat;
        const char* asString;
    };
    // Fallbacks used below: true, 77, 7.5 and "d"; strings never convert.
    const Case cases[] = {
        {"bool-true", true, 1, 1.0f, "d"},
        {"bool-false", false, 0, 0.0f, "d"},
        {"int-5", true, 5, 5.0f, "d"},
        {"int-0", false, 0, 0.0f, "d"},
        {"int-neg", true, -3, -3.0f, "d"},
        {"float-2.75", true, 2, 2.75f, "d"},
        {"float-neg", true, -2, -2.75f, "d"},
        {"float-0", false, 0, 0.0f, "d"},
        {"float-huge", true, std::numeric_limits<int>::max(), 1e20f, "d"},
        {"string-12", true, 12, 7.5f, "12"},  // a whole number written as text is read as its number
        {"string-true", true, 77, 7.5f, "true"},
    };
    // Floats become ints by cutting towards zero, so 2.75 gives 2 and -2.75 gives -2, and 1e20 is
    // held at the int maximum. "12" converts for getInt only: getFloat gives its fallback 7.5.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.key);
        EXPECT_EQ(store().getBool(c.key, true), c.asBool);
        EXPECT_EQ(store().getInt(c.key, 77), c.asInt);
        EXPECT_EQ(store().getFloat(c.key, 7.5f), c.asFloat);
        EXPECT_EQ(store().getString(c.key, "d"), c.asString);
    }
    // In the table the bool fallback is true, which a converted "true" would give as well. With
    // the default false the two come apart, and false shows that the string was not converted.
    EXPECT_FALSE(store().getBool("string-true"));
    // NaN has no int to cut down to, so the caller's 77 comes back.
    EXPECT_EQ(store().getInt("float-nan", 77), 77);
    EXPECT_TRUE(store().getBool("float-nan", true));
}

TEST_F(SettingsTest, EverySetAndFlushIsReported) {
    store().setBool("b", true);
    store().setInt("i", -2);
    store().setFloat("f", 0.3f);
    store().setString("s", "hi");
    store().flush();
    auto reported = events.nonLog();
    // Four sets and one flush, in the order they were made. ASSERT stops here on a wrong count,
    // because the checks below index into the list.
    ASSERT_EQ(reported.size(), 5u);
    // The 0.3 here is a double, while 0.3f widened to double is about 0.300000012. The report must
    // therefore carry the short decimal value, not the widened one.
    const json expected[] = {
        {{"key", "b"}, {"kind", "bool"}, {"value", true}},
        {{"key", "i"}, {"kind", "int"}, {"value", -2}},
        {{"key", "f"}, {"kind", "float"}, {"value", 0.3}},
        {{"key", "s"}, {"kind", "string"}, {"value", "hi"}},
    };
    for (size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(reported[i].type, "setting");
        EXPECT_EQ(reported[i].fields, expected[i]);
    }
    EXPECT_EQ(reported[4].type, "flush");
    EXPECT_EQ(reported[4].fields, json::object());
}

}  // namespace
}  // namespace eng
