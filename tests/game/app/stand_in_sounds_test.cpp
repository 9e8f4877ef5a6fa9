// The stand-in sounds: every sound name the game's code plays has a row in
// assets/stand-in-sounds.txt, and the build made each row into a playable MP3
// in the stand-in pack.
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>

#include "engine/platform/files.h"
#include "tests/harness/harness.h"

namespace {

namespace fs = std::filesystem;

// One row of the table as readTable stores it. The kind is kept as written, even an unknown one,
// and textOrRecipe can be empty for voice and music.
struct SoundRow {
    std::string kind;
    std::string textOrRecipe;
    // Counted from 1 over the whole table, blank and comment lines included, so it matches what an
    // editor shows.
    int line = 0;
};

// Strips blanks, tabs and the carriage return that a CRLF table leaves at each line end. A string
// of nothing but these returns early, since there is no first character to cut from.
std::string trim(const std::string& s) {
    const size_t first = s.find_first_not_of(" \t\r");
    if (first == std::string::npos) return "";
    return s.substr(first, s.find_last_not_of(" \t\r") - first + 1);
}

// Rows by file name; malformed lines are reported into `problems`.
std::map<std::string, SoundRow> readTable(std::vector<std::string>& problems) {
    std::map<std::string, SoundRow> rows;
    std::ifstream in(fs::path(FB_SOURCE_DIR) / "assets" / "stand-in-sounds.txt");
    // An unreadable table is one problem; the loop below then ends at once and the map comes back
    // empty.
    if (!in) problems.push_back("assets/stand-in-sounds.txt cannot be read");
    std::string line;
    for (int number = 1; std::getline(in, line); ++number) {
        const std::string content = trim(line);
        if (content.empty() || content[0] == '#') continue;
        std::vector<std::string> fields;
        std::stringstream split(line);
        for (std::string field; std::getline(split, field, '|');) fields.push_back(trim(field));
        // getline gives no field after a final '|', so "a.mp3 | voice |" splits into two. The
        // empty third field is added here, which lets a voice row stand without its text. With a
        // blank after the last '|' the split already yields three fields.
        if (fields.size() == 2 && line.back() == '|') fields.emplace_back();
        const std::string where = "line " + std::to_string(number) + ": ";
        // A line with too few or too many fields is dropped, because its parts can't be matched to
        // name, kind and text. The problems found further down leave the row in the map.
        if (fields.size() != 3) {
            problems.push_back(where + "needs FILE | KIND | TEXT OR RECIPE: " + line);
            continue;
        }
        static const std::set<std::string> kinds = {"voice", "effect", "loop", "music"};
        // The row is still stored after this, so a misspelt kind is reported once and does not
        // also show up as a missing sound.
        if (!kinds.count(fields[1])) problems.push_back(where + "unknown kind '" + fields[1] + "'");
        if ((fields[1] == "effect" || fields[1] == "loop") && fields[2].empty()) {
            problems.push_back(where + fields[0] + " needs a recipe");
        }
        // emplace leaves the first row in place when a name comes twice; the later one is only
        // reported.
        if (!rows.emplace(fields[0], SoundRow{fields[1], fields[2], number}).second) {
            problems.push_back(where + "'" + fields[0] + "' has a row already");
        }
    }
    return rows;
}

// The size check must come first: with a shorter s the unsigned subtraction would wrap to a huge
// position and compare would throw.
bool endsWith(const std::string& s, const std::string& tail) {
    return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}

// The string literals of a source that name a sound file (names made with a
// format, such as "%d.mp3", cannot be checked here). Comments and character
// literals are stepped over, so that an apostrophe or a quote in them does
// not start a literal.
std::vector<std::string> soundLiterals(const std::string& source) {
    std::vector<std::string> found;
    const size_t n = source.size();
    // The header has no increment because each branch moves i itself, past a whole comment, a
    // whole literal or one character.
    for (size_t i = 0; i < n;) {
        const char c = source[i];
        if (c == '/' && i + 1 < n && source[i + 1] == '/') {
            // Stops on the newline, which the next round steps over. A comment on the last line
            // has none, so i becomes npos and the check at the end of the loop leaves.
            i = source.find('\n', i);
        } else if (c == '/' && i + 1 < n && source[i + 1] == '*') {
            i = source.find("*/", i + 2);
            if (i != std::string::npos) i += 2;
        } else if (c == '"' || c == '\'') {
            std::string literal;
            size_t j = i + 1;
            // A newline also ends the literal, so a lone apostrophe, as in a digit separator, can
            // hide at most the rest of its own line.
            for (; j < n && source[j] != c && source[j] != '\n'; ++j) {
                // An escape is copied as two characters, so an escaped quote does not close the
                // literal. The backslash stays in the text, and the check below uses it to turn
                // the name down.
                if (source[j] == '\\' && j + 1 < n) literal += source[j++];
                literal += source[j];
            }
            // Character literals are read only to get past them. A name with '%' is a format, and
            // one with a backslash is not the plain file name, so neither is returned.
            if (c == '"' && (endsWith(literal, ".mp3") || endsWith(literal, ".m4a")) &&
                literal.find_first_of("%\\") == std::string::npos) {
                found.push_back(literal);
            }
            // Steps over the closing quote or the newline. For a literal cut off by the end of the
            // source this gives n + 1, which ends the loop too.
            i = j + 1;
        } else {
            ++i;
        }
        if (i == std::string::npos) break;
    }
    return found;
}

// Walks game/ with its subfolders and gathers the names from .cpp and .h files. Names keep their
// case and inner spaces, as the lookup in the table is exact.
std::map<std::string, std::string> soundNamesInGame() {
    std::map<std::string, std::string> found;  // name -> first file that plays it
    for (const auto& entry : fs::recursive_directory_iterator(fs::path(FB_SOURCE_DIR) / "game")) {
        const std::string ext = entry.path().extension().string();
        if (!entry.is_regular_file() || (ext != ".cpp" && ext != ".h")) continue;
        std::ifstream in(entry.path());
        std::stringstream text;
        text << in.rdbuf();
        for (const std::string& name : soundLiterals(text.str())) {
            // emplace ignores a name that is already there, so the file shown is the first one the
            // directory walk met, in no fixed order.
            found.emplace(name, fs::relative(entry.path(), FB_SOURCE_DIR).string());
        }
    }
    return found;
}

// Each line of the sample holds a trap: quotes in a comment, a quote as a character, an apostrophe
// in a block comment, a format, escaped quotes and a file that is no sound. Three names must come
// through, in source order.
TEST(StandInSounds, SoundLiteralsAreFoundPastCommentsAndCharacters) {
    const std::string source =
        "// the child's voice, not \"x.mp3\"\n"
        "char q = '\"'; play(\"WOW .mp3\");\n"
        "/* it's \"gone.mp3\" */ format(\"%d.mp3\"); play(\"water pour bucket.m4a\");\n"
        "log(\"say \\\"hi\\\".mp3\"); play(\"Other button.mp3\"); name(\"a.png\");";
    EXPECT_EQ(soundLiterals(source),
              (std::vector<std::string>{"WOW .mp3", "water pour bucket.m4a", "Other button.mp3"}));
}

TEST(StandInSounds, TableRowsAreWellFormed) {
    std::vector<std::string> problems;
    auto rows = readTable(problems);
    // One failure for each problem, so a single run lists them all.
    for (const std::string& p : problems) ADD_FAILURE() << "assets/stand-in-sounds.txt: " << p;
    EXPECT_TRUE(rows.count("music.mp3"));
}

TEST(StandInSounds, EverySoundNameInTheGameHasARow) {
    std::vector<std::string> problems;
    // The problems are not looked at here; TableRowsAreWellFormed reports them.
    auto rows = readTable(problems);
    auto names = soundNamesInGame();
    // Without this an empty scan would pass, as there would be no name to miss.
    ASSERT_FALSE(names.empty()) << "no sound names found under game/";
    std::string missing;
    for (const auto& [name, file] : names) {
        // Each missing name is printed in the shape of a table row, with the file that plays it as
        // a hint to the kind and text.
        if (!rows.count(name)) missing += "  " + name + " | voice |      (played in " + file + ")\n";
    }
    EXPECT_TRUE(missing.empty()) << "sounds without a row in assets/stand-in-sounds.txt (voice: the spoken text "
                                    "after the second |; effect or loop: a recipe of scripts/stand-in-sounds):\n"
                                 << missing;
}

// The MP3 frame sync or an ID3 tag: what the mixer recognises a file by.
bool looksLikeMp3(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    unsigned char head[3] = {};
    in.read(reinterpret_cast<char*>(head), 3);
    // A missing file or one shorter than three bytes fails here, before the zeroed rest of head is
    // judged.
    if (in.gcount() != 3) return false;
    // The sync is eleven set bits: all of the first byte and the top three of the second. FF FB
    // passes, since FB & E0 is E0; FF 1B fails. The bytes must be unsigned, or 0xFF would read as
    // -1 and never match.
    return (head[0] == 'I' && head[1] == 'D' && head[2] == '3') || (head[0] == 0xFF && (head[1] & 0xE0) == 0xE0);
}

TEST(StandInSounds, ThePackHoldsEveryRowAsMp3) {
    const fs::path pack = FB_STAND_IN_PACK_DIR;
    if (!fs::exists(pack / ".stand-in-sounds.json"))
        GTEST_SKIP() << "no stand-in sounds were made (espeak-ng, sox or lame missing)";
    std::vector<std::string> problems;
    for (const auto& [name, row] : readTable(problems)) {
        SCOPED_TRACE(name);
        const fs::path file = pack / name;
        // Fatal, because file_size below throws for a file that does not exist. The first missing
        // file therefore ends the test.
        ASSERT_TRUE(fs::is_regular_file(file)) << file;
        EXPECT_TRUE(looksLikeMp3(file));
        // Long enough to be heard, short enough for an effect; voices and music may be longer.
        const auto bytes = fs::file_size(file);
        EXPECT_GT(bytes, 400u);
        if (row.kind == "effect" || row.kind == "loop") {
            EXPECT_LT(bytes, 60000u);
        }
    }
}

// A session finds the made sounds, and a real file in --assets before them.
TEST(StandInSounds, AssetsFolderWinsOverThePack) {
    const fs::path pack = FB_STAND_IN_PACK_DIR;
    if (!fs::exists(pack / "music.mp3")) GTEST_SKIP() << "no stand-in sounds were made";
    // The process id keeps test runs at the same time out of each other's folder.
    const fs::path assets = fs::temp_directory_path() / ("fb-sound-assets-" + std::to_string(::getpid()));
    fs::create_directories(assets);
    // The temporary stream closes at the end of this statement, so the file is complete before the
    // session starts. Its content is no MP3, which is enough here: only the path found is
    // compared.
    std::ofstream(assets / "Other button.mp3") << "a real click";
    fb::SessionOptions options;
    options.assetsDir = assets.string();
    {
        // The inner block ends the session before the folder it uses is removed.
        fb_test::Harness h(options);
        ASSERT_TRUE(h.enterScene([] { return eng::Scene::create(); }));
        EXPECT_EQ(fs::path(eng::FileUtils::shared().fullPathFor("Other button.mp3")), assets / "Other button.mp3");
        // Both sides are normalised as text, so a "." or a doubled separator in the configured
        // path makes no difference.
        EXPECT_EQ(fs::path(eng::FileUtils::shared().fullPathFor("music.mp3")).lexically_normal(),
                  (pack / "music.mp3").lexically_normal());
    }
    fs::remove_all(assets);
}

}  // namespace
