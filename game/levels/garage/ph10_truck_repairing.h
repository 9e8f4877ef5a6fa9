/*
 * Holds the state of one repair scene next to the nodes that show it. Node pointers start null and
 * are filled while init runs, so the accessors are meant for a level that has opened. Touch events
 * pass through finger_ to began, moved and ended, which read the public state to choose a handler;
 * handlers change that state, and timer methods taking dt clear the busy flags again. The members
 * have no setters or checks, so code that changes RepairTool or PumpArmed must also move the
 * matching sprites.
 */
#pragma once
// The truck repair: a fixed order of tools across the outside view, the inside
// injury, the air pump, the bulb view and the engine view behind an iris, ended
// by putting the radiator cap back. Places and times live in ph10_truck_repairing_data.
#include <array>
#include <vector>

#include "engine/media/particles.h"
#include "engine/nodes/progress_timer.h"
#include "engine/nodes/sprite.h"
#include "game/kit/hint_animation.h"
#include "game/kit/level_scene.h"
#include "game/levels/garage/followed_finger.h"
#include "game/levels/garage/ph10_truck_repairing_data.h"

class Ph10_TruckRepairing : public LevelScene {
public:
    static eng::Scene* scene() { return makeScene<Ph10_TruckRepairing>(); }
    bool init() override;

    void touchesBegan(const eng::TouchSet& touches) override;
    void touchesMoved(const eng::TouchSet& touches) override;
    void touchesEnded(const eng::TouchSet& touches) override;
    void touchesCancelled(const eng::TouchSet& touches) override;
    void keyBackClicked() override;

    // One-shots and repeating routines of the level.
    void towelsndstop(float dt);
    void Particlestop(float dt);
    void start_touch(float dt);
    void levelcmpt(float dt);
    void scalling_effect(float dt);
    void show_setting_panel(float dt);  // mid-level: panel and buttons, no wobble
    void hintimg_disp();
    int getRandom();

    // State (public, as the level's members are).
    int RepairTool = repair::NoTool;
    int DragStep = 0;
    // One counter per rubbing spot, from 255 down. A tool's spots take consecutive entries from
    // its firstCounter, so firstCounter plus its number of spots must not pass 13.
    std::array<int, 13> SpotLeft{};
    // Dirt on the two towels, chosen by a tool's darkening index. The value is cast to an 8-bit
    // opacity, so 256 would show as 0.
    std::array<int, 2> Darkening{};
    // Indexed by the row in kRubTools, not by the tool number, as is VoiceId. 1 means the voice
    // has started and its window is still running.
    std::array<int, repair::kRubToolCount> VoiceBusy{};
    std::array<unsigned, repair::kRubToolCount> VoiceId{};
    // towelsndstop clears both together with the rubbing voices.
    int ScanBusy = 0, FoundBusy = 0;
    unsigned ScanVoiceId = 0, FoundVoiceId = 0;
    // Set for 1.4 seconds after rub adds a particle system, so that quick moves do not pile them
    // up.
    int ParticleBusy = 0;
    bool InsideOpen = false;
    int HeldPart = 0;  // 1 to 5 a part's id, 50 the torch
    int PlacedCount = 0;
    std::array<int, 3> AskedParts{};
    std::vector<int> Drawn;
    int HintPanelCount = 0;
    unsigned WeldingSoundId = 0;
    std::array<bool, repair::kPartCount> PartPlaced{};
    // A lift with the pump armed sets PumpArmed and PumpUp back to 0 and leaves Strokes as it is.
    int PumpArmed = 0, PumpUp = 0, Strokes = 0;
    bool GreenJoined = false, YellowJoined = false;
    int Unscrews = 0, Screws = 0;
    bool LightOn = false;
    // ended waits for Blue, Green and Red together before it closes the X-ray panel.
    std::array<bool, repair::XWireCount> XJoined{};
    int ScratchSprayCount = 0, DirtSprayCount = 0;

    // What the tests look at.
    HintAnimation* hint(int slot) const { return ph10_hint[slot]; }
    // Counts from 1, unlike the other accessors: hand(1) is hands_[0], and 0 would read before the
    // array.
    eng::Sprite* hand(int n) const { return hands_[n - 1]; }
    eng::Sprite* topIcon(int i) const { return top_icons_[i]; }
    eng::Sprite* engineIcon(int i) const { return engine_icons_[i]; }
    eng::Sprite* spotSprite(int i) const { return spots_[i]; }
    eng::Sprite* part(int row) const { return parts_[row]; }
    eng::Sprite* welder() const { return welding_machine; }
    eng::Sprite* torchSprite() const { return torch; }
    // The glass is one of the spot sprites, so this is the same pointer as
    // spotSprite(repair::Glass).
    eng::Sprite* glass() const { return spots_[repair::Glass]; }
    eng::Sprite* newBulbSprite() const { return new_bulb; }
    eng::Sprite* switchSprite() const { return switch_sprite; }
    eng::Sprite* bonnetArea() const { return bonnet_area; }
    eng::Sprite* injurySprite() const { return xray_injury; }
    eng::Sprite* capSprite() const { return cap; }
    eng::Sprite* irisSprite() const { return iris; }
    eng::Node* topPanel() const { return top_panel; }
    eng::Node* insideView() const { return inside_view; }
    eng::Node* bulbView() const { return bulb_view; }
    eng::Node* engineView() const { return engine_view; }
    eng::Node* enginePanel() const { return engine_panel; }
    eng::Node* xrayPanel() const { return xray_panel; }
    eng::Node* pumpLayer() const { return pump_layer; }
    eng::ProgressTimer* gauge() const { return gauge_bar; }
    int followedFinger() const { return finger_.id(); }

private:
    void buildOutside();
    void buildHands();
    void buildInsideView();
    void buildPumpAndBulb();
    void buildEngineView();
    // Creates, places and attaches a sprite in one step; the position is in the parent's space,
    // not the level's.
    eng::Sprite* add(eng::Node* parent, const char* file, eng::Vec2 at, int z);
    eng::ParticleSystem* addParticles(eng::Node* parent, const char* file, eng::Vec2 at, int z);

    // Has to run before began, moved or ended, which read touch_point.
    void takePoint(const eng::Touch* t);
    void began();
    void moved();
    void ended();

    // Praise and its delayed forms (one timer key for every delay).
    void praiseAfter(float delay);
    void touchOffFor(float seconds);
    void panelBack();
    // rub calls this on each move, so the way out of a tool, finished or put back, has to call
    // panelBack.
    void panelAway();
    void pulse(eng::Node* icon);
    void showHandOne(eng::Vec2 at, float after);

    // The rubbing tools (towel, brush, scratch tool, engine towel, engine brush).
    const repair::RubTool* rubToolOf(int tool) const;
    eng::Sprite* movableOf(int tool) const;
    eng::Sprite* iconOf(int tool) const;
    // The index counts in spots_, not in SpotLeft.
    eng::Sprite* rubSpotSprite(int index) const;
    void takeTool(int tool, eng::Sprite* icon);
    void putBackTool();
    void rub(const repair::RubTool& t);
    void rubToolDone(const repair::RubTool& t);

    // The views (ph10_repair_outside.cpp and ph10_repair_engine.cpp).
    bool beganInside();
    void carryInsideTools();
    void carryPart();
    void carryTorch();
    void partsAllPlaced();
    void letGoPart();
    void carryPump();
    bool armPump();
    void pumpStroke();
    bool openBulbView();
    // A true result makes began skip the engine, X-ray and bonnet checks; the results of armPump
    // and openBulbView are ignored there.
    bool beganBulb();
    void movedBulb();
    void endedBulb();
    void bonnet();
    bool beganEngine();
    void carryScanner();
    void carrySpray(int tool);
    void carryCap();
    void carryTank();
    void letGoEngineTool();
    bool beganXRay();
    void movedXRay();
    void endedXRay();
    void irisRound();

    // 21 entries, because slots are numbered 1 to 20 and entry 0 stays null.
    std::array<HintAnimation*, 21> ph10_hint{};
    std::array<eng::Sprite*, repair::kHandCount> hands_{};
    std::array<eng::Sprite*, repair::kTopIconCount> top_icons_{};
    std::array<eng::Sprite*, repair::kEngineIconCount> engine_icons_{};
    // Outside spots and brush spots share one array, so the sprite number in a RubSpot can name
    // either kind.
    std::array<eng::Sprite*, repair::kSpotSpriteCount + repair::kBrushSpotCount> spots_{};
    std::array<eng::Sprite*, repair::kPartCount> parts_{};
    std::array<eng::Sprite*, repair::kPartCount> shadows_{};
    std::array<eng::Sprite*, 3> numbers_{};
    eng::Sprite* background = nullptr;
    eng::Sprite* iris = nullptr;
    eng::Node* top_panel = nullptr;
    eng::Node* truck = nullptr;
    eng::Sprite* tyre = nullptr;
    eng::Sprite* towel_icon_dirt = nullptr;
    eng::Sprite* bonnet_area = nullptr;
    eng::Sprite* movable_towel = nullptr;
    eng::Sprite* movable_towel_dirt = nullptr;
    eng::Sprite* movable_inside = nullptr;
    eng::Sprite* movable_brush = nullptr;
    eng::Sprite* movable_scratch = nullptr;
    eng::Sprite* dimmer = nullptr;
    eng::ParticleSystem* smoke = nullptr;
    eng::Node* inside_view = nullptr;
    eng::Sprite* welding_machine = nullptr;
    eng::ProgressTimer* injury = nullptr;
    eng::Sprite* torch = nullptr;
    eng::ParticleSystem* flame = nullptr;
    eng::Node* pump_layer = nullptr;
    eng::Sprite* pump_handle = nullptr;
    eng::Sprite* pump_spring = nullptr;
    eng::Node* bulb_view = nullptr;
    eng::Sprite* broken_bulb = nullptr;
    eng::Sprite* new_bulb = nullptr;
    eng::Sprite* switch_sprite = nullptr;
    std::array<eng::Sprite*, 2> green_pieces{}, yellow_pieces{};
    eng::Sprite* green_whole = nullptr;
    eng::Sprite* yellow_whole = nullptr;
    std::array<eng::ParticleSystem*, 4> bulb_sparks{};
    // Also stored in xray_tails under Green; the yellow tail has no such second use in init.
    eng::ParticleSystem* green_tail = nullptr;
    eng::ParticleSystem* yellow_tail = nullptr;
    eng::Node* engine_view = nullptr;
    eng::Node* engine_panel = nullptr;
    eng::Sprite* engine_towel_icon_dirt = nullptr;
    eng::Sprite* scanner = nullptr;
    eng::Sprite* scanner_light = nullptr;
    eng::Sprite* xray_injury = nullptr;
    eng::Sprite* xray_panel = nullptr;
    std::array<std::array<eng::Sprite*, 2>, repair::XWireCount> xray_pieces{};
    std::array<eng::Sprite*, repair::XWireCount> xray_whole{};
    std::array<std::array<eng::ParticleSystem*, 2>, repair::XWireCount> xray_sparks{};
    std::array<eng::ParticleSystem*, repair::XWireCount> xray_tails{};
    eng::Sprite* cap = nullptr;
    eng::Sprite* gauge_sprite = nullptr;
    eng::ProgressTimer* gauge_bar = nullptr;
    eng::Sprite* engine_towel = nullptr;
    eng::Sprite* engine_towel_dirt = nullptr;
    eng::Sprite* scratch_spray = nullptr;
    eng::Sprite* scratch_shower = nullptr;
    eng::Sprite* dirt_spray = nullptr;
    eng::Sprite* dirt_shower = nullptr;
    eng::Sprite* engine_brush = nullptr;
    eng::Sprite* water_tank = nullptr;
    eng::Sprite* water_flow = nullptr;
    // False from the moment the engine brush is taken until rub places a tool.
    bool engine_brush_placed = false;
    // Ties the level to one finger; while it follows one, touches from others do not reach began,
    // moved or ended.
    FollowedFinger finger_;
};
