/*
 * Declares the wash scene together with the state its steps share. Touches enter through the four
 * overrides, become one point in the level's space, and go to a pick, carry or put-back routine
 * picked by WashStage. Between steps, scheduled turns light up the next tool. The node pointers
 * kept here become usable only after init() has built the children.
 */
#pragma once
// The truck wash: the truck drives into the wash bay and is cleaned with seven
// tools in a fixed order (the overhead shower, then from the tool panel the tyre
// cleaner, soap, hose, under-wash, dryer and shiner), then drives out and the
// medal follows. Places and times live in ph3_wash_view_data.
#include <array>
#include <vector>

#include "engine/media/particles.h"
#include "engine/nodes/sprite.h"
#include "game/kit/hint_animation.h"
#include "game/kit/level_scene.h"
#include "game/levels/garage/followed_finger.h"
#include "game/levels/garage/ph3_wash_view_data.h"

class ph3_wash_view : public LevelScene {
public:
    // Being static, it can be handed to another level as a plain function, the way this level
    // names its own neighbours.
    static eng::Scene* scene() { return makeScene<ph3_wash_view>(); }
    bool init() override;

    void touchesBegan(const eng::TouchSet& touches) override;
    void touchesMoved(const eng::TouchSet& touches) override;
    void touchesEnded(const eng::TouchSet& touches) override;
    void touchesCancelled(const eng::TouchSet& touches) override;

    // Tool turns, the shower's descent and the panel's slide.
    void first_tool(float dt);
    // The float is there because the scheduler calls these routines with the elapsed time. The
    // turns do not use it.
    void second_tool(float dt);
    void third_tool(float dt);
    void fourth_tool(float dt);
    void fifth_tool(float dt);
    void sixth_tool(float dt);
    // Has no time argument because it is called from the end of the truck's drive sequence and not
    // by a timer.
    void shower_come();
    void panel_come_inside(float dt);
    // Small routines of the steps.
    void touch_true(float dt);
    void scrubber_sound(float dt);
    void soap_sond(float dt);
    void Particlestop(float dt);
    void action_bucket_sopa();
    void drop_animation_start(float dt);
    void shower_sound_start(float dt);
    void action_shiner();
    void stop_shyner_sound(float dt);

    // State, public as the level's members are.
    int WashStage = wash::stage::Shower;
    // Kept apart from ToolHeld, since moved() and ended() test the shower before they look at the
    // panel tools.
    int ShowerState = wash::kShowerFree;
    int ToolHeld = wash::kNoTool;
    std::array<int, wash::kSpotCount> SpotDirt{};
    std::array<int, 2> TyreDirt{};
    // At 1, a touch on the soap itself reaches tapSoapInHand() during the soap stage.
    int SoapReady = 0;
    int SoapedCount = 0;
    std::array<int, wash::kBubbleCount> BubbleDirt{};
    int HoseCount = 0;
    std::array<int, wash::kHoseDropCount> HoseDropLeft{};
    std::array<int, wash::kUnderDropCount> UnderDropLeft{};
    // Starts full right here, while the arrays above are filled by init().
    int DryerLayerLeft = wash::kFull;
    int DryerLayerHits = 0, HoseDropHits = 0, UnderDropHits = 0;
    int ScrubberReady = 1, SoapRubReady = 1;
    int DirtParticleBusy = 0;
    unsigned ShowerSoundId = 0, ScrubberSoundId = 0, SoapRubSoundId = 0, BlowerSoundId = 0, BrushSoundId = 0;

    // What the tests and the benchmark look at.
    eng::Sprite* sprite(wash::Part part) const { return parts_[static_cast<int>(part)]; }
    // Looks in systems_, while sprite() looks in parts_. A part has an entry in one of them at
    // most, so asking the wrong one gives null.
    eng::ParticleSystem* particles(wash::Part part) const;
    eng::Node* panelLayer() const { return panel_layer; }
    eng::Node* truckLayer() const { return truck_layer; }
    // Null for TruckPart::Spots, whose sprites are reached through spot(). No range check is made.
    eng::Sprite* truckPart(wash::TruckPart part) const { return truck_parts_[static_cast<int>(part)]; }
    eng::Sprite* icon(wash::Tool tool) const { return icons_[tool]; }
    eng::Sprite* spot(int i) const { return spots_[i]; }
    eng::Sprite* bubble(int i) const { return bubbles_[i]; }
    eng::Sprite* hoseDrop(int i) const { return hose_drops_[i]; }
    eng::Sprite* underDrop(int i) const { return under_drops_[i]; }
    eng::Sprite* nozzle() const { return nozzle_; }
    // Counts from 1, so hint(1) is ph3_hint[0] and hint(0) would read before the array. The result
    // can be null if the hint could not be created.
    HintAnimation* hint(int n) const { return ph3_hint[n - 1]; }
    int praiseBusy() const { return praise_busy; }
    int trackedFinger() const { return finger_.id(); }

private:
    using TurnRoutine = void (ph3_wash_view::*)(float);
    static const TurnRoutine kTurns[wash::ToolCount];

    void buildChildren();
    void buildTruck();
    void buildPanel();
    void startOpening();
    void startRunningLoops();
    // Returns the new node, or null for a row that makes a group of sprites.
    eng::Node* addChildRow(const wash::ChildRow& row);

    // The layer point of the current event.
    void takePoint(const eng::Touch* touch);
    // These three take no argument and work on touch_point, so takePoint() has to run before them.
    void began();
    void moved();
    void ended();

    void arrival();
    void exitTap();
    void giveTurn(wash::Tool tool);
    void scheduleTurn(wash::Tool tool, float delay);
    // Drops a turn that is still waiting, using the same kTurns entry that scheduled it.
    void cancelTurn(wash::Tool tool);
    bool iconTouched(wash::Tool tool) const;
    // nextStage takes effect at once, while nextAfter only delays the pulse and hand of the next
    // tool.
    void endStep(wash::Tool tool, int nextStage, float nextAfter);
    void panelAndButtonsBack();
    void panelAndButtonsAway();

    // The steps (ph3_wash_view_steps.cpp and ph3_wash_view_finish.cpp).
    void grabShower();
    // Runs on each move of the followed finger while the shower is held, so it is called many
    // times in one drag.
    void carryShower();
    void releaseShower();
    void pickTyreCleaner();
    void carryTyreCleaner();
    void putBackTyreCleaner();
    void tapSoapIcon();
    void tapSoapInHand();
    void carrySoap();
    void rubBubbles();
    void putBackSoap();
    void pickHose();
    void carryHose();
    void endHose();
    void putBackHose();
    void tapUnderWash();
    void pickDryer();
    void carryDryer();
    void putBackDryer();
    void tapShiner();
    void startDripping(eng::Sprite* drop, int number);
    void addBubblePulse(eng::Sprite* bubble);
    void runRubHand();
    void stopRubHand();

    std::array<HintAnimation*, wash::kHintCount> ph3_hint{};
    // Indexed by Part, like systems_ below. The tree keeps the nodes alive through addChild(), and
    // these are plain pointers into it.
    std::array<eng::Sprite*, static_cast<int>(wash::Part::Count)> parts_{};
    std::array<eng::ParticleSystem*, static_cast<int>(wash::Part::Count)> systems_{};
    // Sized by DullLayer, so that has to remain the highest TruckPart. A value added after it
    // would index past the end.
    std::array<eng::Sprite*, static_cast<int>(wash::TruckPart::DullLayer) + 1> truck_parts_{};
    std::array<eng::Sprite*, wash::ToolCount> icons_{};
    std::array<eng::Sprite*, wash::kSpotCount> spots_{};
    std::array<eng::Sprite*, wash::kBubbleCount> bubbles_{};
    std::array<eng::Sprite*, wash::kHoseDropCount> hose_drops_{};
    std::array<eng::Sprite*, wash::kUnderDropCount> under_drops_{};
    eng::Node* panel_layer = nullptr;
    eng::Node* truck_layer = nullptr;
    // This and wheel_layer are children of truck_layer and move with it.
    eng::Node* body_layer = nullptr;
    eng::Node* wheel_layer = nullptr;
    eng::Sprite* nozzle_ = nullptr;
    eng::Sprite* panel_picture = nullptr;
    eng::ParticleSystem* dirt_particle = nullptr;
    eng::Vec2 shower_point;  // the touch-began point in the shower's own space
    bool shower_point_valid = false;
    // Remembers which finger is followed from touch to lift. touch_true() clears it when touches
    // are turned on again.
    FollowedFinger finger_;
};
