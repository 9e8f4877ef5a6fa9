// The end of a level: a stand-in finished by one tap runs the celebration at
// once, the medal overlay at 1 s, shrinks it at 6 s, and brings the panel and
// the buttons back at 7 s with the next button wobbling until the child moves
// on. The medal count outlives the run.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/base/random.h"
#include "engine/media/label.h"
#include "game/kit/achiment_screen.h"
#include "game/kit/setting_panal.h"
#include "tests/game/frame/frame_fixture.h"
#include "tests/support/frame_standin.h"

namespace frame_test {
namespace {

std::vector<uint64_t> settingFrames(const FrameStage& s, const std::string& key) {
    return s.framesOf(
        [&](const fb_test::RecordedEvent& e) { return e.type == "setting" && e.fields.value("key", "") == key; });
}

std::vector<std::string> settingKeys(const FrameStage& s) {
    std::vector<std::string> keys;
    for (const auto& e : s.h.eventsOf("setting")) keys.push_back(e.fields.value("key", ""));
    return keys;
}

bool panelShown(const LevelScene* level) { return level->settingPanel()->setting_menu->getPositionX() == 70; }

bool buttonsShown(const LevelScene* level) {
    return level->nextItem()->isVisible() && level->backItem()->isVisible() && level->nextMenu()->isEnabled() &&
           level->backMenu()->isEnabled();
}

// Enters the level, waits past its back-key delay and finishes it with a tap;
// returns the frame the finishing touch came in.
uint64_t finish(FrameStage& s, uint32_t medalDraw) {
    s.h.stepSeconds(2.5);
    eng::Random::shared().script({medalDraw});
    s.h.down(1, kFinishAt.x, kFinishAt.y);
    const uint64_t touched = s.h.frame();
    s.h.up(1, kFinishAt.x, kFinishAt.y);
    return touched;
}

TEST(LevelEndSequence, AStandInFinishedByATapRunsTheWholeEndOnTime) {
    FrameStage s("StandInRepair");
    const uint64_t t = finish(s, 4);  // medal 5
    LevelScene* level = s.level();
    ASSERT_TRUE(level->levelEnded());

    // The celebration: every effect stopped, then its sound, in the next frame.
    EXPECT_EQ(s.effectFrames(kCelebration), std::vector<uint64_t>{t + 1});
    s.stepTo(t + framesIn(1) - 1);
    EXPECT_EQ(level->medalOverlay(), nullptr);
    EXPECT_TRUE(panelShown(level));
    EXPECT_TRUE(buttonsShown(level));

    // 1 s: the medal overlay over the level, panel and buttons hidden, one counter written and flushed.
    s.stepTo(t + framesIn(1));
    ASSERT_NE(level->medalOverlay(), nullptr);
    EXPECT_EQ(level->medalOverlay()->getParent(), level);
    EXPECT_EQ(level->medalOverlay()->getZOrder(), 10000000);
    EXPECT_EQ(level->medalOverlay()->medal_id, 5);
    EXPECT_EQ(settingKeys(s), std::vector<std::string>{"giveAward_5"});
    EXPECT_EQ(settingFrames(s, "giveAward_5"), std::vector<uint64_t>{t + framesIn(1)});
    EXPECT_EQ(s.framesOf([](const fb_test::RecordedEvent& e) { return e.type == "flush"; }),
              std::vector<uint64_t>{t + framesIn(1)});
    EXPECT_EQ(s.h.settings().getInt("giveAward_5", 0), 1);
    EXPECT_EQ(level->settingPanel()->setting_menu->getPositionX(), SettingPanal::kHiddenX);
    EXPECT_FALSE(level->nextItem()->isVisible());
    EXPECT_FALSE(level->backItem()->isVisible());
    EXPECT_FALSE(level->nextMenu()->isEnabled());

    // 6 s: both panels shrink, the overlay stays a child.
    Achiment_screen* overlay = level->medalOverlay();
    s.stepTo(t + framesIn(6) - 1);
    EXPECT_EQ(overlay->Panel_A->numberOfRunningActions(), 0u);
    EXPECT_FLOAT_EQ(overlay->Panel_A->getScaleX(), 1.1f);
    s.stepTo(t + framesIn(6));
    EXPECT_EQ(overlay->Panel_A->numberOfRunningActions(), 1u);
    EXPECT_EQ(overlay->Panel_B->numberOfRunningActions(), 1u);
    s.stepTo(t + framesIn(7) - 1);
    EXPECT_FALSE(panelShown(level));
    EXPECT_FALSE(level->nextItem()->isVisible());

    // 7 s: the panels are gone, the overlay stays a child; panel and buttons
    // are back, and the next button wobbles.
    s.stepTo(t + framesIn(7));
    EXPECT_FLOAT_EQ(overlay->Panel_A->getScaleX(), 0);
    EXPECT_FLOAT_EQ(overlay->Panel_B->getScaleX(), 0);
    EXPECT_EQ(overlay->getParent(), level);
    EXPECT_TRUE(panelShown(level));
    EXPECT_TRUE(buttonsShown(level));
    EXPECT_EQ(level->nextItem()->numberOfRunningActions(), 1u);
    EXPECT_EQ(level->backItem()->numberOfRunningActions(), 0u);

    // ... and keeps wobbling, long after one wobble would have ended.
    s.h.stepSeconds(20);
    EXPECT_EQ(level->nextItem()->numberOfRunningActions(), 1u);
    EXPECT_EQ(settingKeys(s).size(), 1u) << "one medal per level end";

    s.tapAt(kNextAt);
    const uint64_t pressed = s.h.frame();
    EXPECT_EQ(level->nextItem()->numberOfRunningActions(), 2u) << "the press wobble runs on top of the endless one";
    s.h.stepSeconds(1.3);
    EXPECT_EQ(s.sceneFrames("ph9_buildingView"), std::vector<uint64_t>{pressed + framesIn(1.2)});
}

// A stand-in brings the panel back whole or, as its row says, only the menu and share buttons.
TEST(LevelEndSequence, EachStandInBringsThePanelBackAsItsRowSays) {
    struct Case {
        const char* level;
        bool doneView;
    };
    std::vector<Case> cases;
    for (const StandInRow* r = StandInLevel::rowsBegin(); r != StandInLevel::rowsEnd(); ++r) {
        cases.push_back({r->levelClass, r->endPanel != StandInEndPanel::Whole});
    }
    if (cases.empty()) GTEST_SKIP() << "every level is built";
    for (const auto& c : cases) {
        SCOPED_TRACE(c.level);
        FrameStage s(c.level);
        const uint64_t t = finish(s, 0);
        s.stepTo(t + framesIn(7) + 1);
        SettingPanal* panel = s.level()->settingPanel();
        EXPECT_EQ(panel->setting_menu->getPositionX() == SettingPanal::kHiddenX, c.doneView);
        if (c.doneView) {
            EXPECT_EQ(panel->menu_menu->getPosition(), eng::Vec2(70, 700));
            EXPECT_EQ(panel->share_menu->getPosition(), eng::Vec2(70, 600));
        }
        EXPECT_EQ(s.level()->nextItem()->numberOfRunningActions(), 1u);
    }
}

TEST(LevelEndSequence, ALevelEndsOnce) {
    FrameStage s("StandInRepair");
    const uint64_t t = finish(s, 1);
    s.stepTo(t + framesIn(6.5));
    // The overlay's panels have shrunk away; the picture is gone, the level is over.
    s.tapAt(kFinishAt);
    s.level()->startLevelEndSequence();
    s.h.stepSeconds(9);
    EXPECT_EQ(s.effectFrames(kCelebration).size(), 1u);
    EXPECT_EQ(settingKeys(s).size(), 1u);
}

TEST(LevelEndSequence, WithoutAMedalOverlayTheRestOfTheEndStillRuns) {
    Achiment_screen::SetUpFailureForTests failing;
    FrameStage s("StandInRepair");
    const uint64_t t = finish(s, 2);
    LevelScene* level = s.level();
    s.stepTo(t + framesIn(1));
    EXPECT_EQ(level->medalOverlay(), nullptr);
    EXPECT_TRUE(s.logged("level 10 ends without its medal overlay"));
    EXPECT_FALSE(level->nextItem()->isVisible()) << "the buttons still go for the overlay's time";
    s.stepTo(t + framesIn(6) + 1);  // the remove step finds nothing to remove
    EXPECT_EQ(level->medalOverlay(), nullptr);
    s.stepTo(t + framesIn(7));
    EXPECT_TRUE(panelShown(level));
    EXPECT_TRUE(buttonsShown(level));
    EXPECT_EQ(level->nextItem()->numberOfRunningActions(), 1u);
    EXPECT_TRUE(settingKeys(s).empty()) << "no medal, no count";
    s.tapAt(kNextAt);
    s.h.stepSeconds(1.3);
    EXPECT_EQ(s.h.sceneName(), "ph9_buildingView");
}

TEST(LevelEndSequence, TheMedalCountSurvivesARestartOfTheGame) {
    namespace fs = std::filesystem;
    std::string pattern = (fs::temp_directory_path() / "fb-frame-restart-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    const std::string dir = pattern;

    fb::SessionOptions options;
    options.writableDir = dir;
    options.startScene = "StandInRepair";
    for (int run = 1; run <= 2; ++run) {
        SCOPED_TRACE("run " + std::to_string(run));
        fb_test::Harness h(options);
        ASSERT_TRUE(h.startGame());
        ASSERT_EQ(h.sceneName(), "StandInRepair");
        EXPECT_EQ(h.settings().getInt("giveAward_7", -1), run - 1) << "what the earlier run counted";
        h.stepSeconds(2.5);
        eng::Random::shared().script({6});  // medal 7
        h.tap(kFinishAt.x, kFinishAt.y);
        h.stepSeconds(1.1);
        auto* level = h.layer<LevelScene>();
        ASSERT_NE(level, nullptr);
        Achiment_screen* overlay = level->medalOverlay();
        ASSERT_NE(overlay, nullptr);
        EXPECT_EQ(overlay->medal_id, 7);
        EXPECT_EQ(overlay->counts[7], run);
        EXPECT_TRUE(overlay->board_medal[7]->isVisible());
        EXPECT_EQ(overlay->badge[7]->isVisible(), run > 1);
        EXPECT_EQ(overlay->count_label[7]->getString(), run > 1 ? "2" : "1");
    }
    std::error_code ec;
    fs::remove_all(dir, ec);
}

}  // namespace
}  // namespace frame_test
