#pragma once
// Character selection: four fire-fighters idle in the garage with small
// random gestures; a tap on one makes it jump with a sparkle, remembers it in
// which_character and which_fireman, and opens the level map. The home button
// and the back key lead back to the title screen.
#include "engine/base/geometry.h"
#include "engine/media/label.h"
#include "engine/media/skeleton.h"
#include "engine/nodes/layer.h"
#include "engine/nodes/sprite.h"
#include "game/app/character_globals.h"

class ParticleSetup;

// The scene's particle layer while the scene lives (null otherwise).
extern ParticleSetup* part_char;

class character_seletion : public eng::Layer {
public:
    static constexpr int kCharacterCount = 4;
    static constexpr int kBackdropCount = 5;
    // The track every animation of the four skeletons plays on.
    static constexpr int kTrack = 1;

    // A new scene holding one new layer; without the layer when its
    // initialisation fails.
    static eng::Scene* scene();

    ~character_seletion() override;
    bool init() override;
    void touchesBegan(const eng::TouchSet& touches) override;
    void touchesMoved(const eng::TouchSet& touches) override;
    void touchesEnded(const eng::TouchSet& touches) override;
    void keyBackClicked() override;

    // Timed callbacks. The gesture callbacks run every frame and return at
    // once while their character is busy; the finish callbacks end the busy time.
    void random_anim_fireman_1(float dt);
    void random_anim_fireman_2(float dt);
    void random_anim_fireman_3(float dt);
    void random_anim_fireman_4(float dt);
    void exp1_finish(float dt);
    void exp2_finish(float dt);
    void exp3_finish(float dt);
    void exp4_finish(float dt);
    void open_level_scren(float dt);
    void touch_true(float dt);
    void setKeypadEnable(float dt);
    void ScaleMyView(float dt);
    void ScaleMyView_Init();

    // Character `index` (1 to 4), or null outside that range.
    eng::SkeletonNode* character(int index) const;
    bool isExpressionBusy(int index) const;

    eng::Sprite* backdrop[kBackdropCount] = {};
    // Index 0 is character 1; each holds its shadow as a child.
    eng::SkeletonNode* characters[kCharacterCount] = {};
    bool expression_busy[kCharacterCount] = {};
    // True from creation until a character is chosen.
    bool ready = false;
    eng::Label* caption = nullptr;
    eng::Sprite* home_button = nullptr;
    eng::Vec2 touch_point;

private:
    void buildBackdrop();
    void buildCharacters();
    void startGesture(int index);
    void chooseCharacter(int index);
    void pressHome();
    void leaveForTitle(float seconds, bool coloured);
};
