// The rubbing rule of the five wiping and scrubbing tools: 51 rubs clean a spot,
// the voice at most once per window, a spot with four or less left takes no
// rub, the towel's darkening and the rings of a tool taken again.
#include <gtest/gtest.h>

#include "tests/levels/garage/repair_fixture.h"

namespace repair_test {
namespace {

const RubTool& rubTool(int tool) {
    for (const RubTool& t : kRubTools) {
        if (t.tool == tool) return t;
    }
    return kRubTools[0];
}

// A run brought to the turn of the given tool; returns its icon's place.
eng::Vec2 reach(RepairRun& r, int tool) {
    r.towel();
    if (tool == Towel) {
        // Back to the start of the towel: a fresh run is cheaper than undoing.
        return kTopIcons[0].at;
    }
    r.insideView();
    if (tool == Brush) return kTopIcons[2].at;
    r.rubWith(Brush, kTopIcons[2].at);
    if (tool == Scratch) return kTopIcons[3].at;
    r.rubWith(Scratch, kTopIcons[3].at);
    r.pump();
    r.bulb();
    r.bonnetAndXRay();
    if (tool == EngineTowel) return kEngineIcons[1].at;
    r.engineCleaning();
    return kEngineIcons[4].at;
}

TEST(RepairRub, FiftyOneRubsCleanASpotAndTheVoiceComesOncePerWindow) {
    for (int tool : {Brush, Scratch, EngineTowel}) {
        SCOPED_TRACE(tool);
        const RubTool& t = rubTool(tool);
        RepairRun r;
        const eng::Vec2 icon = reach(r, tool);
        Ph10_TruckRepairing* level = r.level();
        // One key for every voice window: let an earlier tool's pending one-shot fire first.
        r.h.stepSeconds(1.5);
        r.down(icon);
        const eng::Vec2 at = t.spot[0].rub - t.offset + eng::Vec2{2, 2};
        r.move(at);
        const uint64_t first = r.h.frame();
        for (int i = 1; i < 51; ++i) r.move(at + eng::Vec2{static_cast<float>(i % 2), 0});
        EXPECT_EQ(level->SpotLeft[t.firstCounter], 0);
        r.move(at);
        EXPECT_EQ(level->SpotLeft[t.firstCounter], 0) << "a clean spot takes no more rubs";
        std::vector<uint64_t> voices;
        for (uint64_t f : r.effectFrames(t.voice)) {
            if (f >= first) voices.push_back(f);  // the towel's voice came before the engine towel's
        }
        ASSERT_GE(voices.size(), 2u);
        EXPECT_EQ(voices[0], first);
        // The next voice only once the window's one-shot has cleared the flag.
        EXPECT_GE(voices[1] - voices[0], framesIn(t.window));
        EXPECT_EQ(level->spotSprite(t.spot[0].sprite)->getOpacity(), 0);
        r.up(at);
    }
}

TEST(RepairRub, TheTowelDarkensTo153AndAFinishedStainsRingStaysOutOfSight) {
    RepairRun r;
    r.h.stepSeconds(2.7);
    Ph10_TruckRepairing* level = r.level();
    const RubTool& t = rubTool(Towel);
    r.down(kTopIcons[0].at);
    r.holdUntil(
        t.spot[0].rub - t.offset + eng::Vec2{2, 2}, [&] { return level->SpotLeft[0] <= 0; }, 60);
    r.up({900, 400});
    EXPECT_EQ(level->Darkening[0], 51);
    EXPECT_TRUE(level->topIcon(0)->isVisible()) << "put back on the panel";
    r.down(kTopIcons[0].at);
    r.h.step();
    EXPECT_LT(level->hint(1)->getZOrder(), 0) << "the finished stain's hint is behind the scene";
    EXPECT_GT(level->hint(2)->getZOrder(), 0);
    for (int k = 1; k < 3; ++k) {
        r.holdUntil(
            t.spot[k].rub - t.offset + eng::Vec2{2, 2}, [&] { return level->SpotLeft[k] <= 0; }, 60);
    }
    EXPECT_EQ(level->Darkening[0], 153);
    EXPECT_EQ(level->topIcon(0)->getOpacity(), mark::Locked);
    EXPECT_EQ(level->topIcon(1)->getOpacity(), mark::Usable);
    r.move({600, 400});
    EXPECT_EQ(level->Darkening[0], 153) << "and stays there";
}

TEST(RepairRub, ASpotWithFourOrLessLeftTakesNoRub) {
    RepairRun r;
    r.h.stepSeconds(2.7);
    Ph10_TruckRepairing* level = r.level();
    // Oil 1 nearly clean: a rub there with 4 left does nothing.
    level->SpotLeft[0] = 4;
    const RubTool& t = rubTool(Towel);
    r.down(kTopIcons[0].at);
    r.move(t.spot[0].rub - t.offset + eng::Vec2{2, 2});
    EXPECT_EQ(level->SpotLeft[0], 4);
    EXPECT_EQ(level->Darkening[0], 0);
}

}  // namespace
}  // namespace repair_test
