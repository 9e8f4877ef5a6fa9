/*
 * Plays a small hand-written character through the skeleton node and checks its tracks, listeners,
 * bounding box and drawing. The fixture writes the skeleton, atlas and page picture to an asset
 * folder, loads a node from them and adds it to the scene. Timing cases step the stage at 60
 * frames per second and look at the frame just before a change and the frame of the change itself.
 * Later cases leave files out or break them and expect a node that still has a size and draws a
 * plain box. The last case drives the track logic directly, without a stage.
 */
#include "engine/media/skeleton.h"

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include "engine/actions/actions.h"
#include "engine/director/director.h"
#include "engine/nodes/layer.h"
#include "engine/nodes/sprite.h"
#include "media_fixtures.h"
#include "support/stage.h"

namespace eng::testing {
namespace {

using nlohmann::json;

// A small character: a root, a body bone 100 up, and two pictures on it.
json characterJson(bool withBox) {
    // The numbers here feed the expectations below. The body bone is at y 100, so the torso spans
    // y 0 to 200 and the cap, 120 above the bone and 20 high, spans 210 to 230. The cap's
    // attachment names the atlas region "hat", so its region must be looked up by that name and
    // not by the slot's. The last keys lie on different kinds of timeline, some keys have no time,
    // and "still" has no timeline at all.
    json j = {
        {"bones", json::array({{{"name", "root"}}, {{"name", "body"}, {"parent", "root"}, {"y", 100}}})},
        {"slots", json::array({{{"name", "torso"}, {"bone", "body"}, {"attachment", "torso"}},
                               {{"name", "cap"}, {"bone", "body"}, {"attachment", "cap"}, {"color", "ff000080"}},
                               {{"name", "hidden"}, {"bone", "root"}}})},
        {"skins",
         {{"default",
           {{"torso", {{"torso", {{"width", 80}, {"height", 200}}}}},
            {"cap", {{"cap", {{"name", "hat"}, {"x", 10}, {"y", 120}, {"width", 40}, {"height", 20}}}}}}}}},
        {"animations",
         {{"walk",
           {{"bones",
             {{"body", {{"rotate", json::array({{{"time", 0}, {"angle", 0}}, {{"time", 0.5}, {"angle", 4}}})}}}}}}},
          {"jump",
           {{"slots", {{"cap", {{"attachment", json::array({{{"time", 0.25}, {"name", nullptr}}})}}}}},
            {"events", json::array({{{"time", 0.75}, {"name", "land"}}})}}},
          {"Idle",
           {{"bones",
             {{"body",
               {{"translate", json::array({{{"x", 1}}, {{"time", 1.0}, {"x", 2}}})},
                {"scale", json::array({{{"time", 2.0}}})}}}}}}},
          {"still", json::object()}}},
    };
    // The box is centred on x 0 and starts at y 0, which puts the origin at the feet. It is much
    // larger than the pictures, so a test can tell which of the two a bounding box came from.
    if (withBox) j["skeleton"] = {{"x", -150}, {"y", 0}, {"width", 300}, {"height", 500}};
    return j;
}

// The hat is 16 by 8 but stored turned, so it takes 8 by 16 pixels of the page from (32, 0).
// Regions are smaller than their attachments: the drawn size comes from the skeleton and the atlas
// only supplies texture coordinates.
const char* kAtlas =
    "\n"
    "character.png\n"
    "size: 64,64\n"
    "format: RGBA8888\n"
    "filter: Linear,Linear\n"
    "repeat: none\n"
    "torso\n"
    "  rotate: false\n"
    "  xy: 0, 0\n"
    "  size: 32, 64\n"
    "  orig: 32, 64\n"
    "  offset: 0, 0\n"
    "  index: -1\n"
    "hat\n"
    "  rotate: true\n"
    "  xy: 32, 0\n"
    "  size: 16, 8\n"
    "  orig: 16, 8\n"
    "  offset: 0, 0\n"
    "  index: -1\n";

class SkeletonTest : public eng_test::StageTest {
protected:
    // The files must be written before the node is created from them. Leaving out the atlas means
    // just not writing it, so that variant has to be the first call in its test; an earlier call
    // would have left an atlas in the folder.
    SkeletonNode* character(bool withBox = true, float scale = 1, bool withAtlas = true) {
        assets.write("Character_1_Front.json", characterJson(withBox).dump());
        if (withAtlas) {
            assets.write("Character_1_Front.atlas", kAtlas);
            assets.writeBytes("character.png", pngBytes(solidImage(64, 64, 255, 255, 255)));
        }
        SkeletonNode* s = SkeletonNode::create("Character_1_Front.json", "Character_1_Front.atlas", scale);
        scene->addChild(s);
        return s;
    }
    AssetFolder assets;
};

TEST_F(SkeletonTest, DurationsAreTheLastTimeKeyOfEachAnimation) {
    SkeletonNode* s = character();
    // The longest timeline decides: jump ends with its event at 0.75, not the slot key at 0.25,
    // and Idle with the scale key at 2.0, not the translate key at 1.0.
    const std::pair<const char*, float> cases[] = {{"walk", 0.5f}, {"jump", 0.75f}, {"Idle", 2.0f}, {"still", 0.0f}};
    for (const auto& [name, duration] : cases) EXPECT_FLOAT_EQ(s->animationDuration(name), duration) << name;
    // Unknown names give a negative number because 0 is a real duration, that of "still".
    EXPECT_LT(s->animationDuration("idle"), 0) << "names are case-sensitive";
    EXPECT_EQ(s->animationNames(), (std::vector<std::string>{"Idle", "jump", "still", "walk"}));
}

TEST_F(SkeletonTest, QueuedEntriesStartAtExactFrames) {
    // walk 0.5 s (30 frames), then jump 0.75 s (45 frames), then the track empties.
    SkeletonNode* s = character();
    ASSERT_TRUE(s->setAnimation(1, "walk", false));
    ASSERT_TRUE(s->addAnimation(1, "jump", false, 0));
    // Only waiting entries are counted; the one now playing is not.
    EXPECT_EQ(s->queuedAnimations(1), 1u);
    step(29);
    EXPECT_EQ(s->currentAnimation(1), "walk");
    step(1);
    EXPECT_EQ(s->currentAnimation(1), "jump");
    step(44);
    EXPECT_EQ(s->currentAnimation(1), "jump");
    step(1);
    EXPECT_EQ(s->currentAnimation(1), "");
    EXPECT_EQ(s->currentEntry(1), nullptr);
}

TEST_F(SkeletonTest, DelaysFollowTheEntryBefore) {
    struct Case {
        const char* first;
        bool firstLoops;
        float delay;
        int framesUntilSecond;
    };
    // A delay of zero or less waits for the end of the entry before, or of its current pass if it
    // loops. A positive delay counts from that entry's start, so 0.2 s is 12 frames even though
    // walk lasts 30.
    const Case cases[] = {
        {"walk", false, 0, 30},                             // right after a one-shot
        {"walk", true, 0, 30},                              // after one pass of a loop
        {"walk", true, -1, 30},                             // a negative delay is the same
        {"walk", false, 0.2f, 12},                          // from the start of the entry before, cutting it short
        {"walk", true, 1.0f, 60},                           // two passes of the loop
        {"Idle", false, 0, 120},   {"still", false, 0, 1},  // nothing to wait for: the next frame
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.first) + " delay " + std::to_string(c.delay));
        SkeletonNode* s = character();
        s->setAnimation(2, c.first, c.firstLoops);
        s->addAnimation(2, "jump", false, c.delay);
        // Stopping one frame short and then stepping once pins the switch to an exact frame. For
        // "still" this steps zero frames first, so the second entry must not have started in the
        // call that added it.
        step(c.framesUntilSecond - 1);
        EXPECT_NE(s->currentAnimation(2), "jump");
        step(1);
        EXPECT_EQ(s->currentAnimation(2), "jump");
        s->removeFromParent();
    }
}

TEST_F(SkeletonTest, TwoQueuedLoopsPlayOnePassEachAndTheLastKeepsLooping) {
    SkeletonNode* s = character();
    s->addAnimation(1, "walk", true, 0);  // empty track: starts at once
    s->addAnimation(1, "walk", true, 0);
    s->addAnimation(1, "Idle", true, 0);
    EXPECT_EQ(s->currentAnimation(1), "walk");
    // Two passes of 30 frames each make 60. The change from the first walk to the second at frame
    // 30 can't be seen by name, so only the total shows that each loop gave way after one pass.
    step(59);
    EXPECT_EQ(s->currentAnimation(1), "walk");
    step(1);
    EXPECT_EQ(s->currentAnimation(1), "Idle");
    // Ten seconds are five passes of Idle; with nothing queued behind it, a loop must not end.
    step(600);
    EXPECT_EQ(s->currentAnimation(1), "Idle");
}

TEST_F(SkeletonTest, ADelayOnAnEmptyTrackHoldsTheStart) {
    SkeletonNode* s = character();
    s->addAnimation(1, "walk", false, 0.25f);
    // The delay of 0.25 s is 15 frames. The entry is already current while it waits, with its time
    // held at 0, and the sixteenth frame is the first to move it. Walk then needs 30 frames in
    // all, so the track empties at frame 45.
    step(15);
    EXPECT_NEAR(s->currentEntry(1)->time, 0, 1e-6);
    step(1);
    EXPECT_NEAR(s->currentEntry(1)->time, 1.0 / 60, 1e-6);
    step(28);
    EXPECT_EQ(s->currentAnimation(1), "walk");
    step(1);
    EXPECT_EQ(s->currentAnimation(1), "");
}

TEST_F(SkeletonTest, LoopsReportEveryPassToTheCompleteListener) {
    SkeletonNode* s = character();
    // Pairs of the frame and the count passed to the listener. The count is a running total for
    // the entry, 1, 2, 3, and does not restart with each pass.
    std::vector<std::pair<uint64_t, int>> passes;
    s->setCompleteListener([&](int track, const std::string& name, int loops) {
        EXPECT_EQ(track, 1);
        EXPECT_EQ(name, "walk");
        passes.push_back({frame(), loops});
    });
    uint64_t start = frame();
    s->setAnimation(1, "walk", true);
    // The steps go past the third pass at frame 90 but stop before a fourth at 120.
    step(95);
    EXPECT_EQ(passes, (std::vector<std::pair<uint64_t, int>>{{start + 30, 1}, {start + 60, 2}, {start + 90, 3}}));
    EXPECT_EQ(s->currentAnimation(1), "walk");
}

TEST_F(SkeletonTest, AnAnimationSetDuringAFrameIsFirstSteppedInTheNext) {
    SkeletonNode* s = character();
    uint64_t setAt = 0;
    s->scheduleOnce(
        "start",
        [&](float) {
            s->setAnimation(1, "walk", false);
            setAt = frame();
        },
        0.1f);
    // From an action as well, which runs before the frame's updates.
    SkeletonNode* t = character();
    uint64_t actionAt = 0;
    t->runAction(Sequence::create({DelayTime::create(0.1), CallFunc::create([&] {
                                       t->setAnimation(1, "walk", false);
                                       actionAt = frame();
                                   })}));
    // The limit of 100 frames ends the loop even if a callback does not fire.
    for (int i = 0; i < 100 && (setAt == 0 || actionAt == 0); ++i) step(1);
    ASSERT_EQ(setAt, actionAt) << "both fire in the frame that reaches 0.1 s";
    // Walk gets its first step in frame setAt + 1, so its thirtieth falls in setAt + 30. Had the
    // frame that set it advanced it too, the track would already be empty at setAt + 29.
    step(static_cast<int>(setAt + 29 - frame()));
    EXPECT_EQ(s->currentAnimation(1), "walk");
    EXPECT_EQ(t->currentAnimation(1), "walk");
    step(1);
    EXPECT_EQ(s->currentAnimation(1), "");
    EXPECT_EQ(t->currentAnimation(1), "");
}

TEST_F(SkeletonTest, UnknownNamesAreLoggedAndTheTrackKeepsWhatItHad) {
    SkeletonNode* s = character();
    s->setAnimation(1, "walk", true);
    s->addAnimation(1, "jump", false, 0);
    EventRecorder log;
    // A refused name must change nothing: the running loop stays, and so does the entry queued
    // behind it.
    EXPECT_FALSE(s->setAnimation(1, "Walk_eb", true));
    EXPECT_FALSE(s->addAnimation(1, "climb_idle", false, 0));
    EXPECT_TRUE(log.logged("Walk_eb"));
    EXPECT_TRUE(log.logged("climb_idle"));
    EXPECT_EQ(s->currentAnimation(1), "walk");
    EXPECT_EQ(s->queuedAnimations(1), 1u);
    EXPECT_FALSE(s->setAnimation(3, "nope", true));
    EXPECT_EQ(s->currentAnimation(3), "");
}

TEST_F(SkeletonTest, TimeScaleStretchesTheClockOfTheSkeleton) {
    // The scale multiplies the time passed to the tracks, so walk's 30 frames become 30 / scale:
    // 60 at half speed and 15 at double speed.
    const std::pair<float, int> cases[] = {{1.0f, 30}, {0.5f, 60}, {2.0f, 15}};
    for (const auto& [scale, frames] : cases) {
        SCOPED_TRACE(scale);
        SkeletonNode* s = character();
        s->setTimeScale(scale);
        EXPECT_FLOAT_EQ(s->timeScale(), scale);
        s->setAnimation(1, "walk", false);
        s->addAnimation(1, "jump", false, 0);
        step(frames - 1);
        EXPECT_EQ(s->currentAnimation(1), "walk");
        step(1);
        EXPECT_EQ(s->currentAnimation(1), "jump");
        s->removeFromParent();
    }
}

TEST_F(SkeletonTest, ClearingTracks) {
    SkeletonNode* s = character();
    s->setAnimation(1, "walk", true);
    s->setAnimation(2, "Idle", true);
    s->clearTrack(1);
    EXPECT_EQ(s->currentAnimation(1), "");
    EXPECT_EQ(s->currentAnimation(2), "Idle");
    s->addAnimation(1, "jump", false, 0);
    s->addAnimation(1, "walk", true, 0);
    // Both the playing entries and the waiting ones have to go. If the queued walk survived, the
    // entry added next would have to line up behind it.
    s->clearTracks();
    EXPECT_EQ(s->currentAnimation(1), "");
    EXPECT_EQ(s->currentAnimation(2), "");
    // After a clear the next added entry starts at once.
    s->addAnimation(1, "walk", true, 0);
    EXPECT_EQ(s->currentAnimation(1), "walk");
    step(600);
    EXPECT_EQ(s->currentAnimation(1), "walk");
}

TEST_F(SkeletonTest, ListenersMayChangeOrRemoveTheSkeleton) {
    SkeletonNode* s = character();
    // Leaving the parent drops the scene's reference, so this one keeps the node alive for the
    // check at the end.
    RefPtr<SkeletonNode> hold(s);
    int calls = 0;
    // Both tracks finish a pass in frame 30, so the first call clears the tracks and detaches the
    // node while the other track is due to report as well. Whether that second report still
    // arrives is left open, hence the lower bound on the calls.
    s->setCompleteListener([&](int, const std::string&, int) {
        ++calls;
        s->clearTracks();
        s->removeFromParent();
    });
    s->setAnimation(1, "walk", true);
    s->addAnimation(2, "walk", true, 0);
    step(40);
    EXPECT_GE(calls, 1);
    EXPECT_EQ(s->getParent(), nullptr);
}

TEST_F(SkeletonTest, SlotsAreFoundByNameAndTheirAlphaIsDrawn) {
    SkeletonNode* s = character();
    ASSERT_TRUE(s->drawsRegions());
    // The pointer leads to the live slot, not a copy: the alpha written through it further down
    // changes what is drawn.
    Slot* cap = s->findSlot("cap");
    ASSERT_NE(cap, nullptr);
    EXPECT_FLOAT_EQ(cap->r, 1);
    EXPECT_NEAR(cap->a, 128 / 255.0f, 1e-6);
    EXPECT_EQ(s->findSlot("het"), nullptr);
    EXPECT_FALSE(s->setSlotAlpha("het", 0));

    RecordingRenderer r;
    s->visit(r, Affine::identity());
    ASSERT_EQ(r.quads.size(), 1u);              // one page: one batch
    ASSERT_EQ(r.quads[0].vertices.size(), 8u);  // torso and cap; the empty slot shows nothing
    // Vertices follow slot order, torso 0 to 3 and cap 4 to 7. The colour ff000080 is red with
    // alpha 0x80 = 128.
    EXPECT_EQ(r.quads[0].vertices[4].color, (Color4B{255, 0, 0, 128}));
    // The torso stands on its bone, 100 up: centred at (0, 100), 80 by 200.
    EXPECT_EQ(r.quads[0].vertices[0].position, Vec2(-40, 0));
    EXPECT_EQ(r.quads[0].vertices[2].position, Vec2(40, 200));
    EXPECT_EQ(r.quads[0].vertices[2].uv, Vec2(0.5f, 0));
    // The hat is stored turned in the page.
    EXPECT_EQ(r.quads[0].vertices[4].uv, Vec2(0.5f, 0));
    EXPECT_EQ(r.quads[0].vertices[6].uv, Vec2(0.625f, 16 / 64.0f));

    // A slot with alpha 0 is left out of the batch altogether, so only the torso's four vertices
    // remain.
    cap->a = 0;
    EXPECT_FLOAT_EQ(s->findSlot("cap")->a, 0);
    r.clear();
    s->visit(r, Affine::identity());
    ASSERT_EQ(r.quads.size(), 1u);
    EXPECT_EQ(r.quads[0].vertices.size(), 4u);
}

TEST_F(SkeletonTest, BoundingBoxIsTheSetupPoseAroundTheFeet) {
    struct Case {
        bool fileBox;
        float skeletonScale;
        Vec2 position;
        Vec2 nodeScale;
        Rect expected;
    };
    // The skeleton scale is applied to the box on loading and the node scale on top of it, both
    // around the feet. In the second row the half width is 150 * 0.45 = 67.5, so the box starts at
    // 100 - 67.5 = 32.5. A negative scale mirrors the box but must still give a positive width.
    const Case cases[] = {
        {true, 1, {100, 50}, {1, 1}, Rect(-50, 50, 300, 500)},
        {true, 1, {100, 50}, {0.45f, 0.6f}, Rect(100 - 67.5f, 50, 135, 300)},
        {true, 2, {0, 0}, {1, 1}, Rect(-300, 0, 600, 1000)},
        {true, 1, {465, 348}, {-1, 1}, Rect(315, 348, 300, 500)},
        // Without a box in the file: the union of the pictures (torso -40..40 x 0..200, cap up to 230).
        {false, 1, {0, 0}, {1, 1}, Rect(-40, 0, 80, 230)},
        {false, 0.5f, {10, 10}, {1, 1}, Rect(-10, 10, 40, 115)},
    };
    for (const Case& c : cases) {
        SkeletonNode* s = character(c.fileBox, c.skeletonScale);
        s->setPosition(c.position);
        s->setScale(c.nodeScale.x, c.nodeScale.y);
        Rect box = s->getBoundingBox();
        EXPECT_NEAR(box.minX(), c.expected.minX(), 1e-3);
        EXPECT_NEAR(box.minY(), c.expected.minY(), 1e-3);
        EXPECT_NEAR(box.size.width, c.expected.size.width, 1e-3);
        EXPECT_NEAR(box.size.height, c.expected.size.height, 1e-3);
        s->removeFromParent();
    }
    // Children sit relative to the feet, like a shadow under the character.
    SkeletonNode* s = character();
    s->setPosition(300, 200);
    Sprite* shadow = Sprite::create("char_shadow.png");
    s->addChild(shadow, -1);
    shadow->setPosition(0, 20);
    // The point passed in is the middle of the shadow in its own space, so the result does not
    // depend on the picture's size: 300 + 0 and 200 + 20.
    EXPECT_EQ(
        shadow->convertToWorldSpace(Vec2(shadow->getContentSize().width / 2, shadow->getContentSize().height / 2)),
        Vec2(300, 220));
}

TEST_F(SkeletonTest, MissingFilesGiveAStandInBoxWithoutAnimations) {
    EventRecorder log;
    SkeletonNode* s = SkeletonNode::create("Character_9_Side.json", "Character_9_Side.atlas", 1);
    scene->addChild(s);
    EXPECT_TRUE(log.logged("Character_9_Side.json"));
    EXPECT_TRUE(s->isStandIn());
    s->setPosition(512, 100);
    s->setScale(0.5f);
    Rect box = s->getBoundingBox();
    EXPECT_EQ(box, Rect(512 - 75, 100, 150, 250));
    EXPECT_TRUE(box.containsPoint({512, 200}));
    EXPECT_FALSE(box.containsPoint({512, 90}));

    size_t before = log.logCount();
    EXPECT_FALSE(s->setAnimation(1, "idle", true));
    EXPECT_FALSE(s->addAnimation(1, "Claping_2", false, 0));
    // Each refused call logs exactly one line.
    EXPECT_EQ(log.logCount(), before + 2);
    EXPECT_EQ(s->currentAnimation(1), "");
    EXPECT_EQ(s->findSlot("cap"), nullptr);
    s->setTimeScale(0.5f);
    s->clearTracks();
    step(10);

    RecordingRenderer r;
    s->visit(r, Affine::identity());
    ASSERT_EQ(r.colorRects.size(), 1u);
    // The rectangle is recorded in the node's own space, so neither the position nor the scale of
    // 0.5 shows in it.
    EXPECT_EQ(r.colorRects[0].rect, Rect(-150, 0, 300, 500));
    EXPECT_TRUE(r.quads.empty());
}

TEST_F(SkeletonTest, BrokenSkeletonFilesAndMissingAtlasesAreSafe) {
    // An animation nested thousands of arrays deep would overflow the stack of a recursive walk.
    const std::string deep = R"({"animations": {"a": )" + std::string(8100, '[') + "1" + std::string(8100, ']') + "}}";
    // These fail at different stages: text that does not parse, a list where an object is
    // expected, known keys holding the wrong types, and valid JSON nested too deeply.
    const std::string broken[] = {"{ not json", "[1, 2, 3]", "",
                                  R"({"bones": 5, "slots": [{"name": 3}], "skins": [], "animations": {"a": 1}})", deep};
    for (const std::string& text : broken) {
        // The text is cut because the deep one has more than 16,000 characters.
        SCOPED_TRACE(text.substr(0, 60));
        EventRecorder log;
        assets.write("b.json", text);
        SkeletonNode* s = SkeletonNode::create("b.json", "b.atlas", 1);
        EXPECT_TRUE(log.logCount() > 0);
        EXPECT_GT(s->getContentSize().width, 0);
        RecordingRenderer r;
        s->visit(r, Affine::identity());
        EXPECT_EQ(r.colorRects.size(), 1u);
    }
    // A good skeleton without its atlas animates and is drawn as its box.
    EventRecorder log;
    SkeletonNode* s = character(true, 1, false);
    EXPECT_TRUE(log.logged("Character_1_Front.atlas"));
    EXPECT_FALSE(s->drawsRegions());
    EXPECT_TRUE(s->setAnimation(1, "walk", true));
    RecordingRenderer r;
    s->visit(r, Affine::identity());
    EXPECT_EQ(r.colorRects.size(), 1u);
}

TEST(SkeletonTracks, ATinyLoopReportsABoundedNumberOfPasses) {
    SkeletonTracks tracks;
    // One second holds a billion passes of this loop, so reporting each of them would stall the
    // frame. The number reported is capped, and the loop stays current.
    tracks.set(0, "blink", 1e-9, true, 0);
    auto done = tracks.advance(1.0, 1);
    EXPECT_LE(done.size(), 1000u);
    EXPECT_EQ(tracks.current(0)->name, "blink");
}

}  // namespace
}  // namespace eng::testing
