#pragma once
// The decorating level: a tap on the garage shutter rolls it up, the truck
// drives out and four category buttons drop in; each opens a palette (body
// colour, texture, stickers, tyres) whose choice changes the truck. Stickers
// are dragged with one finger, moved, turned and resized with two, and
// deleted by their crosses. The done button ends the level.
#include <array>
#include <map>
#include <utility>
#include <vector>

#include "engine/nodes/layer.h"
#include "engine/nodes/sprite.h"
#include "game/kit/level_scene.h"
#include "game/levels/station/ph4_paint_view_data.h"

class HintAnimation;
namespace eng {
class ParticleSystem;
}

// The level's overlays, and whether stickers may be picked and moved (kept
// between visits, as it always was).
extern HintAnimation* ph4_paint_view_hint;
extern SettingPanal* ph4_setting;
extern ParticleSetup* ph4_partical;
extern bool is_sticker_move;

class ph4_paint_view : public LevelScene {
public:
    static eng::Scene* scene() { return makeScene<ph4_paint_view>(); }
    static LevelFrame frameValues();
    // The next level: the cat rescue on an odd draw, the kite rescue on an even one.
    static eng::Scene* catOrKite();

    bool init() override;
    void touchesBegan(const eng::TouchSet& touches) override;
    void touchesMoved(const eng::TouchSet& touches) override;
    void touchesEnded(const eng::TouchSet& touches) override;
    void touchesCancelled(const eng::TouchSet& touches) override;
    void keyBackClicked() override;
    ShotParts shotParts() const override;

    // The opening and the end.
    void action_button();
    void is_done_true(float dt);
    void touch_true();
    // Palettes.
    void fun_car_color();
    void fun_car_sticker();
    void fun_car_texture();
    void fun_car_tyre();
    void color_layer_moveupside();
    void texture_layer_moveupside();
    void sticker_layer_moveupside();
    void tyre_layer_moveupside();
    void partical_left_side(float dt);
    // Stickers.
    void placeSticker(int n);
    void removeAllStickers();
    void ShowCloseButton();
    void HideCloseButton();
    void changeDeleteBtn(float dt);
    void scheduleRemove(float dt);
    // The sticker of a tag, or null when no sticker of the level has it.
    eng::Sprite* stickerWithTag(int tag) const;
    eng::Sprite* heldSticker() const { return stickerWithTag(selected_sticker); }

    // The scene's objects.
    eng::Sprite* backdrop = nullptr;
    eng::Sprite* shutter = nullptr;
    eng::Sprite* garage_front = nullptr;
    eng::Sprite* shutter_hit_area = nullptr;
    eng::Sprite* category_panel = nullptr;
    std::array<eng::Sprite*, paint::kCategories> category_buttons{};
    eng::LayerColor* truck_layer = nullptr;
    eng::LayerColor* body_layer = nullptr;
    eng::LayerColor* tyre_layer = nullptr;
    eng::Sprite* body_colour = nullptr;
    eng::Sprite* texture_overlay = nullptr;
    eng::Sprite* left_tyre = nullptr;
    eng::Sprite* right_tyre = nullptr;
    std::array<eng::Layer*, paint::kCategories> palette_layer{};
    std::array<eng::Sprite*, paint::kCategories> palette_close{};
    std::array<std::vector<eng::Sprite*>, paint::kCategories> palette_thumbs{};
    eng::Sprite* delete_button = nullptr;
    eng::Sprite* done_button = nullptr;
    eng::Sprite* dim_overlay = nullptr;
    eng::ParticleSystem* right_tyre_burst = nullptr;

    // State.
    bool done_enabled = false;
    std::array<bool, paint::kCategories> category_enabled{{true, true, true, true}};
    std::array<bool, paint::kCategories> category_used{};
    std::array<int, paint::kCategories> palette_marker{};
    bool palette_open = false;
    int category_state = 1;
    int categories_used = 0;
    bool van_voice_pending = true;
    bool colour_voice_pending = true;
    int sticker_tag_counter = 1;
    int sticker_count = 0;
    int selected_sticker = 0;
    int gesture_mode = 1;
    int delete_mode = 1;
    bool stickers_placed = false;
    bool shutter_opened = false;

protected:
    void bringPanelBackAtEnd() override;

private:
    void buildScene();
    void buildTruck();
    void buildPalette(paint::PaintCategory c);
    // Touch-began steps; true when the handling ends there.
    bool crossDeletion();
    void twoFingerStart(eng::Vec2 a, eng::Vec2 b);
    bool pickSticker(int finger);
    bool doneTap();
    void openShutter();
    bool categoryButtons();
    bool openPaletteTaps();
    void allFourReaction();
    void deleteMode();
    // Palettes.
    void openPalette(paint::PaintCategory c);
    void closePalette(paint::PaintCategory c);
    void choose(paint::PaintCategory c, int n);
    void bounceThenClose(eng::Sprite* tapped, paint::PaintCategory c);
    void praiseLater(float dt);
    // The hold of a sticker ends (its finger lifted, its sticker went, the touch was cancelled).
    void releaseHold();
    eng::Vec2 inLayer(eng::Vec2 world) const { return convertToNodeSpace(world); }

    // Every sticker child by tag (parked ones too); removed ones leave it.
    std::map<int, eng::Sprite*> stickers_;
    // The finger that holds the sticker, and where it is (design units).
    int holding_finger_ = -1;
    eng::Vec2 holding_point_;
};
