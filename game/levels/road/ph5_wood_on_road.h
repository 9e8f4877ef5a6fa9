#pragma once
// The fallen-tree level. In the side view the truck drives up and the
// fire-fighter stands cross before the wood; a tap opens, through the level's
// own iris, the front view of the trunk: a finger path starts the big saw, the
// small running saw is set on each dotted line and the line traced down, and
// the three pieces are dragged, picked by their visible wood, to the roadside.
// Then the iris turns back, the fire-fighter claps and the truck drives off.
#include <array>

#include "engine/media/particles.h"
#include "engine/nodes/layer.h"
#include "engine/nodes/sprite.h"
#include "engine/render/render_texture.h"
#include "game/kit/hint_animation.h"
#include "game/levels/road/road_fireman_kit.h"

class SettingPanal;
class ParticleSetup;

// The level's overlays, for whoever needs them while it runs.
extern SettingPanal* Ph5_SettingObj;
extern ParticleSetup* Partical_Obj;

class Ph5_WoodOnRoad : public RoadClearingLevel {
public:
    static constexpr int kLevelTag = 5;
    static constexpr int kPieceCount = 3;

    static eng::Scene* scene() { return makeScene<Ph5_WoodOnRoad>(); }
    ~Ph5_WoodOnRoad() override;

    bool init() override;
    void touchesBegan(const eng::TouchSet& touches) override;
    void touchesMoved(const eng::TouchSet& touches) override;
    void touchesEnded(const eng::TouchSet& touches) override;

    void Set_Touch(float dt);
    void In_Tool(float dt);
    void Check_Front_View_Complete(float dt);
    void Move_Truck(float dt);
    void Set_Move_Machine_Touch(float dt);
    void Set_Zorder(float dt);
    void Stop_Wood_Partical(float dt);
    void Drop_Wood(float dt);
    void Check_Wood_Cut(float dt);
    void Show_Hand_Indication(float dt);
    void Rand_ScalInOut_Effect(float dt);

    // Side view.
    eng::Sprite* side_background = nullptr;
    eng::Sprite* side_branch = nullptr;
    std::array<eng::Sprite*, 2> side_cut_pieces{};
    eng::Sprite* road_wood_shadow = nullptr;
    eng::Sprite* road_wood = nullptr;
    eng::Sprite* placement_probe = nullptr;
    eng::Sprite* finger_probe = nullptr;
    eng::ParticleSystem* cut_particle_right = nullptr;
    eng::ParticleSystem* cut_particle_left = nullptr;
    eng::RenderTexture* overlap_texture = nullptr;
    HintAnimation* first_hint = nullptr;
    HintAnimation* ring_hint = nullptr;  // the one that is used

    // Front view.
    eng::LayerColor* front_layer = nullptr;
    eng::SkeletonNode* sun = nullptr;
    std::array<eng::Sprite*, kPieceCount> wood_piece{};
    std::array<eng::Sprite*, kPieceCount> piece_shadow{};
    std::array<eng::Sprite*, kPieceCount> roadside_piece{};
    std::array<eng::Sprite*, kPieceCount> piece_hand{};
    eng::Sprite* dotted_right = nullptr;
    eng::Sprite* dotted_left = nullptr;
    eng::Sprite* big_saw = nullptr;
    eng::Sprite* big_saw_handle = nullptr;
    eng::Sprite* saw_hand = nullptr;
    eng::Sprite* saw_body = nullptr;
    eng::Sprite* saw_blade = nullptr;
    eng::Sprite* right_line_hand = nullptr;
    eng::Sprite* left_line_hand = nullptr;
    eng::Sprite* handle_hand = nullptr;
    eng::ParticleSystem* sky_particle = nullptr;

    // Stage values.
    bool saw_placing = false;
    int placement_step = 0;
    bool saw_movable = false;
    int saw_held = 0;
    bool right_snapped = false, left_snapped = false;
    int right_armed = 0, left_armed = 0;
    int right_progress = 0, left_progress = 0;
    int last_cut = 0;
    int cut_count = 0;
    bool pieces_phase = false;
    int DragStep = 0;
    unsigned saw_idle_sound = 0;

    unsigned praiseSound() const { return praise_sound; }
    eng::Vec2 touchPoint() const { return touch_point; }

protected:
    void scheduleTouchGuardEnd(float seconds) override;

private:
    void buildSideView();
    void buildFrontView();
    void startVoices();

    void tapWood();
    void takeSaw();
    void pickPiece();
    void placeSaw();
    void moveSaw();
    void traceLine(bool right);
    void dragPiece();
    void releaseSaw();
    void releasePiece();
    // Both overlays' buttons: the settings panel and the navigation buttons.
    void showPanelAndButtons();
    void hidePanelAndButtons();
};
