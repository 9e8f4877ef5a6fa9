// The share: what it leaves out of the screenshot by the running level's tag
// and shows again afterwards, the saved picture read back, the host call, and
// the two ways a share can come to nothing (no picture saved, no host method)
// without leaving the buttons dead.
#include <stdlib.h>

#include <filesystem>
#include <memory>
#include <optional>
#include <set>

#include "engine/media/image.h"
#include "engine/media/stand_in.h"
#include "engine/platform/files.h"
#include "engine/platform/jni/jni_bridge.h"
#include "engine/render/headless_gl_context.h"
#include "engine/render/render_system.h"
#include "game/kit/level_scene.h"
#include "host/jvm/host_link.h"
#include "tests/game/panel/panel_fixture.h"
#include "tests/support/jvm.h"

namespace panel_test {
namespace {

// What the share hides for each level tag, besides the panel's own buttons.
struct ShareCase {
    int level;
    bool navigation;  // hide_button / show_button called
    bool pause;
    bool panels;
    bool deleteButton;
};

const ShareCase kShareCases[] = {
    {72, true, true, false, false},
    {71, true, true, false, false},
    {4, true, false, true, true},
    {1, true, false, true, false},
    {3, true, false, false, false},
    {5, true, false, false, false},
    {6, true, false, false, false},
    {8, true, false, false, false},
    {9, true, false, false, false},
    {10, true, false, false, false},
    {22, true, false, false, false},
    {121, true, false, false, false},
    {122, true, false, false, false},
    {256, true, false, false, false},
    {789, true, false, false, false},
    // The jungle level and every tag not in the table: nothing, not even the navigation.
    {11, false, false, false, false},
    {0, false, false, false, false},
    {2, false, false, false, false},
    {7, false, false, false, false},
    {12, false, false, false, false},
};

struct Rgba {
    uint8_t r, g, b, a;
};

class PanelShare : public ::testing::Test {
protected:
    void SetUp() override {
        // No host unless a test connects one.
        previousVm_ = eng::JniBridge::javaVM();
        eng::JniBridge::setJavaVM(nullptr);
    }
    void TearDown() override {
        if (connected_) eng::JniBridge::setClassLoader(nullptr);
        eng::JniBridge::setJavaVM(previousVm_);
    }
    bool connectHost(const std::string& writable) {
        fb::jvm::HostLinkOptions host;
        host.writablePath = writable;
        host.shareAnswerMillis = -1;  // the sheet stays open until the script answers
        connected_ = fb::jvm::connectHost(host);
        return connected_;
    }

    // A GL context for the screenshot; false (and the test is skipped) without one.
    bool startDrawing() {
        setenv("LIBGL_ALWAYS_SOFTWARE", "1", 0);
        render_ = eng::RenderSystem::startHeadless(1024, 768);
        return render_->drawing();
    }

    static std::optional<eng::Image> readShot() {
        auto bytes = eng::FileUtils::readFileAt(SettingPanal::sharePath());
        if (!bytes) return std::nullopt;
        return eng::decodePng(*bytes);
    }
    // The picture's pixel at a design point (y up, the picture's rows from the top).
    static Rgba at(const eng::Image& shot, eng::Vec2 p) {
        const int x = static_cast<int>(p.x), row = shot.height - 1 - static_cast<int>(p.y);
        const size_t index = static_cast<size_t>(row) * static_cast<size_t>(shot.width) + static_cast<size_t>(x);
        const uint8_t* px = &shot.rgba[index * 4];
        return {px[0], px[1], px[2], px[3]};
    }
    // Opaque and within a step of rounding of the colour.
    static bool isColour(const Rgba& c, const Rgba& colour) {
        auto close = [](int x, int y) { return std::abs(x - y) <= 2; };
        return close(c.r, colour.r) && close(c.g, colour.g) && close(c.b, colour.b) && c.a == 255;
    }
    static bool isBackdrop(const Rgba& c) {
        const eng::Color4B b = PanelLevel::kBackdrop;
        return isColour(c, {b.r, b.g, b.b, 255});
    }

    std::unique_ptr<eng::RenderSystem> render_;  // outlives the stages

private:
    JavaVM* previousVm_ = nullptr;
    bool connected_ = false;
};

TEST_F(PanelShare, ByLevelTagItHidesThePartsAndShowsThemAgainWhateverTheyWereBefore) {
    for (const ShareCase& c : kShareCases) {
        for (bool partsShownBefore : {true, false}) {
            SCOPED_TRACE("level " + std::to_string(c.level) + (partsShownBefore ? ", parts shown" : ", parts hidden"));
            PanelStage stage(c.level);
            PanelLevel* level = stage.level;
            stage.openPanel();
            level->pause->setVisible(partsShownBefore);
            for (eng::Node* part : level->panels) part->setVisible(partsShownBefore);
            level->delete_button->setVisible(partsShownBefore);

            stage.h.tap(kShareAt.x, kShareAt.y);
            EXPECT_EQ(level->hides, c.navigation ? 1 : 0);
            EXPECT_EQ(level->shows, c.navigation ? 1 : 0);
            EXPECT_TRUE(level->nav_next->isVisible());
            EXPECT_TRUE(level->nav_next_menu->isEnabled());
            // The pause button and the panels are made visible after the shot; the
            // delete button only comes back if it was showing.
            EXPECT_EQ(level->pause->isVisible(), partsShownBefore || c.pause);
            for (eng::Node* part : level->panels) EXPECT_EQ(part->isVisible(), partsShownBefore || c.panels);
            EXPECT_EQ(level->delete_button->isVisible(), partsShownBefore);
            for (eng::MenuItemImage* item :
                 {stage.panel()->setting_item, stage.panel()->menu_item, stage.panel()->sound_item,
                  stage.panel()->effect_item, stage.panel()->share_item}) {
                EXPECT_TRUE(item->isVisible());
            }
            EXPECT_EQ(stage.panel()->panel_state, SettingPanal::kOpen);
        }
    }
}

TEST_F(PanelShare, TheSavedPictureShowsTheLevelWithoutThePanelOrWhatTheTableHides) {
    if (!startDrawing()) GTEST_SKIP() << "no headless GL context: " << eng::HeadlessGlContext::lastError();
    for (const ShareCase& c : kShareCases) {
        SCOPED_TRACE("level " + std::to_string(c.level));
        PanelStage stage(c.level);
        PanelLevel* level = stage.level;
        stage.openPanel();
        stage.h.tap(kShareAt.x, kShareAt.y);
        std::optional<eng::Image> shot = readShot();
        ASSERT_TRUE(shot.has_value()) << "no readable " << SettingPanal::sharePath();
        ASSERT_EQ(shot->width, 1024);
        ASSERT_EQ(shot->height, 768);

        for (eng::Vec2 button : {kGearAt, kMenuAt, kMusicAt, kEffectsAt, kShareAt}) {
            EXPECT_TRUE(isBackdrop(at(*shot, button))) << "a panel button at " << button.x << "," << button.y;
        }
        struct Spot {
            const char* what;
            eng::Vec2 where;
            bool left_out;
        };
        std::vector<Spot> spots = {{"next", level->kNextAt, c.navigation},
                                   {"back", level->kBackAt, c.navigation},
                                   {"pause", level->kPauseAt, c.pause},
                                   {"delete", level->kDeleteAt, c.deleteButton}};
        for (eng::Vec2 p : level->kPanelsAt) spots.push_back({"panel", p, c.panels});
        for (const Spot& s : spots) {
            EXPECT_EQ(isBackdrop(at(*shot, s.where)), s.left_out) << s.what;
        }
        // The shot left the stage as it was.
        EXPECT_TRUE(level->nav_next->isVisible());
        EXPECT_TRUE(stage.panel()->setting_item->isVisible());
    }
}

TEST_F(PanelShare, AShotThatCannotBeSavedIsNotSharedAndTheButtonsStayLive) {
    // Drawing or not, a folder in the picture's place makes the save fail.
    startDrawing();
    PanelStage stage(9);
    std::filesystem::create_directories(SettingPanal::sharePath());
    stage.openPanel();
    stage.h.tap(kShareAt.x, kShareAt.y);
    EXPECT_FALSE(isSharing);
    EXPECT_TRUE(stage.shareCalls().empty());
    EXPECT_TRUE(stage.logged("could not be saved")) << "the failure is logged";
    // Buttons and navigation answer again.
    stage.h.tap(kMusicAt.x, kMusicAt.y);
    EXPECT_EQ(music, 0);
    stage.h.tap(kGearAt.x, kGearAt.y);
    EXPECT_EQ(stage.panel()->panel_state, SettingPanal::kClosed);
}

TEST_F(PanelShare, WhenTheHostsShareMethodCannotBeReachedTheShareEndsAtOnce) {
    if (!startDrawing()) GTEST_SKIP() << "no headless GL context: " << eng::HeadlessGlContext::lastError();
    PanelStage stage(9);
    stage.openPanel();
    stage.h.tap(kShareAt.x, kShareAt.y);
    ASSERT_TRUE(readShot().has_value());
    auto calls = stage.shareCalls();
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_FALSE(calls[0].fields.value("found", true));
    EXPECT_FALSE(isSharing);
    EXPECT_TRUE(stage.logged("cannot be reached"));
    stage.h.tap(kGearAt.x, kGearAt.y);
    EXPECT_EQ(stage.panel()->panel_state, SettingPanal::kClosed);
}

TEST_F(PanelShare, TheHostGetsThePictureAndTheButtonsWaitForItsAnswer) {
    if (!startDrawing()) GTEST_SKIP() << "no headless GL context: " << eng::HeadlessGlContext::lastError();
    ASSERT_NE(eng_test::sharedJvm(), nullptr) << "no Java VM for the test";
    PanelStage stage(9);
    ASSERT_TRUE(connectHost(stage.h.writableDir()));

    stage.openPanel();
    stage.h.tap(kShareAt.x, kShareAt.y);
    auto calls = stage.shareCalls();
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].fields.value("class", ""), "com/velmorant/tarvix/jni/AndroidJNI");
    EXPECT_EQ(calls[0].fields.value("signature", ""), "(Ljava/lang/String;)V");
    EXPECT_TRUE(calls[0].fields.value("found", false));
    EXPECT_TRUE(stage.logged("share: Image_Save.png saved at ")) << "the host found the picture by its name";
    EXPECT_TRUE(isSharing);

    // Until the host answers the panel is dead, a second share included.
    stage.h.stepSeconds(1);
    stage.h.tap(kShareAt.x, kShareAt.y);
    stage.h.tap(kGearAt.x, kGearAt.y);
    EXPECT_EQ(stage.shareCalls().size(), 1u);
    EXPECT_EQ(stage.panel()->panel_state, SettingPanal::kOpen);

    stage.h.shareDone();
    EXPECT_FALSE(isSharing);
    stage.h.tap(kGearAt.x, kGearAt.y);
    EXPECT_EQ(stage.panel()->panel_state, SettingPanal::kClosed);
}

// The same on the levels' own frame: its hide_button keeps the next and back
// buttons out of the picture (the jungle level's tag calls neither button
// operation: the table above).
TEST_F(PanelShare, OnAStandInLevelTheFramesButtonsAreLeftOut) {
    if (!startDrawing()) GTEST_SKIP() << "no headless GL context: " << eng::HeadlessGlContext::lastError();
    struct Case {
        const char* levelClass;
        bool navigationLeftOut;
    };
    const Case cases[] = {{"StandInRepair", true}, {"StandInWash", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.levelClass);
        fb_test::Harness h;
        ASSERT_TRUE(h.enterScene(c.levelClass));
        auto* level = h.layer<LevelScene>();
        ASSERT_NE(level, nullptr);
        ASSERT_NE(level->settingPanel(), nullptr);
        h.tap(kGearAt.x, kGearAt.y);
        h.stepSeconds(1.1);
        h.tap(kShareAt.x, kShareAt.y);
        std::optional<eng::Image> shot = readShot();
        ASSERT_TRUE(shot.has_value());
        // The stand-in backdrop's own colour, inside its frame.
        const eng::Image box = eng::makeStandInImage(std::string(c.levelClass) + "_bg.png", 64, 64);
        const Rgba backdrop = at(box, {32, 32});
        auto isBackdropHere = [&](eng::Vec2 p) { return isColour(at(*shot, p), backdrop); };
        for (eng::Vec2 button : {kGearAt, kMenuAt, kMusicAt, kEffectsAt, kShareAt}) {
            EXPECT_TRUE(isBackdropHere(button)) << "a panel button at " << button.x << "," << button.y;
        }
        for (eng::Vec2 nav : {eng::Vec2(960, 700), eng::Vec2(160, 700)}) {
            EXPECT_EQ(isBackdropHere(nav), c.navigationLeftOut) << "navigation at " << nav.x;
        }
        EXPECT_TRUE(level->nextItem()->isVisible());
        EXPECT_TRUE(level->backItem()->isVisible());
    }
}

}  // namespace
}  // namespace panel_test
