/*
 * Draws small scenes through the GL renderer on a headless 1024 by 768 surface and compares single
 * pixels, and checks how quads are gathered into draw calls. A drawing test builds nodes, runs
 * them through one whole frame, then reads pixels just inside and just outside the expected shape,
 * with y counted from the bottom. Renderer counters for draw calls and texture uploads show
 * batching and reuse that pixels cannot. The renderer is shared by the suite, so running totals
 * are read before and after, and the fixture sets the surface and design size again before a test.
 * The recorder tests work on the batch lists alone and need no GL context.
 */
#include <fstream>
#include <vector>

#include <gtest/gtest.h>

#include "engine/nodes/layer.h"
#include "engine/nodes/sprite.h"
#include "engine/render/quad_batcher.h"
#include "gl_fixture.h"

using namespace eng;
using eng_test::Rgba;

namespace {

const Rgba kRed{255, 0, 0, 255}, kGreen{0, 255, 0, 255}, kBlue{0, 0, 255, 255}, kBlack{0, 0, 0, 255};
const Color4F kOpaqueBlack{0, 0, 0, 1};

// The tests do not release the nodes they create; the fixture drains the autorelease pool in
// TearDown, so a node pointer must not be kept beyond its test.
class GlRendererTest : public eng_test::GlSuite {
protected:
    // Draws the node as a whole frame on the surface.
    void drawFrame(Node* node, Color4F clear = kOpaqueBlack) {
        // The node is visited between beginFrame and endFrame, and the counters of the last frame
        // are read only once the frame has ended.
        gl().beginFrame(clear);
        node->visit(gl(), Affine::identity());
        gl().endFrame();
    }
    // The position is the sprite's centre, while a LayerColor is placed by its lower-left corner.
    // Tests that put both in one row have to allow for that.
    Sprite* spriteAt(Texture2D* t, float x, float y) {
        Sprite* s = Sprite::createWithTexture(t);
        s->setPosition(x, y);
        return s;
    }
};

TEST_F(GlRendererTest, DesignCentreLandsOnTheCentrePixels) {
    // A 2 by 2 sprite centred on (512, 384) covers exactly the four pixels around the surface's centre.
    auto white = eng_test::solidTexture("white", 2, 2, {255, 255, 255, 255});
    drawFrame(spriteAt(white.get(), 512, 384));
    for (int x : {511, 512}) {
        for (int y : {383, 384}) EXPECT_EQ(surfacePixel(x, y), (Rgba{255, 255, 255, 255})) << x << "," << y;
    }
    // The nearest pixel on each of the four sides. A shift by one pixel or a blurred edge would
    // colour one of them.
    EXPECT_EQ(surfacePixel(510, 384), kBlack);
    EXPECT_EQ(surfacePixel(513, 384), kBlack);
    EXPECT_EQ(surfacePixel(512, 382), kBlack);
    EXPECT_EQ(surfacePixel(512, 385), kBlack);
}

TEST_F(GlRendererTest, DesignSpaceStretchesOnEachAxisToTheSurface) {
    // A 512 by 1536 surface: x is halved, y doubled.
    GLuint texture = 0, fb = 0;
    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    // A null pointer reserves the storage without filling it; the clear at the start of the frame
    // gives the pixels their first defined colour.
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, 512, 1536, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    glGenFramebuffers(1, &fb);
    glBindFramebuffer(GL_FRAMEBUFFER, fb);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, texture, 0);
    // Drawing to or reading from an incomplete framebuffer is a GL error, so there is no point in
    // going on.
    ASSERT_EQ(glCheckFramebufferStatus(GL_FRAMEBUFFER), static_cast<GLenum>(GL_FRAMEBUFFER_COMPLETE));
    gl().setSurface(fb, 512, 1536);

    // The design quad (100..300, 100..200) covers pixels x 50..150, y 200..400.
    LayerColor* box = LayerColor::create(Color4B{0, 255, 0, 255}, 200, 100);
    box->setPosition(100, 100);
    drawFrame(box);
    // surfacePixel reads the fixture's own framebuffer, so this test needs a reader for the one it
    // made.
    auto pixel = [&](int x, int y) {
        Rgba c;
        glBindFramebuffer(GL_FRAMEBUFFER, fb);
        glReadPixels(x, y, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, &c);
        return c;
    };
    EXPECT_EQ(pixel(50, 200), kGreen);
    // Right and top edges are exclusive: the box ends at x 150 and y 400, so 149 and 399 are the
    // last pixels it covers.
    EXPECT_EQ(pixel(149, 399), kGreen);
    EXPECT_EQ(pixel(49, 200), kBlack);
    EXPECT_EQ(pixel(150, 300), kBlack);
    EXPECT_EQ(pixel(100, 199), kBlack);
    EXPECT_EQ(pixel(100, 400), kBlack);
    // The renderer has been pointed at this framebuffer; the fixture's SetUp gives it the shared
    // surface back before the next test draws.
    glDeleteFramebuffers(1, &fb);
    glDeleteTextures(1, &texture);
}

TEST_F(GlRendererTest, ColourLayersFillTheirRectangle) {
    struct Case {
        const char* what;
        Color4B colour;
        Rect rect;
        Rgba inside;
    };
    // White at alpha 128 over black gives 255 * 128 / 255 = 128 in each colour channel, while the
    // surface itself stays opaque.
    const Case cases[] = {
        {"full screen, opaque", {255, 0, 0, 255}, {0, 0, 1024, 768}, kRed},
        {"a box", {0, 0, 255, 255}, {200, 100, 50, 30}, kBlue},
        {"half opacity over black", {255, 255, 255, 128}, {0, 0, 1024, 768}, {128, 128, 128, 255}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        LayerColor* layer = LayerColor::create(c.colour, c.rect.size.width, c.rect.size.height);
        layer->setPosition(c.rect.origin);
        drawFrame(layer);
        // The lower-left and upper-right pixels inside the rectangle. The box from (200, 100), 50
        // by 30, gives (200, 100) and (249, 129).
        auto x0 = static_cast<int>(c.rect.minX()), y0 = static_cast<int>(c.rect.minY());
        auto x1 = static_cast<int>(c.rect.maxX()) - 1, y1 = static_cast<int>(c.rect.maxY()) - 1;
        // Blending at half opacity may round differently between drivers, hence near; the
        // untouched background below is compared exactly.
        EXPECT_TRUE(eng_test::near(surfacePixel(x0, y0), c.inside)) << surfacePixel(x0, y0);
        EXPECT_TRUE(eng_test::near(surfacePixel(x1, y1), c.inside)) << surfacePixel(x1, y1);
        // A full-screen layer has no neighbour to look at: x 1024 and y -1 lie outside the
        // surface, where glReadPixels gives undefined values.
        if (x1 + 1 < 1024) {
            EXPECT_EQ(surfacePixel(x1 + 1, y1), kBlack);
        }
        if (y0 > 0) {
            EXPECT_EQ(surfacePixel(x0, y0 - 1), kBlack);
        }
    }
}

TEST_F(GlRendererTest, SpritesShowTheirPictureUprightAndFlipped) {
    // Left half red, right half green; top half opaque, bottom half blue.
    auto picture = eng_test::makeTexture("quarters", 4, 4, [](int x, int row) {
        if (row >= 2) return kBlue;
        return x < 2 ? kRed : kGreen;
    });
    struct Case {
        bool flipX, flipY;
        Rgba topLeft, bottomRight;
    };
    // The bottom is blue on both sides, so flipX shows only in the top-left corner. flipY brings
    // blue to the top and green to the lower right.
    const Case cases[] = {
        {false, false, kRed, kBlue},
        {true, false, kGreen, kBlue},
        {false, true, kBlue, kGreen},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "flipX " << c.flipX << " flipY " << c.flipY);
        Sprite* s = spriteAt(picture.get(), 100, 100);
        s->setScale(10);  // 40 by 40 pixels, (80..120, 80..120)
        s->setFlipX(c.flipX);
        s->setFlipY(c.flipY);
        drawFrame(s);
        // One picture pixel is 10 screen pixels wide here. (82, 117) lies in the top-left one,
        // which covers 80..90 by 110..120, clear of the sprite's edges and of the border between
        // colours.
        EXPECT_EQ(surfacePixel(82, 117), c.topLeft);
        EXPECT_EQ(surfacePixel(117, 82), c.bottomRight);
    }
}

TEST_F(GlRendererTest, NodesDrawInZOrderAndHiddenOnesNotAtAll) {
    auto red = eng_test::solidTexture("red", 10, 10, kRed);
    auto green = eng_test::solidTexture("green", 10, 10, kGreen);
    struct Case {
        int childZ;
        bool childVisible;
        Rgba seen;
    };
    // A child with z 1 is drawn after its parent and covers it; with z -1 it is drawn first and
    // the parent covers it. A hidden child leaves the parent's red even at z 1.
    const Case cases[] = {{1, true, kGreen}, {-1, true, kRed}, {1, false, kRed}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "child z " << c.childZ << " visible " << c.childVisible);
        Sprite* parent = spriteAt(red.get(), 50, 50);
        Sprite* child = spriteAt(green.get(), 5, 5);  // the parent's centre, in its space
        child->setVisible(c.childVisible);
        parent->addChild(child, c.childZ);
        drawFrame(parent);
        EXPECT_EQ(surfacePixel(50, 50), c.seen);
    }
}

TEST_F(GlRendererTest, AdditiveSpritesAddTheirColour) {
    auto red = eng_test::solidTexture("red", 8, 8, kRed);
    auto green = eng_test::solidTexture("green", 8, 8, kGreen);
    Node* root = Node::create();
    root->addChild(spriteAt(red.get(), 20, 20));
    Sprite* glow = spriteAt(green.get(), 20, 20);
    glow->setBlendMode(BlendMode::Additive);
    root->addChild(glow);
    drawFrame(root);
    // Red plus green channel by channel. Ordinary alpha blending of the opaque green sprite would
    // leave pure green instead.
    EXPECT_EQ(surfacePixel(20, 20), (Rgba{255, 255, 0, 255}));
}

// --- batching ----------------------------------------------------------------------

TEST_F(GlRendererTest, ConsecutiveSpritesOfOneTextureAreOneDrawCall) {
    auto a = eng_test::solidTexture("a", 8, 8, kRed);
    auto b = eng_test::solidTexture("b", 8, 8, kGreen);
    struct Case {
        const char* what;
        std::vector<int> textures;  // 0: a, 1: b, 2: a colour layer
        int drawCalls;
    };
    // Only neighbours in drawing order share a call. The layer has no texture, so it cuts the run:
    // 0 0, then 2, then 0 0 makes 3 calls, although the sprites on both sides use the same
    // texture.
    const Case cases[] = {
        {"ten of one texture", {0, 0, 0, 0, 0, 0, 0, 0, 0, 0}, 1},
        {"alternating textures", {0, 1, 0, 1, 0, 1, 0, 1, 0, 1}, 10},
        {"two runs", {0, 0, 0, 0, 0, 1, 1, 1, 1, 1}, 2},
        {"a colour layer between", {0, 0, 2, 0, 0}, 3},
        {"colour layers together", {2, 2, 2}, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Node* root = Node::create();
        float x = 20;
        for (int kind : c.textures) {
            if (kind == 2) {
                LayerColor* l = LayerColor::create(Color4B{0, 0, 255, 255}, 8, 8);
                // Placed by its corner, the 8 by 8 layer covers x - 4 to x + 4 and y 20 to 28,
                // just like a sprite centred on (x, 24).
                l->setPosition(x - 4, 20);
                root->addChild(l);
            } else {
                root->addChild(spriteAt(kind == 0 ? a.get() : b.get(), x, 24));
            }
            // Steps of 10 for quads 8 wide leave a gap of 2, so no quad hides another and a lost
            // one would show as black.
            x += 10;
        }
        // The total grows over the life of the shared renderer, so only the difference belongs to
        // this frame.
        uint64_t before = gl().totalDrawCalls();
        drawFrame(root);
        EXPECT_EQ(gl().drawCallsLastFrame(), c.drawCalls);
        EXPECT_EQ(gl().totalDrawCalls() - before, static_cast<uint64_t>(c.drawCalls));
        // Every quad reached the screen, in order.
        x = 20;
        for (int kind : c.textures) {
            Rgba expected = kind == 0 ? kRed : kind == 1 ? kGreen : kBlue;
            EXPECT_EQ(surfacePixel(static_cast<int>(x), 24), expected) << "at x " << x;
            x += 10;
        }
    }
}

TEST_F(GlRendererTest, BlendModeChangesStartANewBatch) {
    auto a = eng_test::solidTexture("a", 8, 8, kRed);
    Node* root = Node::create();
    // One texture throughout, with a single change of blend mode between the second and the third
    // sprite: two runs, two calls.
    for (int i = 0; i < 4; ++i) {
        Sprite* s = spriteAt(a.get(), 20.0f + 10 * i, 20);
        if (i >= 2) s->setBlendMode(BlendMode::Additive);
        root->addChild(s);
    }
    drawFrame(root);
    EXPECT_EQ(gl().drawCallsLastFrame(), 2);
}

TEST_F(GlRendererTest, MoreQuadsThanOneBufferHoldsAreAllDrawn) {
    auto a = eng_test::solidTexture("a", 1, 1, kRed);
    // Ten more than one buffer takes, so the renderer has to draw the full buffer and carry on in
    // a second call.
    const size_t count = QuadBatcher::kMaxQuads + 10;
    std::vector<QuadVertex> quads;
    for (size_t i = 0; i < count; ++i) {
        // One pixel each, row by row from the bottom.
        const size_t row = i / 1024;
        float x = static_cast<float>(i % 1024), y = static_cast<float>(row);
        Color4B c{255, 255, 255, 255};
        // Corners run counter-clockwise from the lower left. The bottom corners take v = 1 and the
        // top ones v = 0, because picture rows count from the top.
        quads.push_back({{x, y}, {0, 1}, c});
        quads.push_back({{x + 1, y}, {1, 1}, c});
        quads.push_back({{x + 1, y + 1}, {1, 0}, c});
        quads.push_back({{x, y + 1}, {0, 0}, c});
    }
    gl().beginFrame(kOpaqueBlack);
    gl().drawQuads(a.get(), quads.data(), count, BlendMode::Alpha);
    gl().endFrame();
    EXPECT_EQ(gl().drawCallsLastFrame(), 2);
    // The first quad comes from the first call and the last one from the second. The pixel after
    // the last must stay black, so nothing beyond count was drawn.
    EXPECT_EQ(surfacePixel(0, 0), kRed);
    size_t last = count - 1;
    EXPECT_EQ(surfacePixel(static_cast<int>(last % 1024), static_cast<int>(last / 1024)), kRed);
    EXPECT_EQ(surfacePixel(static_cast<int>(count % 1024), static_cast<int>(count / 1024)), kBlack);
}

TEST(BatchRecorderTest, SplitsWhereTextureOrBlendChanges) {
    auto a = eng_test::solidTexture("a", 2, 2, kRed);
    auto b = eng_test::solidTexture("b", 2, 2, kGreen);
    BatchRecorder r;
    Rect rect(0, 0, 2, 2);
    Color4B white{255, 255, 255, 255};
    r.drawTexture(Affine::identity(), rect, a.get(), rect, false, false, white, BlendMode::Alpha);
    r.drawTexture(Affine::identity(), rect, a.get(), rect, false, false, white, BlendMode::Alpha);
    r.drawTexture(Affine::identity(), rect, b.get(), rect, false, false, white, BlendMode::Alpha);
    r.drawTexture(Affine::identity(), rect, b.get(), rect, false, false, white, BlendMode::Additive);
    // Invisible quads change nothing and take no batch.
    r.drawTexture(Affine::identity(), rect, a.get(), rect, false, false, Color4B{255, 255, 255, 0}, BlendMode::Alpha);
    r.drawColorRect(Affine::identity(), rect, white);
    // Four batches: a twice, b with alpha, b additive, and the plain colour. Had the invisible
    // quad been taken, it would have put a fifth one between the additive batch and the colour.
    ASSERT_EQ(r.batchCount(), 4u);
    const auto& batches = r.batcher().batches();
    EXPECT_EQ(batches[0].quadCount, 2u);
    EXPECT_EQ(batches[1].texture.get(), b.get());
    EXPECT_EQ(batches[2].blend, BlendMode::Additive);
    // A null texture marks the batch of plain colour quads.
    EXPECT_EQ(batches[3].texture.get(), nullptr);
    // 2 + 1 + 1 + 1 visible quads; the invisible one is not counted.
    EXPECT_EQ(r.batcher().quadCount(), 5u);
}

TEST(BatchRecorderTest, PremultipliedTintIsPremultiplied) {
    auto a = eng_test::solidTexture("a", 2, 2, kRed);
    BatchRecorder r;
    Rect rect(0, 0, 2, 2);
    r.drawTexture(Affine::identity(), rect, a.get(), rect, false, false, Color4B{200, 100, 0, 128},
                  BlendMode::Premultiplied);
    ASSERT_EQ(r.batcher().vertices().size(), 4u);
    // The colour channels are scaled by alpha / 255: 200 * 128 / 255 is about 100.4, stored as
    // 100, and 100 * 128 / 255 is about 50.2, stored as 50. Alpha itself stays 128.
    Color4B c = r.batcher().vertices()[0].color;
    EXPECT_EQ(c.r, 100);
    EXPECT_EQ(c.g, 50);
    EXPECT_EQ(c.a, 128);
}

// --- textures ------------------------------------------------------------------------

TEST_F(GlRendererTest, PicturesUploadOnceAndAgainWhenTheirPixelsChange) {
    auto t = eng_test::solidTexture("changing", 4, 4, kRed);
    Sprite* s = spriteAt(t.get(), 10, 10);
    // Uploads are counted over the renderer's whole life, so the test works with the difference
    // from here.
    uint64_t before = gl().textureUploads();
    drawFrame(s);
    drawFrame(s);
    // Two frames but one upload: the second frame has to reuse the GL texture made by the first.
    EXPECT_EQ(gl().textureUploads() - before, 1u);
    EXPECT_NE(t->glName(), 0u);
    EXPECT_EQ(surfacePixel(10, 10), kRed);

    std::vector<uint8_t> green;
    for (int i = 0; i < 16; ++i) green.insert(green.end(), {0, 255, 0, 255});
    // The texture object stays the same and the sprite is not told, so the renderer has to notice
    // the new pixels at the next draw.
    t->replacePixels(4, 4, green);
    drawFrame(s);
    EXPECT_EQ(gl().textureUploads() - before, 2u);
    EXPECT_EQ(surfacePixel(10, 10), kGreen);
}

TEST_F(GlRendererTest, ContextRestoreForgetsTextureNamesAndDrawsAgain) {
    auto t = eng_test::solidTexture("kept", 4, 4, kBlue);
    Sprite* s = spriteAt(t.get(), 30, 30);
    drawFrame(s);
    // Without a name to begin with, finding 0 after the restore would prove nothing.
    ASSERT_NE(t->glName(), 0u);
    uint64_t generation = gl().contextGeneration();

    // The context is still alive here; the call alone plays the part of the loss. Names from a
    // lost context mean nothing in a new one, so the texture must have dropped its name before
    // anything is drawn.
    ASSERT_TRUE(gl().restoreAfterContextLoss());
    EXPECT_EQ(t->glName(), 0u);
    EXPECT_NE(gl().contextGeneration(), generation);
    uint64_t before = gl().textureUploads();
    // The upload has to come from the pixels the texture keeps in memory, as nothing hands them
    // over again.
    drawFrame(s);
    EXPECT_EQ(gl().textureUploads() - before, 1u);
    EXPECT_NE(t->glName(), 0u);
    EXPECT_EQ(surfacePixel(30, 30), kBlue);
}

TEST_F(GlRendererTest, StandInPicturesShowTheirFileName) {
    if (!std::ifstream("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf")) GTEST_SKIP() << "no DejaVu Sans here";
    std::vector<uint8_t> box;
    // An even light grey of 200, so that a value below 100 can only come from something drawn on
    // top.
    for (int i = 0; i < 200 * 60; ++i) box.insert(box.end(), {200, 200, 200, 255});
    // The last argument sets this picture apart from those of makeTexture, which pass false.
    auto* raw = new Texture2D("pictures/wood_piece.png", 200, 60, box, true);
    RefPtr<Texture2D> t(raw);
    // The RefPtr holds its own reference, so the one from new is given up here and the texture
    // goes away with t.
    raw->release();
    Sprite* s = spriteAt(t.get(), 512, 384);
    drawFrame(s);
    // Some pixels of the box now carry ink; the picture in memory is untouched.
    std::vector<uint8_t> shown(size_t{200} * 60 * 4);
    glBindFramebuffer(GL_FRAMEBUFFER, context().framebuffer());
    // The 200 by 60 box centred on (512, 384) has its lower-left corner at (512 - 100, 384 - 30) =
    // (412, 354).
    glReadPixels(412, 354, 200, 60, GL_RGBA, GL_UNSIGNED_BYTE, shown.data());
    int inked = 0;
    // Steps of four bytes look at the red channel only, which is enough on a grey box.
    for (size_t i = 0; i < shown.size(); i += 4) inked += shown[i] < 100;
    EXPECT_GT(inked, 50);
    // The name may appear only in what is shown: the pixels in memory must still equal the plain
    // box.
    EXPECT_EQ(t->pixels(), box);
}

}  // namespace
