// What each interval and instant action does to its node, half way and at the
// end, including zero and negative scales, the shorter way round for
// rotations, and clamping of bytes when eases overshoot.
#include <cmath>
#include <functional>

#include "engine/nodes/sprite.h"
#include "tests/engine/actions/action_probe.h"

using namespace eng;

namespace eng_test {
namespace {

// Puts a node in a known state, runs one action on it, advances a set number of frames at 60 to
// the second and compares the property with worked-out values. Most tests walk a table whose cases
// share one target, so each case sets its starting value first and relies on the previous action
// having run out. Checks on the way allow a small tolerance where the value is a float, while end
// values are mostly compared exactly. Nodes that lack the property an action needs are tried as
// well, and there a log message is expected.
class ActionProperties : public ActionStage {};

// ScaleTo blends from the scale the node has to the given one, and ScaleBy to the starting scale
// times its factors. By (0.5, 3) of 2 therefore ends at (1, 6) and passes (1.5, 4) half way. A
// blend that multiplied step by step would miss these midpoints and could not pass through 0 to a
// mirrored scale.
TEST_F(ActionProperties, ScaleToAndScaleBy) {
    struct Case {
        const char* name;
        Vec2 initial;
        // A factory rather than an action, so that each action is created just before it runs and
        // not when the table is built.
        std::function<Action*()> make;
        Vec2 mid, end;
    };
    const Case cases[] = {
        {"to 2", {1, 1}, [] { return ScaleTo::create(1, 2); }, {1.5f, 1.5f}, {2, 2}},
        {"to (0, -1)", {1, 1}, [] { return ScaleTo::create(1, 0, -1); }, {0.5f, 0}, {0, -1}},
        {"to 0 from 2", {2, 2}, [] { return ScaleTo::create(1, 0); }, {1, 1}, {0, 0}},
        {"to 1 from mirrored", {-1, 1}, [] { return ScaleTo::create(1, 1); }, {0, 1}, {1, 1}},
        {"by 2 of (1, -1)", {1, -1}, [] { return ScaleBy::create(1, 2); }, {1.5f, -1.5f}, {2, -2}},
        {"by (0.5, 3) of 2", {2, 2}, [] { return ScaleBy::create(1, 0.5f, 3); }, {1.5f, 4}, {1, 6}},
        {"by -1", {1, 1}, [] { return ScaleBy::create(1, -1); }, {0, 0}, {-1, -1}},
        {"by 0 of 3", {3, 3}, [] { return ScaleBy::create(1, 0); }, {1.5f, 1.5f}, {0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        node->setScale(c.initial.x, c.initial.y);
        node->runAction(c.make());
        step(30);
        EXPECT_NEAR(node->getScaleX(), c.mid.x, 1e-5);
        EXPECT_NEAR(node->getScaleY(), c.mid.y, 1e-5);
        step(30);
        // The next case reuses this node, so an action still running here would go on writing the
        // scale during that case.
        EXPECT_EQ(node->numberOfRunningActions(), 0u);
        // Compared exactly, unlike the midpoint: the action has to land on its target, without a
        // rounding remainder from the blend.
        EXPECT_EQ(node->getScaleX(), c.end.x);
        EXPECT_EQ(node->getScaleY(), c.end.y);
    }
}

// Distance between two angles on the circle, from 0 to 180, ignoring whole turns. For 10 and 350
// the difference is 340, and the smaller of 340 and 20 is 20; for 315 and -45 it is 360, which
// folds to 0.
double angularDistance(double a, double b) {
    double d = std::fmod(std::fabs(a - b), 360.0);
    return std::min(d, 360 - d);
}

// The difference is reduced to at most half a turn before blending. From 720 to 90 it is -630,
// which is +90 after two whole turns, so half way the node shows 45. From -400 to 0 it becomes
// +40, giving -380 half way, the same angle as -20. At exactly 180 the two ways are equally long,
// and the case from 0 to 180 fixes the choice: through 90, not -90.
TEST_F(ActionProperties, RotateToTakesTheShorterWayAndEndsOnTheAngle) {
    struct Case {
        float from, to;
        double mid;  // as an angle, up to whole turns
    };
    const Case cases[] = {
        {0, 90, 45},      {0, 270, -45}, {350, 10, 0}, {10, 350, 0},   {720, 90, 45},
        {-90, 180, -135}, {0, 180, 90},  {45, 45, 45}, {-400, 0, -20}, {170, -170, 180},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.from << " to " << c.to);
        node->setRotation(c.from);
        node->runAction(RotateTo::create(1, c.to));
        step(30);
        EXPECT_NEAR(angularDistance(node->getRotation(), c.mid), 0, 1e-3) << node->getRotation();
        step(30);
        // The stored number must be the one asked for, not merely the same angle. Going from 0 to
        // 270 the short way covers -90 degrees, yet the rotation has to read 270 at the end.
        EXPECT_EQ(node->getRotation(), c.to);
    }
}

// A relative turn is taken as given, with no shorter way and no folding into one turn: half of
// -450 added to 30 is -195, and all of it is -420.
TEST_F(ActionProperties, RotateByAddsDegreesClockwise) {
    node->setRotation(30);
    node->runAction(RotateBy::create(1, -450));
    step(30);
    EXPECT_FLOAT_EQ(node->getRotation(), -195);
    step(30);
    EXPECT_FLOAT_EQ(node->getRotation(), -420);
}

// Values between the ends are rounded to the nearest byte, not cut off: a third of the way from
// 200 to 100 is 166.67 and shows as 167, while from 200 to 255 it is 218.33 and shows as 218. The
// last case also shows that FadeIn starts from the opacity the node has rather than from 0.
TEST_F(ActionProperties, FadesMoveTheOpacityByte) {
    struct Case {
        const char* name;
        uint8_t initial;
        std::function<Action*()> make;
        uint8_t third, end;  // a third of the way, and at the end
    };
    const Case cases[] = {
        {"fade in", 0, [] { return FadeIn::create(1); }, 85, 255},
        {"fade out", 255, [] { return FadeOut::create(1); }, 170, 0},
        {"fade to 100 from 200", 200, [] { return FadeTo::create(1, 100); }, 167, 100},
        {"fade to 150 from 150", 150, [] { return FadeTo::create(1, 150); }, 150, 150},
        {"fade in from 200", 200, [] { return FadeIn::create(1); }, 218, 255},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        node->setOpacity(c.initial);
        node->runAction(c.make());
        // Twenty of sixty frames. A third gives fractions that tell rounding from truncation.
        step(20);
        EXPECT_EQ(node->getOpacity(), c.third);
        step(40);
        EXPECT_EQ(node->getOpacity(), c.end);
    }
}

// Overshooting eases push the value past the byte's range: it must clamp, not wrap.
TEST_F(ActionProperties, BytesClampWhenEasedTimeOvershoots) {
    struct Case {
        const char* name;
        uint8_t initialOpacity;
        std::function<Action*()> make;
        uint8_t floor, ceiling;  // every frame stays within
    };
    // The targets lie at the edges of the byte, so any overshoot leaves its range: above 255 in
    // the first case, below 0 in the last. The back-in-out ease leaves it at both ends of the
    // fade.
    const Case cases[] = {
        {"back-out fade to 255 from 200", 200, [] { return EaseBackOut::create(FadeTo::create(1, 255)); }, 200, 255},
        {"back-in fade out", 255, [] { return EaseBackIn::create(FadeOut::create(1)); }, 0, 255},
        {"back-in-out fade in", 0, [] { return EaseBackInOut::create(FadeIn::create(1)); }, 0, 255},
        {"elastic-out fade to 0", 10, [] { return EaseElasticOut::create(FadeTo::create(1, 0)); }, 0, 10},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        node->setOpacity(c.initialOpacity);
        node->runAction(c.make());
        // Starts at the initial opacity so that the very first frame is checked for a jump too.
        // Where the allowed range is 0 to 255 the two bounds hold for any byte, and only this
        // comparison can reveal a wrap.
        uint8_t previous = c.initialOpacity;
        // Checked after every frame, because an overshoot lasts a few frames and leaves no trace
        // in the end value.
        for (int i = 0; i < 60; ++i) {
            step();
            uint8_t o = node->getOpacity();
            EXPECT_GE(o, c.floor);
            EXPECT_LE(o, c.ceiling);
            // A wrap shows as a jump across the whole range.
            EXPECT_LT(std::abs(int(o) - int(previous)), 128) << "frame " << i + 1;
            previous = o;
        }
    }
    // The clamp is exact at the edges: the back-in fade out sits at 255 while t is below 0.
    node->setOpacity(255);
    node->runAction(EaseBackIn::create(FadeOut::create(1)));
    step(10);
    EXPECT_EQ(node->getOpacity(), 255);
}

TEST_F(ActionProperties, TintsMoveEachChannelAndClamp) {
    struct Case {
        const char* name;
        Color3B initial;
        std::function<Action*()> make;
        Color3B mid, end;
    };
    const Case cases[] = {
        {"tint to",
         {255, 255, 255},
         [] {
             return TintTo::create(1, {0, 128, 255});
         },
         {128, 192, 255},
         {0, 128, 255}},
        {"tint by, clamped",
         {50, 250, 0},
         [] { return TintBy::create(1, -100, 50, 300); },
         {0, 255, 150},
         {0, 255, 255}},
        {"tint by, negative",
         {200, 100, 10},
         [] { return TintBy::create(1, -200, -50, 0); },
         {100, 75, 10},
         {0, 50, 10}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        node->setColor(c.initial);
        node->runAction(c.make());
        step(30);
        EXPECT_EQ(node->getColor(), c.mid);
        step(30);
        EXPECT_EQ(node->getColor(), c.end);
    }
    // Elastic overshoot on white: stays white instead of wrapping to black.
    node->setColor({0, 0, 0});
    node->runAction(EaseElasticOut::create(TintTo::create(1, {255, 255, 255})));
    for (int i = 0; i < 60; ++i) {
        step();
        // The first eleven frames are left out because red is still climbing from 0, where a low
        // value proves nothing.
        if (i > 10) {
            // The limit is below 255 because the elastic ease also swings back under its target
            // before it settles.
            EXPECT_GT(node->getColor().r, 200) << "frame " << i + 1;
        }
    }
    EXPECT_EQ(node->getColor(), (Color3B{255, 255, 255}));
}

// A jump adds an arch of 4 * height * f * (1 - f) to the straight move, f being the fraction of
// the current jump. With height 50 a quarter of the way gives 37.5 and the middle gives 50. With
// two jumps of height 10, a quarter of the time is the top of the first and half the time is the
// landing between them.
TEST_F(ActionProperties, JumpsAndMoves) {
    struct Case {
        const char* name;
        std::function<Action*()> make;
        Vec2 quarter, half, end;  // offsets from the start (100, 100)
    };
    const Case cases[] = {
        {"move by",
         [] {
             return MoveBy::create(1, {100, -40});
         },
         {25, -10},
         {50, -20},
         {100, -40}},
        {"move to",
         [] {
             // MoveTo names a destination, so from (100, 100) the offset is (200, -100).
             return MoveTo::create(1, {300, 0});
         },
         {50, -25},
         {100, -50},
         {200, -100}},
        {"one jump",
         [] {
             return JumpBy::create(1, {100, 0}, 50, 1);
         },
         {25, 37.5f},
         {50, 50},
         {100, 0}},
        {"zero jumps is a straight move",
         [] {
             return JumpBy::create(1, {100, 40}, 30, 0);
         },
         {25, 10},
         {50, 20},
         {100, 40}},
        {"zero jumps in place stays",
         [] {
             return JumpBy::create(1, {0, 0}, 30, 0);
         },
         {0, 0},
         {0, 0},
         {0, 0}},
        {"negative height dips",
         [] {
             return JumpBy::create(1, {0, 0}, -20, 1);
         },
         {0, -15},
         {0, -20},
         {0, 0}},
        {"two jumps",
         [] {
             return JumpBy::create(1, {0, 0}, 10, 2);
         },
         {0, 10},
         {0, 0},
         {0, 0}},
        {"jump to",
         [] {
             return JumpTo::create(1, {200, 100}, 50, 1);
         },
         {25, 37.5f},
         {50, 50},
         {100, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        node->setPosition(100, 100);
        node->runAction(c.make());
        // The three steps add up to 15, 30 and 60 frames.
        step(15);
        EXPECT_NEAR(node->getPositionX(), 100 + c.quarter.x, 1e-3);
        EXPECT_NEAR(node->getPositionY(), 100 + c.quarter.y, 1e-3);
        step(15);
        EXPECT_NEAR(node->getPositionX(), 100 + c.half.x, 1e-3);
        EXPECT_NEAR(node->getPositionY(), 100 + c.half.y, 1e-3);
        step(30);
        EXPECT_EQ(node->getPosition(), Vec2(100 + c.end.x, 100 + c.end.y));
    }
}

// The smallest node that a progress action can drive: the percentage is reached through the
// ProgressTarget interface, not through Node.
class FakeBar : public Node, public ProgressTarget {
public:
    float percentage() const override { return percent_; }
    void setPercentage(float p) override { percent_ = p; }

private:
    // Not 0, so that ProgressTo is seen to start from the current value: from 20 to 80 the middle
    // is 50, whereas from 0 it would be 40.
    float percent_ = 20;
};

TEST_F(ActionProperties, ProgressActionsDriveAProgressTarget) {
    auto* bar = make<FakeBar>();
    scene->addChild(bar);
    bar->runAction(Sequence::create({ProgressTo::create(1, 80), ProgressFromTo::create(1, 100, 0)}));
    step(30);
    EXPECT_FLOAT_EQ(bar->percentage(), 50);
    step(29);
    EXPECT_NEAR(bar->percentage(), 79, 1e-3);
    step();  // the first part ends at 80 and the second starts from 100 in the same step
    EXPECT_FLOAT_EQ(bar->percentage(), 100);
    step(30);
    EXPECT_NEAR(bar->percentage(), 50, 1e-3);
    step(30);
    EXPECT_FLOAT_EQ(bar->percentage(), 0);

    LogCatcher log;
    // A plain node is no ProgressTarget. The action reports this in the log and must still finish
    // and leave the node.
    node->runAction(ProgressTo::create(0.5, 10));
    step(40);
    EXPECT_TRUE(log.contains("shows no percentage"));
    EXPECT_EQ(node->numberOfRunningActions(), 0u);
}

// The order of the cases matters, since all act on one sprite and each condition must be false
// before its action runs. Show needs the preceding hide, unflip x needs flip x, and flip x expects
// flip y not to have happened yet.
TEST_F(ActionProperties, InstantActions) {
    Sprite* sprite = Sprite::create();
    scene->addChild(sprite);
    Node* seen = nullptr;
    struct Case {
        const char* name;
        std::function<Action*()> make;
        std::function<bool()> holds;
    };
    const Case cases[] = {
        {"hide", [] { return Hide::create(); }, [&] { return !sprite->isVisible(); }},
        {"show", [] { return Show::create(); }, [&] { return sprite->isVisible(); }},
        {"place",
         [] {
             return Place::create({7, -3});
         },
         [&] { return sprite->getPosition() == Vec2(7, -3); }},
        {"flip x", [] { return FlipX::create(true); }, [&] { return sprite->isFlipX() && !sprite->isFlipY(); }},
        {"flip y", [] { return FlipY::create(true); }, [&] { return sprite->isFlipY(); }},
        {"unflip x", [] { return FlipX::create(false); }, [&] { return !sprite->isFlipX(); }},
        {"call back with node", [&] { return CallFuncN::create([&](Node* n) { seen = n; }); },
         [&] { return seen == sprite; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        sprite->runAction(c.make());
        EXPECT_FALSE(c.holds()) << "instant actions wait for the next step";
        step();
        EXPECT_TRUE(c.holds());
        EXPECT_EQ(sprite->numberOfRunningActions(), 0u);
    }

    LogCatcher log;
    // A plain node has nothing to flip, so the action must log this instead of treating the node
    // as a sprite.
    node->runAction(FlipX::create(true));
    step();
    EXPECT_TRUE(log.contains("not a sprite"));
}

}  // namespace
}  // namespace eng_test
