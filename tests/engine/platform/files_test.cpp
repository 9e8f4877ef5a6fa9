/*
 * Checks FileUtils against real folders: how a name is resolved along the ordered search path,
 * what reading returns, which names are refused, how the writable folder is chosen and created,
 * and how a file is replaced atomically. The fixture points the shared FileUtils at two temporary
 * folders with overlapping names and puts the earlier settings back afterwards. A third folder
 * starts off the search path, for tests that need a place to add, write to or name absolutely.
 * Refusals and failed writes are also checked through recorded log lines.
 */
#include "engine/platform/files.h"

#include <stdlib.h>
#include <sys/stat.h>

#include <filesystem>

#include <gtest/gtest.h>

#include "platform_fixtures.h"

namespace eng {
namespace {

using eng::testing::EventRecorder;
using eng::testing::TempDir;

class FilesTest : public ::testing::Test {
protected:
    void SetUp() override {
        savedSearch_ = files().searchPaths();
        // The setting is saved rather than the result of writablePath(), because that call creates
        // the folder.
        savedWritable_ = files().writablePathSetting();
        first.write("both.txt", "from first");
        second.write("both.txt", "from second");
        second.write("only-second.txt", "second only");
        second.write("sub/nested.txt", "nested");
        std::filesystem::create_directories(first.file("folder.txt"));  // a folder is not a file
        files().setSearchPaths({first.path(), second.path()});
    }
    void TearDown() override {
        files().setSearchPaths(savedSearch_);
        files().setWritablePath(savedWritable_);
    }
    static FileUtils& files() { return FileUtils::shared(); }

    // These outlive TearDown, so the shared FileUtils has stopped using the folders by the time
    // they are deleted.
    TempDir first, second, third;
    EventRecorder events;

private:
    std::vector<std::string> savedSearch_;
    std::string savedWritable_;
};

TEST_F(FilesTest, SearchPathOrderDecidesWhichFileIsFound) {
    EXPECT_EQ(files().fullPathFor("both.txt"), first.file("both.txt"));
    EXPECT_EQ(files().readText("both.txt").value_or("?"), "from first");
    EXPECT_EQ(files().fullPathFor("only-second.txt"), second.file("only-second.txt"));
    EXPECT_EQ(files().readText("sub/nested.txt").value_or("?"), "nested");
    // A folder with the name does not hide the file further along.
    second.write("folder.txt", "the file");
    EXPECT_EQ(files().readText("folder.txt").value_or("?"), "the file");

    third.write("both.txt", "from third");
    // Placed in front, third is asked before first, so its copy of both.txt wins.
    files().addSearchPath(third.path(), /*front=*/true);
    EXPECT_EQ(files().readText("both.txt").value_or("?"), "from third");
    // This replaces the whole list, so third drops out and second now comes before first.
    files().setSearchPaths({second.path(), first.path()});
    EXPECT_EQ(files().readText("both.txt").value_or("?"), "from second");
}

TEST_F(FilesTest, AddedFoldersGetATrailingSlash) {
    // TempDir paths end in a slash. It is cut off here so that the check below proves FileUtils
    // adds it.
    std::string bare = third.path().substr(0, third.path().size() - 1);
    files().addSearchPath(bare);
    ASSERT_EQ(files().searchPaths().size(), 3u);
    EXPECT_EQ(files().searchPaths().back(), third.path());
    // Written only after the folder was added, so the lookup has to see files that appear later.
    third.write("late.txt", "x");
    EXPECT_EQ(files().fullPathFor("late.txt"), third.file("late.txt"));
}

TEST_F(FilesTest, MissingFilesGiveNothing) {
    for (const std::string name : {"absent.txt", "sub/absent.txt", "folder.txt", ""}) {
        SCOPED_TRACE(name);
        EXPECT_EQ(files().fullPathFor(name), "");
        EXPECT_FALSE(files().exists(name));
        EXPECT_FALSE(files().readBytes(name).has_value());
        EXPECT_FALSE(files().readText(name).has_value());
    }
    EXPECT_TRUE(files().exists("both.txt"));
}

TEST_F(FilesTest, ReadsBinaryContentsExactly) {
    // The explicit length 6 is needed because the text starts with a zero byte, which would
    // otherwise end it at once. The line ending and the bytes above 0x7f would expose any text
    // conversion.
    std::string bytes("\0\xff\r\n\x80z", 6);
    first.write("blob.bin", bytes);
    auto read = files().readBytes("blob.bin");
    ASSERT_TRUE(read.has_value());
    EXPECT_EQ(std::string(read->begin(), read->end()), bytes);
    first.write("empty.bin", "");
    // An existing file without contents must give an empty vector, which callers can tell apart
    // from the missing value of an absent file.
    ASSERT_TRUE(files().readBytes("empty.bin").has_value());
    EXPECT_TRUE(files().readBytes("empty.bin")->empty());
}

TEST_F(FilesTest, NamesLeavingTheFoldersAreRefusedWithALogLine) {
    second.write("secret.txt", "secret");
    // The temporary folders are siblings. Because the path ends in a slash, parent_path() only
    // strips that slash: "/tmp/x/" becomes "/tmp/x", whose filename is "x", giving
    // "../x/secret.txt".
    std::string escape = "../" + std::filesystem::path(second.path()).parent_path().filename().string() + "/secret.txt";
    // Proves that the name really leads to a file, so the refusal below can't be mistaken for an
    // ordinary miss.
    ASSERT_TRUE(std::filesystem::exists(first.path() + escape));
    // The second name would end up inside the folder again and is still refused: a ".." component
    // is enough, wherever the path leads.
    for (const std::string& name : {escape, std::string("sub/../both.txt"), std::string("..")}) {
        SCOPED_TRACE(name);
        // The log grows across the loop, so the count shows that this name added a line of its
        // own.
        size_t before = events.logCount();
        EXPECT_EQ(files().fullPathFor(name), "");
        EXPECT_FALSE(files().readBytes(name).has_value());
        EXPECT_GT(events.logCount(), before);
        EXPECT_TRUE(events.logged(".."));
    }
    // Dots inside a name are fine.
    first.write("a..b.txt", "dots");
    EXPECT_EQ(files().readText("a..b.txt").value_or("?"), "dots");
}

TEST_F(FilesTest, AbsoluteNamesAreCheckedAsGiven) {
    third.write("outside.txt", "outside");
    // third is not on the search path, so an absolute name is found without it.
    EXPECT_EQ(files().fullPathFor(third.file("outside.txt")), third.file("outside.txt"));
    EXPECT_EQ(files().readText(third.file("outside.txt")).value_or("?"), "outside");
    EXPECT_EQ(files().fullPathFor(third.file("nothing.txt")), "");
}

TEST_F(FilesTest, WritableFolderIsCreatedOnDemandAndEndsWithASlash) {
    std::string folder = third.path() + "a/b";
    files().setWritablePath(folder);
    // Setting the path must not touch the disk; the call to writablePath() below creates both a
    // and b.
    EXPECT_FALSE(std::filesystem::exists(folder));
    EXPECT_EQ(files().writablePath(), folder + "/");
    EXPECT_TRUE(std::filesystem::is_directory(folder));
}

TEST_F(FilesTest, RelativeWritableFolderBecomesAbsolute) {
    auto cwd = std::filesystem::current_path();
    // The working directory belongs to the whole process. It stays changed until writablePath()
    // has resolved the relative name, then goes back before the checks.
    std::filesystem::current_path(third.path());
    files().setWritablePath("rel/./data");
    std::string path = files().writablePath();
    std::filesystem::current_path(cwd);
    EXPECT_EQ(path, third.path() + "rel/data/");
    EXPECT_TRUE(std::filesystem::is_directory(third.path() + "rel/data"));
}

TEST_F(FilesTest, DefaultWritableFolderFollowsTheUsersDataFolder) {
    const char* oldXdg = std::getenv("XDG_DATA_HOME");
    // Copied because setenv and unsetenv may invalidate what getenv returned. Later the old
    // pointers only tell whether the variable had been set.
    std::string savedXdg = oldXdg ? oldXdg : "";
    const char* oldHome = std::getenv("HOME");
    std::string savedHome = oldHome ? oldHome : "";

    ::setenv("XDG_DATA_HOME", (third.path() + "xdg").c_str(), 1);
    files().setWritablePath("");
    EXPECT_EQ(files().writablePathSetting(), third.path() + "xdg/firebrigade/");

    ::unsetenv("XDG_DATA_HOME");
    ::setenv("HOME", (third.path() + "home").c_str(), 1);
    // Set again so that the default is worked out from the changed environment, now below HOME.
    files().setWritablePath("");
    EXPECT_EQ(files().writablePathSetting(), third.path() + "home/.local/share/firebrigade/");

    // No else is needed here, as the variable was already unset above. HOME was overwritten, so it
    // does need one.
    if (oldXdg) ::setenv("XDG_DATA_HOME", savedXdg.c_str(), 1);
    if (oldHome) ::setenv("HOME", savedHome.c_str(), 1);
    else ::unsetenv("HOME");
}

TEST_F(FilesTest, AtomicWriteReplacesTheFileAndLeavesNoTemporary) {
    std::string path = third.file("data.bin");
    // A leftover under the temporary name must neither block the write nor end up in the result.
    third.write("data.bin.tmp", "stale half-written temporary");
    EXPECT_TRUE(FileUtils::writeFileAtomically(path, std::string("first")));
    EXPECT_EQ(third.read("data.bin"), "first");
    EXPECT_TRUE(FileUtils::writeFileAtomically(path, std::vector<uint8_t>{'s', 0, 'n'}));
    // The length keeps the zero byte in the expected text, which would otherwise stop after "s".
    EXPECT_EQ(third.read("data.bin"), std::string("s\0n", 3));
    EXPECT_FALSE(third.has("data.bin.tmp"));
    struct stat info {};
    ASSERT_EQ(::stat(path.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0444, 0444u);  // readable like any other file, not a private temp
}

TEST_F(FilesTest, FailedAtomicWriteKeepsTheOldFileAndLogs) {
    // A folder that is not empty where the file goes: the rename cannot replace it.
    std::string path = third.file("keep");
    third.write("keep/inside.txt", "old");
    EXPECT_FALSE(FileUtils::writeFileAtomically(path, std::string("new")));
    EXPECT_EQ(third.read("keep/inside.txt"), "old");
    EXPECT_TRUE(events.logged("keep"));
    for (const auto& entry : std::filesystem::directory_iterator(third.path())) {
        EXPECT_EQ(entry.path().filename().string().find(".tmp"), std::string::npos) << "temporary left behind";
    }

    // Earlier lines are already in the log, so only a higher count proves that the missing parent
    // folder was reported.
    size_t before = events.logCount();
    EXPECT_FALSE(FileUtils::writeFileAtomically(third.file("no/such/folder/x"), std::string("x")));
    EXPECT_GT(events.logCount(), before);
}

}  // namespace
}  // namespace eng
