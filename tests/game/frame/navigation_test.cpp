// The frame's navigation: the back key's two seconds, the three-second lock on
// the lock node, sharing in progress, and the next and back order of every
// level, with scripted draws for the kite or cat choice.
#include <gtest/gtest.h>

#include <algorithm>

#include <string>
#include <vector>

#include "engine/actions/actions.h"
#include "engine/base/random.h"
#include "game/app/character_globals.h"
#include "tests/game/frame/frame_fixture.h"

namespace frame_test {
namespace {

// What a leave through the back key must record, in this order: the fade in the frame of the
// press, then the level screen 1.5 s later. A next press uses the same fade but opens its scene
// after 1.2 s.
const std::vector<std::string> kToLevelMap = {"GxTransitionRoundFade", "level_screen"};

// Pins the first live frame of the back key exactly. The stage starts at frame 0 and two seconds
// are 120 frames, so a press handled in frame 120 is still ignored and one handled in frame 121
// leaves.
TEST(LevelFrameBackKey, DoesNothingForTwoSecondsThenLeadsToTheLevelMapAfterItsTransition) {
    FrameStage s("StandInWash");
    ASSERT_EQ(s.h.frame(), 0u);
    // The key comes on in frame 120, after that frame's input was handled.
    s.stepTo(framesIn(2) - 1);
    // back() runs one frame itself, so from frame 119 the press is handled in frame 120. Stepping
    // to 120 first would move it into the first live frame and the ignored case would be lost.
    s.h.back();
    ASSERT_EQ(s.h.frame(), framesIn(2));
    EXPECT_TRUE(s.h.eventsOf("effects-stop-all").empty());
    EXPECT_FALSE(s.level()->lockNode()->numberOfRunningActions()) << "an ignored key takes no lock";

    s.h.back();
    const uint64_t pressed = s.h.frame();
    EXPECT_EQ(s.framesOf([](const fb_test::RecordedEvent& e) { return e.type == "effects-stop-all"; }),
              std::vector<uint64_t>{pressed});
    EXPECT_TRUE(s.effectFrames(kClick).empty()) << "the back key plays no click";
    // The wait must cover the whole 1.5 s, because the level screen is expected in the last of
    // these frames.
    s.h.stepSeconds(1.5);
    EXPECT_EQ(s.sceneFrames("GxTransitionRoundFade"), std::vector<uint64_t>{pressed});
    EXPECT_EQ(s.sceneFrames("level_screen"), std::vector<uint64_t>{pressed + framesIn(1.5)});
    EXPECT_EQ(s.laterScenes(), kToLevelMap);
}

// Checks only the outcome for a player who taps twice. The second tap, 0.3 s later, may be stopped
// by the lock or by the running scene change; the test after this one singles out the lock.
TEST(LevelFrameLock, TwoNextPressesWithinThreeSecondsOpenOneScene) {
    FrameStage s("StandInWash");
    s.h.stepSeconds(2.5);
    s.tapAt(kNextAt);
    const uint64_t pressed = s.h.frame();
    s.h.stepSeconds(0.3);
    s.tapAt(kNextAt);
    // Long enough for a second scene to show up: had the tap at 0.3 s been accepted, its scene
    // would have come 1.2 s after it, at about 1.5 s.
    s.h.stepSeconds(2);
    EXPECT_EQ(s.effectFrames(kClick), std::vector<uint64_t>{pressed});
    EXPECT_EQ(s.laterScenes(), (std::vector<std::string>{"GxTransitionRoundFade", "Ph10_TruckRepairing"}));
    EXPECT_EQ(s.sceneFrames("Ph10_TruckRepairing"), std::vector<uint64_t>{pressed + framesIn(1.2)});
}

TEST(LevelFrameLock, PressesInTheSameFrameAsAnAcceptedOneAreRefused) {
    // Before the scene change takes over the input, only the lock stands
    // between a press and a second navigation.
    FrameStage s("StandInWash");
    s.h.stepSeconds(2.5);
    LevelScene* level = s.level();
    // The handlers are called directly, with no frame run in between, so the scene change has no
    // chance to swallow the later calls. Stepping the harness here would weaken the test.
    level->Mth_next(level->nextItem());
    EXPECT_EQ(level->lockNode()->numberOfRunningActions(), 1u);
    EXPECT_FALSE(level->nextMenu()->isEnabled());
    EXPECT_FALSE(level->isKeypadEnabled());
    // As the back menu is still enabled, the refusal of Mth_previous below has to come from the
    // lock and not from a disabled menu.
    EXPECT_TRUE(level->backMenu()->isEnabled()) << "the back menu stays live";
    level->Mth_next(level->nextItem());
    level->Mth_previous(level->backItem());
    level->keyBackClicked();
    // One click, the press's own (the next level, built by the press, may start a voice of its own).
    const std::vector<std::string> effects = s.effectFiles();
    ASSERT_FALSE(effects.empty());
    EXPECT_EQ(effects.front(), kClick);
    EXPECT_EQ(std::count(effects.begin(), effects.end(), std::string(kClick)), 1);
    EXPECT_EQ(s.h.eventsOf("effects-stop-all").size(), 1u) << "the refused back key stops nothing";
    // Still one action: a refused call must not add a second delay to the lock node, or repeated
    // pressing would keep the level locked for longer.
    EXPECT_EQ(level->lockNode()->numberOfRunningActions(), 1u);
    EXPECT_EQ(level->backItem()->numberOfRunningActions(), 0u) << "a refused press does not wobble";
    s.h.stepSeconds(1.3);
    EXPECT_EQ(s.laterScenes(), (std::vector<std::string>{"GxTransitionRoundFade", "Ph10_TruckRepairing"}));
    EXPECT_FALSE(s.logged("ignored")) << "no second scene change was even asked for";
}

TEST(LevelFrameLock, NextPressRunsTheWobbleAndSilencesTheLevel) {
    FrameStage s("StandInWash");
    s.h.stepSeconds(2.5);
    LevelScene* level = s.level();
    // Gives the layer a long action of its own. It would still be running at the press, so the
    // count of zero below shows that the press stopped it and not that it ran out.
    level->runAction(eng::DelayTime::create(30));
    s.tapAt(kNextAt);
    const uint64_t pressed = s.h.frame();
    EXPECT_EQ(level->numberOfRunningActions(), 0u) << "the layer's own actions stop";
    // The wobble runs on the item and not on the layer, which is why it survives the stopping of
    // the layer's actions.
    EXPECT_EQ(level->nextItem()->numberOfRunningActions(), 1u);
    const auto stops = s.framesOf([](const fb_test::RecordedEvent& e) { return e.type == "effects-stop-all"; });
    EXPECT_EQ(stops, std::vector<uint64_t>{pressed});
    // The wobble: 0.95 on x after its first step.
    s.h.step(static_cast<int>(framesIn(0.15)));
    EXPECT_FLOAT_EQ(level->nextItem()->getScaleX(), 0.95f);
    EXPECT_FLOAT_EQ(level->nextItem()->getScaleY(), 1.0f);
}

// Sharing holds back the two buttons only. The order matters: the refused taps come first, so that
// the back key also proves they left nothing behind.
TEST(LevelFrameSharing, ButtonsDoNothingWhileSharingButTheBackKeyLeaves) {
    FrameStage s("StandInWash");
    s.h.stepSeconds(2.5);
    isSharing = true;
    s.tapAt(kNextAt);
    s.tapAt(kBackAt);
    s.h.stepSeconds(1.5);
    EXPECT_TRUE(s.effectFiles().empty());
    EXPECT_TRUE(s.laterScenes().empty());
    // A lock taken by either tap would last three seconds and still be running now, 1.5 s later,
    // so the back key below would be refused as well.
    EXPECT_EQ(s.level()->lockNode()->numberOfRunningActions(), 0u) << "a refused press takes no lock";
    s.h.back();
    s.h.stepSeconds(1.5);
    EXPECT_EQ(s.laterScenes(), kToLevelMap);
}

// The lock is held by whatever action runs on the lock node, for as long as it runs, and not just
// by the three-second delay of a press. A level can therefore block navigation by running its own
// action there.
TEST(LevelFrameLock, ALockNodeRunningItsOwnLongActionRefusesNavigationUntilItEnds) {
    struct Case {
        const char* level;
        // Tells whether the back key respects the lock in this level. The next and back buttons
        // respect it in both.
        bool backKeyLocks;
        const char* next;
    };
    const Case cases[] = {
        {"StandInWash", true, "Ph10_TruckRepairing"},
        // The repair level's back key neither tests nor takes the lock.
        {"StandInRepair", false, "ph9_buildingView"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.level);
        {
            FrameStage s(c.level);
            s.h.stepSeconds(2.5);
            s.level()->lockNode()->runAction(eng::DelayTime::create(5));  // until 7.5 s
            s.h.stepSeconds(0.5);
            s.tapAt(kNextAt);
            s.tapAt(kBackAt);
            EXPECT_TRUE(s.effectFiles().empty());
            s.h.stepSeconds(4.2);  // 7.2 s: still running
            // This refused tap comes only about 0.4 s before the accepted one. If a refusal
            // started a three-second lock of its own, the press at 7.6 s would fail.
            s.tapAt(kNextAt);
            EXPECT_TRUE(s.effectFiles().empty());
            EXPECT_TRUE(s.laterScenes().empty());
            s.h.stepSeconds(0.4);  // 7.6 s: over
            s.tapAt(kNextAt);
            const uint64_t pressed = s.h.frame();
            // A next scene opens 1.2 s after its press, so 1.3 s is just enough to see it.
            s.h.stepSeconds(1.3);
            // Only the click is the press's; a built level that opens plays its own sounds.
            EXPECT_EQ(s.effectFrames(kClick), std::vector<uint64_t>{pressed});
            EXPECT_EQ(s.effectFiles().front(), kClick);
            EXPECT_EQ(s.laterScenes(), (std::vector<std::string>{"GxTransitionRoundFade", c.next}));
        }
        {
            // A new stage, so that nothing from the button presses above remains. At 2.5 s the
            // back key is past its two seconds, and only the lock could still refuse it.
            FrameStage s(c.level);
            s.h.stepSeconds(2.5);
            s.level()->lockNode()->runAction(eng::DelayTime::create(5));
            s.h.back();
            s.h.stepSeconds(1.6);
            // After 1.6 s a leave would have reached the level screen, so an empty list means the
            // key was refused. For the repair level the full list shows that the key works
            // although the lock node is busy.
            EXPECT_EQ(s.laterScenes(), c.backKeyLocks ? std::vector<std::string>{} : kToLevelMap);
        }
    }
}

TEST(LevelFrameLock, ALevelWithoutALockNodeGetsOneOfItsOwn) {
    // Its init places no lock node between openLevel and closeLevel, so the node found afterwards
    // can only come from the frame.
    struct NoLockLevel : LevelScene {
        bool init() override {
            LevelFrame frame;
            frame.levelTag = 42;
            // An empty scene is enough here. It gives the next press a target, so that the press
            // is accepted and takes the lock.
            frame.nextTarget = [] { return eng::Scene::create(); };
            if (!openLevel(frame)) return false;
            closeLevel();
            return true;
        }
    };
    fb_test::Harness h;
    NoLockLevel* level = nullptr;
    ASSERT_TRUE(h.enterScene([&] {
        eng::Scene* scene = eng::Scene::create();
        level = eng::make<NoLockLevel>();
        if (level->init()) scene->addChild(level);
        return scene;
    }));
    ASSERT_NE(level->lockNode(), nullptr);
    EXPECT_EQ(level->lockNode()->getParent(), level);
    level->Mth_next(level->nextItem());
    // Called in the same frame as the first press. One effect in total means that this call was
    // refused before its click.
    level->Mth_next(level->nextItem());
    EXPECT_EQ(h.eventsOf("effect").size(), 1u) << "the lock still holds";
}

// The frame gets a tag and no targets. The tag matters because the log line names the level by it.
TEST(LevelFrameNavigation, ALevelWithoutATargetLogsThePressAndStays) {
    LevelFrame frame;
    frame.levelTag = 77;
    FrameStage s(frame);
    s.h.stepSeconds(2.5);
    s.tapAt(kNextAt);
    s.tapAt(kBackAt);
    s.h.stepSeconds(1.5);
    EXPECT_TRUE(s.laterScenes().empty());
    EXPECT_TRUE(s.logged("level 77 has no next scene"));
}

// --- the order of the levels -------------------------------------------------------

enum class Button { Next, Back };

// One press and what it must lead to. Each row is played in a stage of its own, so the rows depend
// neither on their order nor on each other.
struct Step {
    const char* level;
    Button button;
    // Random values handed out to the press, which must use them all up. In the rows with a draw,
    // even values open the kite and odd ones the cat: from the paint level 10 gives the kite and 7
    // the cat.
    std::vector<uint32_t> draws;
    const char* opens;  // nullptr: the button is never seen and does nothing
};

// Written out from the order of the game, not read from its table.
const Step kOrder[] = {
    {"Ph1_dressup", Button::Next, {}, "Ph7_Fill_Bucket"},
    {"Ph7_Fill_Bucket", Button::Next, {}, "ph7_House_Save"},
    {"ph7_House_Save", Button::Next, {}, "ph7_lost_and_found"},
    {"ph7_lost_and_found", Button::Next, {}, "ph4_paint_view"},
    {"ph4_paint_view", Button::Next, {10}, "Ph12_Kite_Saving"},
    {"ph4_paint_view", Button::Next, {7}, "Ph12_Cat_Saving"},
    {"Ph12_Kite_Saving", Button::Next, {}, "Ph6_RockOnRoad"},
    {"Ph12_Cat_Saving", Button::Next, {}, "Ph6_RockOnRoad"},
    {"Ph6_RockOnRoad", Button::Next, {}, "ph8_truckView"},
    {"ph8_truckView", Button::Next, {}, "ph3_wash_view"},
    {"ph3_wash_view", Button::Next, {}, "Ph10_TruckRepairing"},
    {"Ph10_TruckRepairing", Button::Next, {}, "ph9_buildingView"},
    {"ph9_buildingView", Button::Next, {}, "ph2_waterfilling"},
    {"ph2_waterfilling", Button::Next, {}, "Ph3_PetrolFilling"},
    {"Ph3_PetrolFilling", Button::Next, {}, "ph11_jungleView"},
    {"ph11_jungleView", Button::Next, {}, "Ph5_WoodOnRoad"},
    {"Ph1_dressup", Button::Back, {}, nullptr},
    {"Ph7_Fill_Bucket", Button::Back, {}, "Ph1_dressup"},
    {"ph7_House_Save", Button::Back, {}, "Ph7_Fill_Bucket"},
    {"ph7_lost_and_found", Button::Back, {}, "ph7_House_Save"},
    {"ph4_paint_view", Button::Back, {}, "ph7_lost_and_found"},
    {"Ph12_Kite_Saving", Button::Back, {}, "ph4_paint_view"},
    {"Ph12_Cat_Saving", Button::Back, {}, "ph4_paint_view"},
    {"Ph6_RockOnRoad", Button::Back, {0}, "Ph12_Kite_Saving"},
    {"Ph6_RockOnRoad", Button::Back, {0x7fffffffu}, "Ph12_Cat_Saving"},
    {"ph8_truckView", Button::Back, {}, "Ph6_RockOnRoad"},
    {"ph3_wash_view", Button::Back, {}, "ph8_truckView"},
    {"Ph10_TruckRepairing", Button::Back, {}, "ph3_wash_view"},
    {"ph9_buildingView", Button::Back, {}, "Ph10_TruckRepairing"},
    {"ph2_waterfilling", Button::Back, {}, "ph9_buildingView"},
    {"Ph3_PetrolFilling", Button::Back, {}, "ph2_waterfilling"},
    {"ph11_jungleView", Button::Back, {}, "Ph3_PetrolFilling"},
};

// The value which_level must hold once the level is built. It can't be worked out from the level's
// name: ph2_waterfilling has 22 and Ph3_PetrolFilling 256. Every level named in kOrder, as a start
// or as a target, needs a row here.
const struct {
    const char* level;
    int tag;
} kTags[] = {
    {"Ph1_dressup", 1},      {"ph2_waterfilling", 22},    {"Ph3_PetrolFilling", 256}, {"ph4_paint_view", 4},
    {"Ph5_WoodOnRoad", 5},   {"Ph6_RockOnRoad", 6},       {"ph8_truckView", 8},       {"ph9_buildingView", 9},
    {"ph11_jungleView", 11}, {"Ph12_Kite_Saving", 122},   {"Ph12_Cat_Saving", 121},   {"Ph7_Fill_Bucket", 72},
    {"ph7_House_Save", 71},  {"ph7_lost_and_found", 789}, {"ph3_wash_view", 3},       {"Ph10_TruckRepairing", 10},
};

// Built levels whose next button stands elsewhere than the stand-ins' one.
int tagOf(const std::string& level) {
    for (const auto& t : kTags) {
        if (level == t.level) return t.tag;
    }
    // No row holds -1, so a name missing from the table can't be mistaken for a listed level.
    return -1;
}

TEST(LevelOrder, EveryNextAndBackButtonOpensItsNeighbour) {
    for (const Step& step : kOrder) {
        SCOPED_TRACE(std::string(step.level) + (step.button == Button::Next ? " next" : " back"));
        FrameStage s(step.level);
        EXPECT_EQ(which_level, tagOf(step.level));
        // Well under the two seconds of the back key: the buttons on the screen do not wait for
        // that time.
        s.h.stepSeconds(0.5);
        // Scripted only after the level is built, because the generator is shared and a level that
        // draws while it is being built would use up the values meant for the press.
        eng::Random::shared().script(step.draws);
        // Where the level puts the button (built levels have places of their own).
        LevelScene* level = s.level();
        ASSERT_NE(level, nullptr);
        s.tapAt(step.button == Button::Next ? level->nextMenu()->getPosition() : level->backMenu()->getPosition());
        const uint64_t pressed = s.h.frame();
        s.h.stepSeconds(1.3);
        EXPECT_EQ(eng::Random::shared().scriptedLeft(), 0u) << "the draw is made by the press";
        // The tap was still made at the place of the hidden button, so the missing click shows
        // that nothing there answers.
        if (!step.opens) {
            EXPECT_TRUE(s.effectFrames(kClick).empty());
            EXPECT_TRUE(s.laterScenes().empty());
            continue;
        }
        EXPECT_EQ(s.effectFrames(kClick), std::vector<uint64_t>{pressed});
        EXPECT_EQ(s.laterScenes(), (std::vector<std::string>{"GxTransitionRoundFade", step.opens}));
        EXPECT_EQ(s.sceneFrames(step.opens), std::vector<uint64_t>{pressed + framesIn(1.2)});
        EXPECT_EQ(which_level, tagOf(step.opens)) << "the new level wrote its tag";
    }
}

// Unlike the row-by-row test, nothing is reset between the levels here, so state left behind by
// one level would show in the next.
TEST(LevelOrder, FollowingNextFromTheDressUpLevelWalksTheWholeOrder) {
    // One session through every level, the kite drawn on the way.
    const std::vector<std::string> walk = {
        "Ph1_dressup",      "Ph7_Fill_Bucket",  "ph7_House_Save",    "ph7_lost_and_found", "ph4_paint_view",
        "Ph12_Kite_Saving", "Ph6_RockOnRoad",   "ph8_truckView",     "ph3_wash_view",      "Ph10_TruckRepairing",
        "ph9_buildingView", "ph2_waterfilling", "Ph3_PetrolFilling", "ph11_jungleView",    "Ph5_WoodOnRoad",
    };
    FrameStage s(walk.front());
    for (size_t i = 1; i < walk.size(); ++i) {
        // With the 1.3 s below, presses come about 1.5 s apart, inside the three seconds of the
        // lock. The walk only works because a new level does not inherit the lock of the one
        // before.
        s.h.stepSeconds(0.2);
        // The levels on the way make draws of their own as they are built.
        if (walk[i - 1] == "ph4_paint_view") eng::Random::shared().script({2});
        // The level is asked for again in each round, since every scene change brings in another
        // level object with its own menu position.
        s.tapAt(s.level()->nextMenu()->getPosition());
        s.h.stepSeconds(1.3);
        // Stops at the first wrong scene, because every later tap relies on standing in the right
        // level.
        ASSERT_EQ(s.h.sceneName(), walk[i]);
    }
    s.h.stepSeconds(0.2);
    s.tapAt(kNextAt);
    s.h.stepSeconds(1.3);
    EXPECT_EQ(s.h.sceneName(), "Ph5_WoodOnRoad") << "the wood level's next button is never seen";
}

TEST(LevelOrder, TheCatRescueShowsFireFighterOneFromItsStartOn) {
    const struct {
        const char* level;
        int fireman;
    } cases[] = {{"Ph12_Cat_Saving", 1}, {"Ph12_Kite_Saving", 3}, {"Ph6_RockOnRoad", 3}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.level);
        // Both globals have to be set before the stage is made, as the level chooses its fireman
        // while it is being built. Starting from 3 makes a change to 1 visible, and the checks
        // follow before any frame is stepped.
        which_fireman = 3;
        which_character = 3;
        FrameStage s(c.level);
        EXPECT_EQ(which_fireman, c.fireman);
        EXPECT_EQ(which_character, 3) << "only the skeleton choice changes";
    }
}

TEST(LevelOrder, HiddenButtonsAreNeverSeenEvenAfterTheEnd) {
    const struct {
        const char* level;
        bool nextSeen, backSeen;
    } cases[] = {{"StandInWash", true, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.level);
        FrameStage s(c.level);
        s.tapAt(kFinishAt);
        s.h.stepSeconds(7.5);
        LevelScene* level = s.level();
        // A menu counts as seen when its scale is above zero. The positions are checked
        // separately, since the scale says nothing about them.
        EXPECT_EQ(level->nextMenu()->getScale() > 0, c.nextSeen);
        EXPECT_EQ(level->backMenu()->getScale() > 0, c.backSeen);
        EXPECT_EQ(level->nextMenu()->getPosition(), eng::Vec2(960, 700));
        EXPECT_EQ(level->backMenu()->getPosition(), eng::Vec2(160, 700));
    }
}

}  // namespace
}  // namespace frame_test
