#pragma once
// The steerable water hose of the bucket and house-fire games: a pipe below
// the bottom edge that turns toward the finger (within 40 degrees of upright)
// and stretches a little with its distance, a particle jet that reaches the
// finger, an invisible marker under the finger that the games test against
// their targets, a pointing hand until the first touch, and a pour sound every
// 15 s while the finger stays down. Its nodes belong to the game scene; its
// timers run on that scene.
#include <functional>
#include <string>

#include "engine/base/geometry.h"

namespace eng {
class Layer;
class Node;
class ParticleSystem;
class Sprite;
}  // namespace eng
class LevelScene;

// The two games' values.
struct WaterHoseValues {
    float markerScale = 1;
    std::string pourSound;
};

class WaterHose {
public:
    static constexpr const char* kPipePicture = "ph7_comm_Pipe.png";
    static constexpr const char* kJetFile = "wtrpipe.plist";
    static constexpr const char* kMarkerPicture = "close.png";
    static constexpr const char* kHandPicture = "Indication_Hand.png";
    static constexpr float kPipeX = 512, kPipeY = -200;
    static constexpr int kPipeZ = 100, kMarkerZ = 100, kHandZ = 105, kHandParkedZ = -50000;
    static constexpr float kMaxAngle = 40;
    static constexpr float kPourEvery = 15;
    static constexpr float kIdleHintAfterTouch = 5;
    static constexpr float kParkedAt = 10000;

    // The pipe with its jet, and the marker; the hand on its own, as the games
    // build it at different points.
    void buildPipeAndJet(LevelScene* scene, const WaterHoseValues& values);
    void buildMarker();
    void buildHand();

    // The touch parts; each ends before the game's target test.
    void touchBegan(eng::Vec2 touch);
    void touchMoved(eng::Vec2 touch);
    void touchEnded();
    // The part of the touch-began part that hides the hand for good.
    void parkHand();
    // The overlays: the pour sound and its timer, then the jet and the marker.
    void stopPourSound();
    void stopJet();

    // Timers on the scene.
    void armIdleHint(float delay);
    void action_pipe(float dt);
    void start_shower_sound(float dt);

    // The steering and stretch rules, from the pipe's position P to T.
    void steer(eng::Vec2 touch);
    void stretch();

    eng::Sprite* pipe = nullptr;
    eng::ParticleSystem* jet = nullptr;
    eng::Sprite* marker = nullptr;
    eng::Sprite* hand = nullptr;
    eng::Vec2 touch_point;
    unsigned pour_sound = 0;
    double last_distance = 0;

private:
    LevelScene* scene_ = nullptr;
    WaterHoseValues values_;
};
