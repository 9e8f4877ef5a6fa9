/*
 * Pins down how text converts between UTF-8 and UTF-16. Well-formed text has to come through
 * unchanged in both directions, while malformed input in either encoding turns into U+FFFD and
 * leaves the valid characters around it alone. The tests share no state and can run in any order.
 */
#include "engine/platform/jni/utf16.h"

#include <gtest/gtest.h>

namespace {

TEST(Utf16Test, WellFormedTextConvertsBothWays) {
    struct Case {
        const char* name;
        std::string utf8;
        std::u16string utf16;
    };
    // The last case passes a length of 3, since a string built from the bare literal would end at
    // the NUL and test only "a".
    const Case cases[] = {
        {"empty", "", u""},
        {"ascii", "Hose", u"Hose"},
        {"two bytes", "\xC3\xA9", u"\u00E9"},
        {"three bytes", "\xE2\x82\xAC", u"\u20AC"},
        {"last of the basic plane", "\xEF\xBF\xBF", u"\uFFFF"},
        {"four bytes, a surrogate pair", "\xF0\x9F\x9A\x92", u"\U0001F692"},
        {"last code point", "\xF4\x8F\xBF\xBF", u"\U0010FFFF"},
        {"nul inside", std::string("a\0b", 3), std::u16string(u"a\0b", 3)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(eng::utf8ToUtf16(c.utf8), c.utf16);
        EXPECT_EQ(eng::utf16ToUtf8(c.utf16), c.utf8);
    }
}

TEST(Utf16Test, MalformedUtf8BecomesReplacementCharactersWithoutEatingWhatFollows) {
    struct Case {
        const char* name;
        std::string utf8;
        std::u16string utf16;
    };
    // One U+FFFD is expected for each rejected byte, not for each broken sequence: E2 82 before z
    // gives two.
    const Case cases[] = {
        {"stray continuation byte", "a\x80z", u"a\uFFFDz"},
        {"invalid lead byte", "\xFFz", u"\uFFFDz"},
        {"overlong slash", "\xC0\xAFz", u"\uFFFD\uFFFDz"},
        {"encoded surrogate", "\xED\xA0\x80z", u"\uFFFD\uFFFD\uFFFDz"},
        {"past the last plane", "\xF4\x90\x80\x80", u"\uFFFD\uFFFD\uFFFD\uFFFD"},
        {"cut short at the end", "a\xE2\x82", u"a\uFFFD\uFFFD"},
        {"cut short by a new character", "\xE2\x82z", u"\uFFFD\uFFFDz"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(eng::utf8ToUtf16(c.utf8), c.utf16);
    }
}

TEST(Utf16Test, UnpairedSurrogatesBecomeReplacementCharacters) {
    const std::string replacement = "\xEF\xBF\xBD";
    EXPECT_EQ(eng::utf16ToUtf8(std::u16string{0xD83D, u'x'}), replacement + "x");
    EXPECT_EQ(eng::utf16ToUtf8(std::u16string{u'x', 0xDE92}), "x" + replacement);
    EXPECT_EQ(eng::utf16ToUtf8(std::u16string{0xD83D}), replacement);
    // Low half first is no pair, so each unit is replaced by itself.
    EXPECT_EQ(eng::utf16ToUtf8(std::u16string{0xDE92, 0xD83D}), replacement + replacement);
}

}  // namespace
