/*
 * Draws sprites and colour layers into an off-screen texture and checks the outcome as read-back
 * bytes, as a saved PNG, or on the screen through the texture's own sprite. Drawing goes between
 * begin or beginWithClear and end, while readPixels is used both inside that pair and after it.
 * Design y counts up from the bottom but read-back rows count down from the top, so the checks
 * turn y into row height - 1 - y. The GL tests draw with the renderer that their base class hands
 * out through gl(); a last test runs without a renderer.
 */
#include <algorithm>
#include <cmath>
#include <fstream>
#include <iterator>
#include <optional>

#include <gtest/gtest.h>

#include "engine/media/image.h"
#include "engine/nodes/layer.h"
#include "engine/nodes/sprite.h"
#include "engine/platform/events.h"
#include "engine/platform/platform_fixtures.h"
#include "engine/render/render_texture.h"
#include "engine/render/screenshot.h"
#include "gl_fixture.h"

using namespace eng;
using eng_test::Rgba;

namespace {

const Rgba kWhite{255, 255, 255, 255}, kClear{0, 0, 0, 0};

class RenderTextureTest : public eng_test::GlSuite {
protected:
    Sprite* spriteAt(Texture2D* t, float x, float y) {
        Sprite* s = Sprite::createWithTexture(t);
        s->setPosition(x, y);
        return s;
    }
    // Picks one pixel out of tightly packed RGBA rows of width w. The caller must pass the width
    // of the block that was read, not that of the texture: for a single pixel read it is 1.
    static Rgba at(const std::vector<uint8_t>& rgba, int w, int x, int row) {
        const uint8_t* p = &rgba[(static_cast<size_t>(row) * static_cast<size_t>(w) + static_cast<size_t>(x)) * 4];
        return {p[0], p[1], p[2], p[3]};
    }
};

// The pixel-exact overlap test as the levels run it: boxes first, then A in
// red and B in green, and the common rectangle read back while still bound.
bool overlapByPixels(RenderTexture* rt, Node* a, Node* b) {
    // Positions are sprite centres: 40 pixel squares at (100, 100) and (120, 120) have boxes 80 to
    // 120 and 100 to 140, so the common rectangle starts at 100 and is 20 wide and high.
    Rect ra = a->getBoundingBox(), rb = b->getBoundingBox();
    float x = std::max(ra.minX(), rb.minX()), y = std::max(ra.minY(), rb.minY());
    float w = std::min(ra.maxX(), rb.maxX()) - x, h = std::min(ra.maxY(), rb.maxY()) - y;
    // Boxes that only touch, such as 80 to 120 and 120 to 160, give a width of 0 and end here
    // without drawing. Written as a negated test, it also turns away sizes that are not a number.
    if (!(w > 0 && h > 0)) return false;
    // The origin is held at 0 while the size stays: boxes -15 to 25 and -20 to 20 share a stretch
    // that starts at -15 and is 35 wide, so columns 0 to 34 are read. Columns past the shared
    // stretch lack one of the two nodes and cannot give a hit.
    auto ux = static_cast<int>(std::max(0.0f, x)), uy = static_cast<int>(std::max(0.0f, y));
    auto uw = static_cast<int>(w), uh = static_cast<int>(h);
    rt->beginWithClear(0, 0, 0, 0);
    // Each node leaves its trace in a channel of its own. B is drawn with red masked off, so it
    // cannot wipe out the red that A left, and a pixel with both red and green was coloured by
    // both. A picture without red in it therefore leaves no trace as A.
    rt->setColorMask(true, false, false, true);
    rt->drawNode(a);
    rt->setColorMask(false, true, false, true);
    rt->drawNode(b);
    rt->setColorMask(true, true, true, true);
    // A common strip thinner than one pixel is cut to 0 by the conversion to int; nothing is read
    // then, and the empty vector counts as no overlap.
    std::vector<uint8_t> pixels = uw > 0 && uh > 0 ? rt->readPixels(ux, uy, uw, uh) : std::vector<uint8_t>();
    rt->end();
    for (size_t i = 0; i < pixels.size(); i += 4) {
        // Alpha is left out of the test because both nodes write it, so it would not tell them
        // apart.
        if (pixels[i] != 0 && pixels[i + 1] != 0) return true;
    }
    return false;
}

TEST_F(RenderTextureTest, ColourMasksFindOverlapOnlyWhereBothPicturesAreSeen) {
    auto white = eng_test::solidTexture("white", 40, 40, kWhite);
    // Opaque only in the left half / only in the right half.
    auto leftHalf = eng_test::makeTexture("left", 40, 40, [](int x, int) { return x < 20 ? kWhite : kClear; });
    auto rightHalf = eng_test::makeTexture("right", 40, 40, [](int x, int) { return x >= 20 ? kWhite : kClear; });
    auto bar = eng_test::solidTexture("bar", 100, 10, kWhite);
    auto small = eng_test::solidTexture("small", 10, 10, kWhite);
    auto green = eng_test::solidTexture("green", 40, 40, {0, 255, 0, 255});

    struct Case {
        const char* what;
        // Factories rather than sprites: each pair is made when its case runs, and the lambdas
        // borrow the textures above, which must outlive the loop.
        std::function<Sprite*()> a, b;
        bool overlap;
    };
    const Case cases[] = {
        {"opaque parts overlap", [&] { return spriteAt(white.get(), 100, 100); },
         [&] { return spriteAt(white.get(), 120, 120); }, true},
        // A's transparent left half (120..140) over B's transparent right half (110..130).
        {"only transparent parts overlap", [&] { return spriteAt(rightHalf.get(), 140, 100); },
         [&] { return spriteAt(leftHalf.get(), 110, 100); }, false},
        {"transparent part of one over the opaque part of the other",
         [&] { return spriteAt(leftHalf.get(), 100, 100); }, [&] { return spriteAt(white.get(), 135, 100); }, false},
        {"edges of the opaque halves meet", [&] { return spriteAt(leftHalf.get(), 100, 100); },
         [&] { return spriteAt(rightHalf.get(), 99, 100); }, true},
        {"a rotated bar reaches up",
         [&] {
             // Turned by 90 degrees, the 100 by 10 bar covers y 150 to 250 and meets the small
             // square at y 235 to 245. Unturned it would end at y 205.
             Sprite* s = spriteAt(bar.get(), 200, 200);
             s->setRotation(90);
             return s;
         },
         [&] { return spriteAt(small.get(), 200, 240); }, true},
        {"a scaled square reaches out",
         [&] {
             // Scaled by 4, the 10 pixel square covers x 280 to 320 and shares 313 to 320 with the
             // other one. Unscaled it would end at 305.
             Sprite* s = spriteAt(small.get(), 300, 300);
             s->setScale(4);
             return s;
         },
         [&] { return spriteAt(small.get(), 318, 300); }, true},
        {"a rotated bar misses what its box covers",
         [&] {
             // The turned bar's box spans about 361 to 439 on both axes, so the square at x 365 to
             // 375 lies within it. The square's centre is about 21 from the bar's middle line,
             // though, and the bar is only 5 thick on either side, so the pixels do not meet.
             Sprite* s = spriteAt(bar.get(), 400, 400);
             s->setRotation(45);
             return s;
         },
         [&] { return spriteAt(small.get(), 370, 400); }, false},
        {"opacity 0 leaves no colour",
         [&] {
             // The two squares share 100 to 120 on both axes, so the answer has to come from the
             // pixels.
             Sprite* s = spriteAt(white.get(), 100, 100);
             s->setOpacity(0);
             return s;
         },
         [&] { return spriteAt(white.get(), 120, 120); }, false},
        {"a hidden sprite leaves no colour", [&] { return spriteAt(white.get(), 100, 100); },
         [&] {
             Sprite* s = spriteAt(white.get(), 120, 120);
             s->setVisible(false);
             return s;
         },
         false},
        {"a picture without red in A", [&] { return spriteAt(green.get(), 100, 100); },
         [&] { return spriteAt(white.get(), 120, 120); }, false},
        {"overlap at the texture's edge", [&] { return spriteAt(white.get(), 5, 5); },
         [&] { return spriteAt(white.get(), 0, 0); }, true},
        {"boxes that only share an edge", [&] { return spriteAt(white.get(), 100, 100); },
         [&] { return spriteAt(white.get(), 140, 100); }, false},
    };
    // One texture serves every case, so the clear at the start of each overlap test also has to
    // remove what the previous pair left.
    RenderTexture* rt = RenderTexture::create(1024, 768);
    ASSERT_TRUE(rt->canDraw());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(overlapByPixels(rt, c.a(), c.b()), c.overlap);
    }
}

TEST_F(RenderTextureTest, MasksKeepTheOtherChannelsOfWhatIsThere) {
    auto white = eng_test::solidTexture("white", 10, 10, kWhite);
    RenderTexture* rt = RenderTexture::create(32, 32);
    rt->beginWithClear(0, 0, 1, 0);
    rt->setColorMask(true, false, false, true);
    rt->drawNode(spriteAt(white.get(), 16, 16));
    rt->end();
    // Red and alpha come from the white sprite, blue from the clear colour, and green stays 0
    // because neither of them set it.
    EXPECT_EQ(at(rt->readPixels(16, 16, 1, 1), 1, 0, 0), (Rgba{255, 0, 255, 255}));
    // end() put every channel back.
    rt->begin();
    rt->drawNode(spriteAt(white.get(), 16, 16));
    rt->end();
    EXPECT_EQ(at(rt->readPixels(16, 16, 1, 1), 1, 0, 0), kWhite);
}

TEST_F(RenderTextureTest, ReadBackRowsRunFromTheTopOfTheRectangle) {
    RenderTexture* rt = RenderTexture::create(64, 48);
    // Red box over design x 10..30, y 20..40; a blue pixel at (0, 0).
    LayerColor* box = LayerColor::create(Color4B{255, 0, 0, 255}, 20, 20);
    box->setPosition(10, 20);
    LayerColor* dot = LayerColor::create(Color4B{0, 0, 255, 255}, 1, 1);
    rt->beginWithClear(0, 0, 0, 0);
    rt->drawNode(box);
    rt->drawNode(dot);
    rt->end();

    std::vector<uint8_t> all = rt->readPixels(0, 0, 64, 48);
    // A failed read gives an empty vector, so the size has to be settled before the pixels are
    // indexed.
    ASSERT_EQ(all.size(), 64u * 48u * 4u);
    // Row index = 47 - y.
    EXPECT_EQ(at(all, 64, 0, 47), (Rgba{0, 0, 255, 255}));
    EXPECT_EQ(at(all, 64, 10, 47 - 20), (Rgba{255, 0, 0, 255}));
    // The box's far edges are exclusive: (29, 39) is its last pixel, and one step to the right or
    // up is already clear.
    EXPECT_EQ(at(all, 64, 29, 47 - 39), (Rgba{255, 0, 0, 255}));
    EXPECT_EQ(at(all, 64, 30, 47 - 39), kClear);
    EXPECT_EQ(at(all, 64, 29, 47 - 40), kClear);

    struct Case {
        const char* what;
        int x, y, w, h;
        // The number of box pixels inside the rectangle. Across the lower-left corner, x 5 to 15
        // and y 15 to 25 share 10 to 15 and 20 to 25 with the box, which makes 5 * 5 = 25.
        int redCount;
    };
    const Case cases[] = {
        {"inside the box", 12, 22, 5, 4, 20},
        {"across its lower-left corner", 5, 15, 10, 10, 25},
        {"partly below and left of the texture", -5, -5, 10, 10, 0},
        {"partly beyond the top right", 25, 35, 100, 100, 25},
        {"wholly outside", 100, 100, 4, 4, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<uint8_t> block = rt->readPixels(c.x, c.y, c.w, c.h);
        // The block has the size that was asked for even where the rectangle leaves the texture;
        // pixels outside come back as zeros instead of shortening the rows.
        ASSERT_EQ(block.size(), static_cast<size_t>(c.w * c.h * 4));
        int red = 0;
        for (int row = 0; row < c.h; ++row) {
            for (int col = 0; col < c.w; ++col) {
                // Compare each pixel with the full read-back (or 0 outside the texture).
                int x = c.x + col, y = c.y + c.h - 1 - row;
                // Row 0 of a block is its highest design row: with y 15 and height 10 it is design
                // y 24, found in row 47 - 24 = 23 of the full read-back.
                Rgba expected = x >= 0 && x < 64 && y >= 0 && y < 48 ? at(all, 64, x, 47 - y) : kClear;
                Rgba got = at(block, c.w, col, row);
                ASSERT_EQ(got, expected) << "at design (" << x << ", " << y << ")";
                red += got.r == 255;
            }
        }
        EXPECT_EQ(red, c.redCount);
    }
    // A rectangle with a zero or negative side yields an empty vector, unlike one that lies
    // outside the texture.
    EXPECT_TRUE(rt->readPixels(0, 0, 0, 5).empty());
    EXPECT_TRUE(rt->readPixels(0, 0, 5, -1).empty());
}

TEST_F(RenderTextureTest, SavedPngIsUprightWithAlphaAndReadsBackEqual) {
    eng::testing::TempDir dir;
    RenderTexture* rt = RenderTexture::create(64, 48);
    // Opposite corners get different colours, so a picture flipped or mirrored on its way to the
    // file would show up.
    LayerColor* topLeft = LayerColor::create(Color4B{255, 0, 0, 255}, 8, 8);
    topLeft->setPosition(0, 40);
    LayerColor* bottomRight = LayerColor::create(Color4B{0, 0, 255, 255}, 8, 8);
    bottomRight->setPosition(56, 0);
    LayerColor* halfGreen = LayerColor::create(Color4B{0, 200, 0, 128}, 10, 10);
    halfGreen->setPosition(30, 20);
    rt->beginWithClear(0, 0, 0, 0);
    rt->drawNode(topLeft);
    rt->drawNode(bottomRight);
    rt->drawNode(halfGreen);
    rt->end();

    std::string path = dir.file("Image_Save.png");
    ASSERT_TRUE(rt->saveToFile(path));
    std::ifstream in(path, std::ios::binary);
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::optional<Image> png = decodePng(bytes);
    ASSERT_TRUE(png.has_value());
    ASSERT_EQ(png->width, 64);
    ASSERT_EQ(png->height, 48);
    std::optional<Image> image = rt->newImage();
    ASSERT_TRUE(image.has_value());
    // PNG keeps pixels without loss, so the file and the image taken straight from the texture
    // must agree byte for byte.
    EXPECT_EQ(png->rgba, image->rgba);

    EXPECT_EQ(at(png->rgba, 64, 0, 0), (Rgba{255, 0, 0, 255}));    // first row is the top
    EXPECT_EQ(at(png->rgba, 64, 63, 47), (Rgba{0, 0, 255, 255}));  // last row the bottom
    EXPECT_EQ(at(png->rgba, 64, 20, 24), kClear);
    // Straight alpha: half-covered green keeps its colour.
    Rgba half = at(png->rgba, 64, 35, 47 - 25);
    // Multiplied by its alpha, the green would come back as about 200 * 128 / 255 = 100. The
    // comparison is a near one because a trip through 8-bit blending may round.
    EXPECT_TRUE(eng_test::near(half, Rgba{0, 200, 0, 128})) << half;
    // Writing again replaces the file.
    rt->clear(1, 1, 1, 1);
    ASSERT_TRUE(rt->saveToFile(path));
    std::ifstream again(path, std::ios::binary);
    std::vector<uint8_t> bytes2((std::istreambuf_iterator<char>(again)), std::istreambuf_iterator<char>());
    png = decodePng(bytes2);
    ASSERT_TRUE(png.has_value());
    EXPECT_EQ(at(png->rgba, 64, 0, 0), kWhite);
}

TEST_F(RenderTextureTest, ItsPictureShowsUprightThroughItsSprite) {
    RenderTexture* rt = RenderTexture::create(64, 48);
    LayerColor* top = LayerColor::create(Color4B{255, 0, 0, 255}, 64, 24);
    top->setPosition(0, 24);
    rt->beginWithClear(0, 0, 1, 1);
    rt->drawNode(top);
    rt->end();
    // Centred on (512, 384) on the screen: red above, blue below.
    rt->setPosition(512, 384);
    gl().beginFrame(Color4F{0, 0, 0, 1});
    rt->visit(gl(), Affine::identity());
    gl().endFrame();
    EXPECT_EQ(surfacePixel(500, 400), (Rgba{255, 0, 0, 255}));
    EXPECT_EQ(surfacePixel(500, 370), (Rgba{0, 0, 255, 255}));
    // The 48 high picture spans y 360 to 408 on the screen, so y 409 lies just above it and shows
    // the frame's clear colour.
    EXPECT_EQ(surfacePixel(500, 409), (Rgba{0, 0, 0, 255}));
    // Hidden, it shows nothing.
    rt->setVisible(false);
    gl().beginFrame(Color4F{0, 0, 0, 1});
    rt->visit(gl(), Affine::identity());
    gl().endFrame();
    EXPECT_EQ(surfacePixel(500, 400), (Rgba{0, 0, 0, 255}));
}

TEST_F(RenderTextureTest, DrawingIntoItLeavesTheFrameAsItWas) {
    auto white = eng_test::solidTexture("white", 10, 10, kWhite);
    gl().beginFrame(Color4F{0, 0, 0, 1});
    Sprite* before = spriteAt(white.get(), 100, 100);
    before->visit(gl(), Affine::identity());  // still pending when the texture begins
    // The texture begins in the middle of a frame. The sprite still pending must reach the screen
    // and not the texture, and sprites visited after end() must go to the screen again.
    RenderTexture* rt = RenderTexture::create(32, 32);
    rt->beginWithClear(0, 0, 0, 0);
    rt->drawNode(spriteAt(white.get(), 16, 16));
    rt->end();
    Sprite* after = spriteAt(white.get(), 200, 100);
    after->visit(gl(), Affine::identity());
    gl().endFrame();
    EXPECT_EQ(surfacePixel(100, 100), kWhite);
    EXPECT_EQ(surfacePixel(200, 100), kWhite);
    // The sprite drawn at (16, 16) in the texture must not appear at the same place on the screen.
    EXPECT_EQ(surfacePixel(16, 16), (Rgba{0, 0, 0, 255}));
    EXPECT_EQ(at(rt->readPixels(16, 16, 1, 1), 1, 0, 0), kWhite);
}

TEST_F(RenderTextureTest, SurvivesAContextRestore) {
    RenderTexture* rt = RenderTexture::create(16, 16);
    rt->clear(1, 0, 0, 1);
    // The texture object made before the loss stays in use, so its GL side must be made anew
    // without a second create.
    ASSERT_TRUE(gl().restoreAfterContextLoss());
    // Its content went with the context; it draws and reads again.
    rt->clear(0, 1, 0, 1);
    EXPECT_EQ(at(rt->readPixels(3, 3, 1, 1), 1, 0, 0), (Rgba{0, 255, 0, 255}));
}

TEST_F(RenderTextureTest, ScreenshotsShowTheSceneAtTheDesignSize) {
    eng::testing::TempDir dir;
    Scene* scene = Scene::create();
    LayerColor* ground = LayerColor::create(Color4B{0, 128, 0, 255}, 1024, 100);
    scene->addChild(ground);
    std::string path = dir.file("shot.png");
    ASSERT_TRUE(captureScene(scene, path));
    std::ifstream in(path, std::ios::binary);
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::optional<Image> png = decodePng(bytes);
    ASSERT_TRUE(png.has_value());
    EXPECT_EQ(png->width, 1024);
    EXPECT_EQ(png->height, 768);
    EXPECT_EQ(at(png->rgba, 1024, 10, 767), (Rgba{0, 128, 0, 255}));  // the ground at the bottom
    EXPECT_EQ(at(png->rgba, 1024, 10, 0), (Rgba{0, 0, 0, 255}));      // the frame's clear colour
    EXPECT_FALSE(captureScene(nullptr, path));
}

// Without any GL renderer: nothing is drawn, reads fail, and it says so once.
TEST(RenderTextureWithoutGl, ReadsAndSavesFailWithALogLine) {
    // The test means something only while no renderer is active; one left over from another suite
    // would make the reads below succeed.
    ASSERT_EQ(GlRenderer::active(), nullptr);
    std::vector<std::string> logs;
    // The sink refers to the local vector. Up to the point where the earlier sink is put back the
    // checks are EXPECT, since a failing ASSERT would return at once and leave the sink with a
    // dead reference.
    EventSink previous = setEventSink([&](const std::string& type, const nlohmann::json& f) {
        if (type == "log") logs.push_back(f.value("text", ""));
    });
    eng::testing::TempDir dir;
    RenderTexture* rt = RenderTexture::create(32, 32);
    EXPECT_FALSE(rt->canDraw());
    rt->beginWithClear(0, 0, 0, 0);
    LayerColor* box = LayerColor::create(Color4B{255, 0, 0, 255}, 10, 10);
    rt->drawNode(box);
    rt->setColorMask(true, false, false, true);
    rt->end();
    EXPECT_TRUE(rt->readPixels(0, 0, 4, 4).empty());
    // Room for 4 by 4 pixels of 4 bytes, so the refusal cannot be due to the buffer.
    std::vector<uint8_t> out(64);
    EXPECT_FALSE(rt->readPixels(0, 0, 4, 4, out.data()));
    EXPECT_FALSE(rt->newImage().has_value());
    EXPECT_FALSE(rt->saveToFile(dir.file("none.png")));
    // A failed save must not leave an empty file behind either.
    EXPECT_FALSE(std::ifstream(dir.file("none.png")).good());
    EXPECT_FALSE(captureScene(Scene::create(), dir.file("shot.png")));
    setEventSink(previous);
    AutoreleasePool::shared().drain();
    int failures = 0;
    for (const std::string& line : logs) failures += line.find("no graphics context") != std::string::npos;
    // Several of the calls above may report the missing context, so this count has only a lower
    // bound.
    EXPECT_GE(failures, 1);
    // The render texture told once, not at every call.
    int fromTexture = 0;
    for (const std::string& line : logs) fromTexture += line.find("render texture 32x32 cannot") != std::string::npos;
    EXPECT_EQ(fromTexture, 1);
}

}  // namespace
