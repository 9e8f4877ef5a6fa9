/*
 * Runs a settings panel inside a minimal level and gives tests the means to tap it and read back
 * the outcome. PanelStage sets the globals that the panel depends on, then builds a PanelLevel,
 * whose init creates the panel. That order matters, because the panel chooses its layout and
 * pictures while it is being built. Tests then send touches through the harness and judge the
 * result from the panel's nodes, the same globals and the recorded events.
 */
#pragma once
// A small level of its own for the settings panel: a plain backdrop in a
// colour no stand-in picture has, next and back buttons that its own
// hide_button/show_button switch, the parts the share may leave out (pause
// button, panels, delete button), and the panel on top. Driven by the harness
// at exact 1/60 s frames.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/nodes/layer.h"
#include "engine/nodes/menu.h"
#include "engine/nodes/sprite.h"
#include "game/app/app_globals.h"
#include "game/bridge/host_bridge.h"
#include "game/kit/level_globals.h"
#include "game/kit/level_scene.h"
#include "game/kit/setting_panal.h"
#include "tests/harness/harness.h"

namespace panel_test {

// Where the panel's buttons stand in the column layout.
const eng::Vec2 kGearAt{70, 700}, kMenuAt{70, 610}, kMusicAt{70, 520}, kEffectsAt{70, 430}, kShareAt{70, 340};
// Above the level's other children, whose highest is the pause button at 100.
constexpr int kPanelZ = 1000;

class PanelLevel : public LevelScene {
public:
    static constexpr eng::Color4B kBackdrop{12, 200, 34, 255};
    const eng::Vec2 kNextAt{960, 700}, kBackAt{160, 700}, kPauseAt{959, 624};
    const eng::Vec2 kPanelsAt[3] = {{300, 250}, {724, 250}, {512, 100}};
    const eng::Vec2 kDeleteAt{512, 480};

    bool init() override {
        if (!eng::Layer::init()) return false;
        addChild(eng::LayerColor::create(kBackdrop, 1024, 768), -10);
        nav_next = eng::MenuItemImage::create("panel_test_next.png");
        nav_next_menu = eng::Menu::create(nav_next);
        nav_next_menu->setPosition(kNextAt);
        addChild(nav_next_menu, 10);
        nav_back = eng::MenuItemImage::create("panel_test_back.png");
        nav_back_menu = eng::Menu::create(nav_back);
        nav_back_menu->setPosition(kBackAt);
        addChild(nav_back_menu, 10);

        pause = placed("setting_pause.png", kPauseAt, 100);
        for (int i = 0; i < 3; ++i) {
            panels.push_back(placed("panel_test_part_" + std::to_string(i) + ".png", kPanelsAt[i], 20));
        }
        delete_button = placed("panel_test_delete.png", kDeleteAt, 30);
        // The delete button is marked with the panel's own tag and is also handed over in
        // shotParts.
        delete_button->setTag(SettingPanal::kDeleteButtonTag);

        panel = SettingPanal::create();
        addChild(panel, kPanelZ);
        return true;
    }

    // The counters reveal a missing or repeated call, which the buttons' final visibility could
    // not show.
    void hide_button() override {
        ++hides;
        navVisible(false);
    }
    void show_button() override {
        ++shows;
        navVisible(true);
    }
    // Hands out pointers to nodes that remain children of the level.
    ShotParts shotParts() const override {
        ShotParts parts;
        parts.pauseButton = pause;
        parts.panels.assign(panels.begin(), panels.end());
        parts.deleteButton = delete_button;
        return parts;
    }

    // The node pointers are null until init has run.
    SettingPanal* panel = nullptr;
    eng::MenuItemImage* nav_next = nullptr;
    eng::MenuItemImage* nav_back = nullptr;
    eng::Menu* nav_next_menu = nullptr;
    eng::Menu* nav_back_menu = nullptr;
    eng::Sprite* pause = nullptr;
    std::vector<eng::Node*> panels;
    eng::Sprite* delete_button = nullptr;
    int hides = 0, shows = 0;

private:
    eng::Sprite* placed(const std::string& picture, eng::Vec2 at, int z) {
        eng::Sprite* s = eng::Sprite::create(picture);
        s->setPosition(at);
        addChild(s, z);
        return s;
    }
    // Visibility is set on the item and touch on its menu, so the two have to be switched
    // together.
    void navVisible(bool on) {
        nav_next->setVisible(on);
        nav_back->setVisible(on);
        nav_next_menu->setEnabled(on);
        nav_back_menu->setEnabled(on);
    }
};

// One harness running one PanelLevel.
class PanelStage {
public:
    // The globals are assigned before the level's init for the reason given above. EXPECT is used
    // because the fatal ASSERT macros cannot be used in a constructor.
    explicit PanelStage(int levelTag = 9, bool row = false, int musicAtStart = 1, int effectsAtStart = 1) {
        EXPECT_TRUE(h.enterScene([&] {
            which_level = levelTag;
            issettingverticle = row;
            music = musicAtStart;
            effects = effectsAtStart;
            eng::Scene* scene = eng::Scene::create();
            level = eng::make<PanelLevel>();
            level->init();
            scene->addChild(level);
            return scene;
        }));
    }
    // The constructor does not set isSharing, so resetting it here is what keeps a running share
    // from leaking into the next stage. Music and effects are set anew by each constructor.
    ~PanelStage() {
        which_level = 0;
        issettingverticle = false;
        isSharing = false;
    }

    SettingPanal* panel() const { return level->panel; }
    // A gear tap, then long enough for the flips to end and the touch to come on.
    void openPanel() {
        // The fold-outs take touches 1 s after the tap, so 1.1 s leaves a small margin. A failed
        // ASSERT ends this helper but not the calling test.
        h.tap(kGearAt.x, kGearAt.y);
        h.stepSeconds(1.1);
        ASSERT_EQ(panel()->panel_state, SettingPanal::kOpen);
    }
    // Each comparison adds 0 or 1; an event without a file field counts as an empty name.
    int effectCount(const std::string& file) const {
        int n = 0;
        for (const auto& e : h.eventsOf("effect")) n += e.fields.value("file", "") == file;
        return n;
    }
    int clicks() const { return effectCount(SettingPanal::kClick); }
    // An empty result means no picture was handed to the host for sharing.
    std::vector<fb_test::RecordedEvent> shareCalls() const {
        return h.eventsWhere([](const fb_test::RecordedEvent& e) {
            return e.type == "host" && e.fields.value("method", "") == "SaveImageAndroidJNI";
        });
    }
    // Matches any part of a line, so callers need not know the full log text.
    bool logged(const std::string& part) const {
        for (const std::string& line : h.logLines()) {
            if (line.find(part) != std::string::npos) return true;
        }
        return false;
    }

    fb_test::Harness h;
    PanelLevel* level = nullptr;
};

// Gives an empty string when the item has no normal image or texture, so a comparison fails
// instead of dereferencing null.
inline std::string pictureOf(eng::MenuItemImage* item) {
    eng::Sprite* normal = item->getNormalImage();
    return normal && normal->getTexture() ? normal->getTexture()->name() : std::string();
}

}  // namespace panel_test
