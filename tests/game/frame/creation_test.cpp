// What a level's creation does before and after its own content: texture
// purge, host calls, the level tag and panel layout, the panel and particle
// layers, the back key off, the two navigation buttons, the banner squeeze.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/media/texture_cache.h"
#include "engine/nodes/sprite.h"
#include "game/kit/particle_setup.h"
#include "game/kit/setting_panal.h"
#include "tests/game/frame/frame_fixture.h"
#include "tests/support/frame_standin.h"

namespace frame_test {
namespace {

std::string pictureOf(eng::MenuItemImage* item) { return item->getNormalImage()->getTexture()->name(); }

std::vector<std::string> hostMethodsAt(const fb_test::Harness& h, uint64_t frame) {
    std::vector<std::string> methods;
    // Keeps the recorded order; an event without a method shows up as an empty string instead of
    // being lost.
    for (const auto& e : h.eventsOf("host")) {
        if (e.frame == frame) methods.push_back(e.fields.value("method", ""));
    }
    return methods;
}

TEST(LevelCreation, OpensWithTheHostCallsTagPanelAndParticleLayer) {
    // Every level still a stand-in, as its row says.
    struct Case {
        const char* level;
        int tag;
        bool ad;
        bool row;
    };
    std::vector<Case> cases;
    for (const StandInRow* r = StandInLevel::rowsBegin(); r != StandInLevel::rowsEnd(); ++r) {
        cases.push_back({r->levelClass, r->levelTag, r->fullScreenAd, r->settingsInRow});
    }
    if (cases.empty()) GTEST_SKIP() << "every level is built";
    for (const auto& c : cases) {
        SCOPED_TRACE(c.level);
        FrameStage s(c.level);
        LevelScene* level = s.level();
        ASSERT_NE(level, nullptr);
        EXPECT_EQ(which_level, c.tag);
        EXPECT_EQ(issettingverticle, c.row);
        std::vector<std::string> expected = {"mainScreenFalse"};
        if (c.ad) expected.push_back("displayInterstitial");
        // The level is built in frame 0. The lists are compared whole, so an extra call or a
        // swapped order fails as well.
        EXPECT_EQ(hostMethodsAt(s.h, 0), expected);

        ASSERT_NE(level->settingPanel(), nullptr);
        EXPECT_EQ(level->settingPanel()->getParent(), level);
        EXPECT_EQ(level->settingPanel()->getZOrder(), 10000);
        // The menu button tells the two panel layouts apart: (165, 700) when the settings stand in
        // a row, (70, 610) when they are vertical.
        EXPECT_EQ(level->settingPanel()->menu_menu->getPosition(), c.row ? eng::Vec2(165, 700) : eng::Vec2(70, 610));
        ASSERT_NE(level->particleLayer(), nullptr);
        EXPECT_EQ(level->particleLayer()->getParent(), level);
        EXPECT_EQ(level->particleLayer()->getZOrder(), 100000);

        EXPECT_FALSE(level->isKeypadEnabled());
        EXPECT_TRUE(level->isTouchEnabled());
        EXPECT_EQ(pictureOf(level->nextItem()), "setting_next.png");
        EXPECT_EQ(pictureOf(level->backItem()), "setting_back.png");
        EXPECT_EQ(level->nextItem()->getParent(), level->nextMenu());
        EXPECT_EQ(level->backItem()->getParent(), level->backMenu());
        EXPECT_EQ(level->nextMenu()->getChildrenCount(), 1u);
        EXPECT_EQ(level->backMenu()->getChildrenCount(), 1u);
        EXPECT_EQ(level->nextMenu()->getZOrder(), 500);
        EXPECT_FLOAT_EQ(level->nextItem()->getScaleX(), 1);

        auto* standIn = dynamic_cast<StandInLevel*>(level);
        ASSERT_NE(standIn, nullptr);
        // The lock node is compared by pointer: it must be the backdrop sprite itself.
        EXPECT_EQ(level->lockNode(), standIn->backdrop);
        EXPECT_EQ(standIn->backdrop->getTexture()->name(), std::string(c.level) + "_bg.png");
        EXPECT_NE(standIn->title_label->getString().find("(stand-in)"), std::string::npos);
    }
}

TEST(LevelCreation, PurgesTheTextureCacheAsTheLevelSays) {
    const struct {
        TexturePurge purge;
        bool heldSurvives;
    } cases[] = {{TexturePurge::Unused, true}, {TexturePurge::All, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.heldSurvives ? "unused" : "all");
        LevelFrame frame;
        frame.purge = c.purge;
        FrameTestLevel::nextFrame() = frame;
        fb_test::Harness h;
        eng::Sprite* held = nullptr;
        // The pictures are loaded inside the scene maker, before the level's init runs openLevel,
        // so they are in the cache when the purge comes.
        ASSERT_TRUE(h.enterScene([&] {
            eng::TextureCache::shared().addImage("frame_test_loose.png");
            held = eng::Sprite::create("frame_test_held.png");
            // Keeps the sprite alive, and with it a user of its texture. The loose picture has no
            // user but the cache, so both purges drop it; the held one outlives Unused but not
            // All.
            held->retain();
            return FrameTestLevel::scene();
        }));
        eng::TextureCache& cache = eng::TextureCache::shared();
        EXPECT_EQ(cache.find("frame_test_loose.png"), nullptr);
        EXPECT_EQ(cache.find("frame_test_held.png") != nullptr, c.heldSurvives);
        // Pairs with the retain above, once the cache has been checked.
        held->release();
        FrameTestLevel::nextFrame() = LevelFrame{};
    }
}

TEST(LevelCreation, TouchOffAtStartComesOnWhenTheLevelSays) {
    LevelFrame frame;
    frame.touchAtStart = false;
    frame.touchOnAfter = 10;
    FrameStage s(frame);
    EXPECT_FALSE(s.level()->isTouchEnabled());
    // 10 s is frame 600, so touch must still be off at 599 and on at 600.
    s.stepTo(framesIn(10) - 1);
    EXPECT_FALSE(s.level()->isTouchEnabled());
    s.stepTo(framesIn(10));
    EXPECT_TRUE(s.level()->isTouchEnabled());
}

TEST(LevelCreation, SqueezesForTheBannerAndFollowsItWhereTheLevelDoes) {
    const struct {
        const char* what;
        bool follows;
    } cases[] = {{"follows", true}, {"squeezed once only", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        LevelFrame frame;
        frame.followBanner = c.follows;
        FrameTestLevel::nextFrame() = frame;
        fb_test::Harness h;
        ASSERT_TRUE(h.enterScene([] {
            // Set inside the scene maker so that the value is already waiting when the level is
            // created: |-80| / 100 gives a scale of 0.8, and the negative sign anchors the level
            // at its bottom edge.
            ScalePixels = -80;
            IsScaleWithAnimation = true;
            return FrameTestLevel::scene();
        }));
        LevelScene* level = h.layer<LevelScene>();
        EXPECT_EQ(level->getAnchorPoint(), eng::Vec2(0.5f, 0));
        EXPECT_FLOAT_EQ(level->getScaleY(), 0.8f);
        EXPECT_FALSE(IsScaleWithAnimation) << "the squeeze at creation takes the waiting value";
        h.banner("89");
        // "89" is stored as 90, so the wanted scale is 0.9; being positive, it moves the anchor to
        // the top edge.
        const float wanted = std::fabs(ScalePixels.load()) / 100;
        // If both scales were equal, a level that follows could not be told from one that does
        // not.
        ASSERT_NE(wanted, 0.8f);
        // 36 frames, long enough for the animated squeeze to reach its exact end value.
        h.stepSeconds(0.6);
        EXPECT_FLOAT_EQ(level->getScaleY(), c.follows ? wanted : 0.8f);
        EXPECT_EQ(level->getAnchorPoint(), c.follows ? eng::Vec2(0.5f, 1) : eng::Vec2(0.5f, 0));
        FrameTestLevel::nextFrame() = LevelFrame{};
    }
}

}  // namespace
}  // namespace frame_test
