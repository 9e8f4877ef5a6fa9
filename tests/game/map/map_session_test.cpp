// A whole headless session: from the title screen through character
// selection to the map, into a level and back to the map, then home.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "tests/game/map/map_fixture.h"

namespace map_test {
namespace {

using HostCall = std::pair<uint64_t, std::string>;

std::vector<HostCall> hostCallsFrom(const Harness& h, uint64_t from) {
    std::vector<HostCall> calls;
    for (const RecordedEvent& e : h.eventsOf("host")) {
        if (e.frame >= from) calls.emplace_back(e.frame, e.fields.value("method", ""));
    }
    // Within one frame the order of a scene's own calls is free.
    std::sort(calls.begin(), calls.end());
    return calls;
}

uint64_t lastSceneFrame(const Harness& h, const std::string& name) {
    uint64_t frame = 0;
    for (const RecordedEvent& e : h.eventsOf("scene")) {
        if (e.fields.value("name", "") == name) frame = e.frame;
    }
    return frame;
}

class MapSessionTest : public MapTest {};

TEST_F(MapSessionTest, FromTheTitleThroughTheChoiceToTheMapIntoALevelAndBack) {
    Harness h;
    ASSERT_TRUE(h.startGame());
    h.stepSeconds(6);
    // The title layer is squeezed to 0.8 about the centre; its play button stands at (514, 170).
    h.tap(512 + 0.8f * (514 - 512), 170);
    ASSERT_TRUE(h.stepUntil([&] { return h.sceneName() == "character_seletion"; }, 3));
    const uint64_t selectionAt = lastSceneFrame(h, "character_seletion");
    const uint64_t selectionMade = selectionAt - framesIn(1.2);
    EXPECT_EQ(lastSceneFrame(h, "GxTransitionRoundFade"), selectionMade);
    for (const HostCall& call : hostCallsFrom(h, 0)) {
        if (call.first < selectionMade) {
            EXPECT_NE(call.second, "displayInterstitial") << "the title asks for no ad";
        }
    }

    // A fire-fighter: the map opens 1.1 s after the tap, through a 1.2 s iris.
    h.stepSeconds(1);
    h.tap(395, 336);
    const uint64_t chosen = h.frame() - 1;
    EXPECT_EQ(which_character, 2);
    EXPECT_EQ(which_fireman, 2);
    ASSERT_TRUE(h.stepUntil([&] { return h.sceneName() == "level_screen"; }, 3));
    const uint64_t mapMade = chosen + framesIn(1.1);
    const uint64_t mapAt = lastSceneFrame(h, "level_screen");
    EXPECT_EQ(mapAt, mapMade + framesIn(1.2));
    EXPECT_EQ(ad, 1);

    // The water place: its level 1.2 s after the tap, through a 1.2 s iris.
    h.stepSeconds(1);
    h.tap(634, 505);
    const uint64_t tapped = h.frame() - 1;
    ASSERT_TRUE(h.stepUntil([&] { return h.sceneName() == "ph2_waterfilling"; }, 3));
    const uint64_t levelMade = tapped + framesIn(1.2);
    EXPECT_EQ(lastSceneFrame(h, "ph2_waterfilling"), levelMade + framesIn(1.2));
    EXPECT_EQ(which_level, 22);

    // The level's back key, 2 s on: the map again after 1.5 s, and now with an ad.
    h.stepSeconds(2.5);
    h.back();
    const uint64_t backPressed = h.frame();
    ASSERT_TRUE(h.stepUntil([&] { return h.sceneName() == "level_screen"; }, 3));
    EXPECT_EQ(lastSceneFrame(h, "level_screen"), backPressed + framesIn(1.5));
    EXPECT_EQ(ad, 2);

    // Home: character selection again, the choice kept.
    h.stepSeconds(1);
    h.tap(kHomeAt.x, kHomeAt.y);
    const uint64_t home = h.frame() - 1;
    ASSERT_TRUE(h.stepUntil([&] { return h.sceneName() == "character_seletion"; }, 3));
    EXPECT_EQ(lastSceneFrame(h, "character_seletion"), home + framesIn(1.2));
    EXPECT_EQ(which_character, 2);
    EXPECT_EQ(which_fireman, 2);

    EXPECT_EQ(h.sceneNames(), (std::vector<std::string>{
                                  "Mainscreen", "GxTransitionRoundFade", "character_seletion", "GxTransitionRoundFade",
                                  "level_screen", "GxTransitionRoundFade", "ph2_waterfilling", "GxTransitionRoundFade",
                                  "level_screen", "GxTransitionRoundFade", "character_seletion"}));
    // Each scene tells the host the title is gone when it is made; the level
    // and the second map visit ask for an ad, the first visit does not.
    const std::vector<HostCall> want = {
        {selectionMade, "mainScreenFalse"}, {mapMade, "mainScreenFalse"},     {levelMade, "displayInterstitial"},
        {levelMade, "mainScreenFalse"},     {backPressed, "mainScreenFalse"}, {backPressed + 1, "displayInterstitial"},
        {home, "mainScreenFalse"},
    };
    EXPECT_EQ(hostCallsFrom(h, selectionMade), want);
    const std::vector<std::string> lines = h.logLines();
    EXPECT_TRUE(std::none_of(lines.begin(), lines.end(),
                             [](const std::string& l) { return l.find("ignored") != std::string::npos; }));
}

}  // namespace
}  // namespace map_test
