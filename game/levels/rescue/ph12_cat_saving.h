#pragma once
// The cat rescue: after the climb a bowl of three fish slides up to the tree
// top, the child feeds them to the cat one by one and swipes over it, and the
// fire-fighter climbs down carrying the cat. Always shows fire-fighter 1.
#include <array>

#include "game/levels/rescue/tree_rescue_scene.h"

class Ph12_Cat_Saving : public TreeRescueScene {
public:
    static constexpr int kFishCount = 3;

    Ph12_Cat_Saving();
    static eng::Scene* scene() { return makeScene<Ph12_Cat_Saving>(); }

    void cat_happy_animation();
    void cat_eatting();

    HintAnimation* swipe_hint = nullptr;
    eng::SkeletonNode* cat = nullptr;
    eng::Sprite* branch_piece = nullptr;
    std::vector<eng::Sprite*> cat_leaves;
    eng::Sprite* bowl_back = nullptr;
    eng::Sprite* bowl_front = nullptr;
    std::array<eng::Sprite*, kFishCount> fish{};
    eng::Sprite* mouth_target = nullptr;
    int held_fish = 1;  // 1 to 3

protected:
    void addOverlays() override;
    void addTreeObjects() override;
    bool treeObjectsAfterTruck() const override { return true; }
    void levelTouchBegan(int stage) override;
    void levelTouchMoved(int stage) override;
    void levelTouchEnded(int stage) override;
    void stageHook(int stage) override;

private:
    eng::Sprite* heldFish() const { return fish[held_fish - 1]; }
    void pulseFish(eng::Sprite* f, float after);
    void showFishHint();
    void eatFish();
    bool allFishEaten() const;
    void armSwipe();
    void takeCat();
};
