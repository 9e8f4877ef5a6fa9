// The burning building's opening and ladder stage: the opening's sounds at
// their frames, the pan and its bounds, the four captures and each rescued
// person's way down, and the close of the stage.
#include <gtest/gtest.h>

#include "engine/platform/audio.h"
#include "game/kit/setting_panal.h"
#include "tests/levels/rescue/building_fixture.h"

namespace {

using namespace building_test;

// The frame numbers run at 60 a second, so 7.1 s is frame 426. Comparing whole lists means a sound
// that plays a second time within the ten seconds fails the test as well as one that comes at the
// wrong frame.
TEST(BuildingOpening, SoundsAndStepsAtTheirFrames) {
    BuildingStage s;
    s.stepTo(10);
    // Actions and timers started by the build run from the first frame on.
    EXPECT_EQ(s.effectFrames("Fire Ambiance.mp3"), (std::vector<uint64_t>{0}));
    EXPECT_EQ(s.effectFrames("A AW THE HOUSE IS ON FIRE.mp3"), (std::vector<uint64_t>{1}));
    EXPECT_EQ(s.effectFrames("fire truck idle.mp3"), (std::vector<uint64_t>{1}));
    EXPECT_EQ(s.effectFrames("TIME TO RESCUE THE PEOPLE .mp3"), (std::vector<uint64_t>{framesIn(3)}));
    EXPECT_EQ(s.effectFrames("fire truck crane up.mp3"), (std::vector<uint64_t>{framesIn(7.1)}));
    EXPECT_EQ(s.effectFrames("NEED TO HURY UP .mp3"), (std::vector<uint64_t>{framesIn(9.1)}));
    ph9_buildingView* level = s.level();
    // The tyres stand still in the building layer from 2.1 s; the view is zoomed in.
    EXPECT_EQ(level->truckTyres[0]->getParent(), level->zoomLayer);
    EXPECT_FLOAT_EQ(level->zoomLayer->getScaleX(), 0.95f);
    EXPECT_EQ(level->zoomLayer->getPosition(), (eng::Vec2{-470, -200}));
    EXPECT_EQ(level->ladder->getPosition(), (eng::Vec2{512, 150}));
    EXPECT_TRUE(level->ladderStageLive());
    EXPECT_TRUE(level->counter.panel->isVisible());
}

// The press at 1.5 s must be dropped, not held over. The first check looks just short of the
// two-second mark, and the single transition at the end belongs to the press at 2.1 s.
TEST(BuildingOpening, BackKeyWaitsTwoSeconds) {
    BuildingStage s;
    s.stepTo(1.5);
    s.h.back();
    s.stepTo(1.99);
    EXPECT_TRUE(s.h.eventsWith("scene", "name", "GxTransitionRoundFade").empty());
    s.stepTo(2.1);
    s.h.back();
    EXPECT_EQ(s.h.eventsWith("scene", "name", "GxTransitionRoundFade").size(), 1u);
}

TEST(BuildingOpening, DrawsAtTheBuildAreKept) {
    // Tree delays (mod 3) first, then the four cloud waits.
    fb::SessionOptions options;
    // Order matters, because the draws take this list from the front. The trees get 2 plus the
    // remainder: 4 mod 3 is 1 and gives 3, 5 mod 3 is 2 and gives 4. The clouds spread the 32-bit
    // range over 2 to 4: 0 gives 2, the largest value gives 4, and 2147483648 lies just past the
    // middle, hence the tolerance around 3.
    options.randomValues = {4, 5, 0, 4294967295u, 2147483648u, 0};
    BuildingStage s(options);
    ph9_buildingView* level = s.level();
    EXPECT_FLOAT_EQ(level->treeDelays[0], 3);
    EXPECT_FLOAT_EQ(level->treeDelays[1], 4);
    EXPECT_FLOAT_EQ(level->cloudWaits[0], 2);
    EXPECT_FLOAT_EQ(level->cloudWaits[1], 4);
    EXPECT_NEAR(level->cloudWaits[2], 3, 1e-4);
    EXPECT_FLOAT_EQ(level->cloudWaits[3], 2);
}

TEST(BuildingOpening, TouchesBeforeTheStageMoveNothing) {
    BuildingStage s;
    s.stepTo(3);
    s.swipe({100, 50});
    EXPECT_EQ(s.level()->zoomLayer->getPosition(), (eng::Vec2{0, 0}));
    s.stepTo(9.0);
    // Zoomed in but not live yet: the ring is still at scale 0.
    s.swipe({560.7f, 444.45f});
    // The swipe would have brought the view to (90.7, 244.45), which is inside the pan bounds of
    // 200 and 250. The refusal therefore comes from the stage not being live and not from the
    // bounds.
    EXPECT_EQ(s.level()->zoomLayer->getPosition(), (eng::Vec2{-470, -200}));
    EXPECT_EQ(s.level()->rescueState[0], 0);
}

TEST(BuildingOpening, IdlePicksQueueEveryTwoSecondsUntilTaken) {
    fb::SessionOptions options;
    options.randomValues = std::vector<uint32_t>(200, 3);  // every pick is draw 3
    BuildingStage s(options);
    // The first round at 2 s: a pick and the idle behind each looping idle.
    ph9_buildingView* level = s.level();
    // The wait watches person 3 alone; the loop below then checks in the same frame that the other
    // three have queued theirs too. The limit of 2.1 s makes a late first round fail here.
    ASSERT_TRUE(s.h.stepUntil([&] { return level->persons[3]->queuedAnimations(1) == 2; }, 2.1));
    EXPECT_NEAR(s.h.time(), 2.0, 0.02);
    for (int i = 0; i < 4; ++i) EXPECT_EQ(level->persons[i]->queuedAnimations(1), 2u) << i;
    s.stepTo(kLiveAt + 0.1);
    s.panTo(kPersonViews[0]);
    s.stepTo(11.5);
    // Person 0 is taken: its timer is gone; the others go on.
    EXPECT_FALSE(s.level()->isScheduled(&ph9_buildingView::jsonSedAnim));
    EXPECT_TRUE(s.level()->isScheduled(&ph9_buildingView::jsonSedAnim1));
}

// The delta is added to the view the stage goes live with, (-470, -200).
struct PanCase {
    const char* what;
    eng::Vec2 delta;
    eng::Vec2 expected;  // the view afterwards
};

TEST(BuildingPan, BoundsTable) {
    // Each bound is tried from that start: 670 lands on x 200 and is taken, 671 lands on 201 and
    // is refused; -680 lands on -1150 and is taken, -681 is refused. A refused move leaves the
    // view where it was instead of stopping it at the bound, so those rows expect the start view.
    const PanCase cases[] = {
        {"inside", {100, 100}, {-370, -100}},       {"x up to 200", {670, 0}, {200, -200}},
        {"x above 200", {671, 0}, {-470, -200}},    {"x down to -1150", {-680, 0}, {-1150, -200}},
        {"x below -1150", {-681, 0}, {-470, -200}}, {"y up to 250", {0, 450}, {-470, 250}},
        {"y above 250", {0, 451}, {-470, -200}},    {"y below -685", {0, -486}, {-470, -200}},
    };
    for (const PanCase& c : cases) {
        SCOPED_TRACE(c.what);
        // A new stage per row keeps the start view the same, since an accepted row moves it.
        BuildingStage s;
        s.stepTo(kLiveAt + 0.1);
        s.swipe(c.delta);
        EXPECT_NEAR(s.level()->zoomLayer->getPositionX(), c.expected.x, 1e-3);
        EXPECT_NEAR(s.level()->zoomLayer->getPositionY(), c.expected.y, 1e-3);
    }
}

TEST(BuildingPan, RefusedMoveKeepsTheReferenceUntilTheFingerComesBack) {
    BuildingStage s;
    s.stepTo(kLiveAt + 0.1);
    ph9_buildingView* level = s.level();
    s.h.down(0, 300, 300);
    s.h.move(0, 1000, 300);  // x would be 230: refused
    EXPECT_EQ(level->zoomLayer->getPosition(), (eng::Vec2{-470, -200}));
    // The finger is 600 right of where it went down, and -470 + 600 is 130. Had the refused move
    // become the reference, this step would count as -100 and leave the view at -570.
    s.h.move(0, 900, 300);  // 600 from the reference: applied in full
    EXPECT_EQ(level->zoomLayer->getPosition(), (eng::Vec2{130, -200}));
    // Every applied step hides the panel and the navigation until the touch ends.
    EXPECT_FALSE(level->nextItem()->isVisible());
    EXPECT_EQ(level->settingPanel()->setting_menu->getPositionX(), SettingPanal::kHiddenX);
    s.h.up(0, 900, 300);
    EXPECT_TRUE(level->nextItem()->isVisible());
}

TEST(BuildingCapture, EachPersonAtTheirViewWithTheirWayDown) {
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        BuildingStage s;
        s.stepTo(kLiveAt + 0.1);
        // panTo gives back the frame of the capture, and the later times of the rescue are counted
        // from it.
        const uint64_t at = s.panTo(kPersonViews[i]);
        ph9_buildingView* level = s.level();
        EXPECT_EQ(level->rescueState[i], 1);
        EXPECT_EQ(level->currentPerson, i);
        EXPECT_EQ(level->helpClouds[i]->getScaleX(), 0);
        for (int j = 0; j < 4; ++j) {
            if (j != i) {
                EXPECT_EQ(level->rescueState[j], 0) << j;
            }
        }
        const std::string jump = i < 2 ? "BOY JUMP.mp3" : "GIRL JUMP.mp3";
        // Ten seconds cover the last jump sound at 3.7 s and the counter slot's shrinking, which
        // is over by 6.7 s.
        s.stepToFrame(at + framesIn(10));
        expectFramesNear(s.effectFrames(jump), {at + framesIn(0.1), at + framesIn(1.7), at + framesIn(3.7)});
        EXPECT_EQ(s.effectFrames("dress up sparkle.mp3"), (std::vector<uint64_t>{at + framesIn(0.5)}));
        EXPECT_EQ(level->rescueState[i], -1);
        // The person now hangs on the level itself, so panning the zoom layer no longer carries
        // them along.
        EXPECT_EQ(level->persons[i]->getParent(), level);
        EXPECT_EQ(level->counter.slots[i]->getScaleX(), 0);
    }
}

TEST(BuildingCapture, TimelineOfOneRescue) {
    BuildingStage s;
    s.stepTo(kLiveAt + 0.1);
    const uint64_t at = s.panTo(kPersonViews[1]);
    ph9_buildingView* level = s.level();
    // The ring shrinks for 0.4 s; the pan follows meanwhile, then not.
    s.stepToFrame(at + framesIn(0.7) - 1);
    EXPECT_EQ(level->rescueState[1], 1);
    s.stepToFrame(at + framesIn(0.7));
    EXPECT_EQ(level->rescueState[1], -1);
    EXPECT_EQ(level->persons[1]->getPosition(), (eng::Vec2{512, 354}));
    s.stepToFrame(at + framesIn(1.0) + 2);
    // Which praise plays is drawn at random, so the check accepts any mp3 in exactly that frame
    // other than the jump sound.
    EXPECT_FALSE(s.h.eventsWhere([&](const fb_test::RecordedEvent& e) {
                        return e.type == "effect" && e.frame == at + framesIn(1) &&
                               e.fields["file"].get<std::string>().find(".mp3") != std::string::npos &&
                               e.fields["file"] != "BOY JUMP.mp3";
                    })
                     .empty())
        << "the praise plays 1 s after the capture";
    // From y 354 at the top, the person has come down 230 units to 124 by now.
    s.stepToFrame(at + framesIn(5.4));
    EXPECT_NEAR(level->persons[1]->getPositionY(), 124, 0.01);
    EXPECT_EQ(level->persons[1]->getZOrder(), 10);
    // The slot is read a frame before and a frame after 6.7 s, leaving one frame of slack for the
    // end of its shrinking.
    s.stepToFrame(at + framesIn(6.7) - 1);
    EXPECT_GT(level->counter.slots[1]->getScaleX(), 0);
    s.stepToFrame(at + framesIn(6.7) + 1);
    EXPECT_EQ(level->counter.slots[1]->getScaleX(), 0);
    // The walk off goes 1000 units down from 124 to -876, and 10 to the left.
    s.stepToFrame(at + framesIn(14.1));
    EXPECT_NEAR(level->persons[1]->getPositionX(), 502, 0.01);
    EXPECT_NEAR(level->persons[1]->getPositionY(), -876, 0.01);
    EXPECT_EQ(level->persons[1]->currentAnimation(1), "Walk");
}

TEST(BuildingCapture, NobodyIsTakenOrPannedUntilNineSecondsAfter) {
    BuildingStage s;
    s.stepTo(kLiveAt + 0.1);
    const uint64_t at = s.panTo(kPersonViews[0]);
    s.stepToFrame(at + framesIn(1));
    const eng::Vec2 view = s.level()->zoomLayer->getPosition();
    // The swipe is exactly the one that would bring person 1 under the ring, so an unchanged view
    // and state 0 show that both panning and taking are held back.
    s.swipe(kPersonViews[1] - view);
    EXPECT_EQ(s.level()->zoomLayer->getPosition(), view);
    EXPECT_EQ(s.level()->rescueState[1], 0);
    s.stepToFrame(at + framesIn(9) + 1);
    s.panTo(kPersonViews[1]);
    EXPECT_EQ(s.level()->rescueState[1], 1);
}

TEST(BuildingCapture, SecondPersonInsideTheRingAfterACaptureIsNotTaken) {
    // Mend: within the 0.4 s the ring shrinks the pan still follows, but
    // nobody else is taken until the capture's setTouchOn.
    BuildingStage s;
    s.stepTo(kLiveAt + 0.1);
    const uint64_t at = s.panTo(kPersonViews[1]);
    // Three frames are 0.05 s, well within the 0.4 s in which the pan still follows.
    s.stepToFrame(at + 3);
    s.panTo(kPersonViews[3]);
    ph9_buildingView* level = s.level();
    EXPECT_EQ(level->zoomLayer->getPosition(), kPersonViews[3]);
    EXPECT_EQ(level->rescueState[3], 0);
    s.stepToFrame(at + framesIn(1));
    EXPECT_EQ(level->rescueState[1], -1) << "the first person reaches the ladder";
    // The rest later: the stage closes and the water stage comes.
    uint64_t last = at;
    // The captures are spaced a little over 9 s apart because an earlier pan would be ignored.
    // Person 3, passed over above, must still be takable now.
    for (int i : {0, 2, 3}) {
        s.stepToFrame(last + framesIn(9) + 2);
        last = s.panTo(kPersonViews[i]);
        EXPECT_EQ(level->rescueState[i], 1) << i;
    }
    // The zoom out starts 11.7 s after the last capture, so at 12 s it is under way and is the
    // layer's one running action.
    s.stepToFrame(last + framesIn(12));
    for (int st : level->rescueState) EXPECT_EQ(st, -1);
    EXPECT_EQ(level->zoomLayer->numberOfRunningActions(), 1u) << "zooming out";
}

TEST(BuildingCapture, ClosingTheStage) {
    BuildingStage s;
    const auto captures = s.rescueAll();
    const uint64_t last = captures.back();
    ph9_buildingView* level = s.level();
    s.stepToFrame(last + framesIn(0.7));
    EXPECT_EQ(level->ladderTopCircle->getScaleX(), 0);
    // The circle is parked far outside the building, beyond the reach of the pan bounds.
    EXPECT_EQ(level->redCircle->getPosition(), (eng::Vec2{100000, 1830000}));
    // The ambience is the first effect of the session, started in frame 0, which is why its id is
    // 1.
    EXPECT_FALSE(
        s.h.eventsWhere([](const fb_test::RecordedEvent& e) { return e.type == "effect-stop" && e.fields["id"] == 1; })
            .empty())
        << "the ambience stops";
    // Live again from 9 s, taking nobody; the view pans.
    s.stepToFrame(last + framesIn(9.5));
    EXPECT_TRUE(level->ladderStageLive());
    s.swipe({10, 10});
    // The sum starts from person 3's view because that is where rescueAll leaves the building.
    EXPECT_EQ(level->zoomLayer->getPosition(), (kPersonViews[3] + eng::Vec2{10, 10}));
    s.stepToFrame(last + framesIn(13));
    expectFramesNear(s.effectFrames("LET'S EXTINGUISHED THE FIRE .mp3"), {last + framesIn(12.7)});
    EXPECT_EQ(level->ladder->getPositionY(), -350);
}

TEST(BuildingCapture, BannerSqueezeTakesThePersonUnderTheRing) {
    fb::SessionOptions options;
    BuildingStage s(options);
    // The banner comes before the opening is stepped through, so the level is already squeezed
    // when the stage goes live.
    s.h.banner("89");  // the host's 89 is a squeeze to 90
    s.stepTo(kLiveAt + 0.1);
    // Without this check the test could pass on an unsqueezed level and prove nothing about the
    // banner.
    ASSERT_NEAR(s.level()->getScaleY(), 0.9f, 1e-4);
    s.swipe(kPersonViews[0] - eng::Vec2{-470, -200}, 0.9f);
    EXPECT_EQ(s.level()->rescueState[0], 1);
}

TEST(BuildingOpening, BackButtonLeadsToTheRepairLevel) {
    BuildingStage s;
    s.stepTo(3);
    s.h.tap(160, 700);
    // The iris takes 1.2 s, so 1.3 s is enough for the next scene to be in place.
    s.h.stepSeconds(1.3);
    EXPECT_EQ(s.h.sceneName(), "Ph10_TruckRepairing");
}

TEST(BuildingCapture, AFingerMovingThroughThePauseJumpsByTheWholeDisplacementAfter) {
    BuildingStage s;
    s.stepTo(kLiveAt + 0.1);
    ph9_buildingView* level = s.level();
    // The capture of person 0 with the finger kept down.
    const eng::Vec2 d = kPersonViews[0] - eng::Vec2{-470, -200};
    // Starting half the distance before the screen's centre (512, 384) and ending half after it
    // keeps both ends of the long drag near the middle.
    const eng::Vec2 from{512 - d.x / 2, 384 - d.y / 2};
    s.h.down(0, from.x, from.y);
    s.h.move(0, from.x + d.x, from.y + d.y);
    const uint64_t at = s.h.frame();
    ASSERT_EQ(level->rescueState[0], 1);
    // This is the finger's position at the last applied step, from which the next applied step is
    // measured.
    const eng::Vec2 reference = from + d;
    s.stepToFrame(at + framesIn(1));
    s.h.move(0, reference.x - 100, reference.y - 50);
    EXPECT_NEAR(level->zoomLayer->getPositionX(), kPersonViews[0].x, 1e-3) << "the pause: no pan";
    EXPECT_NEAR(level->zoomLayer->getPositionY(), kPersonViews[0].y, 1e-3);
    s.stepToFrame(at + framesIn(9) + 1);
    // The view moves by the full (-120, -60). If the ignored move during the pause had shifted the
    // reference, only the remaining (-20, -10) would be applied.
    s.h.move(0, reference.x - 120, reference.y - 60);
    EXPECT_NEAR(level->zoomLayer->getPositionX(), kPersonViews[0].x - 120, 1e-3);
    EXPECT_NEAR(level->zoomLayer->getPositionY(), kPersonViews[0].y - 60, 1e-3);
    s.h.up(0, reference.x - 120, reference.y - 60);
}

TEST(BuildingCapture, TwoPeopleInTheRingTheLowerIndexIsTaken) {
    BuildingStage s;
    s.stepTo(kLiveAt + 0.1);
    ph9_buildingView* level = s.level();
    // Person 2 moved by hand to person 1's window.
    level->persons[2]->setPosition(building::kPersons[1].at);
    // One pan now puts persons 1 and 2 in the ring together, and the lower index wins. The fires
    // of the water stage settle the same kind of tie the other way, for the higher index.
    s.panTo(kPersonViews[1]);
    EXPECT_EQ(level->rescueState[1], 1);
    EXPECT_EQ(level->rescueState[2], 0);
}

}  // namespace
