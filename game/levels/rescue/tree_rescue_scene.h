#pragma once
// The frame of the kite and cat rescues: a tall tree scene the camera pans, a
// truck with a face that drives in, a child who lost something in the tree and
// the fire-fighter who walks to it; the opening, the ladder drag, the swipe and
// the climb (stages 1 to 5). Each level adds its tree objects and the stages
// after the climb through the hooks below.
#include <string>

#include "engine/actions/action.h"
#include "engine/media/particles.h"
#include "engine/media/skeleton.h"
#include "engine/nodes/sprite.h"
#include "game/kit/hint_animation.h"
#include "game/kit/level_scene.h"
#include "game/levels/rescue/tree_rescue_data.h"

class TreeRescueScene : public LevelScene {
public:
    explicit TreeRescueScene(const tree_rescue::TreeRescueVariant& variant) : variant_(variant) {}

    bool init() override;
    void touchesBegan(const eng::TouchSet& touches) override;
    void touchesMoved(const eng::TouchSet& touches) override;
    void touchesEnded(const eng::TouchSet& touches) override;

    void startUpVocal();
    void schedule_meth(float dt);
    void eye_blink(float dt);
    // The stage hook: the stage's own steps, then touch back on.
    void touch_On_Off(float dt);

    // Character animations: each clears its node's tracks and plays one on track 1.
    void char_Fix_talking();
    void char_Fix_sad_idel();
    void char_Fix_side_face_idel(float dt = 0);
    void char_Fix_side_face_jump_happy();
    void char_Fix_side_face_jump_sad();
    void char_back_jump();
    void char_back_idel();
    void char_back_Climb_up();
    void char_back_Climb_down();

    const tree_rescue::TreeRescueVariant& variant() const { return variant_; }

    eng::Vec2 began_point;
    int TreeRescueStage = 1;
    unsigned opening_voice = 0;
    HintAnimation* main_hint = nullptr;
    eng::Sprite* background = nullptr;
    eng::Layer* tree_layer = nullptr;
    eng::Sprite* house = nullptr;
    eng::Sprite* thadiyu = nullptr;
    eng::Sprite* tree = nullptr;
    std::vector<eng::Sprite*> leaves;
    std::vector<eng::Sprite*> clouds;
    eng::ParticleSystem* sky_particles = nullptr;
    std::vector<eng::Sprite*> birds;
    eng::Layer* truck_layer = nullptr;
    std::vector<eng::Sprite*> truck_parts;  // shadow, back tyre, front wheel, body
    std::vector<eng::Sprite*> body_parts;   // alarm, bell, lip, eyeballs, brow, eye
    eng::Sprite* ladder = nullptr;
    eng::Sprite* ladder_extension = nullptr;
    eng::Sprite* drop_target = nullptr;
    eng::SkeletonNode* child_front = nullptr;
    eng::SkeletonNode* child_side = nullptr;
    eng::SkeletonNode* walking_side = nullptr;
    eng::SkeletonNode* top_side = nullptr;
    eng::SkeletonNode* back_view = nullptr;

protected:
    // The level's own overlays (after the main hint), tree objects and stages.
    virtual void addOverlays() {}
    virtual void addTreeObjects() = 0;
    // Nodes the level builds with the characters (the kite level's front view).
    virtual void addOwnCharacters() {}
    // Whether the tree objects come after the truck (the cat level) or before
    // the characters (the kite level).
    virtual bool treeObjectsAfterTruck() const = 0;
    virtual void climbStarted() {}
    virtual void levelTouchBegan(int stage) {}
    virtual void levelTouchMoved(int stage) {}
    virtual void levelTouchEnded(int stage) {}
    virtual void stageHook(int stage) = 0;
    // Runs after the hook has switched touch back on.
    virtual void afterStageHook(int stage) {}
    void navigationAccepted() override;

    // The touch point converted into the tree layer.
    eng::Vec2 touchInTree() const;
    // A point of the tree layer in the level layer's own units.
    eng::Vec2 treeToLevel(eng::Vec2 p) const;
    // The three timers of the end; the celebration is the level's own.
    void startEndTimers();
    // A skeleton with its loop on track 1 and the usual shadow.
    eng::SkeletonNode* makeCharacter(const std::string& name, const std::string& loop, float scale, bool shadow, int z);
    std::string firemanFile(const char* pattern) const;
    void hidePanelAndButtons();
    void showPanelAndButtons();
    // A pulse without end: scale to 0.95 in 0.4 s and back (or to the given scales).
    static eng::ActionInterval* pulse(float low = tree_rescue::kPulseScale, float high = 1);
    void playAnimation(eng::SkeletonNode* node, const std::string& name, bool loop);

private:
    void buildTreeLayer();
    void buildClouds();
    void buildBirds();
    void buildLeaves();
    void buildLadderAndTruck();
    void buildCharacters();
    void startOpening();
    void placeLadder();
    void startClimb();

    const tree_rescue::TreeRescueVariant& variant_;
};
