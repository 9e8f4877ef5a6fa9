// The petrol level's steps: the door that has no area until the truck has
// parked, the cap's finger square, the pour with its counters, the cap dragged
// back, the one touch timer, the praise draws and the end.
#include <gtest/gtest.h>

#include "engine/base/random.h"
#include "game/kit/achiment_screen.h"
#include "game/kit/level_globals.h"
#include "game/kit/particle_setup.h"
#include "tests/levels/station/petrol_fixture.h"

namespace petrol_test {
namespace {

// A stop is matched to its clip through the id that the play event carries. The frames come out
// grouped by play, in play order, and a clip that was not stopped adds nothing, so comparing with
// a one-element vector also checks that there was exactly one stop.
std::vector<uint64_t> stopsOf(const PetrolStage& s, const std::string& file) {
    std::vector<uint64_t> frames;
    for (const auto& played : s.h.eventsWith("effect", "file", file)) {
        const unsigned id = played.fields.value("id", 0u);
        for (const auto& e : s.h.eventsOf("effect-stop")) {
            if (e.fields.value("id", 0u) == id) frames.push_back(e.frame);
        }
    }
    return frames;
}

TEST(PetrolLevel, OpensWithItsFrameValuesAndTouchOff) {
    PetrolStage s;
    Ph3_PetrolFilling* level = s.level();
    ASSERT_NE(level, nullptr);
    EXPECT_EQ(which_level, 256);
    EXPECT_FALSE(level->isTouchEnabled());
    EXPECT_EQ(Ph3_SettingObj, level->settingPanel());
    EXPECT_EQ(Ph3_Partical_Obj, level->particleLayer());
    EXPECT_EQ(level->settingPanel()->getZOrder(), 100000);
    EXPECT_EQ(level->particleLayer()->getZOrder(), 100000);
    EXPECT_EQ(level->fuel_hints.size(), 10u);
    EXPECT_EQ(level->nextMenu()->getPosition(), eng::Vec2(980, 700));
    EXPECT_EQ(level->backMenu()->getPosition(), eng::Vec2(160, 700));
    EXPECT_EQ(level->lockNode(), level->street_background);
    EXPECT_EQ(s.digits(), "000000");
    // Touch comes on by 21 s although the door only answers from 22 s, so the two are separate
    // gates.
    s.toSecond(21);
    EXPECT_TRUE(level->isTouchEnabled());
    s.toSecond(21.1);
    EXPECT_NEAR(level->truck_layer->getPositionX(), 700, 0.01);
    EXPECT_TRUE(level->door_hand->isVisible());
}

// The door's target has scale 0 until 22 s: a box without area holds no
// point, not even its own centre.
TEST(PetrolLevel, TheDoorCannotBeTappedBeforeTwentyTwoSeconds) {
    PetrolStage s;
    Ph3_PetrolFilling* level = s.level();
    // 21.5 s lies between touch coming on at 21 s and the door's target getting its area at 22 s.
    // The assert on touch rules out the other reason for a dead tap.
    s.toSecond(21.5);
    ASSERT_TRUE(level->isTouchEnabled());
    s.h.tap(kDoor.x, kDoor.y);
    EXPECT_EQ(s.effectCount("lid open big.mp3"), 0u);
    EXPECT_EQ(level->FuelStep, petrol::kParked);
    s.toSecond(22.05);
    s.h.tap(kDoor.x, kDoor.y);
    EXPECT_EQ(s.effectCount("lid open big.mp3"), 1u);
}

TEST(PetrolLevel, TheArrivalVoicesAndEngineSoundsAreCutWhenTheirActionsEnd) {
    PetrolStage s;
    // The last stop in the table is at 24 s, so by 25 s every start and stop is in the event log.
    s.toSecond(25);
    const struct {
        const char* file;
        double started, stopped;
    } cases[] = {
        {"fire truck come & stop.mp3", 0, 0.7},
        {"TIME TO FILL FUEL IN THE VAN.mp3", 1, 4},
        {"fire truck come & stop NEW.mp3", 1.4, 23.4},
        {"OPEN THE FUEL TANK LID .mp3", 21, 24},
    };
    // Times are seconds from the opening, turned into frames at 60 a second: the stop at 23.4 s
    // must fall in frame 1404 exactly. Whole vectors are compared, so a second play or a second
    // stop of a clip fails too.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        // What starts with the level starts in its first frame.
        EXPECT_EQ(s.effectFrames(c.file), std::vector<uint64_t>{std::max<uint64_t>(1, framesIn(c.started))});
        EXPECT_EQ(stopsOf(s, c.file), std::vector<uint64_t>{framesIn(c.stopped)});
    }
}

// The cap answers to a 20 by 20 square whose lower-left corner is the touch,
// meeting the square (720, 413, 20, 20); touching edges meet.
TEST(PetrolLevel, TheCapTapNeedsTheFingerSquareToMeetTheCap) {
    // The hits sit on the limits: a touch at (700, 393) covers 700 to 720 by 393 to 413 and meets
    // the cap's square only at its corner (720, 413). Each miss is one unit outside on one axis
    // and in range on the other: from 699 the finger square ends at 719.
    const struct {
        eng::Vec2 at;
        bool takes;
    } cases[] = {
        {{700, 393}, true},  {{730, 420}, true},  {{740, 433}, true},  {{699, 413}, false},
        {{720, 392}, false}, {{741, 420}, false}, {{720, 434}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.at.x << ", " << c.at.y);
        // Each case needs its own stage, because a tap that takes moves FuelStep on from
        // kDoorOpen. The wait after the first move outlasts the 1.5 s without touch, so a miss is
        // due to the position alone.
        PetrolStage s;
        s.playFirst(1);
        s.h.tap(c.at.x, c.at.y);
        EXPECT_EQ(s.level()->FuelStep, c.takes ? petrol::kCapOff : petrol::kDoorOpen);
        EXPECT_EQ(s.effectCount("lid open.mp3"), c.takes ? 1u : 0u);
    }
}

TEST(PetrolLevel, TheDoorCannotBeTappedAgainUntilTheCapIsBack) {
    PetrolStage s;
    s.playFirst(2);
    Ph3_PetrolFilling* level = s.level();
    // Both places are tried, the shut door's and the open door's, since the target moves between
    // them during the level. The half-second pauses give a late reaction time to show up.
    for (int i = 0; i < 3; ++i) {
        s.h.tap(kDoor.x, kDoor.y);
        s.h.tap(kDoorOpen.x, kDoorOpen.y);
        s.h.stepSeconds(0.5);
    }
    EXPECT_EQ(s.effectCount("lid open big.mp3"), 1u);
    EXPECT_EQ(s.effectCount("lid close big.mp3"), 0u);
    // A target with scale 0 contains neither spot, wherever it stands.
    EXPECT_FLOAT_EQ(level->door_target->getScale(), 0);
    EXPECT_EQ(level->FuelStep, petrol::kCapOff);
}

TEST(PetrolLevel, BothDigitRowsCountOneTwoThreeUpToFortyAndKeepIt) {
    PetrolStage s;
    s.playFirst(2);
    Ph3_PetrolFilling* level = s.level();
    // Down and up are sent apart so that the frame of the press can be read between them. A tap
    // would already have gone past it, and the pour is timed from the press.
    s.h.down(0, kPump.x, kPump.y);
    const uint64_t pumped = s.h.frame();
    s.h.up(0, kPump.x, kPump.y);
    std::vector<std::string> seen;
    while (s.h.frame() < pumped + framesIn(8)) {
        s.h.step();
        const std::string d = s.digits();
        ASSERT_EQ(d.substr(0, 3), d.substr(3)) << "both rows show the same count";
        // Only changes are kept, so 480 frames shrink to the list of distinct counts. A skipped
        // number or a step backwards would then show as a wrong entry.
        if (seen.empty() || seen.back() != d.substr(0, 3)) seen.push_back(d.substr(0, 3));
    }
    // Zero to forty makes 41 entries. Forty ticks in 8 s average one every 0.2 s, or 12 frames.
    ASSERT_EQ(seen.size(), 41u);
    for (size_t i = 0; i < seen.size(); ++i) {
        // The expected text is padded to three digits: 7 gives two zeros and "7", so "007".
        const std::string n = std::to_string(i);
        EXPECT_EQ(seen[i], std::string(3 - n.size(), '0') + n);
    }
    EXPECT_EQ(level->FuelStep, petrol::kTankFull) << "the 40th tick and the check share the last frame";
    // Three more seconds would bring further ticks if the counter were still running.
    s.h.stepSeconds(3);
    EXPECT_EQ(s.digits(), "040040");
}

TEST(PetrolLevel, ThePourRunsEightSecondsWithTheFillSoundGaugeAndHose) {
    // The scripted draw 0 makes the pour's praise "VERY GOOD .mp3"; without it the clip checked
    // below would depend on chance.
    PetrolStage s({0});
    s.playFirst(2);
    Ph3_PetrolFilling* level = s.level();
    s.h.down(0, kPump.x, kPump.y);
    const uint64_t pumped = s.h.frame();
    s.h.up(0, kPump.x, kPump.y);
    EXPECT_EQ(level->FuelStep, petrol::kPouring);
    EXPECT_TRUE(level->pouring_hose->isVisible());
    EXPECT_FALSE(level->pump_hose->isVisible());
    s.h.session().runUntil(pumped + framesIn(1.2));
    EXPECT_EQ(level->fuel_gauge->getPosition(), eng::Vec2(944, 393));
    EXPECT_EQ(s.effectFrames("Fuel fill 2.mp3"), std::vector<uint64_t>{pumped + framesIn(0.2)});
    // The fill sound stops, the praise starts and the hoses swap back, all in the frame 480 after
    // the press.
    s.h.session().runUntil(pumped + framesIn(8));
    EXPECT_EQ(stopsOf(s, "Fuel fill 2.mp3"), std::vector<uint64_t>{pumped + framesIn(8)});
    EXPECT_EQ(s.effectFrames("VERY GOOD .mp3"), std::vector<uint64_t>{pumped + framesIn(8)});
    EXPECT_FALSE(level->pouring_hose->isVisible());
    EXPECT_TRUE(level->pump_hose->isVisible());
    // The full-tank voice waits half a second after the check, so it starts at 8.5 s and needs
    // this extra time to be logged.
    s.h.stepSeconds(4);
    EXPECT_EQ(s.effectFrames("THE TANK IS FULL NOW .mp3"), std::vector<uint64_t>{pumped + framesIn(8.5)});
    EXPECT_EQ(level->fuel_gauge->getPosition(), eng::Vec2(5000, 400));
}

// Set_Touch is one timer: the door starts it every 1.5 s, and the pump's and
// the praise's one-shot requests only set its interval to 0.
TEST(PetrolLevel, TouchComesBackThroughTheOneTouchTimer) {
    PetrolStage s;
    s.toSecond(22.1);
    Ph3_PetrolFilling* level = s.level();
    s.h.down(0, kDoor.x, kDoor.y);
    const uint64_t door = s.h.frame();
    EXPECT_FALSE(level->isTouchEnabled());
    s.h.up(0, kDoor.x, kDoor.y);
    // This stops at frame 89 after the door's press, the last one with touch off. The single step
    // that follows reaches frame 90, which pins the 1.5 s to the frame.
    s.h.session().runUntil(door + framesIn(1.5) - 1);
    EXPECT_FALSE(level->isTouchEnabled());
    s.h.step();
    EXPECT_TRUE(level->isTouchEnabled());
    EXPECT_EQ(level->FuelStep, petrol::kDoorOpen);

    s.h.tap(kCap.x, kCap.y);
    s.h.down(0, kPump.x, kPump.y);
    const uint64_t pumped = s.h.frame();
    EXPECT_EQ(level->FuelStep, petrol::kPouring);
    s.h.step();
    EXPECT_TRUE(level->isTouchEnabled()) << "back by the next frame, not after 20 s";
    s.h.up(0, kPump.x, kPump.y);

    // The pour's praise turns touch off in the check's frame; a pick 0.2 s later works.
    s.h.session().runUntil(pumped + framesIn(8) + framesIn(0.2));
    // Only the press is needed to prove touch is back, since a press on the loose cap sets
    // cap_held at once.
    s.h.down(0, kLooseCap.x, kLooseCap.y);
    EXPECT_TRUE(level->cap_held);
    s.h.up(0, kLooseCap.x, kLooseCap.y);
}

TEST(PetrolLevel, ACapLetGoAwayFromTheHoleGoesBackPulsingAndMustBePickedUpAgain) {
    PetrolStage s;
    // The third move's wait of 8.2 s carries the level past the 8 s pour, so the loose cap can be
    // picked up.
    s.playFirst(3);
    Ph3_PetrolFilling* level = s.level();
    s.h.down(0, kLooseCap.x, kLooseCap.y);
    EXPECT_TRUE(level->cap_held);
    EXPECT_FALSE(level->cap_hand->isVisible());
    s.h.move(0, 500, 300);
    // The cap is held 50 above the finger, so a finger at y 300 puts it at y 350. Aim drags at a
    // point 50 below the spot the cap should reach.
    EXPECT_EQ(level->loose_cap->getPosition(), eng::Vec2(500, 350));
    EXPECT_FALSE(s.navigationShown());
    s.h.up(0, 500, 300);
    EXPECT_FALSE(level->cap_held);
    // The cap returns within the frame of the release, with no travel to wait for, and its step
    // does not change.
    EXPECT_EQ(level->loose_cap->getPosition(), eng::Vec2(718, 108));
    EXPECT_GT(level->loose_cap->numberOfRunningActions(), 0u);
    EXPECT_TRUE(level->cap_hand->isVisible());
    EXPECT_EQ(level->fuel_hints[2]->ring_sprite->getOpacity(), 0);
    EXPECT_TRUE(s.navigationShown());

    // A drag that does not start on the cap's target moves nothing.
    s.h.down(0, 400, 400);
    s.h.move(0, kHole.x, kHole.y);
    s.h.up(0, kHole.x, kHole.y);
    EXPECT_EQ(level->loose_cap->getPosition(), eng::Vec2(718, 108));
    EXPECT_EQ(level->FuelStep, petrol::kTankFull);

    // Setting the cap down takes 0.2 s and the door's target follows 0.1 s later, so 0.4 s covers
    // both.
    s.play({{Gesture::Drag, kLooseCap, kHole, 0.4}});
    EXPECT_EQ(level->FuelStep, petrol::kCapBack);
    EXPECT_TRUE(level->truck_cap->isVisible());
    // The target now stands on the open door and has area again, which is what lets the closing
    // tap land.
    EXPECT_EQ(level->door_target->getPosition(), eng::Vec2(794, 415));
    EXPECT_FLOAT_EQ(level->door_target->getScale(), 0.9f);
}

TEST(PetrolLevel, EveryTouchEndBringsThePanelAndTheButtonsBack) {
    PetrolStage s;
    // Touch is on by now but the door's target has no area yet, so the tap below can set off
    // nothing except the touch end itself.
    s.toSecond(21.5);
    Ph3_PetrolFilling* level = s.level();
    level->settingPanel()->hideSettingPanal();
    level->hide_button();
    // Half a second lets the panel and buttons finish moving; navigationShown compares the panel's
    // x with 70 exactly, so a panel still sliding counts as hidden.
    s.h.step(30);
    ASSERT_FALSE(s.navigationShown());
    s.h.tap(600, 200);  // nothing there
    s.h.step(30);
    EXPECT_TRUE(s.navigationShown());
}

TEST(PetrolLevel, APraiseStopsThePreviousClipEvenOnASilentDraw) {
    // The pour's praise draws 0, the door's 2 (silent), then the medal.
    PetrolStage s({0, 2, 4});
    // The fifth move closes the door and draws the second praise in the same frame, and it has no
    // wait after it.
    s.playFirst(5);
    const unsigned veryGood = s.h.eventsWith("effect", "file", "VERY GOOD .mp3").at(0).fields.value("id", 0u);
    const uint64_t closed = s.effectFrames("lid close big.mp3").at(0);
    std::vector<uint64_t> stops;
    for (const auto& e : s.h.eventsOf("effect-stop")) {
        if (e.fields.value("id", 0u) == veryGood) stops.push_back(e.frame);
    }
    // The first praise is cut in the door-close frame although no new clip starts there, so the
    // stop comes before the choice of clip.
    EXPECT_EQ(stops, std::vector<uint64_t>{closed});
    EXPECT_EQ(s.effectCount("WOW .mp3"), 0u);
    EXPECT_EQ(s.level()->praiseSound(), veryGood) << "a silent draw keeps the last clip's id";
}

TEST(PetrolLevel, TheTruckDrivesOffASecondAfterTheDoorClosesAndTheEndFollows) {
    // Draw 1 is "WOW .mp3" for both praises, which is why the door's one is taken from the back of
    // the list.
    PetrolStage s({1, 1, 4});
    s.playFirst(5);
    Ph3_PetrolFilling* level = s.level();
    const uint64_t closed = s.effectFrames("lid close big.mp3").at(0);
    EXPECT_EQ(s.effectFrames("WOW .mp3").back(), closed);
    EXPECT_EQ(level->FuelStep, petrol::kDone);
    const uint64_t go = closed + framesIn(1);
    // Checked one frame short of 8 s and again after one step, the medal must appear exactly 540
    // frames after the door closes: 60 until the truck goes, then 480.
    s.h.session().runUntil(go + framesIn(8) - 1);
    EXPECT_EQ(s.effectFrames("fire truck go.mp3"), std::vector<uint64_t>{go});
    EXPECT_EQ(s.h.eventsWith("effect", "file", "fire truck go.mp3").at(0).fields.value("loop", false), true);
    EXPECT_EQ(s.effectFrames("TIME TO GO .mp3"), std::vector<uint64_t>{go + framesIn(0.2)});
    EXPECT_EQ(s.effectFrames("particle 2.mp3"), std::vector<uint64_t>{go + framesIn(5)});
    EXPECT_EQ(level->medalOverlay(), nullptr);
    s.h.step();
    ASSERT_NE(level->medalOverlay(), nullptr);
    EXPECT_EQ(level->medalOverlay()->getZOrder(), 1000000);
    // The buttons return 16 s after the truck goes, and next can be tapped only from then on.
    s.h.session().runUntil(go + framesIn(16) - 1);
    EXPECT_FALSE(s.navigationShown());
    s.h.step();
    EXPECT_TRUE(s.navigationShown());
    EXPECT_EQ(eng::Random::shared().scriptedLeft(), 0u) << "two praises, then the medal";
    s.h.tap(kNext.x, kNext.y);
    s.h.stepSeconds(1.3);
    EXPECT_EQ(s.h.sceneName(), "ph11_jungleView");
}

}  // namespace
}  // namespace petrol_test
