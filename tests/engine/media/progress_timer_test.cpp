/*
 * Checks a progress timer node by its state, by the outline it reports as visible and by the
 * batches it hands to a recording renderer. The cases put a fresh white picture on the stage, set
 * type, midpoint, growth rate, direction or percentage, and then read the result. Outlines are in
 * the node's own space with y pointing up, while texture coordinates run down from the picture's
 * top row. Time passes when a case steps the stage, so the action case can name the frame where a
 * value is due.
 */
#include "engine/nodes/progress_timer.h"

#include <gtest/gtest.h>

#include "engine/actions/progress.h"
#include "media_fixtures.h"
#include "support/stage.h"

namespace eng::testing {
namespace {

class ProgressTimerTest : public eng_test::StageTest {
protected:
    ProgressTimer* timer(int w = 100, int h = 50) {
        assets.writeBytes("bar.png", pngBytes(solidImage(w, h, 255, 255, 255)));
        ProgressTimer* t = ProgressTimer::create(Sprite::create("bar.png"));
        scene->addChild(t);
        return t;
    }
    // Points are compared index by index, so the starting point and the winding count as well as
    // the shape. The fatal size check keeps the loop from reading past the shorter list, but it
    // returns from this helper alone and the calling test carries on.
    static void expectOutline(const std::vector<Vec2>& got, const std::vector<Vec2>& want) {
        ASSERT_EQ(got.size(), want.size());
        for (size_t i = 0; i < got.size(); ++i) {
            EXPECT_NEAR(got[i].x, want[i].x, 1e-3) << "point " << i;
            EXPECT_NEAR(got[i].y, want[i].y, 1e-3) << "point " << i;
        }
    }
    AssetFolder assets;
};

TEST_F(ProgressTimerTest, TakesTheSpritesSizeAndIsPlacedByItsCentre) {
    ProgressTimer* t = timer(120, 40);
    EXPECT_EQ(t->getContentSize(), Size(120, 40));
    t->setPosition(512, 384);
    // The position is the centre, so the left edge is 512 - 60 = 452 and the bottom edge 384 - 20
    // = 364.
    EXPECT_EQ(t->getBoundingBox(), Rect(452, 364, 120, 40));
    EXPECT_EQ(t->getType(), ProgressTimer::Type::Radial);
    EXPECT_FLOAT_EQ(t->getPercentage(), 0);
}

TEST_F(ProgressTimerTest, PercentageIsClampedAndReachableThroughTheProgressInterface) {
    ProgressTimer* t = timer();
    // Values go in through the interface and are read back through both getters, which must agree
    // on the clamped number.
    ProgressTarget* target = t;
    const std::pair<float, float> cases[] = {{50, 50}, {-5, 0}, {150, 100}, {0, 0}, {100, 100}, {33.5f, 33.5f}};
    for (const auto& [set, expected] : cases) {
        target->setPercentage(set);
        EXPECT_FLOAT_EQ(target->percentage(), expected) << set;
        EXPECT_FLOAT_EQ(t->getPercentage(), expected);
    }
}

TEST_F(ProgressTimerTest, ProgressActionsDriveIt) {
    ProgressTimer* t = timer();
    t->runAction(ProgressFromTo::create(1.0, 0, 100));
    // Thirty frames at 60 per second make 0.5 s, half of the one-second action.
    step(30);
    EXPECT_NEAR(t->getPercentage(), 50, 0.01);
    step(30);
    EXPECT_FLOAT_EQ(t->getPercentage(), 100);
}

TEST_F(ProgressTimerTest, BarShowsTheGrownPart) {
    struct Case {
        Vec2 midpoint;
        Vec2 rate;
        bool reverse;
        float percent;
        Rect shown;  // in the 100 by 50 node
    };
    // Growth starts at the midpoint, a fraction of the node, and the rate says which axes grow; an
    // axis with rate 0 keeps its full length. In the centred row 50 % gives 100 * 0.5 = 50 by 50 *
    // 0.5 = 25 around (50, 25), so x runs from 25 to 75 and y from 12.5 to 37.5.
    const Case cases[] = {
        {{0, 0}, {1, 0}, false, 25, Rect(0, 0, 25, 50)},             // left to right
        {{1, 0}, {1, 0}, false, 25, Rect(75, 0, 25, 50)},            // right to left
        {{0, 0}, {1, 0}, true, 25, Rect(75, 0, 25, 50)},             // reversed
        {{0, 0}, {0, 1}, false, 40, Rect(0, 0, 100, 20)},            // bottom up
        {{0.5f, 0.5f}, {1, 1}, false, 50, Rect(25, 12.5f, 50, 25)},  // from the centre
        {{0, 0}, {1, 0}, false, 100, Rect(0, 0, 100, 50)},
    };
    for (const Case& c : cases) {
        ProgressTimer* t = timer();
        t->setType(ProgressTimer::Type::Bar);
        t->setMidpoint(c.midpoint);
        t->setBarChangeRate(c.rate);
        t->setReverseDirection(c.reverse);
        t->setPercentage(c.percent);
        Rect r = c.shown;
        // The corners go anticlockwise from the bottom left, the order in which the bar must
        // report them.
        expectOutline(t->shownOutline(),
                      {{r.minX(), r.minY()}, {r.maxX(), r.minY()}, {r.maxX(), r.maxY()}, {r.minX(), r.maxY()}});
        t->removeFromParent();
    }
}

TEST_F(ProgressTimerTest, RadialSweepsClockwiseFromTwelve) {
    struct Case {
        float percent;
        bool reverse;
        std::vector<Vec2> outline;  // in the 100 by 100 node
    };
    // An outline is the centre, the twelve o'clock point, the corners passed and the point where
    // the sweep ends. In a square node 12.5 % is 45 degrees and ends exactly on a corner, which
    // must appear once, not twice. A full turn ends on its starting point again.
    const Case cases[] = {
        {0, false, {}},
        {12.5f, false, {{50, 50}, {50, 100}, {100, 100}}},
        {25, false, {{50, 50}, {50, 100}, {100, 100}, {100, 50}}},
        {50, false, {{50, 50}, {50, 100}, {100, 100}, {100, 0}, {50, 0}}},
        {100, false, {{50, 50}, {50, 100}, {100, 100}, {100, 0}, {0, 0}, {0, 100}, {50, 100}}},
        {25, true, {{50, 50}, {50, 100}, {0, 100}, {0, 50}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.percent);
        ProgressTimer* t = timer(100, 100);
        t->setReverseDirection(c.reverse);
        t->setPercentage(c.percent);
        expectOutline(t->shownOutline(), c.outline);
        t->removeFromParent();
    }
}

TEST_F(ProgressTimerTest, DrawsQuadsWithTheSpritesTextureAndColour) {
    ProgressTimer* t = timer(100, 100);
    t->setPosition(50, 50);  // the node covers (0, 0) to (100, 100)
    t->setColor(Color3B{10, 20, 30});
    t->setOpacity(128);
    RecordingRenderer r;
    scene->visit(r, Affine::identity());
    EXPECT_TRUE(r.quads.empty()) << "nothing at 0 %";

    t->setPercentage(50);
    scene->visit(r, Affine::identity());
    ASSERT_EQ(r.quads.size(), 1u);
    EXPECT_EQ(r.quads[0].texture, t->getSprite()->getTexture());
    // At 50 % the outline has the centre and four rim points, which make three triangles, each
    // stored with four vertices.
    EXPECT_EQ(r.quads[0].vertices.size(), 3u * 4);  // three triangles of the fan
    EXPECT_EQ(r.quads[0].vertices[0].color, (Color4B{10, 20, 30, 128}));
    EXPECT_EQ(r.quads[0].vertices[0].position, Vec2(50, 50));
    EXPECT_EQ(r.quads[0].vertices[0].uv, Vec2(0.5f, 0.5f));
    EXPECT_EQ(r.quads[0].vertices[1].uv, Vec2(0.5f, 0));  // twelve o'clock is the picture's top row

    // The recorder adds up batches until it is cleared. The timer keeps its 50 %, so the bar now
    // covers x from 0 to 50.
    r.clear();
    t->setType(ProgressTimer::Type::Bar);
    t->setMidpoint({0, 0});
    t->setBarChangeRate({1, 0});
    scene->visit(r, Affine::identity());
    ASSERT_EQ(r.quads.size(), 1u);
    ASSERT_EQ(r.quads[0].vertices.size(), 4u);
    EXPECT_EQ(r.quads[0].vertices[2].position, Vec2(50, 100));
    EXPECT_EQ(r.quads[0].vertices[2].uv, Vec2(0.5f, 0));
}

}  // namespace
}  // namespace eng::testing
