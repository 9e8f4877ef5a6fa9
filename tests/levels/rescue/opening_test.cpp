// The tree rescues' opening: what both levels build, the timeline of voices,
// camera, truck and characters before the player can act, and a press of next
// or back while it runs.
#include "engine/media/texture.h"
#include "game/kit/setting_panal.h"
#include "tests/levels/rescue/tree_rescue_fixture.h"

namespace tree_test {
namespace {

// Runs freshly built tree rescue levels to exact frames, then compares the recorded sound events
// and the state of the nodes with the expected opening. What differs between the kite and the cat
// level sits in a table, so one loop can check both. Times are given in seconds and turned into
// frames at 60 per second. Within a test the checks must stay in rising time order, because one
// running stage serves them all. The stage's destructor resets the globals it touches, so the next
// case starts from known values.
struct LevelCase {
    const char* level;
    int tag;
    const char* voice;
    const char* call;
    const char* childLoop;
};
const LevelCase kLevels[] = {
    {"Ph12_Kite_Saving", 122, "oh the kite is stuckup lets take out the kite from the tree.mp3",
     "NEED TO REMOVE THE KITE .mp3", "idle_eb"},
    {"Ph12_Cat_Saving", 121, "AW THE CAT IS CAUGHT UP IN THE TREE.mp3", "NEED TO RESCUE THE CAT .mp3", "Sad_Idle"},
};

// The lists are compared whole, so a sound that plays twice fails as surely as one that comes
// late. The voice is due at 2 s (frame 120) and the truck at 9.6 s (frame 576). The final count of
// 13 is one voice, one truck, ten footsteps and one call, which leaves no room for an unlisted
// sound up to 31 s.
TEST(TreeRescueOpening, SoundsComeAtTheirTimesAndNothingBeforeTheLadder) {
    for (const LevelCase& c : kLevels) {
        SCOPED_TRACE(c.level);
        TreeStage s(c.level);
        ASSERT_NE(s.level(), nullptr);
        EXPECT_EQ(which_level, c.tag);
        EXPECT_EQ(s.level()->child_side->currentAnimation(1), c.childLoop);
        s.stepTo(framesIn(31));
        EXPECT_EQ(s.effectFrames(c.voice), std::vector<uint64_t>{120});
        EXPECT_EQ(s.effectFrames("fire truck come & stop.mp3"), std::vector<uint64_t>{576});
        std::vector<uint64_t> steps;
        // One footstep a second from 17 s to 26 s, which gives frames 1020, 1080 and so on up to
        // 1560. The call follows at 27 s, one second after the last step.
        for (int i = 0; i < 10; ++i) steps.push_back(framesIn(17 + i));
        EXPECT_EQ(s.effectFrames("foot step on road.mp3"), steps);
        EXPECT_EQ(s.effectFrames(c.call), std::vector<uint64_t>{framesIn(27)});
        // The truck's sound stops after its 7 s, the call after 2 s.
        EXPECT_EQ(s.h.eventsOf("effect").size(), 13u) << "no other sound before the ladder is out";
    }
}

TEST(TreeRescueOpening, CameraTruckAndCharactersFollowTheTimeline) {
    TreeStage s("Ph12_Kite_Saving");
    TreeRescueScene* l = s.level();
    ASSERT_NE(l, nullptr);
    EXPECT_EQ(l->tree_layer->getPosition(), eng::Vec2(0, -768));
    s.stepTo(framesIn(2));
    EXPECT_NEAR(l->tree_layer->getScale(), 1.5f, 1e-4);
    EXPECT_NEAR(l->tree_layer->getPositionX(), 200, 1e-3);
    // The zoom also moves the layer: at scale 1.5 it stands 200 to the right of and 200 below its
    // starting place (-768 - 200 = -968). By 5 s both are undone, and by 9.5 s the layer has moved
    // up to 0.
    EXPECT_NEAR(l->tree_layer->getPositionY(), -968, 1e-3);
    s.stepTo(framesIn(5));
    EXPECT_NEAR(l->tree_layer->getScale(), 1, 1e-4);
    EXPECT_NEAR(l->tree_layer->getPositionY(), -768, 1e-3);
    s.stepTo(framesIn(9.5));
    EXPECT_NEAR(l->tree_layer->getPositionY(), 0, 1e-3);

    // Frame 1056 is one second after the end of the truck's 7 s sound, which began at frame 576,
    // so the wheel and the body must be at rest by now.
    s.stepTo(framesIn(17.6));
    EXPECT_NEAR(l->truck_layer->getPositionX(), 600, 1e-3);
    EXPECT_EQ(l->truck_parts[2]->getTexture()->name(), "ph12_Animation_1.png") << "the wheel rests";
    EXPECT_EQ(l->truck_parts[3]->getPosition(), eng::Vec2(512, 425)) << "the body's shake is over";

    // One frame past the mark, so that a change due exactly at 23 s has taken effect whichever way
    // that frame orders its updates.
    s.stepTo(framesIn(23) + 1);
    EXPECT_FALSE(l->walking_side->isVisible());
    EXPECT_EQ(l->walking_side->getZOrder(), 5);
    EXPECT_FALSE(l->child_side->isVisible());
    EXPECT_TRUE(l->child_front->isVisible());
    EXPECT_TRUE(l->back_view->isVisible());
    s.stepTo(framesIn(27) + 1);
    EXPECT_EQ(l->back_view->getPosition(), eng::Vec2(550, 130));
    EXPECT_EQ(l->child_front->currentAnimation(1), "Talk");
    // The child talks only while the 2 s call that began at 27 s is heard, then goes back to being
    // sad.
    s.stepTo(framesIn(29) + 1);
    EXPECT_EQ(l->child_front->currentAnimation(1), "Sad_Idle");

    s.stepTo(framesIn(30.6));
    EXPECT_EQ(l->ladder->getPosition(), eng::Vec2(400, 330));
    s.stepTo(framesIn(31));
    // 0.95 is one moment of a running pulse, so this value holds for this frame and not for the
    // frames around it.
    EXPECT_NEAR(l->ladder->getScale(), 0.95f, 1e-4) << "the ladder pulses";
    EXPECT_EQ(l->main_hint->hand_sprite->getPosition(), eng::Vec2(300, 430));
    EXPECT_FLOAT_EQ(l->main_hint->hand_sprite->getRotation(), 180);
    EXPECT_FLOAT_EQ(l->main_hint->hand_sprite->getScale(), 1);
}

TEST(TreeRescueOpening, TheCatLevelAlwaysShowsFireFighterOne) {
    for (const char* level : {"Ph12_Kite_Saving", "Ph12_Cat_Saving"}) {
        SCOPED_TRACE(level);
        // Both levels are opened with fire-fighter 3. The stage sets the global before it enters
        // the scene, so a 1 read afterwards must have been written by the cat level itself.
        TreeStage s(level, 3);
        const bool cat = std::string(level) == "Ph12_Cat_Saving";
        EXPECT_EQ(which_fireman, cat ? 1 : 3);
        // The number alone would not show which figure was loaded. Each of these two animation
        // names is present in just one of the two cases, so they tell the loaded figures apart.
        EXPECT_EQ(s.level()->back_view->hasAnimation("climb_up_step_2"), cat);
        EXPECT_EQ(s.level()->back_view->hasAnimation("step_2(up-down)"), !cat);
    }
}

// A press during the opening stops every sound, the level layer's own actions
// (the footsteps) and the opening voice on every frame until the scene goes.
TEST(TreeRescueOpening, NextOrBackDuringTheOpeningSilencesTheVoice) {
    // The first two presses, at frames 90 and 114, come before the voice starts at frame 120. The
    // third, at frame 1050, comes long after it, while the footsteps are running.
    const struct {
        const char* level;
        eng::Vec2 button;
        double at;
    } cases[] = {
        {"Ph12_Kite_Saving", {980, 700}, 1.5},
        {"Ph12_Cat_Saving", {160, 700}, 1.9},
        {"Ph12_Kite_Saving", {160, 700}, 17.5},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.level) + " at " + std::to_string(c.at));
        TreeStage s(c.level);
        s.stepTo(framesIn(c.at));
        s.h.tap(c.button.x, c.button.y);
        const uint64_t pressed = s.h.frame();  // menus act when the finger lifts
        s.stepTo(pressed + 70);
        EXPECT_EQ(s.h.sceneNames().back(), "GxTransitionRoundFade");
        std::vector<uint64_t> voiceFrames;
        unsigned voiceId = 0;
        for (const auto& e : s.h.eventsOf("effect")) {
            const std::string file = e.fields["file"];
            // A fragment of each level's voice file is enough to find it. Its id is kept because
            // the stop events are matched by id below.
            if (file.find("kite is stuckup") != std::string::npos || file.find("CAT IS CAUGHT") != std::string::npos) {
                voiceFrames.push_back(e.frame);
                voiceId = e.fields["id"];
            }
        }
        ASSERT_EQ(voiceFrames, std::vector<uint64_t>{120}) << "the tree layer still calls the voice";
        std::vector<uint64_t> stops;
        for (const auto& e : s.h.eventsOf("effect-stop")) {
            if (e.fields["id"] == voiceId) stops.push_back(e.frame);
        }
        // The checks below read the first and last stop, which an empty list does not have, so the
        // test must end here if there is none.
        ASSERT_FALSE(stops.empty());
        if (c.at < 2) {
            EXPECT_LE(stops.front(), 121u) << "stopped within a frame of its start";
            EXPECT_GE(stops.front(), 120u);
        }
        // The last stop falls on the very frame the stage was run to. A single stop at the press
        // or at the start of the voice would leave an earlier frame here.
        EXPECT_EQ(stops.back(), pressed + 70) << "and again on every frame";
        // No footstep after the press.
        for (uint64_t f : s.effectFrames("foot step on road.mp3")) EXPECT_LE(f, pressed);
    }
}

}  // namespace
}  // namespace tree_test
