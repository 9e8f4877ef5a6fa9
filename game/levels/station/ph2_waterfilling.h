#pragma once
// The water level: the truck parks in the yard, a tap on the water source
// irises over to the close-up of the source and the tank, where the child
// swipes the valves, opens and closes the tank, brings the hose and watches
// the tank fill, then undoes it all; the iris returns and the truck drives off.
#include <cstdint>

#include "engine/actions/action.h"
#include "engine/media/particles.h"
#include "engine/nodes/layer.h"
#include "engine/nodes/sprite.h"
#include "game/kit/hint_animation.h"
#include "game/kit/level_scene.h"
#include "game/levels/station/ph2_waterfilling_data.h"

class ph2_waterfilling;

// The main ring and the second ring used while the hose is carried, and the
// particle layer, as the level's globals (null while no water level runs).
extern HintAnimation* hint_ph2;
extern HintAnimation* hint_ph22;
extern ParticleSetup* Partcle_ph2;

class ph2_waterfilling : public LevelScene {
public:
    static eng::Scene* scene() { return makeScene<ph2_waterfilling>(); }
    ~ph2_waterfilling() override;

    bool init() override;
    void touchesBegan(const eng::TouchSet& touches) override;
    void touchesMoved(const eng::TouchSet& touches) override;
    void touchesEnded(const eng::TouchSet& touches) override;
    void touchesCancelled(const eng::TouchSet& touches) override { touchesEnded(touches); }

    void levelcomplete(float dt);
    void Truck_Breathing(float dt);
    void Start_Fill_Animation(float dt);
    void stopwatersnd(float dt);
    void start_touch(float dt);
    void praiseAfterFill(float dt);

    eng::Sprite* sprite(water::Part part) const;

    // The yard.
    eng::Sprite* yard_background = nullptr;
    eng::Sprite* yard_source = nullptr;
    eng::LayerColor* truck_layer = nullptr;
    eng::LayerColor* body_layer = nullptr;
    eng::LayerColor* tyre_layer = nullptr;
    eng::Sprite* thought_cloud = nullptr;
    // The close-up.
    eng::LayerColor* tap_layer = nullptr;
    eng::Sprite* swipe_hand = nullptr;
    eng::Sprite* tap_hand = nullptr;
    eng::Sprite* tap_source = nullptr;
    eng::Sprite* old_valve = nullptr;
    eng::Sprite* old_valve_shadow = nullptr;
    eng::Sprite* new_valve = nullptr;
    eng::Sprite* new_valve_shadow = nullptr;
    eng::Sprite* hose = nullptr;
    eng::Sprite* hose_shadow = nullptr;
    eng::Sprite* hose_end = nullptr;
    eng::Sprite* tank_cap = nullptr;
    eng::Sprite* tank_door = nullptr;
    eng::Sprite* water_meter = nullptr;
    eng::Sprite* meter_water = nullptr;
    eng::ParticleSystem* spill_particle = nullptr;
    eng::ParticleSystem* pour_particle = nullptr;
    eng::Sprite* iris_sprite = nullptr;
    HintAnimation* ring_hint = nullptr;  // hint_ph2
    HintAnimation* tank_hint = nullptr;  // hint_ph22

    int DragStep = 0;
    int notch_count = 0;
    unsigned spill_sound = 0;
    unsigned fill_sound = 0;

    int praiseBusy() const { return praise_busy; }
    eng::Vec2 touchPoint() const { return touch_point; }

private:
    void buildYard();
    void buildTruck();
    void buildCloseUp();
    void buildButterflies();
    void startArrival();

    bool inZone(water::Zone zone, eng::Vec2 p) const;
    bool holds(const water::StepTest& test, eng::Vec2 p) const;
    void beginStep(int step);
    void tapSource();
    void irisOver(bool toCloseUp);

    void startSwipe(const water::SwipeStep& swipe);
    void turnNotch(const water::SwipeStep& swipe);
    void swipeDone(int step);
    void restartSwipeHint(water::Hint hint);
    void stopSwipeHint();

    void startDrag(int step);
    void dragArrived(int step);
    void dropDrag(int step);

    void touchOffFor(float seconds);
    void pulseForever(eng::Node* node);
    eng::ActionInterval* flight(eng::Vec2 to, float turnSeconds);
    void burstAt(eng::Vec2 p, float delay = 0);
    void showNavigation();
    void hideNavigation();
};
