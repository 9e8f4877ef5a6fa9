// The pixel-exact overlap test on the headless GL context: one table of cases,
// each judged by the boxes alone and by the pixels, plus the cases where the
// pixel stage must not even start.
#include "game/levels/road/sprite_overlap.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/nodes/sprite.h"
#include "engine/render/render_texture.h"
#include "tests/engine/render/gl_fixture.h"

namespace {

using eng_test::Rgba;

constexpr Rgba kWhite{255, 255, 255, 255};
constexpr Rgba kGreenOnly{0, 255, 0, 255};
constexpr Rgba kWood{160, 110, 60, 255};
constexpr Rgba kNothing{0, 0, 0, 0};

enum class Picture {
    Probe,       // 10 by 10, opaque white
    SmallProbe,  // 4 by 4, opaque white
    GreenProbe,  // 10 by 10, opaque pure green: no red to leave
    Piece,       // 40 by 40, transparent but for an opaque 20 by 20 square in the middle
    Solid,       // 40 by 40, opaque
};

// A row may stop early and take the defaults: unturned, full size, visible, opaque, and false for
// both answers. The first row does so. The values go in by position, so a new field belongs at the
// end.
struct Case {
    const char* name;
    Picture a;
    eng::Vec2 aAt;
    Picture b;
    eng::Vec2 bAt;
    float bRotation = 0;
    float bScale = 1;
    bool bVisible = true;
    uint8_t bOpacity = 255;
    bool byBoxes = false;
    bool byPixels = false;
};

class SpriteOverlap : public eng_test::GlSuite {
protected:
    // The base class may skip the test, and then no texture is made. That is why the tear-down
    // checks for null.
    void SetUp() override {
        GlSuite::SetUp();
        if (IsSkipped()) return;
        texture = eng::RenderTexture::create(1024, 768);
        texture->retain();
    }
    void TearDown() override {
        if (texture) texture->release();
        // Puts the usual buffer back even when a test stopped halfway with its own source set, so
        // that the next test is not affected.
        road_overlap::setBufferSource(nullptr);
        GlSuite::TearDown();
    }

    // Makes a sprite with its middle at the given point. The caller gets a plain pointer, and keep
    // holds a reference to it through the test.
    eng::Sprite* sprite(Picture p, eng::Vec2 at) {
        eng::RefPtr<eng::Texture2D> t;
        switch (p) {
            case Picture::Probe:
                t = eng_test::solidTexture("overlap probe", 10, 10, kWhite);
                break;
            case Picture::SmallProbe:
                t = eng_test::solidTexture("overlap small probe", 4, 4, kWhite);
                break;
            case Picture::GreenProbe:
                t = eng_test::solidTexture("overlap green probe", 10, 10, kGreenOnly);
                break;
            case Picture::Piece:
                // Columns and rows 10 to 29 are wood, so on a piece placed at (100, 100) the wood
                // runs from 90 to 110 and the box from 80 to 120.
                t = eng_test::makeTexture("overlap piece", 40, 40, [](int x, int row) {
                    return x >= 10 && x < 30 && row >= 10 && row < 30 ? kWood : kNothing;
                });
                break;
            case Picture::Solid:
                t = eng_test::solidTexture("overlap solid", 40, 40, kWood);
                break;
        }
        eng::Sprite* s = eng::Sprite::createWithTexture(t.get());
        s->setPosition(at);
        keep.push_back(eng::RefPtr<eng::Sprite>(s));
        return s;
    }

    // Reads one pixel back from the shared texture, so that a test can see what the pixel stage
    // left there.
    Rgba texturePixel(int x, int y) {
        std::vector<uint8_t> p = texture->readPixels(x, y, 1, 1);
        return p.empty() ? Rgba{} : Rgba{p[0], p[1], p[2], p[3]};
    }

    // Shared by the pixel checks of a test, so what one call draws stays until something clears
    // it.
    eng::RenderTexture* texture = nullptr;
    std::vector<eng::RefPtr<eng::Sprite>> keep;
};

// Piece: its box is 20 units either side of its place, its wood 10 either side.
const Case kCases[] = {
    {"boxes share only an edge", Picture::Probe, {75, 100}, Picture::Solid, {100, 100}},
    {"boxes overlap on transparent corners only",
     Picture::Probe,
     {84, 84},
     Picture::Piece,
     {100, 100},
     0,
     1,
     true,
     255,
     true,
     false},
    {"probe on the wood", Picture::Probe, {100, 100}, Picture::Piece, {100, 100}, 0, 1, true, 255, true, true},
    {"common block thinner than a pixel",
     Picture::Probe,
     {75.5f, 100},
     Picture::Solid,
     {100, 100},
     0,
     1,
     true,
     255,
     true,
     false},
    {"B hidden", Picture::Probe, {100, 100}, Picture::Piece, {100, 100}, 0, 1, false, 255, true, false},
    {"B at opacity 0", Picture::Probe, {100, 100}, Picture::Piece, {100, 100}, 0, 1, true, 0, true, false},
    {"A has red 0", Picture::GreenProbe, {100, 100}, Picture::Piece, {100, 100}, 0, 1, true, 255, true, false},
    // Turned by 45 degrees at 0.95 the wood is a diamond reaching 13.4 units from the centre.
    {"B turned and pulsed, on its wood",
     Picture::SmallProbe,
     {100, 112},
     Picture::Piece,
     {100, 100},
     45,
     0.95f,
     true,
     255,
     true,
     true},
    {"B turned and pulsed, where the unturned wood would be",
     Picture::SmallProbe,
     {110, 110},
     Picture::Piece,
     {100, 100},
     45,
     0.95f,
     true,
     255,
     true,
     false},
    // Crossing each edge of the texture: only the inside pixels count.
    {"left edge, wood inside", Picture::Probe, {0, 300}, Picture::Piece, {0, 300}, 0, 1, true, 255, true, true},
    {"left edge, wood only outside",
     Picture::Probe,
     {0, 300},
     Picture::Piece,
     {-12, 300},
     0,
     1,
     true,
     255,
     true,
     false},
    {"right edge, wood inside", Picture::Probe, {1024, 300}, Picture::Piece, {1024, 300}, 0, 1, true, 255, true, true},
    {"right edge, wood only outside",
     Picture::Probe,
     {1024, 300},
     Picture::Piece,
     {1036, 300},
     0,
     1,
     true,
     255,
     true,
     false},
    {"bottom edge, wood inside", Picture::Probe, {300, 0}, Picture::Piece, {300, 0}, 0, 1, true, 255, true, true},
    {"bottom edge, wood only outside",
     Picture::Probe,
     {300, 0},
     Picture::Piece,
     {300, -12},
     0,
     1,
     true,
     255,
     true,
     false},
    {"top edge, wood inside", Picture::Probe, {300, 768}, Picture::Piece, {300, 768}, 0, 1, true, 255, true, true},
    {"top edge, wood only outside",
     Picture::Probe,
     {300, 768},
     Picture::Piece,
     {300, 780},
     0,
     1,
     true,
     255,
     true,
     false},
    {"wholly outside the texture",
     Picture::Probe,
     {-100, -100},
     Picture::Solid,
     {-100, -100},
     0,
     1,
     true,
     255,
     true,
     false},
};

// Sets each pair up from the table and asks both ways. The thin block, for example, has a probe
// from 70.5 to 80.5 and a solid from 80 on: the boxes share half a unit, so they answer true,
// while the pixels answer false.
TEST_F(SpriteOverlap, EachCaseByBoxesAndByPixels) {
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        eng::Sprite* a = sprite(c.a, c.aAt);
        eng::Sprite* b = sprite(c.b, c.bAt);
        // At 45 degrees and 0.95 the wood's corners reach 10 * 0.95 * 1.414 = 13.4 along the axes.
        // The probe at (100, 112) starts 10 from the centre and hits. The one at (110, 110) has
        // its nearest corner 8 off on both axes, a sum of 16, and misses.
        b->setRotation(c.bRotation);
        b->setScale(c.bScale);
        b->setVisible(c.bVisible);
        b->setOpacity(c.bOpacity);
        EXPECT_EQ(isCollisionBetweenSpriteA(texture, a, b, false), c.byBoxes);
        // At the edges the wood has to be met inside the texture. With the piece at x -12 its wood
        // runs from -22 to -2, and a probe from -5 to 5 meets it only outside, so the answer is
        // false.
        EXPECT_EQ(isCollisionBetweenSpriteA(texture, a, b, true), c.byPixels);
        // Neither sprite is changed by the test.
        EXPECT_EQ(a->getPosition(), c.aAt);
        // Opacity and visibility have to be as the row set them, since the hidden and transparent
        // rows depend on them.
        EXPECT_EQ(b->getOpacity(), c.bOpacity);
        EXPECT_EQ(b->isVisible(), c.bVisible);
    }
}

// Fills the texture with blue first, so that any pixel still blue was neither cleared nor drawn
// on.
TEST_F(SpriteOverlap, OnlyTheCommonBlockIsClearedAndDrawn) {
    texture->clear(0, 0, 1, 1);
    eng::Sprite* a = sprite(Picture::Probe, {100, 100});
    eng::Sprite* b = sprite(Picture::Piece, {100, 100});
    ASSERT_TRUE(isCollisionBetweenSpriteA(texture, a, b, true));
    // The common block is the probe's box, 95 to 105. In its middle, 255 is the red of the white
    // probe and 110 the green of the wood. The blue of 0 shows that the block was cleared before
    // the drawing.
    EXPECT_EQ(texturePixel(100, 100), (Rgba{255, 110, 0, 255})) << "A in red, B in green, inside the block";
    // x 90 is on the wood, which starts there, but 5 units left of the block.
    EXPECT_EQ(texturePixel(90, 100), (Rgba{0, 0, 255, 255})) << "B's wood outside the block is not drawn";
    EXPECT_EQ(texturePixel(500, 500), (Rgba{0, 0, 255, 255}));
}

// The solid's box runs from -24 to 16 and covers the texture's corner, so it is the common block,
// and not either sprite alone, that has to be found outside.
TEST_F(SpriteOverlap, ABlockWhollyOutsideIsNeitherDrawnNorRead) {
    texture->clear(0, 0, 1, 1);
    eng::Sprite* a = sprite(Picture::Probe, {-4, -4});
    eng::Sprite* b = sprite(Picture::Solid, {-4, -4});
    // At full size the probe would span -9 to 1 and reach one unit inside.
    a->setScale(0.5f);  // box -6.5 .. -1.5: outside, while the solid's reaches in
    EXPECT_FALSE(isCollisionBetweenSpriteA(texture, a, b, true));
    // The corner pixel is under the solid, so it would have changed if anything had been cleared
    // or drawn.
    EXPECT_EQ(texturePixel(0, 0), (Rgba{0, 0, 255, 255}));
}

// Converting a float too large for int is undefined in C++, so the block has to be limited to the
// texture while it is still in floats. The four places try each side of both axes.
TEST_F(SpriteOverlap, BoxesFarPastAnyWholeNumberAnswerFalseByPixels) {
    // Three billion units off: no int holds the corner, and the clamp must come first.
    for (eng::Vec2 at : {eng::Vec2{-3e9f, 300}, eng::Vec2{3e9f, 300}, eng::Vec2{300, -3e9f}, eng::Vec2{300, 3e9f}}) {
        eng::Sprite* a = sprite(Picture::Probe, at);
        eng::Sprite* b = sprite(Picture::Solid, at);
        // Near three billion, neighbouring floats are 256 apart, so a 10-unit box would shrink to
        // nothing. At 1000 times the size the boxes are 10,000 and 40,000 wide and still overlap.
        a->setScale(1000);
        b->setScale(1000);
        EXPECT_TRUE(isCollisionBetweenSpriteA(texture, a, b, false));
        EXPECT_FALSE(isCollisionBetweenSpriteA(texture, a, b, true));
    }
}

// Plays the part of an allocation that fails.
uint8_t* noMemory(size_t) { return nullptr; }

// Uses the pair from the probe on the wood row, which answers true by pixels, so each false here
// comes from what is missing and not from the sprites.
TEST_F(SpriteOverlap, NoBufferOrNoTextureAnswersFalse) {
    eng::Sprite* a = sprite(Picture::Probe, {100, 100});
    eng::Sprite* b = sprite(Picture::Piece, {100, 100});
    road_overlap::setBufferSource(&noMemory);
    EXPECT_FALSE(isCollisionBetweenSpriteA(texture, a, b, true));
    EXPECT_TRUE(isCollisionBetweenSpriteA(texture, a, b, false)) << "the boxes need no buffer";
    road_overlap::setBufferSource(nullptr);
    // With the usual source back the same pair answers true, which shows that the buffer was the
    // cause above.
    EXPECT_TRUE(isCollisionBetweenSpriteA(texture, a, b, true));
    EXPECT_FALSE(isCollisionBetweenSpriteA(nullptr, a, b, true));
    // A missing sprite is refused even when only the boxes are asked for.
    EXPECT_FALSE(isCollisionBetweenSpriteA(texture, nullptr, b, false));
}

}  // namespace
