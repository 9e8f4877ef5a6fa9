#pragma once
// The haul level: a broken-down fire truck on a road three screens long. The
// child pumps up its two flat tyres, loads and ties five pipes, lowers the
// crane of a crane truck, drags its hook onto the broken truck and, after the
// tow to the garage (the layer scrolls 2048 units to the left), releases it.
//
// ph8_truck_view.cpp builds the scene and dispatches the touches;
// ph8_tyres_pipes.cpp and ph8_crane_tow.cpp hold the stages; the places, times
// and pictures are tables in ph8_truck_view_data.cpp.
#include "engine/actions/action.h"
#include "engine/media/particles.h"
#include "engine/media/skeleton.h"
#include "engine/nodes/sprite.h"
#include "game/kit/level_scene.h"

class ParticleSetup;

// The haul level's particle layer.
extern ParticleSetup* ph8particle;

class ph8_truckView : public LevelScene {
public:
    static constexpr int kLevelTag = 8;
    static constexpr int kNoPipe = 20;  // PipeInHand while no pipe is held
    static constexpr int kPipeCount = 5;
    static constexpr int kTied = -1;  // PipesLoaded once the pipes are tied

    static eng::Scene* scene();

    bool init() override;
    void touchesBegan(const eng::TouchSet& touches) override;
    void touchesMoved(const eng::TouchSet& touches) override;
    void touchesEnded(const eng::TouchSet& touches) override;

    // One-shot timers.
    void setTouchOn(float dt);
    void SoundChkEnable(float dt);
    // Mood cycle of the front fire-fighter.
    void jsonIdelAnim(float dt);
    void jsonHpyAnim(float dt);
    void jsonClapping();

    // --- members, in the order of the level's data model ------------------------
    unsigned ClapSoundId = 0;
    int RopeSoundLock = 0;

    eng::Sprite* backdrop_left = nullptr;
    eng::Sprite* backdrop_middle = nullptr;  // the navigation lock node
    eng::Sprite* backdrop_right = nullptr;
    eng::Sprite* garage = nullptr;
    eng::Sprite* wind_left = nullptr;
    eng::Sprite* wind_right = nullptr;
    eng::Sprite* tower_left = nullptr;
    eng::Sprite* tower_right = nullptr;
    eng::Sprite* tree_left = nullptr;
    eng::Sprite* tree_middle = nullptr;
    eng::Sprite* side_shadow = nullptr;
    eng::Sprite* front_shadow = nullptr;
    eng::Sprite* back_shadow = nullptr;

    eng::Sprite* crane_bhopu = nullptr;
    eng::Sprite* crane_truck = nullptr;
    eng::Sprite* crane_truck_shadow = nullptr;
    eng::Sprite* crane_tyre_rear = nullptr;
    eng::Sprite* crane_tyre_front = nullptr;
    eng::Sprite* bell_swinging = nullptr;
    eng::Sprite* bell_fixed = nullptr;
    eng::ParticleSystem* smoke = nullptr;
    int CraneStep = 0;
    eng::Sprite* crane_hook = nullptr;
    eng::Sprite* crane_part1 = nullptr;
    eng::Sprite* crane_part2 = nullptr;
    eng::Sprite* crane_part3 = nullptr;
    eng::Sprite* crane_part4 = nullptr;
    eng::Sprite* crane_pipe_small = nullptr;
    eng::Sprite* crane_pipe = nullptr;
    eng::Sprite* tow_hook = nullptr;
    eng::Sprite* tow_rope = nullptr;
    int TowStep = 0;

    eng::Sprite* ground_pipes[kPipeCount] = {};
    eng::Sprite* pipe_slots[kPipeCount] = {};  // opacity 0 empty, 255 loaded
    int PipeInHand = kNoPipe;
    int PipesLoaded = 0;
    eng::Vec2 PipeHome;

    eng::Sprite* broken_truck = nullptr;
    eng::Sprite* front_part = nullptr;
    eng::Sprite* front_lock = nullptr;
    eng::Sprite* broken_truck_shadow = nullptr;
    eng::Sprite* tie_rope = nullptr;
    eng::Sprite* near_tyre_left = nullptr;
    eng::Sprite* near_tyre_right = nullptr;
    eng::Sprite* far_tyre_rear = nullptr;
    eng::Sprite* far_tyre_front = nullptr;

    eng::Sprite* pump_back = nullptr;
    eng::Sprite* pump = nullptr;
    eng::Sprite* pump_handle = nullptr;
    eng::Sprite* hint_circle = nullptr;
    eng::Sprite* hint_hand = nullptr;
    int PumpStep = 0;

    eng::SkeletonNode* side_fireman = nullptr;
    eng::SkeletonNode* front_fireman = nullptr;
    eng::SkeletonNode* back_fireman = nullptr;

    const eng::Vec2& touchPoint() const { return touch_point; }
    int praiseBusy() const { return praise_busy; }

    // --- the stages (tested and run by the touch handlers) -----------------------
    // Tyres and pipes.
    bool pumpTapHits() const;
    void pumpTap();
    void stroke();
    void bothTyresFull();
    void pipePick();
    bool tieTap();
    void pumpDrag();
    void pipeDrag();
    void pumpRelease();
    void pipeRelease();
    // Crane and tow.
    bool craneTap();
    void hookGrab();
    void finalTap();
    void hookDrag();
    void hookRelease();

    // The hook's rotation for a finger at `offset` from the rope's top: 0 with
    // the finger straight below, -90 level with it on the right.
    static float hookAngle(eng::Vec2 offset);
    // The rope's vertical scale to reach `distance`; `keep` for a picture without height.
    static float ropeStretch(float distance, float pictureHeight, float keep);

    // One line of a timeline: at `at` seconds `run` starts its actions.
    using Cue = void (ph8_truckView::*)(float at);
    struct TimelineCue {
        float at;
        Cue run;
    };

private:
    // Building the world.
    void buildWorld();
    void buildCraneTruck();
    void buildBrokenTruck();
    void buildPumpAndPipes();
    void buildHintsRopeAndHook();
    void buildFireFighters();
    void runCues(const TimelineCue* begin, const TimelineCue* end);

    // Arrival cues (seconds after the start).
    void arriveHigh(float at);
    void arriveLow(float at);
    void craneJolt(float at);
    void parkBeside(float at);
    void walkUp(float at);
    void pumpDrops(float at);
    void handPointsAtPump(float at);
    void pumpPulses(float at);

    // Tow cues (seconds after the hooking).
    void handToHook(float at);
    void handBobs(float at);
    void scrollToGarage(float at);
    void brokenTruckFollows(float at);
    void reachGarage(float at);
    void handShowsAtGarage(float at);
    void boardingWalk();
    void hooked();

    // Shared little pieces.
    void later(eng::Node* node, float delay, eng::FiniteTimeAction* action);
    void pulse(eng::Node* node, float delay, float low, float high, float halfPeriod);
    void touchOffFor(float seconds);
    void praiseAfter(float seconds);
    void praiseTimer(float dt);
    void burstAt(eng::Vec2 where, float delay = 0);
    void dragStarts();
    void dragEnds();
    bool validSlot(int index) const { return index >= 0 && index < kPipeCount; }
    bool allSlotsLoaded() const;
    void pointHandAtPipes(float delay);
    void setTyrePicture(eng::Sprite* tyre, int picture);
};
