#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/render/stand_in_caption.h"

using namespace eng;

namespace {

// Builds an opaque box of one grey, so that after drawing a darker or lighter pixel can only come
// from ink.
Image box(int w, int h, uint8_t grey) {
    Image image;
    image.width = w;
    image.height = h;
    for (int i = 0; i < w * h; ++i) image.rgba.insert(image.rgba.end(), {grey, grey, grey, 255});
    return image;
}

// Rows that hold ink, grouped into bands separated by blank rows.
int inkBands(const Image& before, const Image& after) {
    int bands = 0;
    bool inBand = false;
    for (int row = 0; row < after.height; ++row) {
        bool ink = false;
        for (int x = 0; x < after.width && !ink; ++x) {
            size_t i = (static_cast<size_t>(row) * static_cast<size_t>(after.width) + static_cast<size_t>(x)) * 4;
            // Only the red byte is compared, and both images must have the same size. Ink in rows
            // 3 to 9 and 14 to 20 counts as two bands, which stand for two lines of text.
            ink = after.rgba[i] != before.rgba[i];
        }
        if (ink && !inBand) ++bands;
        inBand = ink;
    }
    return bands;
}

class StandInCaptionTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The expected line breaks depend on glyph widths, so another font could not stand in for
        // this one.
        if (!std::ifstream("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf")) GTEST_SKIP() << "no DejaVu Sans here";
    }
};

TEST_F(StandInCaptionTest, InkContrastsWithTheBoxAndAlphaStays) {
    struct Case {
        uint8_t grey;
        bool darkInk;
    };
    for (const Case& c : {Case{200, true}, Case{40, false}}) {
        SCOPED_TRACE(int(c.grey));
        Image image = box(200, 60, c.grey);
        Image before = image;
        ASSERT_TRUE(drawStandInCaption(image, "title_bg.png"));
        int darker = 0, lighter = 0;
        for (size_t i = 0; i < image.rgba.size(); i += 4) {
            darker += image.rgba[i] < c.grey;
            lighter += image.rgba[i] > c.grey;
            ASSERT_EQ(image.rgba[i + 3], 255);
        }
        EXPECT_GT(c.darkInk ? darker : lighter, 50);
        // Softened glyph edges lie between the box grey and the ink, so not a single pixel may
        // change in the opposite direction.
        EXPECT_EQ(c.darkInk ? lighter : darker, 0);
        EXPECT_EQ(inkBands(before, image), 1);
    }
}

TEST_F(StandInCaptionTest, LongNamesWrapInNarrowBoxes) {
    Image image = box(60, 140, 200);
    Image before = image;
    ASSERT_TRUE(drawStandInCaption(image, standInCaptionText("images/setting_soundon_button.png")));
    EXPECT_GE(inkBands(before, image), 2);
}

// Words are not cut into fragments while a smaller size fits them whole.
TEST_F(StandInCaptionTest, WholeWordsOnlyAtTheLargestSizeThatFits) {
    const struct {
        const char* text;
        int width, height;
        // Breaks come after an underscore, which stays at the end of its line. The space in
        // "Awards (8)" is not a break here.
        std::vector<std::string> lines;
    } cases[] = {
        {"main_screen_home", 88, 88, {"main_", "screen_", "home"}},
        {"achivent_screen_Awards (8)", 200, 160, {"achivent_", "screen_", "Awards (8)"}},
        {"title_10", 400, 160, {"title_10"}},
    };
    for (const auto& c : cases) EXPECT_EQ(standInCaptionLines(c.text, c.width, c.height), c.lines) << c.text;
    // Where the whole name does not fit at any size, its last words do.
    EXPECT_EQ(standInCaptionLines("level_screen_truck", 50, 30), (std::vector<std::string>{"screen_", "truck"}));
    // A word too long for the box at the smallest size is left out, not cut.
    EXPECT_TRUE(standInCaptionLines("abcdefghijklmnopqrstuvwxyz", 40, 200).empty());
    // A box of 12 by 8 has no room even for a short word, so the result is an empty list.
    EXPECT_TRUE(standInCaptionLines("tiny", 12, 8).empty());
}

TEST_F(StandInCaptionTest, TooSmallBoxesStayAsTheyAre) {
    Image image = box(12, 8, 200);
    Image before = image;
    EXPECT_FALSE(drawStandInCaption(image, "tiny.png"));
    EXPECT_EQ(image.rgba, before.rgba);
    Image broken = box(20, 20, 200);
    // The size promises 20 * 20 * 4 = 1600 bytes but 10 are there, so drawing must be refused
    // before a pixel is touched.
    broken.rgba.resize(10);
    EXPECT_FALSE(drawStandInCaption(broken, "broken.png"));
}

TEST(StandInCaptionText, IsTheFileNameWithoutFoldersOrExtension) {
    EXPECT_EQ(standInCaptionText("a/b/wood_piece.png"), "wood_piece");
    EXPECT_EQ(standInCaptionText("gear.png"), "gear");
    EXPECT_EQ(standInCaptionText("achivent_screen_Awards (1).png"), "achivent_screen_Awards (1)");
    // The dot in the folder name must not be taken for the start of an extension.
    EXPECT_EQ(standInCaptionText("v1.2/no_extension"), "no_extension");
    // A leading dot belongs to the name, since cutting there would leave nothing.
    EXPECT_EQ(standInCaptionText(".hidden"), ".hidden");
}

}  // namespace
