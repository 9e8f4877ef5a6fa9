// Whole sessions of the burning building in the real fb_headless binary: the
// scripts beside this test play the level to its medal and the next level, and
// take a person under a banner squeeze.
#include <algorithm>

#include "tests/levels/rescue/headless_run.h"

namespace {

using rescue_test::HeadlessRun;
using rescue_test::scriptPath;
using rescue_test::story;

TEST_F(HeadlessRun, TheBuildingPlayedToItsMedalAndTheWaterLevel) {
    const auto lines =
        run({"--start", "ph9_buildingView", "--script", scriptPath("building_session.txt"), "--seconds", "98"});
    // Opening at 0, 3, 7.1 and 9.1 s; the back key at 1 s and the pans at 5 s
    // and 9.3 s change nothing; captures at 9.52, 18.72, 28.02 and 37.22 s, each
    // with jumps 0.1, 1.7 and 3.7 s later, the burst and the praise; the closing
    // voice 12.7 s after the fourth; a fire out every three ticks from 56.05 s;
    // the end with the eighth praise (78.05 s), celebration and voice 1 s later,
    // one medal 10 s after the end; next at 95.52 s and the 1.2 s iris.
    const std::vector<std::string> expected = {
        "effect Fire Ambiance.mp3@0",
        "scene ph9_buildingView@0",
        "effect A AW THE HOUSE IS ON FIRE.mp3@1",
        "effect fire truck idle.mp3@1",
        "effect TIME TO RESCUE THE PEOPLE .mp3@180",
        "effect fire truck crane up.mp3@426",
        "effect NEED TO HURY UP .mp3@546",
        "effect BOY JUMP.mp3@577",
        "effect dress up sparkle.mp3@601",
        "effect VERY QUICK .mp3@631",
        "effect BOY JUMP.mp3@673",
        "effect BOY JUMP.mp3@794",
        "effect BOY JUMP.mp3@1129",
        "effect dress up sparkle.mp3@1153",
        "effect TOO GOOD .mp3@1183",
        "effect BOY JUMP.mp3@1225",
        "effect BOY JUMP.mp3@1346",
        "effect GIRL JUMP.mp3@1687",
        "effect dress up sparkle.mp3@1711",
        "effect TOO GOOD .mp3@1741",
        "effect GIRL JUMP.mp3@1783",
        "effect GIRL JUMP.mp3@1904",
        "effect GIRL JUMP.mp3@2239",
        "effect dress up sparkle.mp3@2263",
        "effect LOVELY .mp3@2293",
        "effect GIRL JUMP.mp3@2335",
        "effect GIRL JUMP.mp3@2456",
        "effect LET'S EXTINGUISHED THE FIRE .mp3@2995",
        "effect Other button.mp3@3182",
        "effect fire water.mp3@3182",
        "effect dress up sparkle.mp3@3393",
        "effect VERY QUICK .mp3@3423",
        "effect dress up sparkle.mp3@3573",
        "effect LOVELY .mp3@3603",
        "effect dress up sparkle.mp3@3753",
        "effect GOOD JOB .mp3@3783",
        "effect dress up sparkle.mp3@3933",
        "effect LOVELY .mp3@3963",
        "effect dress up sparkle.mp3@4113",
        "effect THAT'S PERFECT .mp3@4143",
        "effect dress up sparkle.mp3@4293",
        "effect WELL DONE .mp3@4323",
        "effect dress up sparkle.mp3@4473",
        "effect THAT'S PERFECT .mp3@4503",
        "effect dress up sparkle.mp3@4653",
        "effect WOW .mp3@4683",
        "effect LOOK THE FIRE IS EXTINGUISHED .mp3@4743",
        "effect particle 2.mp3@4743",
        "medal giveAward_5@5283",
        "effect medals give sparkle.mp3@5523",
        "effect Other button.mp3@5731",
        "scene GxTransitionRoundFade@5731",
        "scene ph2_waterfilling@5803",
    };
    EXPECT_EQ(story(lines), expected);
}

TEST_F(HeadlessRun, TheBuildingUnderABannerSqueezeTakesThePersonUnderTheRing) {
    const auto lines = run(
        {"--start", "ph9_buildingView", "--script", scriptPath("building_banner_session.txt"), "--seconds", "10.5"});
    const auto told = story(lines);
    // The capture in tick 571: the jump sound 0.1 s later, the burst at 0.5 s.
    EXPECT_NE(std::find(told.begin(), told.end(), "effect BOY JUMP.mp3@577"), told.end());
    EXPECT_NE(std::find(told.begin(), told.end(), "effect dress up sparkle.mp3@601"), told.end());
}

}  // namespace
