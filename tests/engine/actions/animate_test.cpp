// Frame animations on sprites: each frame at its time, loops, restoring the
// sprite's own frame, endless loop counts, reverse, and bad input.
#include "engine/media/texture_cache.h"
#include "engine/nodes/sprite.h"
#include "tests/engine/actions/action_probe.h"

using namespace eng;

namespace eng_test {
namespace {

// The sprite starts on anim_own.png, and frames holds three other pictures for the animations.
// Tests run an Animate on the sprite, advance time with step() and compare shown() with an index
// they work out. One step is 1/60 s, so a 0.25 s frame lasts 15 steps and a 0.1 s frame lasts 6.
class AnimateTest : public ActionStage {
protected:
    void SetUp() override {
        // The base goes first because the lines below use scene, which this class does not set up
        // itself.
        ActionStage::SetUp();
        sprite = Sprite::create("anim_own.png");
        scene->addChild(sprite);
        for (int i = 0; i < 3; ++i) frames.push_back(SpriteFrame::fromFile("anim_" + std::to_string(i) + ".png"));
    }
    // Index of the frame on show, -1 for the sprite's own picture, -2 for anything else.
    int shown() const {
        for (size_t i = 0; i < frames.size(); ++i) {
            if (sprite->isFrameDisplayed(frames[i])) return static_cast<int>(i);
        }
        // Keeping -2 apart from -1 makes a wrong picture fail where the sprite's own one is
        // expected.
        return sprite->getTexture() == TextureCache::shared().find("anim_own.png") ? -1 : -2;
    }

    // As a member it exists before SetUp() runs, so it also catches what loading the pictures
    // logs.
    LogCatcher log;  // stand-in pictures log their names
    Sprite* sprite = nullptr;
    std::vector<SpriteFrame> frames;
};

TEST_F(AnimateTest, EachFrameShowsInTheFrameThatReachesItsTime) {
    for (bool restore : {false, true}) {
        SCOPED_TRACE(restore ? "restoring" : "not restoring");
        // The round without restoring leaves frame 2 on the sprite, so its own picture must be put
        // back before the next round.
        sprite->setDisplayImage("anim_own.png");
        Animation* animation = Animation::create(frames, 0.25, 2);
        animation->setRestoreOriginalFrame(restore);
        sprite->runAction(Animate::create(animation));
        EXPECT_EQ(shown(), -1) << "nothing changes before the first step";
        for (int frame = 1; frame <= 89; ++frame) {
            step();
            // Integer division picks the frame: steps 1 to 14 give 0, step 15 gives 1, and step 45
            // wraps to 0 for the second loop.
            ASSERT_EQ(shown(), (frame / 15) % 3) << "frame " << frame;
        }
        step();  // 1.5 s: the end
        EXPECT_EQ(sprite->numberOfRunningActions(), 0u);
        EXPECT_EQ(shown(), restore ? -1 : 2);
    }
}

TEST_F(AnimateTest, StoppingEarlyRestoresTheOriginalFrame) {
    Animation* animation = Animation::create(frames, 0.1, 1);
    animation->setRestoreOriginalFrame(true);
    sprite->runAction(Animate::create(animation));
    // Eight steps at 6 per frame land in the second frame, well before the end at step 18.
    step(8);
    EXPECT_EQ(shown(), 1);
    sprite->stopAllActions();
    EXPECT_EQ(shown(), -1);
    EXPECT_EQ(sprite->getContentSize(), TextureCache::shared().find("anim_own.png")->contentSize());
}

// A picture pair blinking at 0.25 s per frame, then a 3 s pause, forever.
TEST_F(AnimateTest, ALoopWithAPauseRepeatedForever) {
    auto* animation = Animation::createWithFiles({"anim_0.png", "anim_own.png"}, 0.25);
    ASSERT_EQ(animation->frames().size(), 2u);
    sprite->runAction(RepeatForever::create(Sequence::create({Animate::create(animation), DelayTime::create(3)})));
    struct Expect {
        int frame;
        int shown;
    };
    // One round is 30 steps of blinking plus 180 of pause. Steps 30 to 209 hold the last picture,
    // step 210 shows the first one again, and 2100 starts the eleventh round.
    const Expect expects[] = {{1, 0},   {14, 0},  {15, -1},  {29, -1}, {30, -1},  {209, -1},
                              {210, 0}, {224, 0}, {225, -1}, {420, 0}, {435, -1}, {2100, 0}};
    int at = 0;
    for (const Expect& e : expects) {
        step(e.frame - at);
        at = e.frame;
        EXPECT_EQ(shown(), e.shown) << "frame " << e.frame;
    }
}

TEST_F(AnimateTest, AnEndlessLoopCountKeepsCycling) {
    auto* animate = Animate::create(Animation::create({frames[0], frames[1]}, 0.1, 4294967295u));
    // The length is about 859 million seconds. A float would round it to 858993472, 13 s off, so
    // the tolerance of 1 demands double precision.
    EXPECT_NEAR(animate->duration(), 0.2 * 4294967295.0, 1);
    sprite->runAction(animate);
    for (int frame = 1; frame <= 1200; ++frame) {
        step();
        ASSERT_EQ(shown(), (frame / 6) % 2) << "frame " << frame;
    }
    EXPECT_EQ(sprite->numberOfRunningActions(), 1u);
}

TEST_F(AnimateTest, TheReversePlaysTheFramesBackwards) {
    auto* animation = Animation::create(frames, 0.25);
    sprite->runAction(Animate::create(animation)->reverse());
    const int expected[] = {2, 1, 0};
    for (int i = 0; i < 3; ++i) {
        // The single first step starts the action; the next two checks fall on steps 16 and 31,
        // just inside the second and third frames.
        step(i == 0 ? 1 : 15);
        EXPECT_EQ(shown(), expected[i]) << "step " << i;
    }
}

TEST_F(AnimateTest, EasedTimeBeforeTheStartShowsTheFirstFrame) {
    // At t = 1/45 the back-in curve gives about -0.0008, so the frame index has to be held at 0
    // for times below the start.
    sprite->runAction(EaseBackIn::create(Animate::create(Animation::create(frames, 0.25))));
    step();
    EXPECT_EQ(shown(), 0);
    step(44);
    EXPECT_EQ(shown(), 2);
}

TEST_F(AnimateTest, BadInputIsLoggedAndHarmless) {
    EXPECT_EQ(Animate::create(nullptr), nullptr);
    EXPECT_TRUE(log.contains("no animation"));

    node->runAction(Animate::create(Animation::create(frames, 0.1)));
    EXPECT_TRUE(log.contains("not a sprite"));
    // The action has nothing to draw on but still takes its full 3 * 0.1 s, or 18 steps, so a
    // sequence around it would keep its timing.
    EXPECT_EQ(stepUntilIdle(node), 18);

    sprite->runAction(Animate::create(Animation::create()));
    EXPECT_TRUE(log.contains("no frames"));
    step();
    EXPECT_EQ(shown(), -1);

    auto* negative = Animation::create(frames, -1);
    EXPECT_EQ(negative->delayPerFrame(), 0);
    EXPECT_TRUE(log.contains("not usable"));
    sprite->runAction(Animate::create(negative));
    step();
    EXPECT_EQ(shown(), 2) << "a zero-length animation ends on its last frame";
}

}  // namespace
}  // namespace eng_test
