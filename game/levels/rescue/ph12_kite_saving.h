#pragma once
// The kite rescue: after the climb the child cuts the four branches that hold
// the kite with the scissors, the kite tumbles down while the fire-fighter
// climbs down, and the child drags the kite into the hands of the child who
// lost it.
#include <array>

#include "game/levels/rescue/tree_rescue_scene.h"

class Ph12_Kite_Saving : public TreeRescueScene {
public:
    static constexpr int kBranchCount = 4;

    Ph12_Kite_Saving();
    static eng::Scene* scene() { return makeScene<Ph12_Kite_Saving>(); }

    void char_Fix_idel();
    void char_side_idel();
    void char_side_walk();

    eng::SkeletonNode* front_view = nullptr;
    eng::Sprite* kite = nullptr;
    eng::Sprite* kite_shadow = nullptr;
    std::array<eng::Sprite*, kBranchCount> branch_part1{};
    std::array<eng::Sprite*, kBranchCount> branch_part2{};
    std::array<eng::Sprite*, kBranchCount> branch_whole{};
    std::array<HintAnimation1*, kBranchCount> branch_hints{};
    eng::Sprite* scissors = nullptr;
    eng::Sprite* scissors_in_use = nullptr;

protected:
    void addOverlays() override;
    void addTreeObjects() override;
    void addOwnCharacters() override;
    bool treeObjectsAfterTruck() const override { return false; }
    void climbStarted() override;
    void levelTouchBegan(int stage) override;
    void levelTouchMoved(int stage) override;
    void levelTouchEnded(int stage) override;
    void stageHook(int stage) override;
    void afterStageHook(int stage) override;

private:
    void cutTest();
    void cutBranch(int i);
    bool allBranchesCut() const;
    void startFall();
    void handOver();
};
