#pragma once
// The title screen: the fire station with its blinking truck, the bouncing
// title, a clapping fire-fighter sliding in, the play button and the music and
// effects switches. Play leads on to character selection through the iris.
#include "engine/base/geometry.h"
#include "engine/media/particles.h"
#include "engine/media/skeleton.h"
#include "engine/nodes/layer.h"
#include "engine/nodes/sprite.h"

class Mainscreen : public eng::Layer {
public:
    // What a tap on the title does.
    enum TitleState { kTitleWaiting = 0, kTitleTappable = 1, kTitleFlipping = 2 };

    // A new scene holding one new title layer; without the layer when its
    // initialisation fails.
    static eng::Scene* scene();
    // Asks the host for the store review prompt.
    static void requestReview();

    ~Mainscreen() override;
    bool init() override;
    void touchesBegan(const eng::TouchSet& touches) override;
    void touchesMoved(const eng::TouchSet& touches) override;
    void touchesEnded(const eng::TouchSet& touches) override;
    // Only asks the host for its instance: the title screen never closes itself.
    void keyBackClicked() override;

    // Timed callbacks.
    void Idle_Button(float dt);
    void Random_Expression(float dt);
    void title_sound(float dt);
    void title_vocal(float dt);
    void popup_delay(float dt);
    void exp1_finish(float dt);
    void set_touch_true(float dt);
    void play_scene_action(float dt);

    eng::Sprite* background = nullptr;
    eng::Sprite* fire_station = nullptr;
    eng::Sprite* tree = nullptr;
    eng::Sprite* wall = nullptr;

    eng::Sprite* title = nullptr;
    int title_state = kTitleWaiting;

    eng::Layer* truck_layer = nullptr;
    eng::Sprite* truck = nullptr;

    eng::SkeletonNode* character = nullptr;
    bool expression_busy = false;

    eng::Sprite* play_button = nullptr;
    eng::Sprite* music_button = nullptr;
    eng::Sprite* effects_button = nullptr;

    eng::ParticleSystem* sparkle = nullptr;

    eng::Vec2 touch_point;

private:
    void buildBackdrop();
    void buildTitle();
    void buildTruck();
    void buildCharacter();
    void buildButtons();
    void startTimers();
    void askForReviewOnce();

    void flipTitle();
    void pressPlay();
    void toggleMusic();
    void toggleEffects();
    // Touch off for the time a button's feedback takes.
    void lockTouchBriefly();
};
