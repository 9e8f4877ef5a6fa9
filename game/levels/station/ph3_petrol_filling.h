#pragma once
// The petrol level: the truck backs up to the pump, the child opens the tank
// door and takes the cap off, taps the pump and watches the fuel pour for 8 s
// while both digit rows count up, drags the cap back and closes the door; the
// truck drives off.
#include <vector>

#include "engine/media/label.h"
#include "engine/media/particles.h"
#include "engine/nodes/layer.h"
#include "engine/nodes/sprite.h"
#include "game/kit/hint_animation.h"
#include "game/kit/level_scene.h"
#include "game/levels/station/ph3_petrol_filling_data.h"

class SettingPanal;

// The level's settings panel and particle layer, as its globals (null while no
// petrol level runs).
extern SettingPanal* Ph3_SettingObj;
extern ParticleSetup* Ph3_Partical_Obj;

class Ph3_PetrolFilling : public LevelScene {
public:
    static eng::Scene* scene() { return makeScene<Ph3_PetrolFilling>(); }
    ~Ph3_PetrolFilling() override;

    bool init() override;
    void touchesBegan(const eng::TouchSet& touches) override;
    void touchesMoved(const eng::TouchSet& touches) override;
    void touchesEnded(const eng::TouchSet& touches) override;
    void touchesCancelled(const eng::TouchSet& touches) override { touchesEnded(touches); }

    void Move_Truck(float dt);
    void Set_Touch(float dt);
    // The praise with the touch guard, through the level's one touch timer.
    void correctAppreciationVocal();
    void tool_done_1(float dt);
    void Start_Pouring();
    void Start_Fill_Animation(float dt);
    void Pump_Animation();
    void Start_Stop_Partical(float dt);
    void Stop_Partical(float dt);
    void Update_Leter_Meter(float dt);
    void Check_Petroll_Filled(float dt);
    void Set_Tool_Done(float dt);

    eng::Sprite* street_background = nullptr;
    eng::LayerColor* truck_layer = nullptr;
    eng::LayerColor* body_layer = nullptr;
    eng::LayerColor* tyre_layer = nullptr;
    eng::Sprite* truck_cap = nullptr;
    eng::Sprite* tank_door = nullptr;
    eng::Sprite* door_target = nullptr;
    eng::Sprite* pump_hose = nullptr;
    eng::Sprite* pouring_hose = nullptr;
    eng::Sprite* door_hand = nullptr;
    eng::Sprite* pump_hand = nullptr;
    eng::Sprite* close_hand = nullptr;
    eng::Sprite* cap_hand = nullptr;
    eng::Sprite* cap_target = nullptr;
    eng::Sprite* pump_target = nullptr;
    eng::Sprite* loose_cap = nullptr;
    eng::Sprite* fuel_gauge = nullptr;
    eng::ParticleSystem* pour_particle = nullptr;
    eng::Sprite* gauge_level = nullptr;
    std::vector<eng::Label*> digit_rows;  // upper row hundreds, tens, units, then the lower row
    std::vector<HintAnimation*> fuel_hints;

    int FuelStep = petrol::kParked;
    unsigned meter_count[3] = {0, 0, 0};  // units, tens, hundreds
    bool cap_held = false;
    unsigned fill_sound = 0;

    unsigned praiseSound() const { return praise_sound; }

private:
    void buildStreet();
    void buildTruck();
    void buildPump();
    void startArrival();
    bool holds(const petrol::FuelTest& test, eng::Vec2 p) const;
    void act(petrol::Test test);
    void doorTap();
    void doorCloseTap();
    void capTap();
    void pumpTap();
    void pickUpCap();
    void blinkAfter(eng::Sprite* hand, float delay);
    void pulseCap();
    void burstAt(eng::Vec2 p, float delay);
    void voiceAfter(float wait, const char* file, float seconds);
    void showDigits();
};
