// Captions from the text table: the shipped table covers every caption the
// game shows, and a lookup that finds nothing gives an empty text and a log line.
#include "game/kit/multi_language.h"

#include <filesystem>
#include <fstream>

#include <unistd.h>

#include "engine/platform/plist.h"
#include "tests/game/kit/kit_fixture.h"

namespace kit_test {
namespace {

// The keys double as the English captions, which the column test relies on.
const char* const kCaptionKeys[] = {"Congrats", "Try Again", "Pause", "Best Time", "Done Time"};

class TextLookup : public KitStage {
protected:
    // LanguageID is a global that outlives the test. Without this, the next test would start in
    // the column that this one chose.
    void TearDown() override { LanguageID = 10; }
};

TEST_F(TextLookup, EveryCaptionHasElevenColumnsAndEnglishInColumnTen) {
    EXPECT_EQ(LanguageID, 10);
    // Reads the table directly and not through the lookup, so that gaps in any column are found
    // and not just in the current one.
    const eng::PlistValue table = eng::readPlistFile("MultiLanguage.plist");
    for (const char* key : kCaptionKeys) {
        SCOPED_TRACE(key);
        const eng::PlistValue* columns = table.find(key);
        ASSERT_NE(columns, nullptr);
        ASSERT_TRUE(columns->isArray());
        // Column 10 is the eleventh entry, so a shorter row would have no English text.
        EXPECT_GE(columns->array().size(), 11u);
        for (const eng::PlistValue& text : columns->array()) {
            EXPECT_TRUE(text.isString());
            EXPECT_FALSE(text.asString().empty());
        }
        // The English captions are the keys themselves.
        EXPECT_EQ(OkuMultiLanguageString(key), key);
    }
    // Successful lookups are silent; a line here would mean that some caption was not found
    // cleanly.
    EXPECT_TRUE(h.logLines().empty());
}

// Two lookups in a row must not share storage, and neither text may depend on an object that goes
// away at the end of the frame.
TEST_F(TextLookup, TextsOfOneFrameStayValidAfterTheFrame) {
    LanguageID = 1;
    std::string first = OkuMultiLanguageString("Best Time");
    std::string second = OkuMultiLanguageString("Congrats");
    step(3);  // the engine's pool has been drained since
    EXPECT_EQ(first, "Bestzeit");
    EXPECT_EQ(second, "Glückwunsch");
}

// All three misses end in an empty text, which a label can still show, and the log line tells
// which key or column was asked for.
TEST_F(TextLookup, MissingKeyOrColumnGivesAnEmptyTextAndALogLine) {
    struct Case {
        const char* name;
        const char* key;
        int language;
        const char* logged;
    };
    // The last two rows use a key that exists, so it is the column check that has to catch them,
    // at the upper end and below zero.
    const Case cases[] = {
        {"unknown key", "Well Done", 10, "no key \"Well Done\""},
        {"column past the end", "Pause", 40, "none for language 40"},
        {"negative column", "Pause", -1, "none for language -1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        h.clearEvents();
        LanguageID = c.language;
        EXPECT_EQ(OkuMultiLanguageString(c.key), "");
        EXPECT_TRUE(loggedSomething(c.logged));
    }
}

// A table of the asset folder searched first, with entries that are not texts.
class BrokenTextTable : public KitStage {
protected:
    // Static because it runs while the base class is still being built: the file has to be on disk
    // before the harness starts with this folder.
    static fb::SessionOptions withTable(const std::string& contents) {
        std::string dir = ::testing::TempDir() + "kit-texts-" + std::to_string(::getpid());
        std::filesystem::create_directories(dir);
        // The temporary stream is closed at the end of this statement, so the contents are
        // complete when the session reads them.
        std::ofstream(dir + "/MultiLanguage.plist") << contents;
        fb::SessionOptions options;
        options.assetsDir = dir;
        return options;
    }
    BrokenTextTable()
        : KitStage(withTable("<plist><dict>"
                             "<key>Pause</key><string>Pause</string>"
                             "<key>Congrats</key><array><string>a</string><integer>7</integer></array>"
                             "</dict></plist>")) {}
    // Restores the global column and rebuilds the folder name from the same parts as withTable,
    // since the path itself is not kept.
    void TearDown() override {
        LanguageID = 10;
        std::filesystem::remove_all(::testing::TempDir() + "kit-texts-" + std::to_string(::getpid()));
    }
};

// Three cases from one table: a key whose value is a plain text and not a list, a list entry that
// is a number, and a good entry in that same list.
TEST_F(BrokenTextTable, EntriesThatAreNotTextsGiveEmptyTexts) {
    EXPECT_EQ(OkuMultiLanguageString("Pause"), "");
    EXPECT_TRUE(loggedSomething("not an array"));
    LanguageID = 1;
    EXPECT_EQ(OkuMultiLanguageString("Congrats"), "");
    EXPECT_TRUE(loggedSomething("is not a text"));
    // Column 0 still gives its text, so one bad entry does not make the rest of its row unusable.
    LanguageID = 0;
    EXPECT_EQ(OkuMultiLanguageString("Congrats"), "a");
}

TEST(BrokenTextTableFile, AFileThatIsNotAPropertyListGivesEmptyTexts) {
    std::string dir = ::testing::TempDir() + "kit-texts-bad-" + std::to_string(::getpid());
    std::filesystem::create_directories(dir);
    // Cut off in the middle of a key, so the parse fails as a whole and not just for one entry.
    std::ofstream(dir + "/MultiLanguage.plist") << "<plist><dict><key>Pause";
    fb::SessionOptions options;
    options.assetsDir = dir;
    fb_test::Harness h(options);
    ASSERT_TRUE(h.enterScene([] { return eng::Scene::create(); }));
    EXPECT_EQ(OkuMultiLanguageString("Pause"), "");
    // Only asks that something was logged, as the wording for a file that cannot be parsed is left
    // open.
    EXPECT_FALSE(h.logLines().empty());
    std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace kit_test
