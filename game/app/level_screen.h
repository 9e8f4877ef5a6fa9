#pragma once
// The map of the town: twelve places, each marked by a sparkle, that open the
// levels; the garage and the training ground open pop-ups with buttons of
// their own. A home button and the back key lead back to character
// selection. Around the places the map lives: pictures squash, trees sway and
// breathe, leaves fall, the machine and the saw shake and trucks drive their
// routes (level_map_ambience.cpp).
#include "engine/base/geometry.h"
#include "engine/media/particles.h"
#include "engine/nodes/layer.h"
#include "engine/nodes/menu.h"
#include "engine/nodes/sprite.h"
#include "game/app/level_map_data.h"

class ParticleSetup;

// The map's particle layer while a map lives (null otherwise).
extern ParticleSetup* partical_level;
// How many times the map has been shown in this run; the first visit asks
// for no full-screen ad, every later one does.
extern int ad;

class level_screen : public eng::Layer {
public:
    static constexpr int kItemCount = level_map::kItemCount;
    static constexpr int kTreeCount = level_map::kTreeCount;
    static constexpr int kTruckCount = level_map::kTruckCount;
    static constexpr int kPictureCount = level_map::kPictureCount;

    // A new scene holding one new map layer; without the layer when its
    // initialisation fails.
    static eng::Scene* scene();

    ~level_screen() override;
    bool init() override;
    void touchesBegan(const eng::TouchSet& touches) override;
    void touchesMoved(const eng::TouchSet& touches) override;
    void touchesEnded(const eng::TouchSet& touches) override;
    void keyBackClicked() override;

    // Timed callbacks.
    void setKeypadEnable(float dt);
    void set_touch_true(float dt);
    void full_add_delay(float dt);
    void open_level(float dt);
    void open_level_training(float dt);
    void ScaleMyView(float dt);
    void ScaleMyView_Init();

    // Every pop-up button calls this with itself.
    void button_touched(eng::MenuItem* item);
    void open_rep_wash_layer();
    void open_traning_layer();

    // The map's life (level_map_ambience.cpp).
    void move_trck1(float dt);
    void random_house_effect(float dt);
    void tree_effect();
    void tree_partical_2(float dt);

    // The item picture of place `item` (1 to 12) that is its main one, or null.
    eng::Sprite* mainPicture(int item) const;
    // The pop-up that `popup_state` names, or null when none is open.
    eng::Layer* openPopup() const;
    // A pop-up's button with `tag`, or null (the newest pop-up of its kind).
    eng::MenuItemImage* popupButton(int tag) const;

    // 0: no pop-up open, 1: the garage pop-up, 2: the training pop-up.
    int popup_state = 0;
    // The place (1 to 12) of the last accepted map tap; 0 before.
    int selected_item = 0;
    // The tag of the last pop-up button pressed.
    int popup_tag = 0;
    eng::Vec2 touch_point;

    // Also the back key's lock node.
    eng::Sprite* backdrop = nullptr;
    eng::Sprite* home_button = nullptr;
    // Every picture of the places, in the order of level_map::kPictures.
    eng::Sprite* item_pictures[kPictureCount] = {};
    // Index 0 is place 1.
    eng::ParticleSystem* markers[kItemCount] = {};
    eng::Sprite* item_hit[kItemCount] = {};
    eng::Sprite* machine = nullptr;
    eng::Sprite* saw = nullptr;
    eng::Sprite* trees[kTreeCount] = {};
    eng::ParticleSystem* leaves = nullptr;
    // Trucks A, B, C and D.
    eng::Sprite* trucks[kTruckCount] = {};

    // The newest pop-up of each kind once built (a closed one stays behind,
    // shrunk to nothing), with the newest pop-up's buttons and their menus.
    eng::Layer* garage_popup = nullptr;
    eng::Layer* training_popup = nullptr;
    eng::MenuItemImage* popup_items[level_map::kMaxPopupParts] = {};
    eng::Menu* popup_menus[level_map::kMaxPopupParts] = {};

private:
    void buildPlaces();
    void buildTreesAndLeaves();
    void buildTrucks();
    void startShakeLoop(eng::Sprite* picture, level_map::ShakeLoop loop);
    void pressHome();
    void tapPlace(int item);
    eng::Layer* buildPopup(const level_map::PopupLayout& layout);
    void closePopup(eng::Layer* popup);
    void changeScene(eng::Scene* next);
    void leaveForCharacterSelection(float seconds, bool coloured);
    void startTruckRoute(const level_map::TruckRoute& route);
};
