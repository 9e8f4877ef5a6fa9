#pragma once
// The burning-building rescue: the truck drives up, the child pans the
// building until each of four people reaches the ladder top, then aims the
// truck's water pipe at the eight window fires.
#include <array>

#include "engine/media/particles.h"
#include "engine/media/skeleton.h"
#include "engine/nodes/sprite.h"
#include "game/kit/hint_animation.h"
#include "game/kit/level_scene.h"
#include "game/levels/rescue/ph9_building_view_data.h"
#include "game/levels/rescue/rescue_shared.h"

class ParticleSetup;
// The level's particle layer; each build overwrites it.
extern ParticleSetup* ph9particle;

class ph9_buildingView : public LevelScene {
public:
    static eng::Scene* scene() { return makeScene<ph9_buildingView>(); }

    bool init() override;
    void touchesBegan(const eng::TouchSet& touches) override;
    void touchesMoved(const eng::TouchSet& touches) override;
    void touchesEnded(const eng::TouchSet& touches) override;

    // Opening.
    void idel_Truk_animation();
    void Zoom_view_starting();
    void jsonSedAnim(float dt);
    void jsonSedAnim1(float dt);
    void jsonSedAnim2(float dt);
    void jsonSedAnim3(float dt);
    // Ladder stage.
    void zoomIn();
    void charOnLdr(float dt);
    void characterdown();
    void CallSecondJump(float dt);
    void hpyWalkAnim(float dt);
    void setTouchOn(float dt);
    // Water stage and end.
    void zoomOut(float dt);
    void wtrIntrsect(float dt);
    void correctAppreciationVocal(float dt);

    // Whether panning and capture work now.
    bool ladderStageLive() const;
    // A point of the building layer in the level layer's units.
    eng::Vec2 inLevelLayer(eng::Vec2 zoomPoint) const;

    eng::LayerColor* zoomLayer = nullptr;
    eng::Sprite* backdropBack = nullptr;
    eng::Sprite* backdropMiddle = nullptr;
    eng::Sprite* backdropFront = nullptr;
    eng::Sprite* waterPipe = nullptr;
    eng::Sprite* waterTarget = nullptr;
    eng::Sprite* ladderTopCircle = nullptr;
    eng::Sprite* redCircle = nullptr;
    eng::Vec2 touchPoint;
    int pipeDrag = -1;
    eng::ParticleSystem* waterJet = nullptr;
    std::array<eng::ParticleSystem*, building::kFires> fires{};
    std::array<eng::Vec2, building::kFires> fireWorldPos{};
    std::array<int, building::kFires> fireOut{};
    std::array<eng::Vec2, building::kPeople> personWorldPos{};
    std::array<int, building::kPeople> rescueState{};
    int currentPerson = -1;
    std::array<eng::SkeletonNode*, building::kPeople> persons{};
    eng::SkeletonNode* ladderFireman = nullptr;
    eng::SkeletonNode* truckFireman = nullptr;
    eng::Sprite* ladder = nullptr;
    unsigned praiseId = 0;
    unsigned ambienceId = 0;
    unsigned waterSoundId = 0;
    int waterSoundState = -1;
    int currentFire = -1;
    eng::Sprite* truck = nullptr;
    std::array<eng::Sprite*, 2> truckTyres{};
    eng::Vec2 lastTouch;
    rescue::PeopleCounter counter;  // counterPanel and counterSlots
    HintAnimation* swipeHint = nullptr;
    HintAnimation* pipeHint = nullptr;
    std::array<HintAnimation*, building::kFires> fireRings{};
    std::array<eng::Vec2, building::kFires> firePoints{};
    std::array<eng::Sprite*, building::kPeople> helpClouds{};
    std::array<eng::ParticleSystem*, building::kFires> fireSmoke{};
    // Drawn at the build and kept: the trees' delays and the clouds' waits.
    std::array<float, 2> treeDelays{};
    std::array<float, building::kPeople> cloudWaits{};
    // A capture takes nobody else until its setTouchOn: a second person taken
    // in the 0.4 s while the ring shrinks would never reach the ladder.
    bool captureOpen = true;

private:
    void buildScenery();
    void buildPeopleAndFires();
    void buildLevelChildren();
    void buildTruck();
    void startOpening();
    void idlePick(int person);
    void panStep();
    void captureTest();
    void takePerson(int i);
    void closeLadderStage();
    void pipeDragSteps(const eng::Touch& touch);
    void fireTest();
    void putFireOut(int c);
    void releaseSteps();
    void endLevel();
    bool allFiresOut() const;
    void startPipePulse();
};
