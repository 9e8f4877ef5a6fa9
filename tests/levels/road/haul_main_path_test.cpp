// The haul level played along its main path through the harness, at exact
// frames: the arrival, both tyres, the pipes and the tie, the crane, the hook,
// the tow and the end, with the sounds and places each stage gives.
#include <algorithm>
#include <set>

#include "engine/director/director.h"
#include "game/kit/achiment_screen.h"
#include "game/kit/particle_setup.h"
#include "game/kit/setting_panal.h"
#include "tests/levels/road/haul_fixture.h"

namespace haul_test {
namespace {

const std::set<std::string> kPraise = {"BRAVO .mp3",    "GOOD JOB .mp3",  "LOVELY .mp3",     "THAT'S PERFECT .mp3",
                                       "TOO GOOD .mp3", "WELL DONE .mp3", "VERY QUICK .mp3", "WOW .mp3"};

std::vector<uint64_t> praiseFrames(const fb_test::Harness& h) {
    std::vector<uint64_t> frames;
    for (const auto& e : h.eventsOf("effect")) {
        if (kPraise.count(e.fields.value("file", ""))) frames.push_back(e.frame);
    }
    return frames;
}

bool near(eng::Vec2 a, eng::Vec2 b) { return std::abs(a.x - b.x) < 0.01f && std::abs(a.y - b.y) < 0.01f; }

TEST(HaulArrival, TheTrucksArriveTheVoicesComeAndTouchWaitsUntil28AndAHalfSeconds) {
    HaulStage s;
    ph8_truckView* v = s.level();
    EXPECT_EQ(which_level, 8);
    EXPECT_FALSE(v->isTouchEnabled());
    s.at(10);
    EXPECT_TRUE(near(v->crane_truck->getPosition(), {1600, 680}));
    s.at(15);
    EXPECT_TRUE(near(v->crane_truck->getPosition(), {1050, 500}));
    s.at(18);
    EXPECT_TRUE(near(v->crane_truck->getPosition(), {1200, 500}));
    s.at(20);
    s.tap(kPumpAt);  // touch is off: nothing
    s.at(28.4);
    EXPECT_FALSE(v->isTouchEnabled());
    EXPECT_EQ(v->PumpStep, 0);
    s.at(28.5);
    EXPECT_TRUE(v->isTouchEnabled());
    EXPECT_TRUE(near(v->pump->getPosition(), {450, 510}));
    EXPECT_TRUE(near(v->side_fireman->getPosition(), {866, 111}));
    EXPECT_FALSE(v->side_fireman->isVisible());
    EXPECT_TRUE(v->front_fireman->isVisible());
    EXPECT_FLOAT_EQ(v->front_fireman->getScale(), 0.5f);
    EXPECT_EQ(v->front_fireman->currentAnimation(1), "idle") << "the mood cycle started at 28 s";

    EXPECT_EQ(s.effectFrames("fire truck idle.mp3"), (std::vector<uint64_t>{0, ticks(9)}));
    EXPECT_EQ(s.effectFrames("TIME TO HELP THE TRUCK.mp3"), std::vector<uint64_t>{ticks(1)});
    EXPECT_EQ(s.effectFrames("FILL SOME AIR IN THE TIRES .mp3"), std::vector<uint64_t>{ticks(28)});
    EXPECT_EQ(s.effectCount("tap button.mp3"), 0u);
}

TEST(HaulMainPath, PlaysFromThePumpToTheMedalAndNextOpensTheWashLevel) {
    HaulStage s;
    ph8_truckView* v = s.level();

    // Right tyre: the drag that begins on the pump is its tap.
    s.pumpRightTyre();
    const uint64_t pumpTap = ticks(29) + 1;
    EXPECT_EQ(s.effectFrames("tap button.mp3"), std::vector<uint64_t>{pumpTap});
    EXPECT_EQ(v->PumpStep, 11) << "the pump counts as held for the left tyre";
    EXPECT_EQ(s.effectCount("air fill in tyre.mp3"), 3u);
    const std::vector<uint64_t> claps = s.effectFrames("clap.mp3");
    ASSERT_EQ(claps.size(), 2u);  // the pump on its place, the tyre full
    EXPECT_EQ(s.effectFrames("dress up sparkle.mp3"), (std::vector<uint64_t>{claps[0] + 1, claps[1] + 1}));
    s.at(34);
    // Praise 0.1 s after the drop, then 0.5 s after the full tyre.
    EXPECT_EQ(praiseFrames(s.h), (std::vector<uint64_t>{claps[0] + 6, claps[1] + 30}));
    EXPECT_TRUE(near(v->pump->getPosition(), {450, 500}));
    EXPECT_TRUE(near(v->hint_circle->getPosition(), {110, 240}));

    // Left tyre: dragged without a tap (no tap sound); its drop praise falls
    // inside the 3 s guard of the full right tyre's praise and is refused.
    s.pumpLeftTyre();
    EXPECT_EQ(s.effectCount("tap button.mp3"), 1u);
    EXPECT_EQ(v->PumpStep, 15);
    EXPECT_EQ(s.effectCount("air fill in tyre.mp3"), 6u);
    EXPECT_EQ(s.effectCount("clap.mp3"), 4u);
    s.at(40);
    EXPECT_EQ(praiseFrames(s.h).size(), 3u) << "the left drop's praise came within 3 s of the last";
    EXPECT_FLOAT_EQ(v->pump->getScale(), 0);
    EXPECT_EQ(s.effectFrames("NEED TO ARRANGE THE PIPES ON THE TRUCK .mp3"),
              std::vector<uint64_t>{ticks(37.2) + 1 + 120});

    // Pipes: five drops, slots 0 to 4 in order, then the tie cue.
    s.loadPipes();
    EXPECT_EQ(v->PipesLoaded, 5);
    EXPECT_EQ(s.effectCount("metal bamboo put on truck.mp3"), 5u);
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(v->pipe_slots[i]->getOpacity(), 255);
        EXPECT_FLOAT_EQ(v->ground_pipes[i]->getScale(), 0);
    }
    s.at(49.4);
    EXPECT_EQ(s.effectCount("TIE THEM PROPERLY .mp3"), 1u);
    EXPECT_TRUE(near(v->hint_hand->getPosition(), {750, 330}));
    EXPECT_TRUE(v->hint_hand->isVisible());
    s.tie();
    EXPECT_EQ(v->PipesLoaded, -1);
    EXPECT_EQ(v->CraneStep, 1);

    // Crane: the circle is at scale 0 for 6.5 s after the tie, and 1.5 s after the first tap.
    s.at(52);
    s.tap(kCrane1);
    EXPECT_EQ(v->CraneStep, 1);
    s.lowerCrane();
    EXPECT_EQ(v->CraneStep, 3);
    EXPECT_EQ(s.effectFrames("crane part down drag.mp3"), (std::vector<uint64_t>{ticks(56.5) + 1, ticks(58.5) + 1}));
    s.at(59.6);
    EXPECT_TRUE(v->tow_hook->isVisible());
    EXPECT_TRUE(v->tow_rope->isVisible());

    // The hook onto the truck.
    s.hook();
    EXPECT_EQ(v->TowStep, 2);
    EXPECT_EQ(s.effectFrames("rope drag.mp3"), std::vector<uint64_t>{ticks(60) + 2})
        << "once, on the first move (0.55 s lock)";
    const std::vector<uint64_t> clamp = s.effectFrames("fire truck clamp pick.mp3");
    ASSERT_EQ(clamp.size(), 1u);
    const uint64_t hooked = clamp[0];
    EXPECT_TRUE(near(v->tow_hook->getPosition(), {700, 425}));
    EXPECT_FLOAT_EQ(v->tow_rope->getScaleY(), 0.95f);
    EXPECT_FLOAT_EQ(v->tow_rope->getRotation(), 5.5f);
    EXPECT_FLOAT_EQ(v->broken_truck->getRotation(), -3);
    EXPECT_FALSE(v->front_fireman->isVisible());

    // The tow: two screens to the left; what stays put on the screen moved the other way.
    s.h.session().runUntil(hooked + ticks(25));
    EXPECT_EQ(s.effectFrames("TIME TO TAKE THE TRUCK TO THE GARRAGE .mp3"), std::vector<uint64_t>{hooked + ticks(14)});
    EXPECT_EQ(s.effectFrames("WE REACH THE GARRAGE .mp3"), std::vector<uint64_t>{hooked + ticks(25)});
    EXPECT_TRUE(near(v->getPosition(), {-2048, 0}));
    EXPECT_TRUE(near(v->crane_truck->getPosition(), {1200 + 2048, 500}));
    EXPECT_TRUE(near(v->tow_hook->getPosition(), {700 + 2048, 425}));
    EXPECT_TRUE(near(v->broken_truck->getPosition(), {350 + 2045, 485}));
    EXPECT_TRUE(near(v->settingPanel()->getPosition(), {2048, 0}));
    EXPECT_TRUE(near(v->nextItem()->getPosition(), {2048, 0}));
    EXPECT_FALSE(v->hint_hand->isVisible()) << "the hand shows 25.1 s after the hooking";
    s.tap(kHookedOnScreen);
    EXPECT_EQ(v->TowStep, 2) << "no final tap before the hand shows";

    // The final tap, on the screen where the hook is: layer x + 2048.
    s.h.session().runUntil(hooked + ticks(26));
    EXPECT_TRUE(v->hint_hand->isVisible());
    s.h.clearEvents();
    s.tap(kHookedOnScreen);
    const uint64_t tapped = s.h.frame() - 1;
    EXPECT_EQ(v->TowStep, 3);
    s.at(s.h.time() + 0.5);
    s.tap(kHookedOnScreen);  // the hook again: no drag, no rope sound
    s.h.session().runUntil(tapped + ticks(8));
    EXPECT_EQ(s.effectFrames("particle 2.mp3"), std::vector<uint64_t>{tapped + ticks(0.1)});
    EXPECT_EQ(s.effectCount("dress up sparkle.mp3"), 0u) << "the burst request gave way to the celebration";
    EXPECT_EQ(s.effectCount("rope drag.mp3"), 0u);
    EXPECT_EQ(s.effectFrames("WOW JOB DONE .mp3"), std::vector<uint64_t>{tapped + ticks(3)});
    std::vector<uint64_t> medalWrites;
    for (const auto& e : s.h.eventsOf("setting")) {
        if (e.fields.value("key", "").rfind("giveAward_", 0) == 0) medalWrites.push_back(e.frame);
    }
    EXPECT_EQ(medalWrites, std::vector<uint64_t>{tapped + ticks(3.5)});
    ASSERT_NE(v->medalOverlay(), nullptr);
    EXPECT_TRUE(near(v->medalOverlay()->getPosition(), {2050, 0}));
    EXPECT_EQ(v->medalOverlay()->getZOrder(), 10000000);
    EXPECT_TRUE(near(v->particleLayer()->getChildren().back()->getPosition(), {2600, 384}));

    // Next, on the screen at its usual place.
    s.tap(kNextAt);
    const uint64_t next = s.h.frame();  // a menu item fires on the finger's lift
    s.h.session().runUntil(next + ticks(1.3));
    EXPECT_EQ(s.h.sceneName(), "ph3_wash_view");
    std::vector<uint64_t> washAt;
    for (const auto& e : s.h.eventsWith("scene", "name", "ph3_wash_view")) washAt.push_back(e.frame);
    EXPECT_EQ(washAt, std::vector<uint64_t>{next + ticks(1.2)});
}

}  // namespace
}  // namespace haul_test
