// Every skeleton and picture the stand-in tables promise is in the pack, as the
// game loads it: skeletons with each listed animation and slot, pictures as
// real PNGs of their listed size.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/media/skeleton.h"
#include "engine/media/texture_cache.h"
#include "tests/harness/harness.h"

namespace {

namespace fs = std::filesystem;

// Looks only at the folder itself, not below it, and returns the tables in no fixed order. A
// missing folder throws, which fails the test.
std::vector<fs::path> tablesIn(const std::string& folder) {
    std::vector<fs::path> found;
    for (const auto& entry : fs::directory_iterator(fs::path(FB_SOURCE_DIR) / "assets" / folder)) {
        if (entry.path().extension() == ".json") found.push_back(entry.path());
    }
    return found;
}

// Parsing runs with exceptions off: broken JSON or an unreadable file gives a discarded value.
// That is not an object, so the is_object check in the tests stops there and names the table.
nlohmann::json read(const fs::path& path) {
    std::ifstream in(path);
    return nlohmann::json::parse(in, nullptr, false);
}

class StandInTables : public ::testing::Test {
protected:
    void SetUp() override {
        // A fatal failure in SetUp makes gtest skip the test body, so the tests can count on a
        // running scene.
        ASSERT_TRUE(h.enterScene([] { return eng::Scene::create(); }));
    }
    // gtest builds a new fixture for each test, so log lines do not carry over from one to the
    // next.
    fb_test::Harness h;
};

TEST_F(StandInTables, SkeletonsHoldEveryListedName) {
    for (const fs::path& table : tablesIn("stand-in-skeletons")) {
        nlohmann::json parsed = read(table);
        ASSERT_TRUE(parsed.is_object()) << table;
        for (auto& [name, row] : parsed.items()) {
            SCOPED_TRACE(table.filename().string() + ": " + name);
            eng::SkeletonNode* node = eng::SkeletonNode::create(name + ".json", name + ".atlas", 1);
            ASSERT_NE(node, nullptr);
            // Fatal, as looking up the listed names in a placeholder node would say nothing about
            // the files.
            ASSERT_FALSE(node->isStandIn());
            EXPECT_TRUE(node->drawsRegions());
            // A row may leave out "animations" or "slots"; the default empty array then gives
            // nothing to check.
            for (const auto& anim : row.value("animations", nlohmann::json::array())) {
                EXPECT_TRUE(node->hasAnimation(anim.get<std::string>())) << anim;
            }
            for (const auto& slot : row.value("slots", nlohmann::json::array())) {
                EXPECT_NE(node->findSlot(slot.get<std::string>()), nullptr) << slot;
            }
        }
    }
    // Read after every skeleton was loaded, so a complaint fails the test even where all the
    // lookups passed.
    for (const std::string& line : h.logLines()) ADD_FAILURE() << "unexpected log: " << line;
}

TEST_F(StandInTables, PicturesAreRealAndOfTheirSize) {
    for (const fs::path& table : tablesIn("stand-in-pictures")) {
        nlohmann::json parsed = read(table);
        ASSERT_TRUE(parsed.is_object()) << table;
        for (auto& [name, row] : parsed.items()) {
            SCOPED_TRACE(table.filename().string() + ": " + name);
            // The key of a picture row is the file name with its extension, passed on unchanged;
            // skeleton keys come without one.
            eng::Texture2D* texture = eng::TextureCache::shared().addImage(name);
            ASSERT_NE(texture, nullptr);
            EXPECT_FALSE(texture->isStandIn()) << "scripts/stand-in-pictures writes it";
            // "size" holds width, then height, and every row must have it. Both must match
            // exactly.
            EXPECT_EQ(texture->pixelsWide(), row["size"][0].get<int>());
            EXPECT_EQ(texture->pixelsHigh(), row["size"][1].get<int>());
        }
    }
}

}  // namespace
