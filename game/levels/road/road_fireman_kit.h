#pragma once
// The small story both road-clearing levels tell around their task: the truck
// idles, the side-view fire-fighter walks up to the obstacle and stands there
// cross, an iris the level runs itself swaps the side and front views, the
// front-view fire-fighter claps, the side one walks back. The level builds the
// nodes (and keeps them in the members below) and decides when each of these
// runs; what differs between the levels comes in as RoadKitValues.
#include <array>
#include <string>

#include "engine/media/skeleton.h"
#include "engine/nodes/layer.h"
#include "engine/nodes/sprite.h"
#include "game/kit/level_scene.h"

struct RoadKitValues {
    float sideTreeFrameSeconds = 0.2f;   // Start_Tree_Animation
    float frontTreeFrameSeconds = 0.3f;  // Start_Tree_FrontView_Animation
};

// The front-view fire-fighter's animations for a character; empty names for
// a character outside 1 to 4, which then plays nothing.
struct FrontFiremanAnimations {
    std::string clap;
    std::string idle;
};
FrontFiremanAnimations frontFiremanAnimations(int whichFireman);

class RoadClearingLevel : public LevelScene {
public:
    static constexpr int kSkeletonTrack = 1;
    static constexpr const char* kSideWalk = "Walk_step_2_eb";
    static constexpr const char* kSideCross = "idle_eb";
    static constexpr const char* kClapSound = "clap.mp3";
    static constexpr int kClaps = 6;
    static constexpr float kClapSeconds = 0.31f;
    static constexpr const char* kIrisPicture = "GxTransitionRoundFade.png";
    static constexpr int kIrisZ = 1000000;
    static constexpr int kTreeFrames = 16;

    // The fire-fighter skeletons of the chosen character (which_fireman).
    static eng::SkeletonNode* makeSideFireman();
    static eng::SkeletonNode* makeFrontFireman();

    void Char_Walk_Step(float dt);
    void Char_Engry(float dt);
    void Char_Go_Back(float dt);
    void Char_Front_Clapping(float dt);
    void Char_Front_Idel(float dt);
    void Clap_Sound(float dt);
    void Truck_Breathing(float dt);
    void Stop_Breathing(float dt);
    void Start_Tree_Animation();
    void Start_Tree_FrontView_Animation();
    // Closes and opens the level's own iris over everything (closed from 0.4 s
    // to 0.5 s, open again at 0.9 s); `park` moves it far away afterwards.
    // Returns the iris sprite, which stays on the level.
    eng::Sprite* RoadIris(bool park);

    // A transparent full-screen layer.
    static eng::LayerColor* clearLayer();

    // The truck at (-700, 0) on the level (z 1): body_layer with its parts and
    // bell, tyre_layer with the tyres; it drives in and dips as it stops.
    void buildTruck();
    // The engine starts 3.2 s from now: five little shakes of the body.
    void startTruckEngine();
    // After `after` seconds the tyres turn for ever; the truck itself leaves
    // after `truckAfter` (the same unless given).
    void driveTruckOff(float after, float truckAfter = -1);

    eng::LayerColor* truck_layer = nullptr;
    eng::LayerColor* tyre_layer = nullptr;
    std::array<eng::Sprite*, 2> tyres{};
    eng::SkeletonNode* side_fireman = nullptr;
    eng::SkeletonNode* front_fireman = nullptr;
    eng::Node* body_layer = nullptr;
    eng::Sprite* side_tree = nullptr;
    eng::Sprite* front_tree = nullptr;

protected:
    RoadKitValues kit_values;
};
