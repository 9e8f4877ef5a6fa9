// Whole sessions of the jungle in the real fb_headless binary: the scripts
// beside this test were recorded from the harness's play of the level (presses
// timed in frames) and steer to every fire and person.
#include <string>
#include <vector>

#include "tests/levels/rescue/headless_run.h"

namespace {

using rescue_test::HeadlessRun;
using rescue_test::scriptPath;

// The story without the ambient loops (birds, and the helicopter sound after its first start).
std::vector<std::string> jungleStory(const std::vector<nlohmann::json>& lines) {
    // Works on the strings that story() has already cut at the iris, and keeps their order, so
    // entries of one frame stay in the order the log gave them.
    std::vector<std::string> out;
    // Lives across the whole loop: the first start of the helicopter sound is part of the story
    // and is checked at its frame, 660, while later starts are dropped wherever they fall.
    bool helicopterHeard = false;
    for (const std::string& entry : rescue_test::story(lines)) {
        // The @ in the prefix closes the file name, so only this exact sound matches and not a
        // longer name that begins the same way.
        if (entry.rfind("effect birds.mp3@", 0) == 0) continue;
        if (entry.rfind("effect helicopter sound.mp3@", 0) == 0) {
            // Skips only this entry; the others, such as the door and stair sounds, go on to the
            // list below.
            if (helicopterHeard) continue;
            helicopterHeard = true;
        }
        out.push_back(entry);
    }
    return out;
}

// Each fire follows one pattern from its tap. For the tap at 1450 the pour sounds at 1510, the
// sparkle at 1630 and the praise at 1642, which is 60, 180 and 192 frames later. A person picked
// at 2594 is lifted from 2777, and the door closes 216 frames on, at 2993. A change to one of
// these delays in the level moves every later frame only if the script's presses move too, since
// those are fixed in time.
TEST_F(HeadlessRun, TheJunglePlayedToItsMedalAndTheWoodLevel) {
    // 108 seconds are 6480 frames, so the run goes past the wood level's start at 6422. The
    // settings folder is added by run(), so it is not among these arguments.
    const auto lines =
        run({"--start", "ph11_jungleView", "--script", scriptPath("jungle_session.txt"), "--seconds", "108"});
    // Voices at 1, 2.5 and 15 s, the helicopter from 11 s; person 3 picked by
    // the tap at 16.1 s, the refused press (no click), the lift and a second
    // winch move that only sounds; then every fire (pour 1 s, burst 3 s, praise
    // 3.2 s after its tap) and person (door, ladder, lift, roll-up 3.6 s); "NO
    // MORE FIRE" with the last pour; the end 1 s after the last roll-up, the
    // celebration 1 s later and one medal at 3 s; the press after the end
    // silent; next to the wood level through the 1.2 s iris.
    const std::vector<std::string> expected = {
        "scene ph11_jungleView@0",
        "effect AW THE JUNGLE IS ON FIRE.mp3@60",
        "effect NEED TO EXTINGUISHED THE FIRE .mp3@150",
        "effect helicopter sound.mp3@660",
        "effect NEED TO RESCUE THE PEOPLE .mp3@900",
        "effect Other button.mp3@967",
        "effect helicopter door Open.mp3@967",
        "effect helicopter stair down.mp3@968",
        "effect helicopter stair up.mp3@1150",
        "effect helicopter stair up.mp3@1244",
        "effect helicopter stair up.mp3@1298",
        "effect WOW .mp3@1366",
        "effect helicopter door Close.mp3@1366",
        "effect tap button.mp3@1367",
        "effect dress up sparkle.mp3@1367",
        "effect helicopter stair up.mp3@1392",
        "effect Other button.mp3@1450",
        "effect helicopter pour water.mp3@1510",
        "effect dress up sparkle.mp3@1630",
        "effect tap button.mp3@1633",
        "effect GOOD JOB .mp3@1642",
        "effect Other button.mp3@1734",
        "effect helicopter pour water.mp3@1794",
        "effect dress up sparkle.mp3@1914",
        "effect tap button.mp3@1917",
        "effect BRAVO .mp3@1926",
        "effect Other button.mp3@2029",
        "effect helicopter pour water.mp3@2089",
        "effect dress up sparkle.mp3@2209",
        "effect tap button.mp3@2212",
        "effect BRAVO .mp3@2221",
        "effect Other button.mp3@2314",
        "effect helicopter pour water.mp3@2374",
        "effect dress up sparkle.mp3@2494",
        "effect tap button.mp3@2497",
        "effect GOOD JOB .mp3@2506",
        "effect Other button.mp3@2594",
        "effect helicopter door Open.mp3@2594",
        "effect helicopter stair down.mp3@2595",
        "effect helicopter stair up.mp3@2777",
        "effect helicopter stair up.mp3@2925",
        "effect LOVELY .mp3@2993",
        "effect helicopter door Close.mp3@2993",
        "effect tap button.mp3@2994",
        "effect dress up sparkle.mp3@2994",
        "effect Other button.mp3@3087",
        "effect helicopter pour water.mp3@3147",
        "effect dress up sparkle.mp3@3267",
        "effect tap button.mp3@3270",
        "effect THAT'S PERFECT .mp3@3279",
        "effect Other button.mp3@3377",
        "effect helicopter pour water.mp3@3437",
        "effect dress up sparkle.mp3@3557",
        "effect tap button.mp3@3560",
        "effect WOW .mp3@3569",
        "effect Other button.mp3@3684",
        "effect helicopter door Open.mp3@3684",
        "effect helicopter stair down.mp3@3685",
        "effect helicopter stair up.mp3@3867",
        "effect helicopter stair up.mp3@4015",
        "effect LOVELY .mp3@4083",
        "effect helicopter door Close.mp3@4083",
        "effect tap button.mp3@4084",
        "effect dress up sparkle.mp3@4084",
        "effect Other button.mp3@4172",
        "effect helicopter pour water.mp3@4232",
        "effect dress up sparkle.mp3@4352",
        "effect tap button.mp3@4355",
        "effect GOOD JOB .mp3@4364",
        "effect Other button.mp3@4461",
        "effect helicopter pour water.mp3@4521",
        "effect dress up sparkle.mp3@4641",
        "effect tap button.mp3@4644",
        "effect LOVELY .mp3@4653",
        "effect Other button.mp3@4755",
        "effect helicopter pour water.mp3@4815",
        "effect dress up sparkle.mp3@4935",
        "effect tap button.mp3@4938",
        "effect THAT'S PERFECT .mp3@4947",
        "effect Other button.mp3@5060",
        "effect helicopter pour water.mp3@5120",
        "effect NO MORE FIRE .mp3@5120",
        "effect dress up sparkle.mp3@5240",
        "effect tap button.mp3@5243",
        "effect LOVELY .mp3@5252",
        "effect Other button.mp3@5319",
        "effect helicopter door Open.mp3@5319",
        "effect helicopter stair down.mp3@5320",
        "effect helicopter stair up.mp3@5502",
        "effect helicopter stair up.mp3@5650",
        "effect TOO GOOD .mp3@5718",
        "effect helicopter door Close.mp3@5718",
        "effect dress up sparkle.mp3@5719",
        "effect ALL THE PEOPLE ARE SAVED .mp3@5778",
        "effect particle 2.mp3@5838",
        "medal giveAward_4@5958",
        "effect medals give sparkle.mp3@6198",
        "effect Other button.mp3@6350",
        "scene GxTransitionRoundFade@6350",
        "scene Ph5_WoodOnRoad@6422",
    };
    // The comparison covers order, length and frame, so an extra sound fails as surely as a
    // missing or late one. The second winch move shows as the stair sound at 1244 and its follower
    // at 1392, 148 frames apart like the lift's own pair at 1150 and 1298. The ending counts from
    // the last roll-up at 5718: saved voice at 5778, celebration at 5838, medal at 5958. The click
    // at 6350 starts the iris, and 72 frames later the wood level appears.
    EXPECT_EQ(jungleStory(lines), expected);
}

// Covers the case where a pour and a rescue start from the same tap, so both could lead to the end
// of the level. The end must come from the pour alone, while the person is still on the ladder,
// and must not be repeated by the winch move that follows.
TEST_F(HeadlessRun, TheJungleWithItsLastFireAndPersonInOneTapEndsOnce) {
    // 100 seconds are 6000 frames, which leaves 291 after the last expected sound at 5709 for a
    // second celebration or medal to show up. The expected story has no iris, so story() cuts
    // nothing from its tail and a late repeat would appear in the comparison.
    const auto lines =
        run({"--start", "ph11_jungleView", "--script", scriptPath("jungle_one_tap_session.txt"), "--seconds", "100"});
    // The tap at 84.15 s hits fire 0 and picks person 0; the end 4 s later
    // with the person on the ladder: one celebration, one medal, and the winch
    // move at 89.17 s lifts nobody (no stair sound).
    const std::vector<std::string> expected = {
        "scene ph11_jungleView@0",
        "effect AW THE JUNGLE IS ON FIRE.mp3@60",
        "effect NEED TO EXTINGUISHED THE FIRE .mp3@150",
        "effect helicopter sound.mp3@660",
        "effect NEED TO RESCUE THE PEOPLE .mp3@900",
        "effect Other button.mp3@967",
        "effect helicopter door Open.mp3@967",
        "effect helicopter stair down.mp3@968",
        "effect helicopter stair up.mp3@1150",
        "effect helicopter stair up.mp3@1298",
        "effect WOW .mp3@1366",
        "effect helicopter door Close.mp3@1366",
        "effect tap button.mp3@1367",
        "effect dress up sparkle.mp3@1367",
        "effect Other button.mp3@1450",
        "effect helicopter pour water.mp3@1510",
        "effect dress up sparkle.mp3@1630",
        "effect tap button.mp3@1633",
        "effect GOOD JOB .mp3@1642",
        "effect Other button.mp3@1734",
        "effect helicopter pour water.mp3@1794",
        "effect dress up sparkle.mp3@1914",
        "effect tap button.mp3@1917",
        "effect BRAVO .mp3@1926",
        "effect Other button.mp3@2029",
        "effect helicopter pour water.mp3@2089",
        "effect dress up sparkle.mp3@2209",
        "effect tap button.mp3@2212",
        "effect BRAVO .mp3@2221",
        "effect Other button.mp3@2314",
        "effect helicopter pour water.mp3@2374",
        "effect dress up sparkle.mp3@2494",
        "effect tap button.mp3@2497",
        "effect GOOD JOB .mp3@2506",
        "effect Other button.mp3@2594",
        "effect helicopter door Open.mp3@2594",
        "effect helicopter stair down.mp3@2595",
        "effect helicopter stair up.mp3@2777",
        "effect helicopter stair up.mp3@2925",
        "effect LOVELY .mp3@2993",
        "effect helicopter door Close.mp3@2993",
        "effect tap button.mp3@2994",
        "effect dress up sparkle.mp3@2994",
        "effect Other button.mp3@3087",
        "effect helicopter pour water.mp3@3147",
        "effect dress up sparkle.mp3@3267",
        "effect tap button.mp3@3270",
        "effect THAT'S PERFECT .mp3@3279",
        "effect Other button.mp3@3377",
        "effect helicopter pour water.mp3@3437",
        "effect dress up sparkle.mp3@3557",
        "effect tap button.mp3@3560",
        "effect WOW .mp3@3569",
        "effect Other button.mp3@3684",
        "effect helicopter door Open.mp3@3684",
        "effect helicopter stair down.mp3@3685",
        "effect helicopter stair up.mp3@3867",
        "effect helicopter stair up.mp3@4015",
        "effect LOVELY .mp3@4083",
        "effect helicopter door Close.mp3@4083",
        "effect tap button.mp3@4084",
        "effect dress up sparkle.mp3@4084",
        "effect Other button.mp3@4172",
        "effect helicopter pour water.mp3@4232",
        "effect dress up sparkle.mp3@4352",
        "effect tap button.mp3@4355",
        "effect GOOD JOB .mp3@4364",
        "effect Other button.mp3@4461",
        "effect helicopter pour water.mp3@4521",
        "effect dress up sparkle.mp3@4641",
        "effect tap button.mp3@4644",
        "effect LOVELY .mp3@4653",
        "effect Other button.mp3@4755",
        "effect helicopter pour water.mp3@4815",
        "effect dress up sparkle.mp3@4935",
        "effect tap button.mp3@4938",
        "effect THAT'S PERFECT .mp3@4947",
        "effect Other button.mp3@5049",
        "effect Other button.mp3@5049",
        "effect helicopter door Open.mp3@5049",
        "effect helicopter stair down.mp3@5050",
        "effect helicopter pour water.mp3@5109",
        "effect NO MORE FIRE .mp3@5109",
        "effect dress up sparkle.mp3@5229",
        "effect LOVELY .mp3@5241",
        "effect particle 2.mp3@5349",
        "medal giveAward_9@5469",
        "effect medals give sparkle.mp3@5709",
    };
    // The shared tap at 5049 gives two clicks in one frame, then the door for the person and, at
    // 5109, the pour for the fire. The end falls 240 frames after the tap, at 5289, with the
    // celebration at 5349 and the medal 180 frames after the end, at 5469. No stair-up or
    // door-close sound may follow the tap, which shows that the winch move at frame 5350 had no
    // effect. The medal's key is part of the text, so a different counter would fail as well.
    EXPECT_EQ(jungleStory(lines), expected);
}

}  // namespace
