/*
 * Bends the time of an interval action: each update passes the progress t through a curve and
 * hands the result to the wrapped action, which keeps its duration. The curves are plain functions
 * without state, and each ease class picks one of them. Starting and stopping are forwarded, so
 * the inner action lives through the same run as its wrapper. Reversal pairs each "in" curve with
 * its "out" curve, while the in-out curves pair with themselves.
 */
#include "engine/actions/ease.h"

#include <cmath>

#include "engine/platform/log.h"

namespace eng {

namespace curves {

namespace {
constexpr double kPi = 3.14159265358979323846;

// Nested eases can hand a rate curve a time below 0: mirror the power there
// instead of producing NaN.
double signedPow(double x, double p) { return x < 0 ? -std::pow(-x, p) : std::pow(x, p); }
}  // namespace

double rateIn(double t, double rate) { return signedPow(t, rate); }

double rateOut(double t, double rate) { return signedPow(t, 1 / rate); }

// Two half-size power curves that meet at 0.5. With rate 2, t = 0.25 gives 0.5 * 0.25 = 0.125 and
// t = 0.75 gives 1 - 0.125 = 0.875.
double rateInOut(double t, double rate) {
    double u = 2 * t;
    if (u < 1) return 0.5 * signedPow(u, rate);
    return 1 - 0.5 * signedPow(2 - u, rate);
}

// The cosine of the rounded kPi / 2 is not quite 0, so the end is pinned to exactly 1.
double sineIn(double t) { return t == 1 ? 1 : 1 - std::cos(t * kPi / 2); }

double sineOut(double t) { return std::sin(t * kPi / 2); }

double sineInOut(double t) { return -0.5 * (std::cos(kPi * t) - 1); }

// The formula gives 2^-10, about 0.001, at t = 0; the test makes the action start at exactly 0.
double exponentialIn(double t) { return t == 0 ? 0 : std::pow(2, 10 * (t - 1)); }

// Here it is the far end that falls short, at 1 - 2^-10, so 1 is pinned instead.
double exponentialOut(double t) { return t == 1 ? 1 : 1 - std::pow(2, -10 * t); }

double exponentialInOut(double t) {
    if (t == 0 || t == 1) return t;
    double u = 2 * t;
    if (u < 1) return 0.5 * std::pow(2, 10 * (u - 1));
    return 0.5 * (2 - std::pow(2, -10 * (u - 1)));
}

// Written as t^2 * (t + s*(t - 1)) rather than t^2 * ((s + 1)t - s) so that
// the ends come out exact.
double backIn(double t) {
    const double s = kBackOvershoot;
    // With a positive s the bracket is negative for t below s / (s + 1), so the result dips under
    // 0 before it climbs to 1.
    return t * t * (t + s * (t - 1));
}

// backIn turned about the middle point, 1 - backIn(1 - t), so it passes 1 and then settles back on
// it.
double backOut(double t) {
    const double s = kBackOvershoot;
    double u = t - 1;
    return u * u * (u + s * (u + 1)) + 1;
}

double backInOut(double t) {
    const double s = kBackOvershoot * 1.525;
    double u = 2 * t;
    // At u = 1 the s term vanishes and this half ends at 0.5; the other half starts there with u =
    // -1, giving 0.5 * (-1 + 2).
    if (u < 1) return 0.5 * u * u * (u + s * (u - 1));
    u -= 2;
    return 0.5 * (u * u * (u + s * (u + 1)) + 2);
}

// Four parabolas of equal steepness. k is 2.75 squared, so the first reaches 1 at t = 1 / 2.75,
// and the later ones are shifted to start and end at 1, with low points at 0.75, 0.9375 and
// 0.984375. For example, t = 0.5 falls in the second and gives 0.015625 + 0.75 = 0.765625.
// Changing one constant alone breaks the joins.
double bounceOut(double t) {
    const double k = 7.5625;
    if (t < 1 / 2.75) return k * t * t;
    if (t < 2 / 2.75) {
        t -= 1.5 / 2.75;
        return k * t * t + 0.75;
    }
    if (t < 2.5 / 2.75) {
        t -= 2.25 / 2.75;
        return k * t * t + 0.9375;
    }
    t -= 2.625 / 2.75;
    return k * t * t + 0.984375;
}

double bounceIn(double t) { return 1 - bounceOut(1 - t); }

double bounceInOut(double t) {
    if (t < 0.5) return 0.5 * bounceIn(2 * t);
    return 0.5 * bounceOut(2 * t - 1) + 0.5;
}

// A sine wave whose swing grows as 2^(10u). The quarter-period shift s puts the sine at -1 when u
// = 0, so the curve arrives at 1 for any period; at t = 0 a small remainder is left, hence the
// pinned ends. The period is a divisor and must not be 0.
double elasticIn(double t, double period) {
    if (t == 0 || t == 1) return t;
    double s = period / 4;
    double u = t - 1;
    return -std::pow(2, 10 * u) * std::sin((u - s) * 2 * kPi / period);
}

double elasticOut(double t, double period) {
    if (t == 0 || t == 1) return t;
    double s = period / 4;
    return std::pow(2, -10 * t) * std::sin((t - s) * 2 * kPi / period) + 1;
}

double elasticInOut(double t, double period) {
    if (t == 0 || t == 1) return t;
    double s = period / 4;
    // u runs from -1 to 1, growing the swing up to the middle and shrinking it after; both
    // branches give 0.5 at u = 0.
    double u = 2 * t - 1;
    if (u < 0) return -0.5 * std::pow(2, 10 * u) * std::sin((u - s) * 2 * kPi / period);
    return 0.5 * std::pow(2, -10 * u) * std::sin((u - s) * 2 * kPi / period) + 1;
}

}  // namespace curves

// --- the wrapper ------------------------------------------------------------------

ActionEase::ActionEase(ActionInterval* inner) : ActionInterval(inner->duration()), inner_(inner) { inner_->retain(); }

ActionEase::~ActionEase() { inner_->release(); }

void ActionEase::startWithTarget(Node* target) {
    // The base comes first so that target_, which update() tests, is set before the inner action
    // starts; stop() undoes the two in the opposite order.
    ActionInterval::startWithTarget(target);
    inner_->startWithTarget(target);
}

void ActionEase::stop() {
    inner_->stop();
    ActionInterval::stop();
}

void ActionEase::update(double t) {
    // The eased value is not clamped: back and elastic curves send the inner action times below 0
    // or above 1, and times that run backwards.
    if (target_) inner_->update(ease(t));
}

// Can return null, so the caller has to test the result before wrapping it.
ActionInterval* ActionEase::reversedInner() const {
    ActionInterval* r = inner_->reverse();
    if (!r) logf("Ease: the eased action has no reverse, so the ease has none");
    return r;
}

// Has to run before construction, since the constructor reads the inner action's duration at once.
bool ActionEase::checkInner(const ActionInterval* inner, const char* who) {
    if (!inner) logf("%s: no action to ease", who);
    return inner != nullptr;
}

double ActionEase::checkParam(double value, double fallback, const char* what) {
    // NaN fails the comparison, so it takes the fallback like 0, negatives and infinity. rateOut
    // and the elastic curves divide by their parameter, so a 0 there would spoil the result.
    if (value > 0 && std::isfinite(value)) return value;
    logf("%s %g is not above 0; using %g", what, value, fallback);
    return fallback;
}

// --- the curves as actions --------------------------------------------------------

double EaseIn::ease(double t) const { return curves::rateIn(t, param_); }
// The identity: an ease of this class itself plays the inner action at its plain pace, whatever
// its rate.
double EaseRateAction::ease(double t) const { return t; }
double EaseOut::ease(double t) const { return curves::rateOut(t, param_); }
double EaseInOut::ease(double t) const { return curves::rateInOut(t, param_); }
double EaseSineIn::ease(double t) const { return curves::sineIn(t); }
double EaseSineOut::ease(double t) const { return curves::sineOut(t); }
double EaseSineInOut::ease(double t) const { return curves::sineInOut(t); }
double EaseExponentialIn::ease(double t) const { return curves::exponentialIn(t); }
double EaseExponentialOut::ease(double t) const { return curves::exponentialOut(t); }
double EaseExponentialInOut::ease(double t) const { return curves::exponentialInOut(t); }
double EaseBackIn::ease(double t) const { return curves::backIn(t); }
double EaseBackOut::ease(double t) const { return curves::backOut(t); }
double EaseBackInOut::ease(double t) const { return curves::backInOut(t); }
double EaseBounceIn::ease(double t) const { return curves::bounceIn(t); }
double EaseBounceOut::ease(double t) const { return curves::bounceOut(t); }
double EaseBounceInOut::ease(double t) const { return curves::bounceInOut(t); }
// For the elastic eases param_ is the period of the swing, not a power.
double EaseElasticIn::ease(double t) const { return curves::elasticIn(t, param_); }
double EaseElasticOut::ease(double t) const { return curves::elasticOut(t, param_); }
double EaseElasticInOut::ease(double t) const { return curves::elasticInOut(t, param_); }

// Played backwards, an ease-in becomes an ease-out and the other way round.
ActionEase* EaseIn::reverse() const { return mirrored<EaseOut>(); }
ActionEase* EaseOut::reverse() const { return mirrored<EaseIn>(); }
ActionEase* EaseRateAction::reverse() const { return mirrored<EaseRateAction>(); }
// The in-out curves are symmetric about their middle, f(1 - t) = 1 - f(t), so the same class
// serves in both directions.
ActionEase* EaseInOut::reverse() const { return mirrored<EaseInOut>(); }
// sineOut(t) equals 1 - sineIn(1 - t): at t = 1/3 both come to 0.5. The exponential, back and
// bounce pairs below obey the same rule, so a change to one curve needs the matching change in its
// partner.
ActionEase* EaseSineIn::reverse() const { return mirrored<EaseSineOut>(); }
ActionEase* EaseSineOut::reverse() const { return mirrored<EaseSineIn>(); }
ActionEase* EaseSineInOut::reverse() const { return mirrored<EaseSineInOut>(); }
ActionEase* EaseExponentialIn::reverse() const { return mirrored<EaseExponentialOut>(); }
ActionEase* EaseExponentialOut::reverse() const { return mirrored<EaseExponentialIn>(); }
ActionEase* EaseExponentialInOut::reverse() const { return mirrored<EaseExponentialInOut>(); }
ActionEase* EaseBackIn::reverse() const { return mirrored<EaseBackOut>(); }
ActionEase* EaseBackOut::reverse() const { return mirrored<EaseBackIn>(); }
ActionEase* EaseBackInOut::reverse() const { return mirrored<EaseBackInOut>(); }
ActionEase* EaseBounceIn::reverse() const { return mirrored<EaseBounceOut>(); }
ActionEase* EaseBounceOut::reverse() const { return mirrored<EaseBounceIn>(); }
ActionEase* EaseBounceInOut::reverse() const { return mirrored<EaseBounceInOut>(); }
// The mirror rule holds here only if both directions use the same period.
ActionEase* EaseElasticIn::reverse() const { return mirrored<EaseElasticOut>(); }
ActionEase* EaseElasticOut::reverse() const { return mirrored<EaseElasticIn>(); }
ActionEase* EaseElasticInOut::reverse() const { return mirrored<EaseElasticInOut>(); }

}  // namespace eng
