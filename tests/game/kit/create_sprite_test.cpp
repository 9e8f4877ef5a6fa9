// createSprite: the picture at exactly (x, y) in its parent, drawn between the
// siblings of the z-orders around its own.
#include "game/kit/create_sprite.h"

#include "tests/game/kit/kit_fixture.h"

namespace kit_test {
namespace {

class CreateSprite : public KitStage {};

TEST_F(CreateSprite, PlacesTheSpriteExactlyAndBetweenItsNeighboursInZ) {
    eng::Node* four = createSprite(level, "a.png", 0, 0, 4);
    eng::Node* six = createSprite(level, "b.png", 0, 0, 6);
    eng::Node* later4 = createSprite(level, "c.png", 0, 0, 4);
    eng::Sprite* five = createSprite(level, "Indication_Hand.png", 321.5f, -12.25f, 5);
    ASSERT_NE(five, nullptr);
    EXPECT_EQ(five->getParent(), level);
    EXPECT_EQ(five->getZOrder(), 5);
    EXPECT_EQ(five->getPosition(), eng::Vec2(321.5f, -12.25f));
    EXPECT_FLOAT_EQ(five->getScaleX(), 1);
    EXPECT_FLOAT_EQ(five->getScaleY(), 1);
    EXPECT_EQ(level->sortedChildren(), (std::vector<eng::Node*>{four, later4, five, six}));
    // The picture's own size, so hit tests work on its bounding box.
    EXPECT_EQ(five->getContentSize(), eng::Size(96, 120));
    step(2);
    EXPECT_EQ(five->getParent(), level);  // kept by the parent past the frame
}

TEST_F(CreateSprite, WorksUnderAnyNodeInThatNodesCoordinates) {
    eng::Node* holder = eng::Node::create();
    holder->setPosition(100, 100);
    holder->setScale(2);
    level->addChild(holder);
    eng::Sprite* sprite = createSprite(holder, "x.png", 10, 20, -3);
    ASSERT_NE(sprite, nullptr);
    EXPECT_EQ(sprite->getParent(), holder);
    EXPECT_EQ(sprite->getPosition(), eng::Vec2(10, 20));
    EXPECT_EQ(sprite->getZOrder(), -3);
}

TEST_F(CreateSprite, WithoutAParentNothingIsMade) {
    EXPECT_EQ(createSprite(nullptr, "x.png", 1, 2, 3), nullptr);
    EXPECT_TRUE(loggedSomething("no parent for x.png"));
}

}  // namespace
}  // namespace kit_test
