// Position actions add up with each other and with outside moves; scale,
// rotation and opacity are absolute, and the action stepped last wins.
#include <functional>

#include "tests/engine/actions/action_probe.h"

using namespace eng;

namespace eng_test {
namespace {

class ActionStacking : public ActionStage {};

// A position action has to add what it moved since its last step to wherever the node is now. If
// it wrote start plus progress instead, the action stepped second would wipe out the first. Each
// case starts its actions in the same frame on a fresh node, so the offsets below are plain sums.
TEST_F(ActionStacking, PositionActionsOnOneNodeAddUp) {
    struct Case {
        const char* name;
        // Factories rather than actions, so an action is made just before it runs and the steps of
        // an earlier case never touch it.
        std::vector<std::function<Action*()>> actions;
        // half is read after 30 frames (0.5 s), end after 60 (1 s).
        Vec2 half, end;  // offsets from (100, 100)
    };
    const Case cases[] = {
        {"jump in place with a move",
         {[] {
              // One jump of height 50 peaks at half time, so y is +50 at frame 30 and back to 0 at
              // frame 60.
              return JumpBy::create(1, {0, 0}, 50, 1);
          },
          [] {
              return MoveBy::create(1, {100, 0});
          }},
         {50, 50},
         {100, 0}},
        {"two moves of different lengths",
         {[] {
              return MoveBy::create(1, {100, 0});
          },
          [] {
              // This move is over at frame 30, so all of its 50 is in the half value and stays in
              // the end value.
              return MoveBy::create(0.5, {0, 50});
          }},
         {50, 50},
         {100, 50}},
        {"move to under a move by",
         {[] {
              // The distance is measured at the start, 200 to the right, and added step by step.
              // The node therefore ends at (300, 150), not on the target itself.
              return MoveTo::create(1, {300, 100});
          },
          [] {
              return MoveBy::create(1, {0, 50});
          }},
         {100, 25},
         {200, 50}},
        {"jump to with a jump in place",
         {[] {
              return JumpTo::create(1, {100, 200}, 0, 0);
          },
          [] {
              // Two jumps in 1 s means the first has landed at half time, so only the 50 from the
              // other action shows there.
              return JumpBy::create(1, {0, 0}, 20, 2);
          }},
         {0, 50},
         {0, 100}},
        {"a flip like spawn on a moving node",
         {[] {
              // Done after 12 frames with its jumps back at height 0, so it leaves no trace in the
              // position: -30 and -60 come from the move alone.
              return Spawn::create(
                  {ScaleTo::create(0.2, 0), JumpBy::create(0.2, {0, 0}, 10, 3), RotateBy::create(0.2, 180)});
          },
          [] {
              return MoveBy::create(1, {-60, 0});
          }},
         {-30, 0},
         {-60, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Node* n = Node::create();
        n->setPosition(100, 100);
        scene->addChild(n);
        for (const auto& make : c.actions) n->runAction(make());
        step(30);
        EXPECT_NEAR(n->getPositionX(), 100 + c.half.x, 1e-3);
        EXPECT_NEAR(n->getPositionY(), 100 + c.half.y, 1e-3);
        step(30);
        EXPECT_NEAR(n->getPositionX(), 100 + c.end.x, 1e-3);
        EXPECT_NEAR(n->getPositionY(), 100 + c.end.y, 1e-3);
        // Frame 60 both applies the last bit of movement and removes the finished actions.
        EXPECT_EQ(n->numberOfRunningActions(), 0u);
    }
}

// A shake (a repeated move back and forth) under a drag: the node follows the
// finger and shakes around it.
TEST_F(ActionStacking, AShakeUnderADragFollowsTheDrag) {
    // One round trip takes 0.1 s, or 6 frames, and ten of them fill the 60 frames of the loop
    // below.
    auto* shake = Repeat::create(Sequence::create({MoveBy::create(0.05, {5, 0}), MoveBy::create(0.05, {-5, 0})}), 10);
    node->runAction(shake);
    Vec2 finger(100, 100);
    for (int frame = 1; frame <= 60; ++frame) {
        step();
        // The offset the shake should add at this frame: up 5 over 3 frames, down over the next 3.
        int phase = frame % 6;
        // Frame 1 gives 5 * 1 / 3 = 1.67, frame 3 gives 5, frame 4 gives 5 * 2 / 3 = 3.33 and
        // frame 6 (phase 0) gives 0.
        float offset = phase <= 3 ? 5.0f * phase / 3 : 5.0f * (6 - phase) / 3;
        EXPECT_NEAR(node->getPositionX(), finger.x + offset, 1e-3) << "frame " << frame;
        EXPECT_NEAR(node->getPositionY(), finger.y, 1e-3);
        // The drag moves the node by hand between frames, as a touch handler does.
        finger += Vec2(3, 1);
        // Added to the current position so that the shake's offset stays in it. Setting the node
        // to the finger after frame 3 would drop the +5, and the way back would then leave it 5 to
        // the left.
        node->setPosition(node->getPosition() + Vec2(3, 1));
    }
    EXPECT_EQ(node->numberOfRunningActions(), 0u);
}

// These actions write a value computed from their own start, so nothing adds up. The second one is
// started later and stepped later, and its value is what remains after every frame.
TEST_F(ActionStacking, AbsoluteActionsOfOneKindTheLastSteppedWins) {
    struct Case {
        const char* name;
        std::function<Action*()> first, second;
        std::function<float(Node*)> read;
        // What the second action would give on its own after t seconds, with t running from 1/60
        // to 1.
        std::function<float(double t)> secondValue;
        // The fade case needs half a unit more because opacity is a whole byte: after one frame
        // 100 + 155 / 60 = 102.58 can only be stored as 103.
        double tolerance = 1e-3;
    };
    const Case cases[] = {
        {"scale", [] { return ScaleTo::create(1, 2); }, [] { return ScaleTo::create(1, 3); },
         [](Node* n) { return n->getScaleX(); }, [](double t) { return static_cast<float>(1 + 2 * t); }},
        {"scale by and to", [] { return ScaleBy::create(1, 4); }, [] { return ScaleTo::create(1, 0); },
         [](Node* n) { return n->getScaleY(); }, [](double t) { return static_cast<float>(1 - t); }},
        {"rotate", [] { return RotateTo::create(1, 90); }, [] { return RotateBy::create(1, -90); },
         [](Node* n) { return n->getRotation(); }, [](double t) { return static_cast<float>(-90 * t); }},
        {"fade", [] { return FadeTo::create(1, 0); }, [] { return FadeIn::create(1); },
         [](Node* n) { return static_cast<float>(n->getOpacity()); },
         [](double t) { return static_cast<float>(100 + 155 * t); }, 0.5 + 1e-3},
        {"within a spawn",
         [] {
             // Both scales run under one action here, so the order in the list decides: the path
             // is 1 + 2t towards 3, not 5. The delay in the second slot touches no property.
             return Spawn::create({ScaleTo::create(1, 5), ScaleTo::create(1, 3)});
         },
         [] { return DelayTime::create(1); }, [](Node* n) { return n->getScaleX(); },
         [](double t) { return static_cast<float>(1 + 2 * t); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Node* n = Node::create();
        // Gives FadeIn a way to go, from 100 to 255; a node starts at 255, where it would change
        // nothing.
        n->setOpacity(100);
        scene->addChild(n);
        n->runAction(c.first());
        n->runAction(c.second());
        for (int frame = 1; frame <= 60; ++frame) {
            step();
            EXPECT_NEAR(c.read(n), c.secondValue(frame / 60.0), c.tolerance) << "frame " << frame;
        }
    }
}

}  // namespace
}  // namespace eng_test
