#pragma once
// Hint overlays: a pointing hand that slides along a gesture or blinks on a
// spot, and a ring that pulses around a spot. The hand and the ring are
// independent; each call replaces what its own sprite was doing and starts
// from the opacity and scale the previous hint left.
#include "engine/nodes/layer.h"
#include "engine/nodes/sprite.h"

class PulsingHintLayer : public eng::Layer {
public:
    static constexpr const char* kHandPicture = "Indication_Hand.png";
    static constexpr const char* kRingPicture = "Indication2.png";

    bool init() override;

    // The hand slides `repeat` times from (x1 + 50, y1) to (x2 + 50, y2) in
    // `seconds` each, after `delay`; it ends shown at the start point. A
    // negative count goes in as its unsigned value, so -1 slides without end.
    void OneWayHintAnimation(float delay, float x1, float y1, float x2, float y2, int repeat, int seconds);
    // The hand blinks at p for ever.
    void BlinkHint(eng::Vec2 p);
    // The same, with the hand kept at scale 0 until `delay` has passed.
    void BlinkHint(eng::Vec2 p, float delay);
    void HideHint();
    // The ring pulses at p for ever and comes up to full opacity after `delay`.
    void RoundHint(eng::Vec2 p, float delay);
    void HideRoundHint();

    // Seconds per leg of the ring's pulse.
    float ringPulseSeconds() const { return ringPulseSeconds_; }

    eng::Sprite* hand_sprite = nullptr;
    eng::Sprite* ring_sprite = nullptr;
    // Degrees given to the sprite of each hint that starts.
    int hint_angle = 0;

protected:
    explicit PulsingHintLayer(float ringPulseSeconds) : ringPulseSeconds_(ringPulseSeconds) {}

private:
    void startBlink(eng::Vec2 p);

    float ringPulseSeconds_;
};

// The hint layer of every level.
class HintAnimation : public PulsingHintLayer {
public:
    HintAnimation() : PulsingHintLayer(0.5f) {}
    static HintAnimation* create();
};

// The slower ring of the kite rescue.
class HintAnimation1 : public PulsingHintLayer {
public:
    HintAnimation1() : PulsingHintLayer(1.0f) {}
    static HintAnimation1* create();
};
