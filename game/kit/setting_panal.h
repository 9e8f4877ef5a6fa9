#pragma once
// The settings panel every level carries in its top-left corner: a gear that
// folds out menu (back to the level map), music, effects and share. Share
// takes a screenshot of the level without its buttons, saves it as
// "Image_Save.png" in the writable folder and hands it to the host.
//
// Each button is one image item in a menu of its own; positions are set on
// the menus, scales, flips and visibility on the items. Only the menus take
// touches; the panel layer's own touch stays off.
#include <string>

#include "engine/actions/action.h"
#include "engine/nodes/layer.h"
#include "engine/nodes/menu.h"

class SettingPanal : public eng::Layer {
public:
    static constexpr int kClosed = 1;
    static constexpr int kOpen = 2;
    static constexpr float kHiddenX = 10000;
    static constexpr float kTouchOnAfter = 1.0f;
    static constexpr float kMenuTransitionSeconds = 1.2f;
    static constexpr const char* kClick = "Other button.mp3";
    static constexpr const char* kGearPicture = "setting_setting.png";
    static constexpr const char* kMenuPicture = "setting_menu.png";
    static constexpr const char* kMusicOnPicture = "setting_soundon.png";
    static constexpr const char* kMusicOffPicture = "setting_soundof.png";
    static constexpr const char* kEffectsOnPicture = "setting_micon.png";
    static constexpr const char* kEffectsOffPicture = "setting_micof.png";
    static constexpr const char* kSharePicture = "setting_share.png";
    // The decorating level's delete button carries this tag.
    static constexpr int kDeleteButtonTag = 955877;

    // A new, initialised panel (autoreleased).
    static SettingPanal* create();
    bool init() override;

    // Brings the five menus back on screen (state, scales and touch unchanged).
    void showSettingPanal();
    // Parks the five menus at x 10000.
    void hideSettingPanal();
    // Touch off / on for the menu, music, effects and share menus (the gear stays live).
    void fun_settingTouchOff();
    void fun_settingTouchOn(float dt);
    // A finished level's pair: menu at the gear's place, share below it.
    void isdoneview();
    void isdoneview12();

    // Button callbacks (the pressed item is ignored).
    void Setting(eng::MenuItem* item);
    void Menu(eng::MenuItem* item);
    void Sound(eng::MenuItem* item);
    void Sound_effect(eng::MenuItem* item);
    void Share(eng::MenuItem* item);

    // The full path the share saves its screenshot to.
    static std::string sharePath();

    int panel_state = kClosed;
    eng::MenuItemImage* setting_item = nullptr;
    eng::Menu* setting_menu = nullptr;
    eng::MenuItemImage* menu_item = nullptr;
    eng::Menu* menu_menu = nullptr;
    eng::MenuItemImage* sound_item = nullptr;
    eng::Menu* sound_menu = nullptr;
    eng::MenuItemImage* effect_item = nullptr;
    eng::Menu* effect_menu = nullptr;
    eng::MenuItemImage* share_item = nullptr;
    eng::Menu* share_menu = nullptr;

private:
    // The flip of a panel button: half a turn while folding flat, then a bounce
    // to the target scale with the other half turn; negative angles when closing.
    static eng::Action* PanelFlip(float targetScale, bool closing, float delay);
    void settingTouchOffLater(float dt);
    void setFoldOutTouch(bool on);
    void placeFoldOutMenus();
    void doneView();
    // The screenshot of the level (the panel's parent) without its buttons,
    // saved to sharePath(); false when there is no picture to share.
    bool takeShot();
};
