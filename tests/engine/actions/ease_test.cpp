// Ease curves (exact ends, standard values, mirror symmetry, overshoot) and the
// ease actions built on them (right curve per class, reverse, bad input).
#include <cmath>
#include <functional>
#include <typeinfo>

#include "tests/engine/actions/action_probe.h"

using namespace eng;

namespace eng_test {
namespace {

using Curve = std::function<double(double)>;

// A curve with a label for failure messages. It maps time to progress, normally 0 to 1 on both
// sides.
struct NamedCurve {
    const char* name;
    Curve f;
};

std::vector<NamedCurve> everyCurve() {
    using namespace curves;
    // Curves with a second parameter are wrapped in lambdas: a std::function taking one double
    // cannot fill in a default argument such as the elastic period.
    return {
        {"rate in 2", [](double t) { return rateIn(t, 2); }},
        {"rate out 2", [](double t) { return rateOut(t, 2); }},
        {"rate in-out 3", [](double t) { return rateInOut(t, 3); }},
        {"sine in", sineIn},
        {"sine out", sineOut},
        {"sine in-out", sineInOut},
        {"exponential in", exponentialIn},
        {"exponential out", exponentialOut},
        {"exponential in-out", exponentialInOut},
        {"back in", backIn},
        {"back out", backOut},
        {"back in-out", backInOut},
        {"bounce in", bounceIn},
        {"bounce out", bounceOut},
        {"bounce in-out", bounceInOut},
        {"elastic in", [](double t) { return elasticIn(t); }},
        {"elastic out", [](double t) { return elasticOut(t); }},
        {"elastic in-out", [](double t) { return elasticInOut(t); }},
        {"elastic out 0.45", [](double t) { return elasticOut(t, 0.45); }},
    };
}

// Compared without tolerance, because an eased action must land exactly on its target. The bare
// formulas do not all do that: the exponential 2^(10(t - 1)) gives 1/1024 at t = 0, so the ends
// need handling of their own.
TEST(EaseCurves, EveryCurveStartsAt0AndEndsExactlyAt1) {
    for (const auto& c : everyCurve()) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.f(0), 0.0);
        EXPECT_EQ(c.f(1), 1.0);
    }
}

TEST(EaseCurves, StandardValues) {
    using namespace curves;
    struct Case {
        const char* name;
        double got, expected;
    };
    // The overshoot factor of the back curves. Back in is t^2 * ((s + 1)t - s), which at 0.5
    // becomes the 0.25 * (0.5 - 0.5 * s) in the table.
    const double s = 1.70158;
    // Expected values are worked out by hand from the formulas. For example, rate out at 0.25 is
    // 0.25^(1/2) = 0.5, and rate in-out at 0.25 is half of 0.5^3, or 0.0625. Elastic out with
    // period 0.3 crosses 1 at 0.075 + 0.15 = 0.225. The in-out curves run the in curve at double
    // speed and half height, so bounce in-out at 0.25 is half of bounce in at 0.5.
    const Case cases[] = {
        {"rate in", rateIn(0.5, 2), 0.25},
        {"rate out", rateOut(0.25, 2), 0.5},
        {"rate in-out first half", rateInOut(0.25, 3), 0.0625},
        {"rate in-out second half", rateInOut(0.75, 3), 0.9375},
        {"sine in", sineIn(0.5), 1 - std::sqrt(0.5)},
        {"sine out", sineOut(0.5), std::sqrt(0.5)},
        {"sine in-out", sineInOut(0.25), 0.5 * (1 - std::sqrt(0.5))},
        {"exponential in", exponentialIn(0.5), 1.0 / 32},
        {"exponential out", exponentialOut(0.5), 1 - 1.0 / 32},
        {"exponential in-out", exponentialInOut(0.25), 1.0 / 64},
        {"back in", backIn(0.5), 0.25 * (0.5 - 0.5 * s)},
        {"back out", backOut(0.5), 1 - 0.25 * (0.5 - 0.5 * s)},
        {"back in-out uses 1.525 times the overshoot", backInOut(0.25), 0.125 * (0.5 - 0.5 * s * 1.525)},
        {"bounce out, first arc", bounceOut(0.2), 7.5625 * 0.04},
        {"bounce out, second arc", bounceOut(0.5), 0.765625},
        {"bounce out, third arc", bounceOut(0.8), 0.94},
        {"bounce out, last arc", bounceOut(0.95), 0.98453125},
        {"bounce in", bounceIn(0.5), 0.234375},
        {"bounce in-out", bounceInOut(0.25), 0.1171875},
        {"elastic out crosses 1 at p/4 + p/2", elasticOut(0.225), 1},
        {"elastic out peak", elasticOut(0.15), 1 + std::pow(2, -1.5)},
        {"elastic out, period 0.6", elasticOut(0.45, 0.6), 1},
        {"elastic in", elasticIn(0.85), -std::pow(2, -1.5)},
        {"elastic in-out middle", elasticInOut(0.5), 0.5},
    };
    for (const Case& c : cases) EXPECT_NEAR(c.got, c.expected, 1e-9) << c.name;
}

TEST(EaseCurves, OutIsInPlayedBackwardsAndInOutIsSymmetric) {
    using namespace curves;
    struct Pair {
        const char* name;
        Curve in, out;
    };
    // The rate curves are missing because their out is not a mirror of their in: rateOut(0.25, 2)
    // is 0.5, but 1 - rateIn(0.75, 2) is 0.4375.
    const Pair pairs[] = {
        {"sine", sineIn, sineOut},
        {"exponential", exponentialIn, exponentialOut},
        {"back", backIn, backOut},
        {"bounce", bounceIn, bounceOut},
        {"elastic", [](double t) { return elasticIn(t); }, [](double t) { return elasticOut(t); }},
        {"elastic 0.45", [](double t) { return elasticIn(t, 0.45); }, [](double t) { return elasticOut(t, 0.45); }},
    };
    // Rate in-out does belong here, since it mirrors its first half: 0.0625 at 0.25 and 0.9375 at
    // 0.75.
    const Curve symmetric[] = {sineInOut,
                               exponentialInOut,
                               backInOut,
                               bounceInOut,
                               [](double t) { return elasticInOut(t); },
                               [](double t) { return rateInOut(t, 3); }};
    // 41 evenly spaced times, both ends included, so the exact end values take part in the mirror
    // check too.
    for (int i = 0; i <= 40; ++i) {
        double t = i / 40.0;
        for (const Pair& p : pairs) EXPECT_NEAR(p.out(t), 1 - p.in(1 - t), 1e-12) << p.name << " at " << t;
        for (const Curve& f : symmetric) EXPECT_NEAR(f(t), 1 - f(1 - t), 1e-12) << "at " << t;
    }
}

TEST(EaseCurves, BackAndElasticLeaveTheUnitRange) {
    using namespace curves;
    // The minimums start at 1 and the maximums at 0 so that the samples replace them.
    double backInMin = 1, backOutMax = 0, elasticMin = 1, elasticMax = 0;
    for (int i = 0; i <= 1000; ++i) {
        double t = i / 1000.0;
        backInMin = std::min(backInMin, backIn(t));
        backOutMax = std::max(backOutMax, backOut(t));
        elasticMin = std::min(elasticMin, elasticInOut(t));
        elasticMax = std::max(elasticMax, elasticInOut(t));
        // Rate curves stay finite for times below 0 (nested eases).
        EXPECT_TRUE(std::isfinite(rateIn(-t, 2.5)));
        // std::pow of a negative base with a fraction as exponent is NaN, and one NaN would spread
        // into a node's position. A back or elastic ease around a rate ease does pass in such
        // times.
        EXPECT_TRUE(std::isfinite(rateOut(-t, 2.5)));
    }
    EXPECT_NEAR(backInMin, -0.1, 0.01);  // the classic 10 % pull-back
    // Back out is back in mirrored, so a dip of 0.1 below 0 becomes a peak of 0.1 above 1.
    EXPECT_NEAR(backOutMax, 1.1, 0.01);
    EXPECT_LT(elasticMin, 0);
    EXPECT_GT(elasticMax, 1);
}

using EaseMaker = std::function<ActionInterval*(ActionInterval*)>;

// Pairs a way to wrap an action in an ease with the curve that ease should follow. Parameters
// appear in both and have to agree, such as the 2.5 for EaseIn.
struct EaseCase {
    // More than a label: TheReverseRetracesThePath searches it for the curve family to decide how
    // strictly to check, so renaming an entry can silently drop its path checks.
    const char* name;
    EaseMaker make;
    Curve curve;
};

std::vector<EaseCase> everyEase() {
    using namespace curves;
    return {
        {"EaseIn", [](ActionInterval* a) { return EaseIn::create(a, 2.5); }, [](double t) { return rateIn(t, 2.5); }},
        {"EaseOut", [](ActionInterval* a) { return EaseOut::create(a, 2.5); },
         [](double t) { return rateOut(t, 2.5); }},
        {"EaseInOut", [](ActionInterval* a) { return EaseInOut::create(a, 3); },
         [](double t) { return rateInOut(t, 3); }},
        // The bare rate ease keeps its rate and the time unchanged.
        {"EaseRateAction", [](ActionInterval* a) { return EaseRateAction::create(a, 2); }, [](double t) { return t; }},
        {"EaseSineIn", [](ActionInterval* a) { return EaseSineIn::create(a); }, sineIn},
        {"EaseSineOut", [](ActionInterval* a) { return EaseSineOut::create(a); }, sineOut},
        {"EaseSineInOut", [](ActionInterval* a) { return EaseSineInOut::create(a); }, sineInOut},
        {"EaseExponentialIn", [](ActionInterval* a) { return EaseExponentialIn::create(a); }, exponentialIn},
        {"EaseExponentialOut", [](ActionInterval* a) { return EaseExponentialOut::create(a); }, exponentialOut},
        {"EaseExponentialInOut", [](ActionInterval* a) { return EaseExponentialInOut::create(a); }, exponentialInOut},
        {"EaseBackIn", [](ActionInterval* a) { return EaseBackIn::create(a); }, backIn},
        {"EaseBackOut", [](ActionInterval* a) { return EaseBackOut::create(a); }, backOut},
        {"EaseBackInOut", [](ActionInterval* a) { return EaseBackInOut::create(a); }, backInOut},
        {"EaseBounceIn", [](ActionInterval* a) { return EaseBounceIn::create(a); }, bounceIn},
        {"EaseBounceOut", [](ActionInterval* a) { return EaseBounceOut::create(a); }, bounceOut},
        {"EaseBounceInOut", [](ActionInterval* a) { return EaseBounceInOut::create(a); }, bounceInOut},
        {"EaseElasticIn", [](ActionInterval* a) { return EaseElasticIn::create(a); },
         [](double t) { return elasticIn(t); }},
        {"EaseElasticOut 0.45", [](ActionInterval* a) { return EaseElasticOut::create(a, 0.45); },
         [](double t) { return elasticOut(t, 0.45); }},
        {"EaseElasticInOut", [](ActionInterval* a) { return EaseElasticInOut::create(a); },
         [](double t) { return elasticInOut(t); }},
    };
}

class EaseActions : public ActionStage {};

TEST_F(EaseActions, EachEaseDrivesItsActionAlongItsCurve) {
    for (const EaseCase& c : everyEase()) {
        SCOPED_TRACE(c.name);
        // The previous case left the node at 200, and the expected values count from 100.
        node->setPosition(100, 100);
        node->runAction(c.make(MoveBy::create(1, {100, 0})));
        for (int frame = 1; frame <= 60; ++frame) {
            step();
            // Progress is turned into a position: EaseIn at 2.5 gives 0.5^2.5 = 0.1768 at frame
            // 30, so x should be 117.68. Positions are floats, hence the tolerance.
            EXPECT_NEAR(node->getPositionX(), 100 + 100 * c.curve(frame / 60.0), 2e-4) << "frame " << frame;
        }
        EXPECT_EQ(node->numberOfRunningActions(), 0u);
        // No tolerance at the end: a curve value of exactly 1 must put the node exactly on its
        // target.
        EXPECT_EQ(node->getPositionX(), 200);
    }
}

// Reversed, an eased move retraces the original path backwards (exactly for
// the curves whose in and out are mirror images).
TEST_F(EaseActions, TheReverseRetracesThePath) {
    const char* mirrored[] = {"Sine", "Exponential", "Back", "Bounce", "Elastic"};
    for (const EaseCase& c : everyEase()) {
        bool exact = false;
        // Marks the families whose in and out mirror each other. EaseIn, EaseOut, EaseInOut and
        // EaseRateAction match none of the words and stay inexact.
        for (const char* m : mirrored) exact |= std::string(c.name).find(m) != std::string::npos;
        SCOPED_TRACE(c.name);
        ActionInterval* eased = c.make(MoveBy::create(1, {100, 0}));
        ActionInterval* back = eased->reverse();
        ASSERT_NE(back, nullptr);
        EXPECT_DOUBLE_EQ(back->duration(), 1);
        // The position where the forward move would have ended; the reverse moves by -100 from
        // here.
        node->setPosition(200, 100);
        node->runAction(back);
        for (int frame = 1; frame <= 60; ++frame) {
            step();
            // Forward path at 1 - s, shifted to end where the forward one started.
            double expected = 100 + 100 * c.curve(1 - frame / 60.0);
            // With out(s) = 1 - in(1 - s), the way back 200 - 100 * out(s) equals 100 + 100 * in(1
            // - s), which is the expected value. The plain rate eases take another path between
            // the same ends, so for them just the final position is checked.
            if (exact) {
                EXPECT_NEAR(node->getPositionX(), expected, 2e-4) << "frame " << frame;
            }
        }
        EXPECT_EQ(node->getPositionX(), 100);
    }
}

TEST_F(EaseActions, ReverseSwapsInAndOutAndKeepsTheParameter) {
    auto* move = MoveBy::create(1, {10, 0});
    EXPECT_NE(dynamic_cast<EaseSineOut*>(EaseSineIn::create(move)->reverse()), nullptr);
    EXPECT_NE(dynamic_cast<EaseBackIn*>(EaseBackOut::create(move)->reverse()), nullptr);
    EXPECT_NE(dynamic_cast<EaseBounceInOut*>(EaseBounceInOut::create(move)->reverse()), nullptr);
    auto* elastic = dynamic_cast<EaseElasticIn*>(EaseElasticOut::create(move, 0.45)->reverse());
    ASSERT_NE(elastic, nullptr);
    // A reverse that fell back to the default period of 0.3 would still have the right type but
    // swing differently.
    EXPECT_DOUBLE_EQ(elastic->period(), 0.45);
    auto* rate = dynamic_cast<EaseOut*>(EaseIn::create(move, 3)->reverse());
    ASSERT_NE(rate, nullptr);
    // The rate stays 3 and is not turned into 1/3, because the out curve already takes the root
    // itself.
    EXPECT_DOUBLE_EQ(rate->rate(), 3);
    auto* inner = dynamic_cast<MoveBy*>(rate->innerAction());
    ASSERT_NE(inner, nullptr);
    // The inner action must be a reversed copy; sharing it would tie two eases to the state of one
    // move.
    EXPECT_NE(inner, move) << "the reverse has its own inner action";

    LogCatcher log;
    // Swapping the curve is not enough: the inner action has to be reversible too, and its null is
    // passed on.
    EXPECT_EQ(EaseSineIn::create(MoveTo::create(1, {0, 0}))->reverse(), nullptr);
    EXPECT_TRUE(log.contains("no reverse"));
}

TEST_F(EaseActions, BadInputIsLoggedAndFallsBack) {
    LogCatcher log;
    EXPECT_EQ(EaseSineIn::create(nullptr), nullptr);
    EXPECT_EQ(EaseIn::create(nullptr, 2), nullptr);
    EXPECT_EQ(EaseElasticOut::create(nullptr), nullptr);
    EXPECT_TRUE(log.contains("no action to ease"));
    struct Case {
        double given, used;
    };
    // Infinity is above 0 and so needs a check of its own, while NaN fails a plain comparison. The
    // fallback rate of 1 leaves time unchanged, since t^1 = t, so the action still runs, just
    // without easing.
    for (Case c : {Case{0, 1}, Case{-2, 1}, Case{NAN, 1}, Case{INFINITY, 1}, Case{2, 2}}) {
        EXPECT_DOUBLE_EQ(EaseIn::create(DelayTime::create(1), c.given)->rate(), c.used) << c.given;
    }
    // The elastic formula divides by the period, so 0 cannot be used. Bad values fall back to 0.3,
    // the same as when no period is given, and 0.5 shows that good ones are kept.
    for (Case c : {Case{0, 0.3}, Case{-1, 0.3}, Case{0.5, 0.5}}) {
        EXPECT_DOUBLE_EQ(EaseElasticInOut::create(DelayTime::create(1), c.given)->period(), c.used) << c.given;
    }
    EXPECT_DOUBLE_EQ(EaseElasticIn::create(DelayTime::create(1))->period(), 0.3);
    EXPECT_TRUE(log.contains("not above 0"));
}

}  // namespace
}  // namespace eng_test
