// Stand-in pictures: a box by default, or the shape the size table names,
// transparent outside it.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>

#include <unistd.h>

#include "engine/media/stand_in.h"
#include "engine/media/texture_cache.h"
#include "engine/platform/files.h"

namespace {

// Pixels are stored row by row with four bytes each, alpha last. The casts come before the
// multiplication so that it is done in size_t and not in int. The coordinates are not checked, so
// they must lie inside the image.
int alphaAt(const eng::Image& image, int x, int y) {
    return image.rgba[(static_cast<size_t>(y) * static_cast<size_t>(image.width) + static_cast<size_t>(x)) * 4 + 3];
}

TEST(StandInShape, EachShapeIsOpaqueWhereItIsAndClearElsewhere) {
    const struct {
        const char* shape;
        int centre, band, corner;  // alpha at the centre, at 85% of the radius, in a corner; -1: any
    } cases[] = {
        {"", 255, 255, 255},
        {"disc", 255, 255, 0},
        {"ring", 0, 255, 0},
        {"rays", -1, -1, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.shape);
        const eng::Image image = eng::makeStandInImage("x.png", 200, 200, c.shape);
        // This check is fatal because the pixel reads below index straight into the buffer.
        ASSERT_EQ(image.rgba.size(), 200u * 200u * 4u);
        if (c.centre >= 0) {
            EXPECT_EQ(alphaAt(image, 100, 100), c.centre);
        }
        if (c.band >= 0) {
            // The radius is 100, so x 185 lies 85 pixels right of the centre.
            EXPECT_EQ(alphaAt(image, 185, 100), c.band);
        }
        EXPECT_EQ(alphaAt(image, 1, 1), c.corner);
    }
    // Rays: wedges with clear gaps between them, turning round the centre.
    const eng::Image rays = eng::makeStandInImage("x.png", 200, 200, "rays");
    int lit = 0, clear = 0;
    // Samples 48 points, 7.5 degrees apart, on a circle of radius 50. Each group must hold more
    // than a quarter of them, so neither a full disc nor an almost empty picture passes.
    for (int step = 0; step < 48; ++step) {
        const float a = static_cast<float>(step) / 48 * 6.2831853f;
        const int x = 100 + static_cast<int>(50 * std::cos(a)), y = 100 + static_cast<int>(50 * std::sin(a));
        (alphaAt(rays, x, y) > 100 ? lit : clear) += 1;
    }
    EXPECT_GT(lit, 12);
    EXPECT_GT(clear, 12);
}

TEST(StandInShape, BoxesOfDifferentNamesDifferInColour) {
    // The sizes are equal, so a difference between the buffers can only come from the colours.
    // Repeating the first name shows that the colour depends on the name and not on the order of
    // the calls.
    const eng::Image a = eng::makeStandInImage("ph3_wash_view_Shutter.png", 8, 8);
    const eng::Image b = eng::makeStandInImage("ph3_wash_view_Light.png", 8, 8);
    const eng::Image again = eng::makeStandInImage("ph3_wash_view_Shutter.png", 8, 8);
    EXPECT_EQ(a.rgba, again.rgba);
    EXPECT_NE(a.rgba, b.rgba);
}

TEST(StandInShape, SizeTablesNameTheShapeAfterTheSize) {
    namespace fs = std::filesystem;
    // The process id keeps test runs going on at the same time out of each other's folder.
    const fs::path root = fs::temp_directory_path() / ("fb-shapes-" + std::to_string(::getpid()));
    fs::create_directories(root / "stand-in-sizes");
    // The stream is a temporary, closed at the end of this statement, so the table is complete on
    // disk before it is reloaded.
    std::ofstream(root / "stand-in-sizes/a.json")
        << R"({"stripe.png": [700, 700, "rays"], "ring.png": [100, 100, "ring"], "box.png": [30, 20],)"
        << R"( "odd.png": [40, 40, "star"], "long.png": [40, 40, "disc", 1]})";
    // File paths and texture cache are shared by the whole process, so the old paths are kept to
    // be put back.
    const auto saved = eng::FileUtils::shared().searchPaths();
    eng::FileUtils::shared().setSearchPaths({root.string()});
    eng::TextureCache& cache = eng::TextureCache::shared();
    cache.reloadSizeTable();
    EXPECT_EQ(cache.standInSize("stripe.png"), eng::Size(700, 700));
    EXPECT_EQ(cache.standInShape("stripe.png"), "rays");
    EXPECT_EQ(cache.standInShape("ring.png"), "ring");
    EXPECT_EQ(cache.standInShape("box.png"), "");
    // Unknown shapes and extra entries are bad rows: the default size, no shape.
    EXPECT_EQ(cache.standInSize("odd.png"), eng::Size(64, 64));
    // The row's own size of 40 by 40 is dropped along with its shape.
    EXPECT_EQ(cache.standInShape("odd.png"), "");
    EXPECT_EQ(cache.standInSize("long.png"), eng::Size(64, 64));
    // The paths go back before the reload; the other way round, the table would be read from the
    // temporary folder again.
    eng::FileUtils::shared().setSearchPaths(saved);
    cache.reloadSizeTable();
    fs::remove_all(root);
}

}  // namespace
