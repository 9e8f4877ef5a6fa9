/*
 * Writes size tables into two temporary asset folders and checks the sizes the shared texture
 * cache answers from them. Search paths must be set before the table is reloaded, and both are put
 * back at the end because other tests share them.
 */
#include <filesystem>
#include <fstream>

#include <unistd.h>

#include <gtest/gtest.h>

#include "engine/media/texture_cache.h"
#include "engine/platform/files.h"

namespace {

// Stand-in pictures take their size from the pack's size tables, so that hit
// tests behave as with the real art; earlier asset folders win.
TEST(StandInSizes, TablesFromEveryAssetFolderEarlierFirst) {
    namespace fs = std::filesystem;
    // The process id keeps test processes running at the same time out of each other's folders.
    fs::path root = fs::temp_directory_path() / ("fb-sizes-" + std::to_string(::getpid()));
    fs::create_directories(root / "first/stand-in-sizes");
    fs::create_directories(root / "second/stand-in-sizes");
    std::ofstream(root / "first/stand-in-sizes/a.json") << R"({"bg.png": [1024, 768], "bad.png": [0, 5]})";
    std::ofstream(root / "second/stand-in-sizes/b.json") << R"({"bg.png": [10, 10], "truck.png": [300, 200]})";
    std::ofstream(root / "second/stand-in-sizes/broken.json") << "{ not json";

    auto saved = eng::FileUtils::shared().searchPaths();
    eng::FileUtils::shared().setSearchPaths({(root / "first").string(), (root / "second").string()});
    eng::TextureCache& cache = eng::TextureCache::shared();
    cache.reloadSizeTable();
    EXPECT_EQ(cache.standInSize("bg.png"), eng::Size(1024, 768));
    EXPECT_EQ(cache.standInSize("truck.png"), eng::Size(300, 200));
    // A zero width makes the entry unusable, so the answer is the same 64 x 64 as for an unlisted
    // picture.
    EXPECT_EQ(cache.standInSize("bad.png"), eng::Size(64, 64));
    EXPECT_EQ(cache.standInSize("unknown.png"), eng::Size(64, 64));

    eng::FileUtils::shared().setSearchPaths(saved);
    cache.reloadSizeTable();
    fs::remove_all(root);
}

}  // namespace
