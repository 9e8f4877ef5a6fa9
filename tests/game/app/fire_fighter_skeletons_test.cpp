// The stand-in pack's skeletons of the four fire-fighters, loaded as the game
// loads them: every animation name the scenes ask for is there, the figures
// stand where taps expect them, and the gesture queues fit their busy times.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/media/skeleton.h"
#include "engine/nodes/layer.h"
#include "tests/harness/harness.h"

namespace {

using Names = std::vector<std::string>;

// One row per skeleton file. Each name list is checked on its own, and an empty list simply leaves
// its check out.
struct SkeletonFile {
    std::string base;  // without ".json" / ".atlas"
    Names animations;
    Names absent;  // names another character has that this one must not answer to
    Names slots;
};

const Names kSideNames = {"Walk_step_2_eb", "idle_eb", "idle", "Walk_step_2"};
const Names kBackNames = {"walk", "idle", "jump"};
// Climbing names are shared in pairs: characters 1 and 2 use this set, 3 and 4 the next one. They
// are lookup keys, so brackets and uneven underscores must stay exactly as spelt.
const Names kClimbOneTwo = {"climb_up_step_2", "climb_up_step_3", "climb_up_step_cat_3"};
const Names kClimbThreeFour = {"step_2(up-down)", "step_(down)", "step_2(down_withcat)"};

// Takes the first list by value, so the shared constants stay unchanged while the copy grows.
Names join(Names a, const Names& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

const std::vector<SkeletonFile>& files() {
    // Built on the first call, which comes from a running test, so the name constants above are
    // already initialised when the rows copy them.
    static const std::vector<SkeletonFile> table = {
        {"Character_1_Front",
         {"idle", "Idle", "clapping_2", "down_idle_happy", "up_idle_happy", "left_idle_happy", "right_idle_happy",
          "Happy_jump", "walk"},
         {},
         {"Cap", "hetL", "hetR"}},
        {"Character_2_Front",
         {"Idle", "Idle_Right", "Claping_2", "Idle_Down", "Idle_up", "Idle_Left", "Jump", "Walk_2"},
         {"jump", "idle", "walk"},
         {}},
        {"Character_3_Front", {"Idle", "Left", "Right", "Clapping_2", "Down", "Up", "jump", "walk", "walk2"}, {}, {}},
        {"Character_4_Front", {"idle", "Idle", "up", "left", "right", "Claping_2", "Down", "jump", "walk"}, {}, {}},
        {"Character_1_Side", kSideNames, {}, {"cap", "het"}},
        {"Character_2_Side", kSideNames, {}, {}},
        {"Character_3_Side", kSideNames, {}, {}},
        {"Character_4_Side", kSideNames, {}, {}},
        {"Character_1_Back", join(kBackNames, kClimbOneTwo), {}, {"Cap3", "55", "66"}},
        {"Character_2_Back", join(kBackNames, kClimbOneTwo), {}, {}},
        {"Character_3_Back", join(kBackNames, kClimbThreeFour), {}, {}},
        {"Character_4_Back", join(kBackNames, kClimbThreeFour), {}, {}},
    };
    return table;
}

class FireFighterSkeletons : public ::testing::Test {
protected:
    void SetUp() override {
        // An empty scene is enough, since the tests only query their nodes and don't add them to
        // it. A fatal failure here keeps the test body from running.
        ASSERT_TRUE(h.enterScene([] { return eng::Scene::create(); }));
    }

    eng::SkeletonNode* load(const std::string& base) {
        return eng::SkeletonNode::create(base + ".json", base + ".atlas", 1);
    }

    fb_test::Harness h;
};

TEST_F(FireFighterSkeletons, EveryFileHoldsTheNamesTheScenesUse) {
    for (const SkeletonFile& f : files()) {
        SCOPED_TRACE(f.base);
        eng::SkeletonNode* node = load(f.base);
        // A failure here ends the whole test, so the files after this one go unchecked; the trace
        // names the file that stopped it.
        ASSERT_FALSE(node->isStandIn());
        EXPECT_TRUE(node->drawsRegions()) << "atlas and page picture found";
        for (const std::string& name : f.animations) {
            EXPECT_TRUE(node->hasAnimation(name)) << name;
            // A zero length must fail here, because the queue test below adds up durations and an
            // empty animation would slip through it as a perfect fit.
            EXPECT_GT(node->animationDuration(name), 0) << name;
        }
        for (const std::string& name : f.absent) EXPECT_FALSE(node->hasAnimation(name)) << name;
        for (const std::string& slot : f.slots) EXPECT_NE(node->findSlot(slot), nullptr) << slot;
    }
    // Read after the loop, so one pass covers what loading and querying all twelve files logged.
    // Even a single line counts as a failure.
    for (const std::string& line : h.logLines()) ADD_FAILURE() << "unexpected log: " << line;
}

TEST_F(FireFighterSkeletons, FiguresStandOnTheirFeetInTheirBox) {
    for (const SkeletonFile& f : files()) {
        SCOPED_TRACE(f.base);
        eng::Rect box = load(f.base)->setupPoseBox();
        // The unscaled figure is 300 wide, centred on x 0, and 500 high with its feet on y 0, so a
        // node's position is the point between the feet.
        EXPECT_FLOAT_EQ(box.minX(), -150);
        EXPECT_FLOAT_EQ(box.maxX(), 150);
        EXPECT_FLOAT_EQ(box.minY(), 0);
        EXPECT_FLOAT_EQ(box.maxY(), 500);
    }
    // Placed as character selection places character 2: the chest is inside, above the helmet is not.
    eng::SkeletonNode* node = load("Character_2_Front");
    node->setPosition(395, 136);
    node->setScale(0.45f, 0.6f);
    // Scaled by 0.45 and 0.6 the box spans x 327.5 to 462.5 and y 136 to 436. The three points are
    // (395, 304) inside, (395, 448) above it and (471.5, 200) to its right.
    EXPECT_TRUE(node->getBoundingBox().containsPoint({395, 136 + 0.6f * 280}));
    EXPECT_FALSE(node->getBoundingBox().containsPoint({395, 136 + 0.6f * 520}));
    EXPECT_FALSE(node->getBoundingBox().containsPoint({395 + 0.45f * 170, 200}));
}

// Plays nothing, only adds durations. A name the skeleton lacks counts as 0, which the title's
// "jump" row relies on: character 2 has no such animation, so only its "Idle" is summed.
float total(eng::SkeletonNode* node, const Names& names) {
    float sum = 0;
    for (const std::string& n : names) sum += node->hasAnimation(n) ? node->animationDuration(n) : 0;
    return sum;
}

// A gesture queue that outlasts its busy time would grow without end.
TEST_F(FireFighterSkeletons, GestureQueuesFitTheirBusyTimes) {
    // The title screen's rows (each followed by "Idle") and their busy times.
    struct TitleRow {
        Names queued;
        float busy;
    };
    // The lone "Idle" row caps one idle at 1 s. The busy times are the ones mainscreen_test.cpp
    // checks in frames, so 3 s here is 180 there.
    const TitleRow title[] = {
        {{"Idle", "Claping_2", "Idle"}, 3},
        {{"Idle_Down", "Idle", "Idle"}, 3},
        {{"Idle", "Idle_up", "Idle"}, 3},
        {{"Idle", "Idle_Left", "Idle"}, 3},
        {{"Idle"}, 1},
        {{"Idle", "Idle", "Idle_Right", "Idle"}, 4},
        {{"jump", "Idle"}, 2},
    };
    eng::SkeletonNode* clapper = load("Character_2_Front");
    for (const TitleRow& row : title) EXPECT_LE(total(clapper, row.queued), row.busy) << row.queued[0];

    // Character selection: a gesture and three idles every 4 s.
    struct Gestures {
        const char* base;
        const char* idle;
        Names gestures;
    };
    // The idle's spelling differs by character. Character 2 has no "idle", and a wrong case would
    // count as 0 and loosen the check without a failure.
    const Gestures selection[] = {
        {"Character_1_Front",
         "idle",
         {"clapping_2", "down_idle_happy", "up_idle_happy", "left_idle_happy", "right_idle_happy"}},
        {"Character_2_Front", "Idle", {"Idle_Right", "Claping_2", "Idle_Down", "Idle_up", "Idle_Left"}},
        {"Character_3_Front", "Idle", {"Left", "Right", "Clapping_2", "Down", "Up"}},
        {"Character_4_Front", "idle", {"up", "left", "right", "Claping_2", "Down"}},
    };
    for (const Gestures& g : selection) {
        eng::SkeletonNode* node = load(g.base);
        for (const std::string& gesture : g.gestures) {
            EXPECT_LE(total(node, {gesture, g.idle, g.idle, g.idle}), 4.0f) << g.base << " " << gesture;
        }
    }
}

}  // namespace
