#pragma once
// Eases: wrap an interval action (a whole sequence too) and reshape its time.
// Back and elastic curves leave 0..1; everything they wrap accepts that.
#include "engine/actions/action.h"

namespace eng {

// The curves on their own: each maps 0 to 0 and 1 to 1 (exactly).
namespace curves {
double rateIn(double t, double rate);     // t^rate
double rateOut(double t, double rate);    // t^(1/rate)
double rateInOut(double t, double rate);  // rateIn to the middle, mirrored after it
double sineIn(double t);
double sineOut(double t);
double sineInOut(double t);
double exponentialIn(double t);
double exponentialOut(double t);
double exponentialInOut(double t);
constexpr double kBackOvershoot = 1.70158;
double backIn(double t);
double backOut(double t);
double backInOut(double t);  // overshoot times 1.525
double bounceIn(double t);
double bounceOut(double t);
double bounceInOut(double t);
constexpr double kElasticPeriod = 0.3;
double elasticIn(double t, double period = kElasticPeriod);
double elasticOut(double t, double period = kElasticPeriod);
double elasticInOut(double t, double period = kElasticPeriod);
}  // namespace curves

class ActionEase : public ActionInterval {
public:
    explicit ActionEase(ActionInterval* inner);
    ~ActionEase() override;
    void startWithTarget(Node* target) override;
    void stop() override;
    void update(double t) override;
    virtual double ease(double t) const = 0;
    ActionEase* clone() const override = 0;
    // The reverse runs the reversed inner action under the mirrored curve.
    ActionEase* reverse() const override = 0;
    ActionInterval* innerAction() const { return inner_; }

protected:
    // Null when the inner action has no reverse.
    ActionInterval* reversedInner() const;
    static bool checkInner(const ActionInterval* inner, const char* who);
    // The parameter if it is a finite number above 0, else the fallback (logged).
    static double checkParam(double value, double fallback, const char* what);

    ActionInterval* inner_;  // retained
};

// Eases without a parameter.
template <class Self>
class PlainEase : public ActionEase {
public:
    static Self* create(ActionInterval* action) { return checkInner(action, "ease") ? make<Self>(action) : nullptr; }
    ActionEase* clone() const override { return make<Self>(inner_->clone()); }

protected:
    using ActionEase::ActionEase;
    template <class Mirror>
    ActionEase* mirrored() const {
        ActionInterval* r = reversedInner();
        return r ? make<Mirror>(r) : nullptr;
    }
};

// Eases with one parameter (a rate or a period).
template <class Self>
class ParamEase : public ActionEase {
public:
    static Self* create(ActionInterval* action, double param) {
        return checkInner(action, "ease") ? make<Self>(action, param) : nullptr;
    }
    ActionEase* clone() const override { return make<Self>(inner_->clone(), param_); }

protected:
    ParamEase(ActionInterval* inner, double param, double fallback, const char* what)
        : ActionEase(inner), param_(checkParam(param, fallback, what)) {}
    template <class Mirror>
    ActionEase* mirrored() const {
        ActionInterval* r = reversedInner();
        return r ? make<Mirror>(r, param_) : nullptr;
    }
    double param_;
};

#define ENG_PLAIN_EASE(Name)                                       \
    class Name final : public PlainEase<Name> {                    \
    public:                                                        \
        explicit Name(ActionInterval* inner) : PlainEase(inner) {} \
        double ease(double t) const override;                      \
        ActionEase* reverse() const override;                      \
    };

ENG_PLAIN_EASE(EaseSineIn)
ENG_PLAIN_EASE(EaseSineOut)
ENG_PLAIN_EASE(EaseSineInOut)
ENG_PLAIN_EASE(EaseExponentialIn)
ENG_PLAIN_EASE(EaseExponentialOut)
ENG_PLAIN_EASE(EaseExponentialInOut)
ENG_PLAIN_EASE(EaseBackIn)
ENG_PLAIN_EASE(EaseBackOut)
ENG_PLAIN_EASE(EaseBackInOut)
ENG_PLAIN_EASE(EaseBounceIn)
ENG_PLAIN_EASE(EaseBounceOut)
ENG_PLAIN_EASE(EaseBounceInOut)
#undef ENG_PLAIN_EASE

// Rate eases: a rate that is not above 0 is logged and taken as 1.
#define ENG_RATE_EASE(Name)                                                                      \
    class Name final : public ParamEase<Name> {                                                  \
    public:                                                                                      \
        Name(ActionInterval* inner, double rate) : ParamEase(inner, rate, 1.0, #Name " rate") {} \
        double rate() const { return param_; }                                                   \
        double ease(double t) const override;                                                    \
        ActionEase* reverse() const override;                                                    \
    };

ENG_RATE_EASE(EaseIn)
ENG_RATE_EASE(EaseOut)
ENG_RATE_EASE(EaseInOut)
// The bare rate ease: it keeps its rate but leaves the time as it is.
ENG_RATE_EASE(EaseRateAction)
#undef ENG_RATE_EASE

// Elastic eases: a period that is not above 0 is logged and taken as 0.3.
#define ENG_ELASTIC_EASE(Name)                                                                         \
    class Name final : public ParamEase<Name> {                                                        \
    public:                                                                                            \
        using ParamEase::create;                                                                       \
        static Name* create(ActionInterval* action) { return create(action, curves::kElasticPeriod); } \
        Name(ActionInterval* inner, double period)                                                     \
            : ParamEase(inner, period, curves::kElasticPeriod, #Name " period") {}                     \
        double period() const { return param_; }                                                       \
        double ease(double t) const override;                                                          \
        ActionEase* reverse() const override;                                                          \
    };

ENG_ELASTIC_EASE(EaseElasticIn)
ENG_ELASTIC_EASE(EaseElasticOut)
ENG_ELASTIC_EASE(EaseElasticInOut)
#undef ENG_ELASTIC_EASE

}  // namespace eng
