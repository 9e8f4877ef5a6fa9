/*
 * Checks the geometry, child lists and ownership of nodes, mostly on small trees built by hand and
 * without stepping frames. The geometry tests set anchor, scale and rotation and compare the
 * resulting box or converted point with numbers worked out beforehand, while the others cover
 * drawing order, tags, opacity, textures and reference counts. Nodes come from create() and live
 * in the autorelease pool until a step drains it, so a test that steps with a node outside the
 * scene must retain it first.
 */
#include <cmath>

#include <gtest/gtest.h>

#include "engine/nodes/layer.h"
#include "engine/nodes/sprite.h"
#include "support/stage.h"

using namespace eng;

namespace {

class NodeTest : public eng_test::StageTest {};

Node* box(float w, float h) {
    Node* n = Node::create();
    n->setContentSize({w, h});
    return n;
}

// Compares the lower left corner and the size, with room for the rounding that rotation and
// scaling bring.
void expectRect(const Rect& r, float x, float y, float w, float h) {
    EXPECT_NEAR(r.minX(), x, 1e-3);
    EXPECT_NEAR(r.minY(), y, 1e-3);
    EXPECT_NEAR(r.size.width, w, 1e-3);
    EXPECT_NEAR(r.size.height, h, 1e-3);
}

// The box is in the parent's space, upright and never negative in size. Mirrored about its left
// corner the node covers x from 100 to 200, so the corner moves to 100 and the width stays 100.
// Turned by 90 degrees about (200, 300), its half sizes 50 and 25 change places, which gives x
// from 175 to 225 and y from 250 to 350. At scale 0 only the anchor's place remains.
TEST_F(NodeTest, BoundingBoxFollowsAnchorScaleAndRotation) {
    struct Case {
        const char* name;
        Vec2 anchor;
        float sx, sy, rotation;
        Rect expected;
    };
    // A 100 x 50 node at (200, 300).
    const Case cases[] = {
        {"anchor centre", {0.5f, 0.5f}, 1, 1, 0, Rect(150, 275, 100, 50)},
        {"anchor corner", {0, 0}, 1, 1, 0, Rect(200, 300, 100, 50)},
        {"scaled twice", {0.5f, 0.5f}, 2, 2, 0, Rect(100, 250, 200, 100)},
        {"mirrored x", {0, 0}, -1, 1, 0, Rect(100, 300, 100, 50)},
        {"quarter turn", {0.5f, 0.5f}, 1, 1, 90, Rect(175, 250, 50, 100)},
        {"scaled to zero", {0.5f, 0.5f}, 0, 0, 0, Rect(200, 300, 0, 0)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Node* n = box(100, 50);
        n->setAnchorPoint(c.anchor);
        n->setPosition(200, 300);
        n->setScale(c.sx, c.sy);
        n->setRotation(c.rotation);
        expectRect(n->getBoundingBox(), c.expected.minX(), c.expected.minY(), c.expected.size.width,
                   c.expected.size.height);
    }
}

TEST_F(NodeTest, RotationIsClockwise) {
    Node* n = box(10, 10);
    // Position and anchor are left at their defaults, which puts the pivot at the origin, so the
    // result shows the turn alone.
    n->setRotation(90);
    // (1, 0) in the node turns clockwise to (0, -1) in a y-up parent.
    Vec2 p = n->nodeToParentTransform().apply({1, 0});
    EXPECT_NEAR(p.x, 0, 1e-5);
    EXPECT_NEAR(p.y, -1, 1e-5);
}

TEST_F(NodeTest, VisibilityDoesNotChangeTheBox) {
    Node* n = box(10, 10);
    n->setPosition(5, 5);
    Rect before = n->getBoundingBox();
    // A hidden node keeps its box, so code that tests hits by box has to ask for visibility
    // itself.
    n->setVisible(false);
    EXPECT_EQ(n->getBoundingBox(), before);
}

TEST_F(NodeTest, RectanglesIncludeEdgesButEmptyBoxesHitNothing) {
    Rect r(0, 0, 10, 10);
    EXPECT_TRUE(r.containsPoint({0, 0}));
    EXPECT_TRUE(r.containsPoint({10, 10}));
    EXPECT_FALSE(r.containsPoint({10.01f, 5}));
    EXPECT_TRUE(r.intersectsRect(Rect(10, 10, 5, 5)));  // corners touch
    EXPECT_FALSE(r.intersectsRect(Rect(10.5f, 0, 5, 5)));
    // One side of zero is enough to make it empty. The point (5, 5) lies on its edge and is still
    // refused, and the overlap test fails from both sides.
    Rect flat(5, 5, 0, 10);
    EXPECT_FALSE(flat.containsPoint({5, 5}));
    EXPECT_FALSE(flat.intersectsRect(r));
    EXPECT_FALSE(r.intersectsRect(flat));
}

// The position of a layer is its lower left corner whatever the anchor is; the anchor only says
// which point stays fixed under scaling.
TEST_F(NodeTest, LayersArePlacedByTheirCornerAndUseTheAnchorAsPivot) {
    Layer* layer = Layer::create();
    EXPECT_EQ(layer->getContentSize(), Size(1024, 768));
    layer->setPosition(100, 50);
    expectRect(layer->getBoundingBox(), 100, 50, 1024, 768);
    // Scaling about the centre pivot keeps the centre where it was.
    layer->setScale(0.5f);
    // The pivot is (512, 384) inside the layer. At half size each edge moves in by a quarter of
    // the full size, 256 across and 192 up.
    expectRect(layer->getBoundingBox(), 100 + 256, 50 + 192, 512, 384);
    // Anchored at the top, a vertical squeeze keeps the top edge.
    layer->setPosition(0, 0);
    // The pivot is now at y = 768, so the height of 691.2 hangs from the top and the bottom edge
    // rises to 76.8.
    layer->setAnchorPoint({0.5f, 1.0f});
    layer->setScale(1.0f, 0.9f);
    Rect r = layer->getBoundingBox();
    EXPECT_NEAR(r.maxY(), 768, 1e-3);
    EXPECT_NEAR(r.size.height, 768 * 0.9f, 1e-3);
}

TEST_F(NodeTest, SpritesDefaultToACentreAnchor) {
    Sprite* s = Sprite::create("missing-picture.png");
    EXPECT_EQ(s->getAnchorPoint(), Vec2(0.5f, 0.5f));
    EXPECT_EQ(s->getContentSize(), Size(64, 64));  // stand-in default
}

TEST_F(NodeTest, ConversionThroughAncestorsAndIntoZeroScale) {
    Node* outer = box(100, 100);
    outer->setPosition(100, 100);
    outer->setScale(2);
    Node* inner = box(10, 10);
    inner->setPosition(10, 10);
    outer->addChild(inner);
    scene->addChild(outer);
    Vec2 w = inner->convertToWorldSpace({0, 0});
    // The inner offset of 10 is doubled by the outer scale: 100 + 2 * 10 = 120.
    EXPECT_NEAR(w.x, 120, 1e-4);
    EXPECT_NEAR(w.y, 120, 1e-4);
    Vec2 back = inner->convertToNodeSpace(w);
    EXPECT_NEAR(back.x, 0, 1e-4);
    EXPECT_NEAR(back.y, 0, 1e-4);

    // A scale of zero squeezes the whole subtree into a point, so there is no way back from world
    // to node space.
    outer->setScale(0);
    Vec2 out;
    EXPECT_FALSE(inner->tryConvertToNodeSpace({120, 120}, &out));
    // The variant that cannot report failure returns a point outside the node, so a hit test on it
    // fails without a special check.
    Vec2 none = inner->convertToNodeSpace({120, 120});
    EXPECT_FALSE(Rect(0, 0, 10, 10).containsPoint(none));
}

TEST_F(NodeTest, DrawingOrderIsZThenAdditionOrder) {
    Node* parent = Node::create();
    Node* a = Node::create();
    Node* b = Node::create();
    Node* c = Node::create();
    Node* d = Node::create();
    parent->addChild(a, 1);
    parent->addChild(b, -1);
    parent->addChild(c, 1);
    // The largest 32-bit int. Comparing by subtraction would overflow here, as 2147483647 - (-1)
    // does not fit.
    parent->addChild(d, 2147483647);
    std::vector<Node*> order = parent->sortedChildren();
    ASSERT_EQ(order.size(), 4u);
    EXPECT_EQ(order[0], b);
    EXPECT_EQ(order[1], a);
    EXPECT_EQ(order[2], c);
    EXPECT_EQ(order[3], d);
    // Re-ordering onto an equal z keeps the order of addition among the ties.
    parent->reorderChild(c, 0);
    // Moved after c, yet a still comes first: ties follow the order of addChild, not of the latest
    // reorder.
    parent->reorderChild(a, 0);
    order = parent->sortedChildren();
    EXPECT_EQ(order[1], a);
    EXPECT_EQ(order[2], c);
}

TEST_F(NodeTest, TagsAndRemovalByTag) {
    Node* parent = Node::create();
    Node* child = Node::create();
    // A node without a tag answers -1.
    EXPECT_EQ(child->getTag(), -1);
    parent->addChild(child, 0, 7);
    EXPECT_EQ(parent->getChildByTag(7), child);
    EXPECT_EQ(parent->getChildByTag(-2), nullptr);
    // The child stays usable after this although its parent let go of it, because no step has
    // drained the pool.
    parent->removeChildByTag(7, false);
    EXPECT_EQ(parent->getChildrenCount(), 0u);
    EXPECT_EQ(child->getParent(), nullptr);
}

TEST_F(NodeTest, OpacityIsAnExactByteOfItsOwn) {
    Node* parent = Node::create();
    Node* child = Node::create();
    parent->addChild(child);
    // A round trip through a fraction could turn 254 into 253, so neighbouring values are tried.
    // The child stays at 255 because a parent's opacity is not written into its children.
    for (int v : {255, 254, 253, 1, 0}) {
        parent->setOpacity(static_cast<uint8_t>(v));
        EXPECT_EQ(parent->getOpacity(), v);
        EXPECT_EQ(child->getOpacity(), 255);
    }
}

TEST_F(NodeTest, ChildrenAreOwnedByTheirParent) {
    Node* parent = Node::create();
    // Neither node is in the scene, so without these references the step below would free them
    // both.
    parent->retain();
    Node* child = Node::create();
    child->retain();
    parent->addChild(child);
    step();  // drains the pool
    // One reference from the test and one from the parent; the pool's is gone.
    EXPECT_EQ(child->referenceCount(), 2u);
    // Frees the parent, which gives back its reference to the child and clears the child's parent
    // pointer so that it does not dangle.
    parent->release();
    EXPECT_EQ(child->referenceCount(), 1u);
    EXPECT_EQ(child->getParent(), nullptr);
    child->release();
}

TEST_F(NodeTest, SpriteTextureSwapKeepsRectangleAndDisplayImageTakesItsOwn) {
    Sprite* s = Sprite::create("a.png");
    Rect rect = s->getTextureRect();
    // The second sprite is held only by the pool, which is enough, as no step comes before s takes
    // over the texture.
    Texture2D* other = Sprite::create("b.png")->getTexture();
    s->setTexture(other);
    EXPECT_EQ(s->getTexture(), other);
    EXPECT_EQ(s->getTextureRect(), rect);
    s->setDisplayImage("c.png");
    EXPECT_EQ(s->getTexture()->name(), "c.png");
}

}  // namespace
