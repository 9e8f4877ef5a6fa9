// The real fb_headless binary, run on scripts: its exit codes, its standard
// error, and its JSON log, which must match what the harness records.
#include <cstring>

#include <gtest/gtest.h>

#include <sys/wait.h>
#include "engine/media/image.h"
#include "engine/platform/files.h"
#include "engine/render/headless_gl_context.h"
#include "host/jvm/host_jvm.h"
#include "host/jvm/host_link.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

#include "host/headless/log_writer.h"
#include "host/headless/script_reader.h"
#include "tests/harness/harness.h"

#ifndef FB_HEADLESS_BINARY
#error "FB_HEADLESS_BINARY must name the fb_headless binary"
#endif

namespace {

namespace fs = std::filesystem;

// A code of -1 means that no exit code was obtained: either the command could not be started or
// the process did not end by exiting. A test that compares the code with 0, 1 or 2 therefore fails
// in both cases.
struct Outcome {
    int code = -1;
    std::string out;
    std::string err;
    // Splits the captured output into log lines. The closing newline adds no empty entry, so
    // "a\nb\n" gives two lines and back() is the last line logged; empty output gives an empty
    // vector.
    std::vector<std::string> lines() const {
        std::vector<std::string> result;
        std::istringstream in(out);
        std::string line;
        while (std::getline(in, line)) result.push_back(line);
        return result;
    }
};

// Makes one literal shell word of any text. Inside single quotes the shell expands nothing, and a
// quote in the text closes the word, adds an escaped quote and opens it again: it's becomes
// 'it'\''s'. An empty string becomes '', which still counts as an argument.
std::string shellQuoted(const std::string& s) {
    std::string q = "'";
    for (char c : s) q += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return q + "'";
}

// Gives each test a fresh temporary folder for its scripts, captured streams and the binary's
// writable folder. What the binary saves in one test cannot change how it starts in another;
// within one test, runs that name the same writable folder do share it.
class HeadlessBinary : public ::testing::Test {
protected:
    void SetUp() override {
        // mkdtemp replaces the six trailing X characters in place, so the pattern has to be a
        // modifiable string that ends with them.
        std::string pattern = (fs::temp_directory_path() / "fb-headless-test-XXXXXX").string();
        dir = mkdtemp(pattern.data());
    }
    void TearDown() override {
        // With an error code, remove_all reports a failed removal there instead of throwing out of
        // TearDown.
        std::error_code ec;
        fs::remove_all(dir, ec);
    }

    // The stream is a temporary that closes at the end of its statement, so the contents are on
    // disk before the path is handed to another process. An existing file of that name is
    // replaced.
    std::string file(const std::string& name, const std::string& contents) {
        std::string path = dir + "/" + name;
        std::ofstream(path) << contents;
        return path;
    }

    // Runs the binary to its end and collects all it wrote. Only standard output comes through the
    // pipe; standard input and standard error are files, so there is no second pipe that could
    // fill up while this one is read. With no input given, a script read from "-" is empty. Each
    // call overwrites both files, but the Outcome holds its own copies.
    Outcome run(const std::vector<std::string>& args, const std::string& input = "") {
        std::string in = file("stdin.txt", input);
        std::string err = dir + "/stderr.txt";
        std::string command = shellQuoted(FB_HEADLESS_BINARY);
        for (const auto& a : args) command += " " + shellQuoted(a);
        command += " <" + shellQuoted(in) + " 2>" + shellQuoted(err);
        Outcome r;
        std::FILE* pipe = popen(command.c_str(), "r");
        if (!pipe) {
            // The fatal ASSERT macros need a function that returns void, so this records the
            // failure and returns the Outcome with its code still -1.
            ADD_FAILURE() << "cannot run " << command;
            return r;
        }
        // The pipe is read to its end before pclose, since a process with more output than the
        // pipe holds would otherwise wait for a reader. Appending by length keeps the bytes as
        // they came, zeros included.
        char buffer[4096];
        size_t n;
        while ((n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0) r.out.append(buffer, n);
        // pclose waits for the command and returns a wait status, not an exit code; the macros
        // take the code out of it. Only after this is the standard error file complete and ready
        // to be read below.
        int status = pclose(pipe);
        r.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        std::ifstream errors(err);
        r.err.assign(std::istreambuf_iterator<char>(errors), {});
        return r;
    }

    // The scenes the binary knows, as it lists them for an unknown --start.
    std::vector<std::string> knownScenes() {
        // The unknown name makes the binary fail with its list, so the exit code is left unchecked
        // here and the marker text decides whether the call worked.
        Outcome r = run({"--writable", dir + "/w", "--start", "Nowhere", "--seconds", "0"});
        const std::string marker = "known scenes: ";
        size_t at = r.err.find(marker);
        std::vector<std::string> names;
        if (at == std::string::npos) {
            ADD_FAILURE() << "no list of scenes in: " << r.err;
            return names;
        }
        // The list runs from the end of the marker to the end of that line. With the 14-character
        // marker at 30 and the newline at 60, it is the 60 - 30 - 14 = 16 characters from position
        // 44. The search for the newline starts at the marker, so earlier lines do not matter.
        std::istringstream list(r.err.substr(at + marker.size(), r.err.find('\n', at) - at - marker.size()));
        // Splitting "A, B" at the comma leaves " B", so the leading blanks are cut from each name.
        std::string name;
        while (std::getline(list, name, ',')) names.push_back(name.substr(name.find_first_not_of(' ')));
        return names;
    }

    std::string dir;
};

// At sixty frames a second these times fall on frames 30, 60, 90 and 120, and the frame numbers
// expected below follow from them. Changing a time here means changing those too.
const char* const kScript =
    "# touch the title screen, then let the host talk to the game\n"
    "0.5  tap 512 384\n"
    "1    banner 7\n"
    "1    background\n"
    "1.5  foreground\n"
    "2    back\n";

TEST_F(HeadlessBinary, LogLinesAreJsonWithTimeFrameAndTypeFirst) {
    std::string script = file("session.txt", kScript);
    Outcome r = run({"--script", script, "--writable", dir + "/w", "--seconds", "3", "--seed", "9"});
    ASSERT_EQ(r.code, 0) << r.err;
    EXPECT_EQ(r.err, "");
    auto lines = r.lines();
    ASSERT_FALSE(lines.empty());
    uint64_t previous = 0;
    std::vector<std::string> types;
    for (const std::string& line : lines) {
        // ordered_json keeps the keys as they stand in the line; the plain json type would sort
        // them and hide a wrong order. The last argument makes a parse error a discarded value
        // instead of an exception, so the message can show the line.
        auto j = nlohmann::ordered_json::parse(line, nullptr, false);
        ASSERT_FALSE(j.is_discarded()) << "not JSON: " << line;
        ASSERT_TRUE(j.is_object());
        auto key = j.begin();
        ASSERT_EQ(key.key(), "t") << line;
        ASSERT_EQ((++key).key(), "frame") << line;
        ASSERT_EQ((++key).key(), "type") << line;
        uint64_t frame = j["frame"].get<uint64_t>();
        // The comparison is exact, so the log has to print enough digits for the number to read
        // back as the same double. Frame 90 must give 1.5.
        EXPECT_EQ(j["t"].get<double>(), static_cast<double>(frame) / 60) << line;
        // Several events may share a frame, so the numbers may repeat but not go back.
        EXPECT_GE(frame, previous) << line;
        previous = frame;
        // Type and frame are joined into one string so that a single lookup checks both, as in
        // "host@120".
        types.push_back(j["type"].get<std::string>() + "@" + std::to_string(frame));
    }
    // The run lasts exactly three seconds; the background half second holds the game back.
    auto has = [&](const std::string& t) { return std::find(types.begin(), types.end(), t) != types.end(); };
    EXPECT_TRUE(has("setting@0"));
    EXPECT_TRUE(has("flush@0"));
    EXPECT_TRUE(has("music@0"));
    EXPECT_TRUE(has("scene@0"));
    EXPECT_TRUE(has("music-volume@60")) << "the background silences the music";
    EXPECT_TRUE(has("music-volume@90")) << "and the foreground brings it back";
    EXPECT_TRUE(has("host@120")) << "the title screen's back key asks the host";
    // Three seconds are 180 frames. The last event may come earlier, so this is a bound and not an
    // equality.
    EXPECT_LE(previous, 180u);
}

// The same script is run twice, once by the binary and once by the harness in this process, and
// the logs are compared as text. The random values and the date are fixed on both sides, and each
// side has its own writable folder, because settings saved by the first run would change how the
// second one starts.
TEST_F(HeadlessBinary, LogMatchesTheHarnessOnTheSameScript) {
    std::string script = file("session.txt", kScript);
    Outcome r = run(
        {"--script", script, "--writable", dir + "/w1", "--seconds", "4", "--random", "1,2", "--date", "2030-06-15"});
    ASSERT_EQ(r.code, 0) << r.err;

    fb::SessionOptions options;
    options.writableDir = dir + "/w2";
    options.randomValues = {1, 2};
    options.date = fb::Date{2030, 6, 15};
    // Declared outside the block so that the lines outlive the harness, which is gone before the
    // comparison.
    std::vector<std::string> expected;
    {
        fb_test::Harness h(options);
        // The headless host joins the Java host classes; so does this run.
        ASSERT_TRUE(fb::jvm::connectHost({}));
        h.session().setJavaVM(fb::jvm::HostJvm::started().vm);
        ASSERT_TRUE(h.startGame());
        // The -1 sets no answer time: a share sheet would stay open instead of answering after a
        // delay of its own.
        fb::jvm::HostJvm::configure(eng::FileUtils::shared().writablePath(), -1);
        // This parses the very text that was written to the script file, so both sides play the
        // same events.
        auto parsed = fb::headless::parseScriptText(kScript);
        ASSERT_TRUE(parsed.ok);
        h.play(parsed.events);
        // The binary was given four seconds, which is 240 frames; both numbers have to change
        // together.
        h.session().runUntil(240);
        for (const auto& e : h.events()) expected.push_back(fb::headless::formatLogLine(e));
    }
    EXPECT_EQ(r.lines(), expected);
    // Two logs could agree and still show no game at all, so the title scene is looked for
    // separately.
    bool sawTitle = false;
    for (const auto& line : expected)
        sawTitle |= line.find("\"type\":\"scene\",\"name\":\"Mainscreen\"") != std::string::npos;
    EXPECT_TRUE(sawTitle) << "the game opens with its title screen";
}

TEST_F(HeadlessBinary, WithoutSecondsTheRunEndsWithTheScript) {
    Outcome r = run({"--script", "-", "--writable", dir + "/w"}, "0.5 background\n");
    ASSERT_EQ(r.code, 0) << r.err;
    auto lines = r.lines();
    ASSERT_FALSE(lines.empty());
    auto last = nlohmann::json::parse(lines.back());
    EXPECT_EQ(last["type"], "effects-volume");
    // Half a second is frame 30. A run that went on past the script could log later frames and
    // would fail here.
    EXPECT_EQ(last["frame"], 30) << "the background is the script's last event";
}

// Hour-long drags are played a move at a time: the script costs no more
// memory than its lines, and what the end cuts off is still counted.
TEST_F(HeadlessBinary, LongDragsAreGeneratedAsTheyArePlayed) {
    std::string script;
    // One drag lasts 3600 seconds, or 216000 moves at sixty a second. With the down and the up
    // that is 216002 events, and the 400 drags together make 86400800, far too many to hold
    // cheaply as a list.
    for (int i = 0; i < 400; ++i) script += "0.5 drag 10 10 900 700 3600\n";
    Outcome r = run({"--script", "-", "--writable", dir + "/w", "--seconds", "1"}, script);
    ASSERT_EQ(r.code, 0) << r.err;
    auto last = nlohmann::json::parse(r.lines().back());
    EXPECT_EQ(last["frame"], 60);
    // Each drag: down, 216000 moves, up; ticks 30 to 60 played the down and 30 moves.
    const uint64_t left = 400ull * (216000 + 2 - 31);
    EXPECT_EQ(last["text"],
              "host: " + std::to_string(left) + " script events after the end of the run were not applied");
}

TEST_F(HeadlessBinary, EventsAfterTheEndAreReported) {
    // The back key at half a second is within the run. The tap at five seconds is one script line
    // but two events, a down and an up, hence the 2 in the message.
    Outcome r = run({"--script", "-", "--writable", dir + "/w", "--seconds", "1"}, "0.5 back\n5 tap 1 1\n");
    ASSERT_EQ(r.code, 0) << r.err;
    auto last = nlohmann::json::parse(r.lines().back());
    EXPECT_EQ(last["frame"], 60);
    EXPECT_EQ(last["text"], "host: 2 script events after the end of the run were not applied");
}

TEST_F(HeadlessBinary, WritableFolderPersistsBetweenRuns) {
    // The first start writes its first-run guard first; a later one finds it
    // and begins with the keys it rewrites every time.
    const char* const firstKeys[] = {"IsFirstTimeFindp123", "SpineDataFlag_"};
    // Both rounds use the same folder, so the second one starts with what the first one saved. The
    // order of the keys is therefore the order of the runs.
    for (const char* expected : firstKeys) {
        Outcome r = run({"--writable", dir + "/w", "--seconds", "0"});
        ASSERT_EQ(r.code, 0) << r.err;
        // Stays empty when no setting is logged, which then fails the comparison.
        std::string firstSetting;
        for (const auto& line : r.lines()) {
            auto j = nlohmann::json::parse(line);
            if (j["type"] == "setting") {
                firstSetting = j["key"];
                break;
            }
        }
        EXPECT_EQ(firstSetting, expected);
    }
}

TEST_F(HeadlessBinary, UnknownStartListsTheGamesScenes) {
    std::vector<std::string> names = knownScenes();
    EXPECT_NE(std::find(names.begin(), names.end(), "Mainscreen"), names.end());
    EXPECT_TRUE(std::is_sorted(names.begin(), names.end()));
}

TEST_F(HeadlessBinary, StartOpensTheNamedScene) {
    // Any scene but the title screen shows that the named one replaced it.
    std::string start = "Mainscreen";
    for (const std::string& name : knownScenes()) {
        // Ends with the last listed scene that is not the title. If there were no other, start
        // would keep the title's name.
        if (name != "Mainscreen") start = name;
    }
    Outcome r = run({"--writable", dir + "/w", "--start", start, "--seconds", "0.1"});
    ASSERT_EQ(r.code, 0) << r.err;
    std::vector<std::string> scenes;
    bool music = false;
    for (const auto& line : r.lines()) {
        auto j = nlohmann::json::parse(line);
        if (j["type"] == "scene") scenes.push_back(j["name"]);
        music |= j["type"] == "music";
    }
    // The whole list is compared: a title screen opened first and replaced later would add a
    // second entry and fail.
    EXPECT_EQ(scenes, std::vector<std::string>{start});
    EXPECT_TRUE(music) << "the game still started as usual";
}

TEST_F(HeadlessBinary, ScreenshotWritesARealPictureOfTheFrame) {
    // The small context is only a trial of whether this machine can make one at all. The binary
    // runs in its own process and does not use it.
    if (!eng::HeadlessGlContext::create(16, 16)) GTEST_SKIP() << "no headless GL context on this machine";
    std::string script = file("shot.txt", "1 screenshot shot.png\n");
    Outcome r = run({"--script", script, "--writable", dir + "/w"});
    ASSERT_EQ(r.code, 0) << r.err;
    auto bytes = eng::FileUtils::readFileAt(dir + "/w/shot.png");
    ASSERT_TRUE(bytes.has_value()) << "no picture was written";
    auto image = eng::decodePng(*bytes);
    ASSERT_TRUE(image.has_value());
    EXPECT_EQ(image->width, 1024);
    EXPECT_EQ(image->height, 768);
    // The title screen's backdrop is drawn: the picture is not one flat colour.
    bool varied = false;
    // Compares samples with the first pixel, starting at the second one and moving 997 pixels at a
    // time, four bytes each. In a 1024 by 768 picture that is at most 789 samples, and as 997 does
    // not divide the width they spread over the columns. Three bytes are compared, so a difference
    // in alpha alone does not count.
    for (size_t i = 4; i < image->rgba.size() && !varied; i += size_t{4} * 997) {
        varied = std::memcmp(&image->rgba[i], &image->rgba[0], 3) != 0;
    }
    EXPECT_TRUE(varied);
}

TEST_F(HeadlessBinary, LogFileLeavesStandardOutputEmpty) {
    std::string log = dir + "/events.jsonl";
    Outcome r = run({"--writable", dir + "/w", "--seconds", "0", "--log", log});
    ASSERT_EQ(r.code, 0) << r.err;
    EXPECT_EQ(r.out, "");
    std::ifstream in(log);
    std::string first;
    ASSERT_TRUE(std::getline(in, first));
    // rfind from position 0 can match only at the very start, so this tests the beginning of the
    // line; the rest of it is free to vary.
    EXPECT_EQ(first.rfind("{\"t\":0.0,\"frame\":0,\"type\":\"music\"", 0), 0u) << first;
}

// In the cases below, code 2 stands for a wrong option, option value or script text, and code 1
// for a script that cannot be read or a log that cannot be written.
struct Failure {
    std::vector<std::string> args;
    std::string input;
    int code;
    std::string errorMentions;
};

TEST_F(HeadlessBinary, FailuresGoToStandardErrorOnly) {
    std::string bad = file("bad.txt", "0.5 tap 1 1\n1 wave\n");
    const Failure cases[] = {
        {{"--start", "Nowhere"}, "", 2, "no scene named 'Nowhere'; known scenes: "},
        {{"--script", bad}, "", 2, bad + ":2: unknown event 'wave'"},
        {{"--script", "-"}, "1 tap x 1\n", 2, "<stdin>:1: 'tap X Y': 'x' is not a coordinate"},
        {{"--script", dir + "/none.txt"}, "", 1, "cannot read the script"},
        {{"--script", dir}, "", 1, "cannot read the script"},  // a folder is not a script
        {{"--seed", "ten"}, "", 2, "--seed 'ten': expected a whole number"},
        {{"--bogus"}, "", 2, "unknown option '--bogus'"},
        {{"--assets", dir + "/missing"}, "", 2, "the assets folder '" + dir + "/missing' does not exist"},
        {{"--log", dir + "/no/such/folder/log"}, "", 1, "cannot write the log"},
    };
    for (const Failure& c : cases) {
        std::vector<std::string> args = c.args;
        // Added to each case so that a run which starts in spite of the error still ends after a
        // second and writes inside the test's folder.
        args.insert(args.end(), {"--writable", dir + "/w", "--seconds", "1"});
        Outcome r = run(args, c.input);
        EXPECT_EQ(r.code, c.code) << c.errorMentions << "\n" << r.err;
        EXPECT_EQ(r.out, "") << c.errorMentions;
        EXPECT_NE(r.err.find(c.errorMentions), std::string::npos) << "stderr was: " << r.err;
    }
}

TEST_F(HeadlessBinary, HelpGoesToStandardOutput) {
    Outcome r = run({"--help"});
    EXPECT_EQ(r.code, 0);
    EXPECT_EQ(r.out.rfind("usage: fb_headless", 0), 0u);
    for (const char* option : {"--draw", "--help"}) EXPECT_NE(r.out.find(option), std::string::npos) << option;
}

// Drawing every frame changes what is drawn, not what happens: the same
// session logs the same events, and its screenshot shows the same frame.
TEST_F(HeadlessBinary, DrawingEveryFrameKeepsTheSameSession) {
    if (!eng::HeadlessGlContext::create(16, 16)) GTEST_SKIP() << "no headless GL context on this machine";
    std::string script = file("draw.txt", "0.5 tap 514 170\n1.5 screenshot shot.png\n");
    // Each run gets a new folder, so both are first starts; sharing one would make the second log
    // differ for that reason alone.
    Outcome plain = run({"--script", script, "--writable", dir + "/plain", "--seconds", "2"});
    Outcome drawn = run({"--script", script, "--writable", dir + "/drawn", "--seconds", "2", "--draw"});
    ASSERT_EQ(plain.code, 0) << plain.err;
    ASSERT_EQ(drawn.code, 0) << drawn.err;
    // The folder names are the one difference the logs may have, so both are replaced by the same
    // letter. The search begins again after each replacement and ends because the letter cannot
    // contain a folder path.
    auto withoutFolders = [this](std::string text) {
        for (const std::string& folder : {dir + "/plain", dir + "/drawn"}) {
            for (size_t at = text.find(folder); at != std::string::npos; at = text.find(folder)) {
                text.replace(at, folder.size(), "W");
            }
        }
        return text;
    };
    EXPECT_EQ(withoutFolders(plain.out), withoutFolders(drawn.out));
    auto plainShot = eng::FileUtils::readFileAt(dir + "/plain/shot.png");
    auto drawnShot = eng::FileUtils::readFileAt(dir + "/drawn/shot.png");
    ASSERT_TRUE(plainShot && drawnShot);
    // The PNG files are compared byte for byte, without decoding, so the encoding has to be
    // repeatable as well as the pixels.
    EXPECT_EQ(*plainShot, *drawnShot);
}

}  // namespace
