// The settings panel's share in the dress-up and decorating levels: the saved
// "Image_Save.png" lacks the level's panels and buttons, and they show again
// after it.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <memory>
#include <optional>

#include "engine/media/image.h"
#include "engine/media/stand_in.h"
#include "engine/platform/files.h"
#include "engine/platform/jni/jni_bridge.h"
#include "engine/render/headless_gl_context.h"
#include "engine/render/render_system.h"
#include "game/kit/setting_panal.h"
#include "game/levels/station/ph1_dressup.h"
#include "tests/levels/station/paint_fixture.h"

namespace station_test {
namespace {

// A point of a part on the screen, and the stand-in picture that shows there.
struct Spot {
    const char* what;
    eng::Vec2 at;
    const char* picture;
    int width, height;
    bool leftOut;
};

struct Rgb {
    int r, g, b;
};

// Takes the one pixel at the picture's centre as its colour: row height / 2, column width / 2,
// four bytes a pixel. For an 80 by 80 button that is pixel 40 * 80 + 40 = 3240, so red is byte
// 12960. Alpha is ignored.
Rgb standInColour(const Spot& s) {
    const eng::Image img = eng::makeStandInImage(s.picture, s.width, s.height);
    const size_t centre = (static_cast<size_t>(s.height / 2) * static_cast<size_t>(s.width) + s.width / 2) * 4;
    return {img.rgba[centre], img.rgba[centre + 1], img.rgba[centre + 2]};
}

// Runs each test with no Java VM set and a 1024 by 768 headless renderer. TearDown puts the VM
// back before the fixture, and render_ with it, is destroyed.
class StationShare : public ::testing::Test {
protected:
    void SetUp() override {
        // The VM pointer outlives this fixture, so it is kept for TearDown; otherwise later tests
        // in the process would find it null.
        previousVm_ = eng::JniBridge::javaVM();
        eng::JniBridge::setJavaVM(nullptr);
        // The last argument, 0, leaves a value already in the environment alone. It has to be set
        // before the renderer starts, so that Mesa sees it when GL is loaded.
        setenv("LIBGL_ALWAYS_SOFTWARE", "1", 0);
        render_ = eng::RenderSystem::startHeadless(1024, 768);
    }
    void TearDown() override { eng::JniBridge::setJavaVM(previousVm_); }
    bool drawing() const { return render_ && render_->drawing(); }

    // Reads the saved file back and checks one pixel per spot. The ASSERTs leave only this helper,
    // so a missing file fails the test but the lines after the call still run.
    static void expectShot(const std::vector<Spot>& spots) {
        auto bytes = eng::FileUtils::readFileAt(SettingPanal::sharePath());
        ASSERT_TRUE(bytes.has_value()) << "no " << SettingPanal::sharePath();
        std::optional<eng::Image> shot = eng::decodePng(*bytes);
        ASSERT_TRUE(shot.has_value());
        for (const Spot& s : spots) {
            // Spots count y upwards and image rows count down from the top, hence the flip: in a
            // shot 768 high, y 733 is row 34.
            const int x = static_cast<int>(s.at.x), row = shot->height - 1 - static_cast<int>(s.at.y);
            const uint8_t* px = &shot->rgba[(static_cast<size_t>(row) * static_cast<size_t>(shot->width) + x) * 4];
            const Rgb c = standInColour(s);
            const bool shows = std::abs(px[0] - c.r) <= 2 && std::abs(px[1] - c.g) <= 2 && std::abs(px[2] - c.b) <= 2;
            // A left-out spot passes with any other colour there, even in a blank shot, so each
            // list ends with a part that must show.
            EXPECT_EQ(shows, !s.leftOut) << s.what;
        }
    }

    JavaVM* previousVm_ = nullptr;
    std::unique_ptr<eng::RenderSystem> render_;
};

TEST_F(StationShare, TheDressUpShotLacksTheWardrobeAndItsButtons) {
    if (!drawing()) GTEST_SKIP() << "no headless GL context: " << eng::HeadlessGlContext::lastError();
    StationStage<Ph1_dressup> s("Ph1_dressup");
    s.stepTo(2.5);
    Ph1_dressup* level = s.level;
    // The file is read straight after this call, so the shot has to be written before Share
    // returns.
    level->settingPanel()->Share(nullptr);
    expectShot({
        {"done button", {898, 733}, "setting_done.png", 80, 80, true},
        {"next arrow", {1008, 484}, "setting_nex.png", 80, 80, true},
        {"previous arrow", {1010, 385}, "setting_pre.png", 80, 80, true},
        {"left panel", {60, 700}, "dressup_Panel_Left.png", 74, 734, true},
        {"the wheel", {1015, 740}, "dressup_Panel.png", 714, 752, true},
        {"the figure's body", {390, 268}, "dressup_Boy1_Body.png", 260, 420, false},
    });
    for (eng::Node* part :
         {static_cast<eng::Node*>(level->done_button), static_cast<eng::Node*>(level->next_arrow),
          static_cast<eng::Node*>(level->previous_arrow), static_cast<eng::Node*>(level->left_panel_layer),
          static_cast<eng::Node*>(level->right_panel_layer)}) {
        EXPECT_TRUE(part->isVisible()) << "shown again after the shot";
    }
    EXPECT_TRUE(level->nextItem()->isVisible());
}

TEST_F(StationShare, TheDecoratingShotLacksTheCategoryPanelItsButtonsDoneAndDelete) {
    if (!drawing()) GTEST_SKIP() << "no headless GL context: " << eng::HeadlessGlContext::lastError();
    PaintStage s;
    ph4_paint_view* level = s.level;
    s.openGarage();
    level->placeSticker(3);
    s.h.stepSeconds(1.2);
    // A button that was hidden anyway would be missing from the shot for the wrong reason, so it
    // must be showing first.
    ASSERT_TRUE(level->delete_button->isVisible());
    level->settingPanel()->Share(nullptr);
    expectShot({
        {"category panel", {300, 770 - 15}, "ph4_paint_view_Panel.png", 460, 110, true},
        {"colour button", {320, 750}, "ph4_paint_view_Color.png", 90, 90, true},
        {"tyre button", {690, 745}, "ph4_paint_view_Tyre.png", 90, 90, true},
        {"done button", {1000, 630}, "setting_done.png", 80, 80, true},
        {"delete button", {830, 730}, "setting_delete.png", 80, 80, true},
        {"a sticker", {460, 610}, "ph4_paint_view_Stickers_Thunmbs_3.png", 128, 128, false},
    });
    for (eng::Node* part : level->shotParts().panels) EXPECT_TRUE(part->isVisible());
    EXPECT_TRUE(level->delete_button->isVisible());
}

}  // namespace
}  // namespace station_test
