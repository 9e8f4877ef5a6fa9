#pragma once
// The jungle rescue: a helicopter steered over a jungle four screens wide
// pours water on ten fires and winches four people up a rope ladder.
#include <array>

#include "engine/media/particles.h"
#include "engine/media/skeleton.h"
#include "engine/nodes/sprite.h"
#include "game/kit/level_scene.h"
#include "game/levels/rescue/ph11_jungle_view_data.h"
#include "game/levels/rescue/rescue_shared.h"

class ParticleSetup;
// The level's particle layer; each build overwrites it.
extern ParticleSetup* ph11particle;

class ph11_jungleView : public LevelScene {
public:
    static eng::Scene* scene() { return makeScene<ph11_jungleView>(); }

    bool init() override;
    void update(float dt) override;
    void touchesBegan(const eng::TouchSet& touches) override;
    void touchesMoved(const eng::TouchSet& touches) override;
    void touchesEnded(const eng::TouchSet& touches) override;

    void StatVocal(float dt);
    void touch_on_off(float dt);
    void setTouchOn(float dt);
    void jsonSedAnim(float dt);
    void jsonSedAnim1(float dt);
    void jsonSedAnim2(float dt);
    void jsonSedAnim3(float dt);
    void bgLeftMove();
    void bgRightMove();
    void waterTankAnimation();
    void ladderAnimationDown();
    void charMoveOnLdr(float dt);
    void ladderAnimationUp();
    void heliOutOfScreen(float dt);
    void correctAppreciationVocal(float dt);

    // A point of the jungle in the level layer's units.
    eng::Vec2 inLevelLayer(eng::Vec2 junglePoint) const;
    // Whether a level-layer point lies in either drop zone.
    bool inDropZone(eng::Vec2 p) const;

    eng::Vec2 touchPoint;
    eng::LayerColor* jungleLayer = nullptr;
    std::array<eng::Sprite*, 4> backgrounds{};
    std::array<eng::SkeletonNode*, jungle::kPeople> persons{};
    std::array<eng::ParticleSystem*, jungle::kFires> fires{};
    std::array<int, jungle::kFires> fireState{};
    std::array<int, jungle::kPeople> rescueState{};
    eng::Sprite* helicopter = nullptr;
    eng::Sprite* door = nullptr;
    eng::Sprite* tank = nullptr;
    eng::Sprite* stream = nullptr;
    eng::Sprite* splash = nullptr;
    std::array<eng::Sprite*, jungle::kSegments> ladderSegments{};
    int segmentsShown = 0;
    eng::Sprite* hintCircle = nullptr;
    eng::Sprite* dropZoneLeft = nullptr;
    eng::Sprite* dropZoneRight = nullptr;
    rescue::PeopleCounter counter;  // counterPanel and counterSlots
    eng::Sprite* winch = nullptr;
    eng::Sprite* hintHand = nullptr;
    std::array<eng::Sprite*, 2> hintArrows{};
    eng::Sprite* leftButton = nullptr;
    eng::Sprite* rightButton = nullptr;
    int WinchState = -1;
    int currentPerson = -1;
    bool ladderBusy = false;
    int liftStarted = 0;
    bool bobStarted = false, tiltRight = false, tiltLeft = false;
    unsigned praiseId = 0;

private:
    void buildJungle();
    void buildHelicopter();
    void buildControls();
    void idlePick(int person);
    bool steeringFree() const;
    void pressRight();
    void pressLeft();
    void helicopterTap();
    bool allFiresOut() const;
    bool allPeopleUp() const;
};
