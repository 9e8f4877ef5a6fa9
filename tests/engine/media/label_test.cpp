/*
 * Checks how labels are measured, wrapped, drawn into textures and rendered, and which font file
 * they end up with. A name is looked up in the asset folder, then replaced by the machine's font,
 * and with no font at all the size is estimated. The font cache is shared by the whole process, so
 * the fixture sets its fallback folders around each test, and tests that depend on a fresh lookup
 * clear it first.
 */
#include "engine/media/label.h"

#include <filesystem>

#include <gtest/gtest.h>

#include "engine/media/font_cache.h"
#include "media_fixtures.h"

namespace eng::testing {
namespace {

const char* kMachineFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

// The asset folder starts empty for each test, so a font name finds nothing there until a file has
// been written.
class LabelTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(std::filesystem::exists(kMachineFont)) << "scripts/setup installs fonts-dejavu-core";
        FontCache::shared().setFallbackFolders({"/usr/share/fonts"});
    }
    // One test empties the fallback folders of the shared cache; putting them back here keeps that
    // from reaching the next test.
    void TearDown() override { FontCache::shared().setFallbackFolders({"/usr/share/fonts"}); }

    // Puts the machine's font into the asset folder under another name.
    void installFont(const std::string& name) {
        auto bytes = FileUtils::readFileAt(kMachineFont);
        ASSERT_TRUE(bytes);
        assets.writeBytes(name, *bytes);
    }

    // Ink (alpha above half) in the columns [from, to) of a label's texture.
    static bool inkInColumns(Texture2D* t, int from, int to) {
        for (int y = 0; y < t->pixelsHigh(); ++y) {
            // Clamped to the texture, so a range may reach past its edges, and an empty range
            // finds no ink.
            for (int x = std::max(0, from); x < std::min(to, t->pixelsWide()); ++x) {
                // Four bytes a pixel, alpha last: pixel (2, 1) of a texture 10 wide has its alpha
                // at (10 + 2) * 4 + 3 = 51.
                if (t->pixels()[(static_cast<size_t>(y) * t->pixelsWide() + x) * 4 + 3] > 128) return true;
            }
        }
        return false;
    }

    AssetFolder assets;
};

TEST_F(LabelTest, SizeGrowsWithTextAndFontSize) {
    struct Case {
        const char* shorter;
        float shorterSize;
        const char* longer;
        float longerSize;
    };
    const Case cases[] = {
        {"60 S", 23, "60 S and more", 23},  // more text
        {"HELP", 15, "HELP", 30},           // bigger font
        {"1", 35, "12", 35},
        {"WATER", 15, "WATER TANK", 15},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.shorter) + " / " + c.longer);
        // No Arial is installed here, so both labels are measured with the fallback font.
        Label* a = Label::create(c.shorter, "Arial", c.shorterSize);
        Label* b = Label::create(c.longer, "Arial", c.longerSize);
        EXPECT_LT(a->getContentSize().width, b->getContentSize().width);
        // Heights may be equal, since more text at the same size is still one line.
        EXPECT_LE(a->getContentSize().height, b->getContentSize().height);
    }
}

TEST_F(LabelTest, HeightIsOneLineOfTheFaceAndWidthTheLongestLine) {
    Label* one = Label::create("Done Time", "debussy", 40);
    // DejaVu Sans: ascender plus descender is about 1.16 em.
    EXPECT_NEAR(one->getContentSize().height, 40 * 1.164, 2.0);
    // The height is rounded up to a whole number: a line of about 46.56 makes a label 47 high.
    EXPECT_FLOAT_EQ(one->getContentSize().height, std::ceil(one->lineHeight()));

    Label* two = Label::create("Done Time\nBest", "debussy", 40);
    // Rounding comes once, after the two lines are added up.
    EXPECT_FLOAT_EQ(two->getContentSize().height, std::ceil(2 * one->lineHeight()));
    EXPECT_FLOAT_EQ(two->getContentSize().width, one->getContentSize().width);
    EXPECT_EQ(two->lines(), (std::vector<std::string>{"Done Time", "Best"}));
}

TEST_F(LabelTest, FontNamesResolveToFilesIgnoringCase) {
    installFont("debussy.ttf");
    installFont("fonts/Arial.TTF");
    installFont("Miss Amanda ItalExp.ttf");
    installFont("fonts/Big_Bottom_Cartoon.ttf");
    struct Case {
        const char* name;
        const char* file;
    };
    // The extension may be left out, case is ignored even in .TTF, and the fonts folder is
    // searched as well as the root.
    const Case cases[] = {
        {"debussy", "debussy.ttf"},
        {"Debussy", "debussy.ttf"},
        {"arial", "fonts/Arial.TTF"},
        {"Arial", "fonts/Arial.TTF"},
        {"Miss Amanda ItalExp", "Miss Amanda ItalExp.ttf"},
        {"Big_Bottom_Cartoon", "fonts/Big_Bottom_Cartoon.ttf"},
        {"debussy.ttf", "debussy.ttf"},
    };
    // A name resolved by an earlier test must not answer for the files just installed.
    FontCache::shared().clear();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Label* label = Label::create("0", c.name, 20);
        EXPECT_FALSE(label->usesFallbackFont());
        EXPECT_EQ(std::filesystem::path(label->fontFile()), std::filesystem::path(assets.file(c.file)));
    }
    // The files go away with the asset folder, so what was found in it must not stay cached.
    FontCache::shared().clear();
}

TEST_F(LabelTest, MissingFontFallsBackToTheMachineFontWithALogLine) {
    EventRecorder log;
    FontCache::shared().clear();
    Label* label = Label::create("FULL", "No Such Font", 25);
    EXPECT_TRUE(label->usesFallbackFont());
    EXPECT_EQ(std::filesystem::path(label->fontFile()).filename(), "DejaVuSans.ttf");
    EXPECT_TRUE(log.logged("No Such Font"));
    // Same face, same metrics as the font under a name of its own.
    installFont("Same.ttf");
    Label* named = Label::create("FULL", "Same", 25);
    EXPECT_EQ(label->getContentSize(), named->getContentSize());
    EXPECT_GT(label->getContentSize().width, 0);
}

TEST_F(LabelTest, WithoutAnyFontTheSizeIsEstimatedAndNothingBreaks) {
    EventRecorder log;
    FontCache::shared().setFallbackFolders({});
    Label* label = Label::create("HELP", "arial", 30);
    EXPECT_TRUE(log.logged("estimated"));
    EXPECT_TRUE(label->fontFile().empty());
    // At size 30 a character counts 0.6 * 30 = 18 wide, so HELP is 72, and HELP ME below is 126
    // with its space counted.
    EXPECT_FLOAT_EQ(label->getContentSize().width, 4 * 18);  // 0.6 em a character
    EXPECT_FLOAT_EQ(label->getContentSize().height, 36);     // 1.2 em a line
    label->setString("HELP ME");
    EXPECT_FLOAT_EQ(label->getContentSize().width, 7 * 18);
    EXPECT_EQ(label->texture(), nullptr);
    RecordingRenderer r;
    label->visit(r, Affine::identity());
    EXPECT_TRUE(r.textures.empty());
}

TEST_F(LabelTest, DimensionsFixTheSizeAndWrapAtWordBoundaries) {
    const Size box(200, 150);
    const std::string text = "You did it very well today and tomorrow too";
    Label* label = Label::create(text, "debussy", 30, box, TextAlignment::Center);
    EXPECT_EQ(label->getContentSize(), box);
    std::vector<std::string> lines = label->lines();
    ASSERT_GT(lines.size(), 1u);
    std::string joined;
    for (const std::string& line : lines) {
        EXPECT_EQ(line.front() == ' ' || line.back() == ' ', false) << line;
        Label* alone = Label::create(line, "debussy", 30);
        // Each line is measured again as a label of its own; the 1 leaves room for rounding up.
        EXPECT_LE(alone->getContentSize().width, box.width + 1) << line;
        joined += (joined.empty() ? "" : " ") + line;
    }
    // Joining with single spaces gives the text back only if no word was lost, split or repeated.
    EXPECT_EQ(joined, text);

    // A word wider than the box is broken between its letters.
    Label* narrow = Label::create("WWWWWWWWWW", "debussy", 40, Size(60, 0));
    EXPECT_GT(narrow->lines().size(), 1u);
    EXPECT_FLOAT_EQ(narrow->getContentSize().width, 60);
    // A height of 0 is the height of the lines.
    EXPECT_FLOAT_EQ(narrow->getContentSize().height, std::ceil(narrow->lineHeight() * narrow->lines().size()));
}

TEST_F(LabelTest, RasterisesWhiteGlyphsLazilyAndAlignsThem) {
    Label* label = Label::create("I", "debussy", 40, Size(300, 60), TextAlignment::Left);
    Texture2D* t = label->texture();
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->pixelsWide(), 300);
    EXPECT_EQ(t->pixelsHigh(), 60);
    EXPECT_TRUE(inkInColumns(t, 0, 40));
    EXPECT_FALSE(inkInColumns(t, 100, 300));
    // Every pixel is white; only the alpha carries the glyphs.
    for (size_t i = 0; i < t->pixels().size(); i += 4) {
        ASSERT_EQ(t->pixels()[i], 255);
        ASSERT_EQ(t->pixels()[i + 1], 255);
        ASSERT_EQ(t->pixels()[i + 2], 255);
    }

    // The generation rises when the pixels are redrawn, which tells a pending change from one
    // already carried out.
    uint64_t before = t->generation();
    label->setHorizontalAlignment(TextAlignment::Right);
    EXPECT_EQ(t->generation(), before) << "nothing is redrawn until needed";
    // Asking for the texture does the redrawing, into the same object, so a pointer held from
    // before stays usable.
    ASSERT_EQ(label->texture(), t);
    EXPECT_GT(t->generation(), before);
    EXPECT_FALSE(inkInColumns(t, 0, 200));
    EXPECT_TRUE(inkInColumns(t, 260, 300));

    label->setString("");
    EXPECT_FLOAT_EQ(label->getContentSize().width, 300);  // the dimensions still hold
}

TEST_F(LabelTest, DrawsOneTexturedRectTintedByItsColour) {
    Label* label = Label::create("60 S", "Debussy", 23);
    label->setColor(Color3B{255, 255, 0});
    label->setOpacity(200);
    label->setPosition(40, 43);
    RecordingRenderer r;
    label->visit(r, Affine::identity());
    ASSERT_EQ(r.textures.size(), 1u);
    const auto& call = r.textures[0];
    EXPECT_EQ(call.texture, label->texture());
    EXPECT_EQ(call.rect, Rect(0, 0, label->getContentSize().width, label->getContentSize().height));
    EXPECT_EQ(call.tint, (Color4B{255, 255, 0, 200}));
    // Placed by its centre.
    Rect box = label->getBoundingBox();
    EXPECT_FLOAT_EQ(box.midX(), 40);
    EXPECT_FLOAT_EQ(box.midY(), 43);
}

TEST_F(LabelTest, BrokenFontFileFallsBack) {
    EventRecorder log;
    // The name resolves to a file that exists, so the failure comes when the font is loaded and
    // not when it is looked up.
    assets.write("broken.ttf", "not a font at all");
    FontCache::shared().clear();
    Label* label = Label::create("0", "broken", 8);
    EXPECT_TRUE(label->usesFallbackFont());
    EXPECT_TRUE(log.logged("broken.ttf"));
    EXPECT_GT(label->getContentSize().width, 0);
    FontCache::shared().clear();
}

}  // namespace
}  // namespace eng::testing
