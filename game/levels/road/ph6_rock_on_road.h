#pragma once
// The rock level. The truck drives up and the fire-fighter stands angry before
// a rock; a tap closes the level's own iris on the front view, where the child
// switches on a jackhammer and drills over the rock until four pieces break
// off, then drags each piece, picked by its visible part, to its roadside
// spot. Then the iris turns back, the fire-fighter claps and the truck leaves.
#include <array>

#include "engine/media/particles.h"
#include "engine/nodes/layer.h"
#include "engine/nodes/sprite.h"
#include "engine/render/render_texture.h"
#include "game/kit/hint_animation.h"
#include "game/levels/road/road_fireman_kit.h"

class SettingPanal;
class ParticleSetup;

// The level's overlays, overwritten each time the level starts.
extern SettingPanal* Ph6_SettingObj;
extern ParticleSetup* Ph6_Partical_Obj;

class Ph6_RockOnRoad : public RoadClearingLevel {
public:
    static constexpr int kLevelTag = 6;
    static constexpr int kPieceCount = 4;

    static eng::Scene* scene() { return makeScene<Ph6_RockOnRoad>(); }
    ~Ph6_RockOnRoad() override;

    bool init() override;
    void touchesBegan(const eng::TouchSet& touches) override;
    void touchesMoved(const eng::TouchSet& touches) override;
    void touchesEnded(const eng::TouchSet& touches) override;
    void keyBackClicked() override;

    void Set_Touch(float dt);
    void In_Tool(float dt);
    void Check_Rock_FrontView_Done(float dt);
    void Move_Truck(float dt);
    void Start_Drill();
    void driller_sound(float dt);
    void Check_Drop_Rock(float dt);
    void Rock_Partical(float dt);
    void Check_Driller_Tool_Done(float dt);
    void Stop_Drill_Effect(float dt);
    void Show_Hand_Indication(float dt);
    void Rand_ScalInOut_Effect(float dt);

    HintAnimation* hint_layer = nullptr;
    eng::Sprite* side_backdrop = nullptr;
    eng::Sprite* side_branch = nullptr;
    eng::Sprite* road_rock = nullptr;
    eng::Sprite* rock_shadow = nullptr;
    std::array<eng::Sprite*, 2> side_view_bits{};
    eng::LayerColor* front_layer = nullptr;
    eng::Sprite* front_backdrop = nullptr;
    eng::SkeletonNode* sun = nullptr;
    std::array<eng::Sprite*, kPieceCount> rock_piece{};
    std::array<eng::Sprite*, kPieceCount> roadside_piece{};
    std::array<eng::Sprite*, kPieceCount> piece_hand{};
    eng::Sprite* jackhammer = nullptr;
    eng::Sprite* switch_off = nullptr;
    eng::Sprite* switch_on = nullptr;
    eng::Sprite* switch_hand = nullptr;
    eng::Sprite* handle_probe = nullptr;
    eng::Sprite* tip_probe = nullptr;
    eng::Sprite* finger_probe = nullptr;
    eng::ParticleSystem* dust_particle = nullptr;
    eng::ParticleSystem* sky_particle = nullptr;
    eng::RenderTexture* overlap_texture = nullptr;

    bool drill_on = false;
    int drill_held = 0;
    int drill_ticks = 0;
    bool pieces_phase = false;
    int DragStep = 0;
    unsigned jackhammer_sound = 0;
    unsigned jackhammer_repeat = 0;

    unsigned praiseSound() const { return praise_sound; }
    eng::Vec2 touchPoint() const { return touch_point; }

protected:
    void scheduleTouchGuardEnd(float seconds) override;

private:
    void buildSideView();
    void buildFrontView();
    void buildJackhammer();
    void startVoices();

    void switchOn();
    void grab();
    void tapRock();
    void pickPiece();
    void dragJackhammer();
    void dragPiece();
    void releaseJackhammer();
    void releasePiece();
    // The touch in the level layer's space (under a banner squeeze too).
    eng::Vec2 layerPoint(const eng::TouchSet& touches) const;
};
