// clone() gives an independent, unstarted copy (deep for compounds);
// reverse() undoes what the action did, where reversing is natural.
#include <functional>

#include "engine/nodes/sprite.h"
#include "tests/engine/actions/action_probe.h"

using namespace eng;

namespace eng_test {
namespace {

// A snapshot of the sprite properties that the actions in this file change. Tests compare two
// snapshots, either of two sprites in the same step or of one sprite before and after.
struct NodeState {
    Vec2 position;
    float scaleX, scaleY, rotation;
    uint8_t opacity;
    Color3B color;
    bool visible, flipX, flipY;
    // Compared by address, so two sprites match only when they show the same texture object.
    Texture2D* texture;

    static NodeState of(const Sprite* s) {
        // The values fill the fields by position. Keep this order in line with the declarations:
        // the scales and the rotation are all floats, so swapping two of them would still compile.
        return {s->getPosition(), s->getScaleX(), s->getScaleY(), s->getRotation(), s->getOpacity(),
                s->getColor(),    s->isVisible(), s->isFlipX(),   s->isFlipY(),     s->getTexture()};
    }
};

// Floats get a tolerance because interpolating and undoing in steps leaves rounding errors.
// Opacity, colour, flags and texture are compared exactly.
void expectSame(const NodeState& a, const NodeState& b, double tolerance = 1e-3) {
    EXPECT_NEAR(a.position.x, b.position.x, tolerance);
    EXPECT_NEAR(a.position.y, b.position.y, tolerance);
    EXPECT_NEAR(a.scaleX, b.scaleX, tolerance);
    EXPECT_NEAR(a.scaleY, b.scaleY, tolerance);
    EXPECT_NEAR(a.rotation, b.rotation, tolerance);
    EXPECT_EQ(a.opacity, b.opacity);
    EXPECT_EQ(a.color, b.color);
    EXPECT_EQ(a.visible, b.visible);
    EXPECT_EQ(a.flipX, b.flipX);
    EXPECT_EQ(a.flipY, b.flipY);
    EXPECT_EQ(a.texture, b.texture);
}

class CloneReverse : public ActionStage {
protected:
    Sprite* freshSprite() {
        // The position and colour differ from zero and from white, so a move or tint that wrongly
        // starts from a default value shows up. The red and green also leave room for the tints to
        // go both ways without hitting 0 or 255.
        Sprite* s = Sprite::create();
        s->setPosition(100, 100);
        s->setColor({200, 100, 0});
        scene->addChild(s);
        return s;
    }
};

Animation* twoFrames() {
    // Two pictures at 0.2 s, looped twice, last 0.8 s or 48 steps, with a change of picture at
    // steps 12, 24 and 36.
    return Animation::create({SpriteFrame::fromFile("clone_a.png"), SpriteFrame::fromFile("clone_b.png")}, 0.2, 2);
}

// Holds a factory instead of an action, because the clone test needs two separate instances of the
// same action: one to half-run and copy, and one to play fresh beside the copy.
struct Maker {
    const char* name;
    std::function<Action*()> make;
};

// Actions for the clone test, which checks just what is listed here; a new action type needs an
// entry to be covered. The finite ones last at most 0.5 s, except the 0.8 s animation, so the 45
// compared steps also show what the others leave behind.
std::vector<Maker> everyAction() {
    return {
        {"move by",
         [] {
             return MoveBy::create(0.5, {30, -20});
         }},
        {"move to",
         [] {
             return MoveTo::create(0.5, {0, 40});
         }},
        {"jump by",
         [] {
             return JumpBy::create(0.5, {30, 0}, 40, 2);
         }},
        {"jump to",
         [] {
             return JumpTo::create(0.5, {10, 10}, -20, 1);
         }},
        {"scale to", [] { return ScaleTo::create(0.5, 2, -1); }},
        {"scale by", [] { return ScaleBy::create(0.5, 3); }},
        {"rotate to", [] { return RotateTo::create(0.5, 200); }},
        {"rotate by", [] { return RotateBy::create(0.5, -45); }},
        {"fade in", [] { return FadeIn::create(0.5); }},
        {"fade out", [] { return FadeOut::create(0.5); }},
        {"fade to", [] { return FadeTo::create(0.5, 77); }},
        {"tint to",
         [] {
             return TintTo::create(0.5, {1, 2, 3});
         }},
        {"tint by", [] { return TintBy::create(0.5, -10, 20, 30); }},
        {"delay", [] { return DelayTime::create(0.5); }},
        {"show", [] { return Show::create(); }},
        {"hide", [] { return Hide::create(); }},
        {"place",
         [] {
             return Place::create({5, 6});
         }},
        {"flip x", [] { return FlipX::create(true); }},
        {"flip y", [] { return FlipY::create(true); }},
        {"call back", [] { return CallFuncN::create([](Node* n) { n->setRotation(n->getRotation() + 7); }); }},
        {"sequence",
         [] {
             // The instant sits between two intervals, so a clone has to keep its place in time:
             // it hides the sprite at 0.2 s, step 12.
             return Sequence::create({MoveBy::create(0.2, {5, 0}), Hide::create(), ScaleTo::create(0.2, 0)});
         }},
        {"spawn",
         [] {
             // The parts differ in length on purpose: the rotation ends at step 12 and the move at
             // step 24.
             return Spawn::create({MoveBy::create(0.4, {5, 0}), RotateBy::create(0.2, 90)});
         }},
        {"repeat",
         [] {
             // Four rounds of 0.1 s move the sprite 12 to the right in 24 steps, so a clone that
             // copied a used-up round count would fall short.
             return Repeat::create(JumpBy::create(0.1, {3, 0}, 5, 1), 4);
         }},
        {"repeat forever", [] { return RepeatForever::create(RotateBy::create(0.3, 30)); }},
        {"ease", [] { return EaseBackInOut::create(ScaleBy::create(0.5, 2)); }},
        {"rate ease",
         [] {
             return EaseInOut::create(MoveBy::create(0.5, {9, 9}), 3);
         }},
        {"elastic ease", [] { return EaseElasticOut::create(FadeTo::create(0.5, 0), 0.4); }},
        {"animate", [] { return Animate::create(twoFrames()); }},
        {"eased sequence of repeats",
         [] {
             return EaseSineIn::create(
                 Sequence::create({Repeat::create(MoveBy::create(0.1, {1, 1}), 3), FadeOut::create(0.2)}));
         }},
    };
}

TEST_F(CloneReverse, ACloneBehavesLikeTheOriginal) {
    LogCatcher quiet;  // stand-in pictures
    for (const Maker& m : everyAction()) {
        SCOPED_TRACE(m.name);
        Sprite* a = freshSprite();
        Sprite* b = freshSprite();
        Action* original = m.make();
        RefPtr<Action> held(original);  // instants end (and are let go) in the first step
        // Half-run the original first: the clone must not share its state.
        a->runAction(original);
        // Six steps are 0.1 s: a fifth of the way through a 0.5 s action, and one whole round of
        // the repeats with 0.1 s parts. The original now holds a target, a start value and elapsed
        // time that must not leak into the copy.
        step(6);
        Action* copy = original->clone();
        ASSERT_NE(copy, nullptr);
        EXPECT_NE(copy, original);
        // Compares the exact dynamic type. A subclass that forgot to override clone() would return
        // its base class, which a dynamic_cast to the base would let through.
        EXPECT_EQ(typeid(*copy), typeid(*original));
        a->stopAllActions();
        a->removeFromParent();
        // The clone of a half-run action plays like a brand-new one.
        a = freshSprite();
        // The yardstick is a newly made action on a new sprite. It starts in the same step as the
        // copy, so the two can be compared step by step and not just at the end.
        a->runAction(m.make());
        b->runAction(copy);
        // 45 steps are 0.75 s, enough to pass the end of the 0.5 s actions and catch a copy that
        // runs on or ends late.
        for (int frame = 0; frame < 45; ++frame) {
            step();
            expectSame(NodeState::of(a), NodeState::of(b));
        }
        a->removeFromParent();
        b->removeFromParent();
    }
}

TEST_F(CloneReverse, CompoundClonesAreDeep) {
    auto* move = MoveBy::create(1, {1, 0});
    auto* seq = Sequence::create({move, DelayTime::create(1)});
    auto* copy = seq->clone();
    // Sharing a child would let two running sequences overwrite each other's target and elapsed
    // time.
    EXPECT_NE(copy->actionAt(0), move);
    EXPECT_NE(dynamic_cast<MoveBy*>(copy->actionAt(0)), nullptr);
    auto* rep = Repeat::create(seq, 2);
    EXPECT_NE(rep->clone()->innerAction(), seq);
    auto* forever = RepeatForever::create(seq);
    EXPECT_NE(forever->clone()->innerAction(), seq);
    auto* ease = EaseBounceOut::create(seq);
    EXPECT_NE(ease->clone()->innerAction(), static_cast<ActionInterval*>(seq));
}

TEST_F(CloneReverse, AnActionFollowedByItsReverseLeavesTheNodeAsItWas) {
    struct Case {
        const char* name;
        std::function<FiniteTimeAction*()> make;
        // The sprite's opacity before the run. It has to be the value the fade starts from: fade
        // in goes 0 to 255 and its reverse ends at 0, so starting from 255 could not come back to
        // 255.
        uint8_t opacity;
    };
    const Case cases[] = {
        {"move by",
         [] {
             return MoveBy::create(1, {30, -20});
         },
         255},
        {"jump by",
         [] {
             return JumpBy::create(1, {30, 0}, 40, 2);
         },
         255},
        {"scale by per axis", [] { return ScaleBy::create(1, 2, 0.5f); }, 255},
        {"scale by negative", [] { return ScaleBy::create(1, -4); }, 255},
        {"rotate by", [] { return RotateBy::create(1, 270); }, 255},
        {"fade in", [] { return FadeIn::create(1); }, 0},
        {"fade out", [] { return FadeOut::create(1); }, 255},
        {"tint by", [] { return TintBy::create(1, -50, 20, 0); }, 255},
        {"delay", [] { return DelayTime::create(1); }, 255},
        {"flip x", [] { return FlipX::create(true); }, 255},
        {"hide", [] { return Hide::create(); }, 255},
        {"sequence",
         [] {
             return Sequence::create({MoveBy::create(0.5, {10, 0}), RotateBy::create(0.5, 90), Hide::create()});
         },
         255},
        {"spawn",
         [] {
             // The reverse has to delay the scale by 0.5 s so that it undoes the second half
             // first; the total stays 1 s.
             return Spawn::create({MoveBy::create(1, {100, 0}), ScaleBy::create(0.5, 2)});
         },
         255},
        {"repeat",
         [] {
             return Repeat::create(MoveBy::create(0.25, {10, 5}), 3);
         },
         255},
        {"back-in ease",
         [] {
             return EaseBackIn::create(MoveBy::create(1, {50, 0}));
         },
         255},
        {"rate ease", [] { return EaseIn::create(ScaleBy::create(1, 3), 2); }, 255},
        {"elastic ease over a sequence",
         [] {
             // The elastic curve passes 1 before it settles, so the sequence is driven beyond its
             // end and back again and must still finish exactly.
             return EaseElasticOut::create(
                 Sequence::create({MoveBy::create(0.5, {0, 40}), TintBy::create(0.5, 10, 10, 10)}));
         },
         255},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Sprite* s = freshSprite();
        s->setOpacity(c.opacity);
        // Taken after the opacity is set, since that value is part of what must come back.
        NodeState before = NodeState::of(s);
        FiniteTimeAction* forward = c.make();
        // The reverse is made before the forward action has run, so it can rely on the action's
        // parameters only, not on start values picked up from a target.
        FiniteTimeAction* back = forward->reverse();
        ASSERT_NE(back, nullptr);
        EXPECT_NEAR(back->duration(), forward->duration(), 1e-9);
        // Running both in one sequence also checks the handover: the reverse must read its start
        // values when its turn comes, not when the sequence starts.
        s->runAction(Sequence::create({forward, back}));
        stepUntilIdle(s);
        expectSame(NodeState::of(s), before);
        s->removeFromParent();
    }
}

TEST_F(CloneReverse, AReversedSpawnPlaysItsShorterPartsAtTheEnd) {
    Sprite* s = freshSprite();
    // Scale 2 and the stage position x = 100 stand for the end of the forward spawn, so the
    // reverse should finish at scale 1 and x = 0.
    s->setScale(2);
    s->runAction(Spawn::create({MoveBy::create(1, {100, 0}), ScaleBy::create(0.5, 2)})->reverse());
    step(15);
    EXPECT_FLOAT_EQ(s->getScaleX(), 2);
    // Step 45 is 0.75 s. The scale waited until 0.5 s and is now halfway through its own 0.5 s, so
    // it reads 1.5 on the way from 2 to 1.
    step(30);
    EXPECT_FLOAT_EQ(s->getScaleX(), 1.5f);
    step(15);
    EXPECT_FLOAT_EQ(s->getScaleX(), 1);
    EXPECT_FLOAT_EQ(s->getPositionX(), 0);
}

TEST_F(CloneReverse, ActionsWithoutANaturalReverseSaySo) {
    LogCatcher log;
    // An action with an absolute target does not know where it will start, so there is nothing to
    // go back to until it runs.
    EXPECT_EQ(MoveTo::create(1, {0, 0})->reverse(), nullptr);
    EXPECT_EQ(ScaleTo::create(1, 2)->reverse(), nullptr);
    EXPECT_EQ(FadeTo::create(1, 20)->reverse(), nullptr);
    // One part without a reverse makes the whole compound return null; a partial undo would leave
    // the node somewhere else.
    EXPECT_EQ(Sequence::create({MoveBy::create(1, {1, 0}), MoveTo::create(1, {0, 0})})->reverse(), nullptr);
    EXPECT_EQ(Spawn::create({RotateTo::create(1, 5)})->reverse(), nullptr);
    EXPECT_EQ(Repeat::create(TintTo::create(1, {0, 0, 0}), 2)->reverse(), nullptr);
    EXPECT_EQ(RepeatForever::create(JumpTo::create(1, {0, 0}, 1, 1))->reverse(), nullptr);
    EXPECT_TRUE(log.contains("no reverse"));
    // A scale by 0 cannot be undone: the axis is left alone, and that is logged.
    auto* undo = ScaleBy::create(1, 0, 2)->reverse();
    EXPECT_TRUE(log.contains("scale by 0"));
    Sprite* s = freshSprite();
    s->runAction(undo);
    step(60);
    EXPECT_FLOAT_EQ(s->getScaleX(), 1);
    // The y factor 2 becomes 1/2, while x keeps its factor of 1 because 1/0 has no usable value.
    EXPECT_FLOAT_EQ(s->getScaleY(), 0.5f);
}

}  // namespace
}  // namespace eng_test
