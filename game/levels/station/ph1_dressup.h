#pragma once
// The dress-up level: the chosen fire-fighter in the middle, breathing and
// blinking, the wardrobe around it (category icons on the left, a turning
// wheel of thumbnails on the right). A thumbnail puts its garment on (or takes
// it off again); the done button ends the level whenever the child wants.
#include <array>

#include "engine/nodes/layer.h"
#include "engine/nodes/sprite.h"
#include "game/kit/level_scene.h"
#include "game/levels/station/ph1_dressup_data.h"

class ParticleSetup;

// The dress-up level's particle layer.
extern ParticleSetup* particle_dressup;

class Ph1_dressup : public LevelScene {
public:
    static eng::Scene* scene() { return makeScene<Ph1_dressup>(); }
    static LevelFrame frameValues();

    bool init() override;
    void touchesBegan(const eng::TouchSet& touches) override;
    void touchesMoved(const eng::TouchSet& touches) override;
    void touchesEnded(const eng::TouchSet& touches) override;
    ShotParts shotParts() const override;

    // The face.
    void Normal_Expression(float dt = 0);
    void Eyeblink();
    void HappyNormal();
    void HappyNormal2();
    void BreathExpression(float dt);
    void RandomExpression(float dt);

    // The wardrobe.
    void createcappanl();
    void createshirtpanl();
    void createpantpanl();
    void createshosepanl();
    void panal_rotatate_with_object(float dt);
    void actionfinished(float dt);
    void tinteffectremove();

    // Members the share, the wardrobe and the tests reach.
    eng::Sprite* background = nullptr;
    eng::Sprite* done_button = nullptr;
    eng::Sprite* next_arrow = nullptr;
    eng::Sprite* previous_arrow = nullptr;
    eng::Layer* left_panel_layer = nullptr;
    eng::Layer* right_panel_layer = nullptr;
    eng::LayerColor* figure_layer = nullptr;
    eng::Sprite* wheel = nullptr;
    std::array<eng::Sprite*, dressup::kCategories> category_icons{};
    std::array<std::array<eng::Sprite*, dressup::kItems>, dressup::kCategories> thumbnails{};
    // The garments on the figure, by category.
    std::array<eng::Sprite*, dressup::kCategories> garments{};
    std::array<int, dressup::kCategories> selected_item{};
    std::array<bool, dressup::kCategories> worn_once{};
    dressup::Category active_category = dressup::Caps;
    int wheel_busy = 0;
    bool dressing_done = false;
    // The face's moving parts (null where the set has none).
    eng::Sprite* eyelid_l = nullptr;
    eng::Sprite* eyelid_r = nullptr;
    eng::Sprite* eyeball_l = nullptr;
    eng::Sprite* eyeball_r = nullptr;
    eng::Sprite* brow_l = nullptr;
    eng::Sprite* brow_r = nullptr;
    eng::Sprite* mouth = nullptr;
    eng::Sprite* back_hair = nullptr;
    eng::Sprite* front_hair = nullptr;
    // Where the figure layer, eyelids, eyeballs and brows stood after the build.
    struct RestPositions {
        eng::Vec2 figure, eyelidL, eyelidR, eyeballL, eyeballR, browL, browR;
    } rest_positions;
    eng::Vec2 wheel_touch;  // the latest touch in the wheel's own coordinates
    int character = 1;      // which_character when the level started (1 when it was none of 1 to 4)

protected:
    void bringPanelBackAtEnd() override;

private:
    void buildFigure();
    void buildWardrobe();
    void buildThumbnails(dressup::Category category);
    void makeActive(dressup::Category category);
    void setThumbnailsUpright(dressup::Category category);
    void BrowBob();
    void playEyelids(float frameSeconds);
    void restoreFaceAfter(float seconds);
    void setMouth(bool happy);
    // Touch steps, in the order of the handler.
    void doneTap();
    void arrowTurn(eng::Sprite* arrow, float degrees);
    void iconTap();
    void thumbnailTap();
    void putOn(dressup::Category category, int item);
    void takeOff(dressup::Category category);
};
