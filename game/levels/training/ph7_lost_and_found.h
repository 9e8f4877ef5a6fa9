#pragma once
// The lost-and-found game: a storeroom of 32 tools; six visitors come to the
// counter one after the other, each thinking of one tool, and the child drags
// that tool from the room onto the visitor's thinking cloud before the clock
// runs out. Tools are picked pixel-exactly under the finger; the lid box hops
// when tapped and lets the tool under it be taken while it is up.
#include <array>
#include <vector>

#include "engine/media/skeleton.h"
#include "engine/nodes/sprite.h"
#include "engine/render/render_texture.h"
#include "game/levels/training/ph7_lost_and_found_data.h"
#include "game/levels/training/timed_game.h"

class HintAnimation;

class ph7_lost_and_found : public TimedGame {
public:
    static eng::Scene* scene() { return makeScene<ph7_lost_and_found>(); }

    bool init() override;
    void touchesBegan(const eng::TouchSet& touches) override;
    void touchesMoved(const eng::TouchSet& touches) override;
    void touchesEnded(const eng::TouchSet& touches) override;
    void touchesCancelled(const eng::TouchSet& touches) override;

    // --- the room and the drag ----------------------------------------------------
    void starttouch(float dt);
    void wrongAppreciationVocal();
    // The drop test of the held tool on the open cloud.
    bool toolOnCloud() const;
    // The tool under the probe: the lid box first (0 when it takes the touch),
    // then tools 1 to 32 in number order; -1 when nothing is hit.
    int pickUnderProbe();

    // --- the visitors ---------------------------------------------------------------
    void randomecharacter();
    void characterStop(int character);  // character1stop to character4stop
    void thinkingbubblecome();
    int getRandom();
    void characterIdal(float dt);
    void characterGoingBack(int character);  // character1goingback to character4goingback
    void turnToward(eng::Vec2 p);
    void applause();

    // Slots 1 to 32 (0 unused).
    std::array<eng::Sprite*, lost::kTools + 1> tools = {};
    std::array<eng::Vec2, lost::kTools + 1> home_points = {};
    std::array<eng::Sprite*, 5> boxes = {};  // boxes 1 to 4; box 3 is the lid box
    std::array<eng::Sprite*, lost::kVisits + 1> icons = {};
    eng::Sprite* panel = nullptr;
    eng::Sprite* thinking_cloud = nullptr;
    eng::Sprite* bubble_tool = nullptr;
    eng::Sprite* touch_probe = nullptr;
    eng::RenderTexture* render_texture = nullptr;
    HintAnimation* hint = nullptr;
    int picked_tool = 0;
    bool dragging = false;
    int saved_z = 0;
    bool visitor_waiting = false;
    int wanted_tool = 0;
    int visit_count = 0;
    int visitor_character = 0;
    std::array<eng::SkeletonNode*, 5> front_view = {};  // characters 1 to 4
    std::array<eng::SkeletonNode*, 5> back_view = {};
    std::vector<int> drawn_tools;
    int last_draw = 0;
    // The one finger the game follows (-1: none); other fingers do nothing.
    int served_finger = -1;

protected:
    eng::Scene* newCopy() const override { return scene(); }
    void Start_level() override;
    void stopPlay() override;
    void gameTouchBegan(eng::Vec2 p) override;
    void gameTouchMoved(eng::Vec2 p) override;
    void gameTouchEnded(eng::Vec2 p) override;
    bool navigationRefused(bool isNext) const override;

private:
    void buildRoom();
    void buildTools();
    void buildPanel(const lost::RoomRow& row);
    void pick(int tool);
    void rightDrop();
    void wrongDrop();
    // A held tool back to its home place (a wrong drop, a release, the fail).
    void sendToolHome();
    void touchOffForAMoment();
    eng::TouchSet servedTouches(const eng::TouchSet& touches) const;
};
