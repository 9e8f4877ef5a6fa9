/*
 * Checks the plist reader, its value type, its file loader and the base64 decoder on small inline
 * inputs. The tests describe a forgiving reader: a document that can't be parsed gives an empty
 * dict, a bad part is skipped or given a default while its neighbours survive, and an accessor of
 * the wrong kind gives a fallback or an empty result. An EventRecorder confirms that bad input
 * leaves a log line and, in places, that good input leaves none.
 */
#include "engine/platform/plist.h"

#include <cmath>
#include <limits>

#include <gtest/gtest.h>

#include "engine/platform/base64.h"
#include "engine/platform/files.h"
#include "platform_fixtures.h"

namespace eng {
namespace {

using eng::testing::EventRecorder;
using eng::testing::TempDir;
using Kind = PlistValue::Kind;

// Adds the XML header and plist element, so a test states only the value it is about.
std::string wrap(const std::string& body) {
    return R"(<?xml version="1.0" encoding="UTF-8"?>
<!DOCTYPE plist PUBLIC "-//Apple//DTD PLIST 1.0//EN" "http://www.apple.com/DTDs/PropertyList-1.0.dtd">
<plist version="1.0">)" +
           body + "</plist>\n";
}

TEST(PlistTest, ReadsEveryKindOfValue) {
    EventRecorder events;
    PlistValue root = parsePlist(wrap(R"(
<dict>
  <key>name</key><string>fire &amp; water &lt;3</string>
  <key>spaces</key><string>  </string>
  <key>blank</key><string/>
  <key>count</key><integer> -42 </integer>
  <key>big</key><integer>9007199254740993</integer>
  <key>ratio</key><real>2.5e-1</real>
  <key>on</key><true/>
  <key>off</key><false/>
  <key>when</key><date>2014-03-07T10:00:00Z</date>
  <key>blob</key><data>
    AAEC
    /w==
  </data>
</dict>)"));
    EXPECT_EQ(events.logCount(), 0u);
    ASSERT_TRUE(root.isDict());
    // The dict must keep the order of the document, so keys are compared by position.
    const char* order[] = {"name", "spaces", "blank", "count", "big", "ratio", "on", "off", "when", "blob"};
    ASSERT_EQ(root.dict().size(), std::size(order));
    for (size_t i = 0; i < std::size(order); ++i) EXPECT_EQ(root.dict()[i].key, order[i]);

    auto at = [&](const char* key) -> const PlistValue& {
        const PlistValue* v = root.find(key);
        EXPECT_NE(v, nullptr) << key;
        // A missing key falls back to this value, so the test reports a failure instead of
        // dereferencing null. It is static because the lambda returns a reference.
        static const PlistValue none;
        return v ? *v : none;
    };
    EXPECT_EQ(at("name").kind(), Kind::String);
    EXPECT_EQ(at("name").asString(), "fire & water <3");
    EXPECT_EQ(at("spaces").asString(), "  ");
    EXPECT_EQ(at("blank").kind(), Kind::String);
    // The fallback "x" must not appear: an empty element is a string that is present, not a
    // missing one.
    EXPECT_EQ(at("blank").asString("x"), "");
    EXPECT_EQ(at("count").kind(), Kind::Integer);
    EXPECT_EQ(at("count").asInt(), -42);
    // This is 2^53 + 1, which a detour through double would round to 9007199254740992.
    EXPECT_EQ(at("big").asInt64(), 9007199254740993LL);  // beyond double precision
    EXPECT_EQ(at("ratio").kind(), Kind::Real);
    EXPECT_DOUBLE_EQ(at("ratio").asDouble(), 0.25);
    EXPECT_EQ(at("on").kind(), Kind::Bool);
    EXPECT_TRUE(at("on").asBool());
    // The fallback is true, so false can only come from the stored value.
    EXPECT_FALSE(at("off").asBool(true));
    EXPECT_EQ(at("when").kind(), Kind::Date);
    EXPECT_EQ(at("when").asString(), "2014-03-07T10:00:00Z");
    EXPECT_EQ(at("blob").kind(), Kind::Data);
    // Line breaks and indentation within the element are ignored: "AAEC" gives 0, 1, 2 and "/w=="
    // gives 255.
    EXPECT_EQ(at("blob").data(), (std::vector<uint8_t>{0, 1, 2, 255}));
    EXPECT_EQ(root.find("absent"), nullptr);
}

TEST(PlistTest, ReadsNestedArraysAndDicts) {
    PlistValue root = parsePlist(wrap(R"(
<dict>
  <key>Caption</key>
  <array><string>Hello</string><string>Hallo</string></array>
  <key>levels</key>
  <array>
    <dict><key>id</key><integer>1</integer><key>stars</key><array/></dict>
    <dict/>
    <array><real>1</real><array><true/></array></array>
  </array>
</dict>)"));
    const PlistValue* caption = root.find("Caption");
    ASSERT_NE(caption, nullptr);
    ASSERT_EQ(caption->array().size(), 2u);
    EXPECT_EQ(caption->array()[1].asString(), "Hallo");

    const PlistValue* levels = root.find("levels");
    ASSERT_NE(levels, nullptr);
    ASSERT_TRUE(levels->isArray());
    const auto& items = levels->array();
    ASSERT_EQ(items.size(), 3u);
    EXPECT_EQ(items[0].find("id")->asInt(), 1);
    EXPECT_TRUE(items[0].find("stars")->isArray());
    EXPECT_TRUE(items[0].find("stars")->array().empty());
    EXPECT_TRUE(items[1].isDict());
    EXPECT_TRUE(items[1].dict().empty());
    // The third item is [1, [true]], so index 1 is the inner array and its index 0 the flag.
    EXPECT_TRUE(items[2].array()[1].array()[0].asBool());
}

TEST(PlistTest, AccessorsOfTheWrongKindAreEmpty) {
    PlistValue array = PlistValue::emptyArray();
    array.push(PlistValue::fromInt(3));
    EXPECT_TRUE(array.dict().empty());
    EXPECT_EQ(array.find("x"), nullptr);
    EXPECT_TRUE(PlistValue::fromString("s").array().empty());
    EXPECT_TRUE(PlistValue::fromString("s").data().empty());
    // asString does not turn a number into text; an integer counts as the wrong kind.
    EXPECT_EQ(PlistValue::fromInt(3).asString("fallback"), "fallback");
}

TEST(PlistTest, LaterDuplicateKeyReplacesTheEarlierValueInPlace) {
    PlistValue root =
        parsePlist(wrap("<dict><key>a</key><integer>1</integer><key>b</key><integer>2</integer>"
                        "<key>a</key><integer>3</integer></dict>"));
    // The repeated key adds no entry: "a" keeps slot 0 and its value changes from 1 to 3.
    ASSERT_EQ(root.dict().size(), 2u);
    EXPECT_EQ(root.dict()[0].key, "a");
    EXPECT_EQ(root.find("a")->asInt(), 3);
}

TEST(PlistTest, NumbersReadFromEveryNumericKindAndFromStrings) {
    EventRecorder quiet;  // the word strings log that they are not numbers
    struct Case {
        PlistValue value;
        int asInt;
        float asFloat;
        bool asBool;
    };
    // Conversion to int truncates towards zero, so -3.75 gives -3 and "2.9" gives 2, and it
    // saturates: 2^40 becomes the largest int, while float holds 1099511627776 exactly. Strings
    // may have spaces around the number or an exponent. "YES" and "false" are no numbers, so they
    // give the fallbacks 99 and 9.5, yet asBool understands them.
    const Case cases[] = {
        {PlistValue::fromInt(7), 7, 7.0f, true},
        {PlistValue::fromInt(0), 0, 0.0f, false},
        {PlistValue::fromInt(int64_t{1} << 40), std::numeric_limits<int>::max(), 1099511627776.0f, true},
        {PlistValue::fromReal(-3.75), -3, -3.75f, true},
        {PlistValue::fromReal(0.0), 0, 0.0f, false},
        {PlistValue::fromBool(true), 1, 1.0f, true},
        {PlistValue::fromString("12"), 12, 12.0f, true},
        {PlistValue::fromString(" -0.5 "), 0, -0.5f, true},
        {PlistValue::fromString("2.9"), 2, 2.9f, true},
        {PlistValue::fromString("1e2"), 100, 100.0f, true},
        {PlistValue::fromString("0"), 0, 0.0f, false},
        {PlistValue::fromString("YES"), 99, 9.5f, true},
        {PlistValue::fromString("false"), 99, 9.5f, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value.asString("(not a string) ") + std::to_string(static_cast<int>(c.value.kind())));
        EXPECT_EQ(c.value.asInt(99), c.asInt);
        EXPECT_FLOAT_EQ(c.value.asFloat(9.5f), c.asFloat);
        // The fallback is the opposite of the expected answer, so returning it by mistake can't
        // pass.
        EXPECT_EQ(c.value.asBool(!c.asBool), c.asBool);
    }
}

TEST(PlistTest, NonNumbersGiveTheFallbackWithALogLine) {
    // "12 apples" shows that the whole string has to be a number; a leading one is not enough.
    const PlistValue cases[] = {
        PlistValue::fromString("fast"), PlistValue::fromString(""), PlistValue::fromString("12 apples"),
        PlistValue::emptyDict(),        PlistValue::emptyArray(),   PlistValue::fromData({1, 2})};
    for (const auto& value : cases) {
        SCOPED_TRACE(value.asString("(not a string)"));
        // A new recorder for each value, so a line logged for an earlier one can't satisfy the
        // check.
        EventRecorder events;
        EXPECT_EQ(value.asInt(-1), -1);
        EXPECT_EQ(value.asFloat(-1.5f), -1.5f);
        EXPECT_TRUE(events.logged("not a number"));
    }
}

TEST(PlistTest, BrokenDocumentsGiveAnEmptyDictAndALogLine) {
    const std::string cases[] = {
        "",
        "not xml at all",
        wrap("<dict><key>a</key><string>unclosed</dict>"),
        "<plist><dict><key>a</key><integer>1</integer>",
        wrap(""),
    };
    for (const auto& text : cases) {
        SCOPED_TRACE(text);
        EventRecorder events;
        PlistValue root = parsePlist(text, "Broken.plist");
        EXPECT_TRUE(root.isDict());
        EXPECT_TRUE(root.dict().empty());
        // The name passed to parsePlist must appear in the log, so that a reader can tell which
        // document was broken.
        EXPECT_TRUE(events.logged("Broken.plist"));
    }
}

TEST(PlistTest, BadPartsOfAGoodDocumentAreLoggedAndSkipped) {
    EventRecorder events;
    PlistValue root = parsePlist(wrap(R"(
<dict>
  <key>count</key><integer>many</integer>
  <key>ratio</key><real>1.5x</real>
  <key>blob</key><data>AB*C</data>
  <key>lonely</key>
  <key>odd</key><colour>red</colour>
  <string>stray</string>
  <key>good</key><integer>5</integer>
</dict>)"),
                                 "Parts.plist");
    // The key survives with the value 0. Getting 0 instead of the fallback -1 shows that a number
    // was stored.
    EXPECT_EQ(root.find("count")->asInt(-1), 0);
    EXPECT_EQ(root.find("ratio")->asFloat(-1), 0.0f);
    // The asterisk is outside the base64 alphabet, so the whole block is dropped rather than
    // decoded in part.
    EXPECT_TRUE(root.find("blob")->data().empty());
    // Another key follows directly, so this one has no value and is left out of the dict.
    EXPECT_EQ(root.find("lonely"), nullptr);
    EXPECT_EQ(root.find("good")->asInt(), 5);
    // The log must name the trouble itself: the bad text, the key without a value, the unknown
    // element or the stray one.
    for (const char* part : {"many", "1.5x", "base64", "lonely", "colour", "<string>"}) {
        EXPECT_TRUE(events.logged(part)) << part;
    }
}

TEST(PlistTest, AcceptsAValueWithoutThePlistWrapper) {
    PlistValue root = parsePlist("<array><integer>4</integer></array>");
    ASSERT_TRUE(root.isArray());
    EXPECT_EQ(root.array()[0].asInt(), 4);
}

// Points the shared FileUtils at one temporary folder, so only files written by the test can be
// found, and restores the old search path afterwards.
class PlistFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        saved_ = FileUtils::shared().searchPaths();
        FileUtils::shared().setSearchPaths({dir.path()});
    }
    void TearDown() override { FileUtils::shared().setSearchPaths(saved_); }
    TempDir dir;
    EventRecorder events;

private:
    std::vector<std::string> saved_;
};

TEST_F(PlistFileTest, ReadsThroughTheSearchPath) {
    dir.write("particles/fire.plist", wrap("<dict><key>maxParticles</key><string>120</string></dict>"));
    PlistValue root = readPlistFile("particles/fire.plist");
    // The file stores 120 as a string element, so this also covers reading a number from text
    // after loading.
    EXPECT_EQ(root.find("maxParticles")->asInt(), 120);
    EXPECT_EQ(events.logCount(), 0u);
}

TEST_F(PlistFileTest, MissingOrBrokenFilesGiveAnEmptyDictAndALogLine) {
    dir.write("broken.plist", "<plist><dict>");
    for (const char* name : {"missing.plist", "broken.plist"}) {
        SCOPED_TRACE(name);
        PlistValue root = readPlistFile(name);
        EXPECT_TRUE(root.isDict());
        EXPECT_TRUE(root.dict().empty());
        // The recorder is shared by both rounds, but each looks for its own file name.
        EXPECT_TRUE(events.logged(name));
    }
}

TEST(Base64Test, DecodesWithAndWithoutPaddingAndIgnoresSpace) {
    struct Case {
        const char* text;
        // nullopt means the text is refused, which is different from decoding to no bytes.
        std::optional<std::string> bytes;
    };
    // Padding may be left out, but if present it must complete the group of four exactly, so "Zg="
    // and "Zg===" fail, and nothing may follow it. Six characters carry 36 bits, enough for the 4
    // bytes of "foob". A single leftover character, as in "Zm9vY", carries only 6 bits, less than
    // a byte, and is refused.
    const Case cases[] = {
        {"", std::string()},
        {"Zg==", std::string("f")},
        {"Zm8=", std::string("fo")},
        {"Zm9v", std::string("foo")},
        {"Zm9vYg", std::string("foob")},
        {"Zm9vYmE", std::string("fooba")},
        {" Zm9v\n\tYmFy\r\n", std::string("foobar")},
        {"+/+/", std::string("\xfb\xff\xbf")},
        {"AA==", std::string("\0", 1)},
        {"Zm9v*", std::nullopt},
        {"Z", std::nullopt},
        {"Zg=", std::nullopt},
        {"Zg===", std::nullopt},
        {"Zg==Zg==", std::nullopt},
        {"Zm9vY", std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        auto decoded = decodeBase64(c.text);
        // Stops the test on a mismatch, so the expected bytes are dereferenced below only when
        // they exist.
        ASSERT_EQ(decoded.has_value(), c.bytes.has_value());
        if (decoded) {
            EXPECT_EQ(std::string(decoded->begin(), decoded->end()), *c.bytes);
        }
    }
}

}  // namespace
}  // namespace eng
