// Exact time: an action run at clock t ends in the frame whose clock reaches
// t + duration (within a microsecond), whenever and however it was started.
#include <cmath>
#include <functional>

#include "engine/director/director.h"
#include "engine/nodes/sprite.h"
#include "tests/engine/actions/action_probe.h"

using namespace eng;

namespace eng_test {
namespace {

// One pass lasts three times delay, so threeFrames(0.25, 2) makes an animation of 0.25 * 3 * 2 =
// 1.5 s.
Animation* threeFrames(double delay, unsigned loops) {
    std::vector<SpriteFrame> frames;
    for (int i = 0; i < 3; ++i) frames.push_back(SpriteFrame::fromFile("timing_frame_" + std::to_string(i) + ".png"));
    return Animation::create(frames, delay, loops);
}

// The duration is written out by hand and not read from the action, so an action that works out
// its own length wrongly is noticed. make is called once for each start mode, which gives every
// run its own action.
struct TimingCase {
    const char* name;
    double duration;
    std::function<Action*()> make;
};

// Lengths on and off the 1/60 s grid are mixed on purpose. The 1000 rounds of 0.01 s have to fit
// in 600 frames, so a single frame must be able to finish one round and carry the rest of its time
// into the next.
const TimingCase kCases[] = {
    {"move by 1 s", 1.0,
     [] {
         return MoveBy::create(1.0, {10, 0});
     }},
    {"move to 0.5 s", 0.5,
     [] {
         return MoveTo::create(0.5, {0, 0});
     }},
    {"delay 2 s", 2.0, [] { return DelayTime::create(2.0); }},
    {"jump 0.75 s", 0.75,
     [] {
         return JumpBy::create(0.75, {0, 0}, 20, 2);
     }},
    {"scale 0.1 s", 0.1, [] { return ScaleTo::create(0.1, 2); }},
    {"rotate 1/3 s", 1.0 / 3, [] { return RotateBy::create(1.0 / 3, 90); }},
    {"fade 0.51 s (off the frame grid)", 0.51, [] { return FadeTo::create(0.51, 0); }},
    {"tint 0.25 s", 0.25,
     [] {
         return TintTo::create(0.25, {0, 0, 0});
     }},
    {"delay 100 s", 100.0, [] { return DelayTime::create(100.0); }},
    {"sequence with an instant part", 1.0,
     [] {
         // The parts end at 0.25, 0.25, 0.75 and 1 s. The call takes no time and must not cost a
         // frame, or the sequence would end after frame 60.
         return Sequence::create(
             {MoveBy::create(0.25, {1, 0}), CallFunc::create([] {}), DelayTime::create(0.5), ScaleTo::create(0.25, 2)});
     }},
    {"spawn padded", 1.0,
     [] {
         // A spawn lasts as long as its longest part, here 1 s; the short delay must not end it
         // early.
         return Spawn::create({MoveBy::create(1, {5, 0}), DelayTime::create(0.3)});
     }},
    {"repeat 3 of 1/3 s", 1.0,
     [] {
         // Three times 1/3 s is 20 + 20 + 20 frames. A rounding error in the sum must not push the
         // end into frame 61.
         return Repeat::create(MoveBy::create(1.0 / 3, {1, 0}), 3);
     }},
    {"repeat 7 of delay and call", 0.7,
     [] {
         return Repeat::create(Sequence::create({DelayTime::create(0.1), CallFunc::create([] {})}), 7);
     }},
    {"repeat 1000 of 0.01 s (off the grid)", 10.0, [] { return Repeat::create(DelayTime::create(0.01), 1000); }},
    {"back-out ease", 1.0,
     [] {
         // Easing bends the progress, not the length, so the action still takes 1 s although the
         // node overshoots on the way.
         return EaseBackOut::create(MoveBy::create(1, {10, 0}));
     }},
    {"elastic in-out over a sequence", 1.0,
     [] {
         // Elastic progress swings below 0 and above 1, and the sequence inside must take that
         // without ending early or late.
         return EaseElasticInOut::create(Sequence::create({MoveBy::create(0.5, {1, 0}), MoveBy::create(0.5, {1, 0})}));
     }},
    {"animate 3 frames x 0.25 s x 2 loops", 1.5, [] { return Animate::create(threeFrames(0.25, 2)); }},
    {"call-back", 0.0, [] { return CallFunc::create([] {}); }},
    {"empty sequence", 0.0, [] { return Sequence::create({}); }},
    {"repeat 5 of an instant", 0.0, [] { return Repeat::create(Show::create(), 5); }},
};

// The moments differ in what the director is doing when runAction is called; the trace prints them
// as 0 to 3.
enum class StartMode { BeforeFirstFrame, BetweenFrames, InsideTimer, InsideActionPass };

class ActionTiming : public ActionStage {};

TEST_F(ActionTiming, EndsInTheFrameThatReachesStartPlusDuration) {
    LogCatcher quiet;  // stand-in pictures log
    const StartMode modes[] = {StartMode::BeforeFirstFrame, StartMode::BetweenFrames, StartMode::InsideTimer,
                               StartMode::InsideActionPass};
    for (const TimingCase& c : kCases) {
        for (StartMode mode : modes) {
            SCOPED_TRACE(std::string(c.name) + ", start mode " + std::to_string(static_cast<int>(mode)));
            Sprite* target = Sprite::create();
            scene->addChild(target);
            // Below zero means not started yet. Two of the modes start the action from a later
            // frame, and the loop after the switch steps until the clock value has been filled in.
            double startClock = -1;
            auto start = [&] {
                // Read right before runAction, so the test and the action count from the same
                // clock value.
                startClock = Director::shared().totalTime();
                target->runAction(c.make());
            };
            switch (mode) {
                case StartMode::BeforeFirstFrame:
                    start();
                    break;
                case StartMode::BetweenFrames:
                    step(7);
                    start();
                    break;
                case StartMode::InsideTimer:
                    // Timers run after the actions of a frame, so the new action gets its first
                    // step in the following frame.
                    target->scheduleOnce(
                        "start", [&](float) { start(); }, 0.2f);
                    break;
                case StartMode::InsideActionPass:
                    // The action is added while the director is stepping actions. If it were also
                    // stepped in this same pass, it would end one frame too early.
                    target->runAction(Sequence::create({DelayTime::create(0.1), CallFunc::create(start)}));
                    break;
            }
            while (startClock < 0) step();
            // Even an action of no length is still waiting here: runAction leaves it to the next
            // frame, hence the minimum of one frame below.
            ASSERT_GE(target->numberOfRunningActions(), 1u);
            uint64_t startFrame = frame();
            stepUntilIdle(target);
            // For 0.51 s this is ceil(30.59994) = 31 frames, for 0.1 s ceil(5.99994) = 6. The
            // microsecond keeps a product that lands a hair above 6 from being rounded up to 7.
            double expectedFrames = std::max(1.0, std::ceil((c.duration - 1e-6) * 60));
            EXPECT_EQ(frame() - startFrame, static_cast<uint64_t>(expectedFrames));
            // The clock at the end has reached start + duration, and the frame before had not.
            double endClock = Director::shared().totalTime();
            EXPECT_GE(endClock, startClock + c.duration - 1e-6);
            // An action of no length ends one frame after its start although its time was reached
            // at once, so the check on the frame before cannot hold for it.
            if (c.duration > 0) {
                EXPECT_LT(endClock - kFrame, startClock + c.duration - 1e-6);
            }
            target->removeFromParent();
        }
    }
}

}  // namespace
}  // namespace eng_test
