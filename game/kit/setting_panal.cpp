/*
 * Builds the settings panel and runs its five buttons. A gear tap toggles panel_state, flips all
 * the items, and turns touch on the other four menus on after a delay or off almost at once. The
 * music and effects buttons change the globals music and effects together with the picture and the
 * volume. Share draws the parent level into a picture with the buttons hidden, saves it and calls
 * the host's share sheet. The global isSharing is set before the shot, and all five callbacks
 * ignore taps while it is true.
 */
#include "game/kit/setting_panal.h"

#include <vector>

#include "engine/actions/actions.h"
#include "engine/director/director.h"
#include "engine/media/texture_cache.h"
#include "engine/platform/audio.h"
#include "engine/platform/files.h"
#include "engine/platform/log.h"
#include "engine/render/render_texture.h"
#include "game/app/app_globals.h"
#include "game/app/level_screen.h"
#include "game/bridge/host_bridge.h"
#include "game/kit/button_wobble.h"
#include "game/kit/gx_transition_round_fade.h"
#include "game/kit/level_globals.h"
#include "game/kit/level_scene.h"

namespace {

// The five buttons: where each stands in the column (default) and in the row
// layout, and its z-order. The gear never moves.
struct ButtonPlace {
    int z;
    eng::Vec2 column;
    eng::Vec2 row;
};

const ButtonPlace kGearPlace{499, {70, 700}, {70, 700}};
const ButtonPlace kMenuPlace{502, {70, 610}, {165, 700}};
const ButtonPlace kMusicPlace{503, {70, 520}, {260, 700}};
const ButtonPlace kEffectsPlace{503, {70, 430}, {355, 700}};
const ButtonPlace kSharePlace{504, {70, 340}, {450, 700}};

// The finished level's pair: menu at the gear's place, share below it.
const eng::Vec2 kDoneMenuPlace{70, 700};
const eng::Vec2 kDoneSharePlace{70, 600};
constexpr float kDoneFlipDelay = 0.1f;

// Fold-out flip delays after a gear tap: menu, music, effects, share.
constexpr float kMenuFlipDelay = 0.1f;
constexpr float kMusicFlipDelay = 0.2f;
constexpr float kEffectsFlipDelay = 0.2f;
constexpr float kShareFlipDelay = 0.3f;

// The flip's two halves.
constexpr float kFoldSeconds = 0.3f;
constexpr float kFlatScaleY = 0.05f;
constexpr float kUnfoldSeconds = 0.2f;
constexpr float kJumpHeight = 10;
constexpr unsigned kJumps = 3;
constexpr float kHalfTurn = 180;

// What the share leaves out of the screenshot, besides the panel's own
// buttons, by the running level's tag.
enum class ShotExtras { None, PauseButton, Panels, PanelsAndDeleteButton };

struct ShotRule {
    int levelTag;
    ShotExtras extras;
};

// Levels not listed (the jungle level among them) hide nothing, not even their
// navigation buttons.
const ShotRule kShotRules[] = {
    {72, ShotExtras::PauseButton},           // bucket game
    {71, ShotExtras::PauseButton},           // house-fire game
    {4, ShotExtras::PanelsAndDeleteButton},  // decorating
    {1, ShotExtras::Panels},                 // dress-up
    {3, ShotExtras::None},
    {5, ShotExtras::None},
    {6, ShotExtras::None},
    {8, ShotExtras::None},
    {9, ShotExtras::None},
    {10, ShotExtras::None},
    {22, ShotExtras::None},
    {121, ShotExtras::None},
    {122, ShotExtras::None},
    {256, ShotExtras::None},
    {789, ShotExtras::None},
};

// Null and ShotExtras::None mean different things: for a level listed with None hideLevelParts
// still calls hide_button, for an unlisted one it touches nothing.
const ShotRule* shotRuleFor(int levelTag) {
    for (const ShotRule& rule : kShotRules) {
        if (rule.levelTag == levelTag) return &rule;
    }
    return nullptr;
}

// What the share hid of the level, to be shown again after the shot.
struct HiddenForShot {
    LevelScene* level = nullptr;  // set when its hide_button was called
    std::vector<eng::Node*> parts;
    eng::Node* deleteButton = nullptr;
};

// Hides the level's parts and returns the record that showLevelParts needs to bring them back. The
// record stays empty when the running level has no rule or the parent is not a LevelScene, and
// showing an empty record does nothing.
HiddenForShot hideLevelParts(eng::Node* parent) {
    HiddenForShot hidden;
    const ShotRule* rule = shotRuleFor(which_level);
    auto* level = dynamic_cast<LevelScene*>(parent);
    if (!rule || !level) return hidden;
    level->hide_button();
    hidden.level = level;
    const ShotParts parts = level->shotParts();
    if (rule->extras == ShotExtras::PauseButton && parts.pauseButton) hidden.parts.push_back(parts.pauseButton);
    if (rule->extras == ShotExtras::Panels || rule->extras == ShotExtras::PanelsAndDeleteButton) {
        for (eng::Node* panel : parts.panels) {
            if (panel) hidden.parts.push_back(panel);
        }
    }
    if (rule->extras == ShotExtras::PanelsAndDeleteButton) {
        // Only a delete button that shows is hidden, and so shown again.
        eng::Node* deleteButton =
            parts.deleteButton ? parts.deleteButton : level->getChildByTag(SettingPanal::kDeleteButtonTag);
        if (deleteButton && deleteButton->isVisible()) hidden.deleteButton = deleteButton;
    }
    for (eng::Node* part : hidden.parts) part->setVisible(false);
    if (hidden.deleteButton) hidden.deleteButton->setVisible(false);
    return hidden;
}

void showLevelParts(const HiddenForShot& hidden) {
    // The level is recorded only together with its hide_button call, so show_button runs only as
    // the second half of such a pair.
    if (!hidden.level) return;
    hidden.level->show_button();
    for (eng::Node* part : hidden.parts) part->setVisible(true);
    if (hidden.deleteButton) hidden.deleteButton->setVisible(true);
}

// The callback holds the panel by plain pointer, so an item must not outlive its panel. Here each
// item goes into a menu that is a child of that same panel.
eng::MenuItemImage* makeItem(const char* picture, float scale, SettingPanal* panel,
                             void (SettingPanal::*callback)(eng::MenuItem*)) {
    eng::MenuItemImage* item = eng::MenuItemImage::create(
        picture, "", "", [panel, callback](eng::MenuItem* pressed) { (panel->*callback)(pressed); });
    item->setScale(scale);
    return item;
}

}  // namespace

SettingPanal* SettingPanal::create() {
    auto* panel = eng::make<SettingPanal>();
    panel->init();
    return panel;
}

bool SettingPanal::init() {
    if (!eng::Layer::init()) return false;
    panel_state = kClosed;

    setting_item = makeItem(kGearPicture, 1, this, &SettingPanal::Setting);
    setting_menu = eng::Menu::create(setting_item);
    setting_menu->setPosition(kGearPlace.column);
    addChild(setting_menu, kGearPlace.z);

    // The item and menu members are references to the panel's own pointer fields, so the loop
    // below fills those fields directly.
    struct FoldOut {
        eng::MenuItemImage*& item;
        eng::Menu*& menu;
        const char* picture;
        void (SettingPanal::*callback)(eng::MenuItem*);
        const ButtonPlace& place;
    };
    // The music and effects pictures are chosen from the globals, so a panel built for another
    // level shows the setting that is in force.
    const FoldOut foldOuts[] = {
        {menu_item, menu_menu, kMenuPicture, &SettingPanal::Menu, kMenuPlace},
        {sound_item, sound_menu, music == 0 ? kMusicOffPicture : kMusicOnPicture, &SettingPanal::Sound, kMusicPlace},
        {effect_item, effect_menu, effects == 0 ? kEffectsOffPicture : kEffectsOnPicture, &SettingPanal::Sound_effect,
         kEffectsPlace},
        {share_item, share_menu, kSharePicture, &SettingPanal::Share, kSharePlace},
    };
    for (const FoldOut& button : foldOuts) {
        // Scale 0 is what makes a folded button unseen; its visibility stays on. Touch on its menu
        // is off as well until the gear unfolds the panel.
        button.item = makeItem(button.picture, 0, this, button.callback);
        button.menu = eng::Menu::create(button.item);
        button.menu->setPosition(button.place.column);
        button.menu->setEnabled(false);
        addChild(button.menu, button.place.z);
    }
    if (issettingverticle) placeFoldOutMenus();
    return true;
}

// The two half turns add up to 360 degrees in 0.5 s: 0 to 180 while the height shrinks to 0.05,
// then 180 to 360 while the button grows to targetScale. Closing turns the same way with negative
// angles and ends at scale 0.
eng::Action* SettingPanal::PanelFlip(float targetScale, bool closing, float delay) {
    const float turn = closing ? -kHalfTurn : kHalfTurn;
    std::vector<eng::FiniteTimeAction*> steps;
    if (delay > 0) steps.push_back(eng::DelayTime::create(delay));
    steps.push_back(eng::Spawn::create(
        {eng::RotateBy::create(kFoldSeconds, turn), eng::ScaleTo::create(kFoldSeconds, 1, kFlatScaleY)}));
    steps.push_back(eng::Spawn::create({eng::EaseBackInOut::create(eng::ScaleTo::create(kUnfoldSeconds, targetScale)),
                                        eng::JumpBy::create(kUnfoldSeconds, {0, 0}, kJumpHeight, kJumps),
                                        eng::RotateBy::create(kUnfoldSeconds, turn)}));
    // Brings the angle back to exactly 0. A flip that was cut off at 90 degrees and started anew
    // would otherwise end at 450 and leave the button lying on its side.
    steps.push_back(eng::CallFuncN::create([](eng::Node* node) { node->setRotation(0); }));
    return eng::Sequence::create(steps);
}

void SettingPanal::Setting(eng::MenuItem*) {
    if (isSharing) return;
    // A flip still running ends where it stands; the new one starts from there.
    for (eng::MenuItemImage* item : {setting_item, menu_item, sound_item, effect_item, share_item}) {
        item->stopAllActions();
    }
    eng::AudioEngine::shared().playEffect(kClick);
    // Any state other than kClosed counts as open, so the tap closes the panel.
    const bool opening = panel_state == kClosed;
    panel_state = opening ? kOpen : kClosed;
    const float target = opening ? 1.0f : 0.0f;
    const bool closing = !opening;
    // The gear flips and stays either way.
    setting_item->runAction(PanelFlip(1, closing, 0));
    menu_item->runAction(PanelFlip(target, closing, kMenuFlipDelay));
    sound_item->runAction(PanelFlip(target, closing, kMusicFlipDelay));
    effect_item->runAction(PanelFlip(target, closing, kEffectsFlipDelay));
    share_item->runAction(PanelFlip(target, closing, kShareFlipDelay));
    // A pending one-shot would keep its first delay: cancel before scheduling.
    unschedule(&SettingPanal::fun_settingTouchOn);
    if (opening) {
        // The last button, share, is done 0.3 + 0.3 + 0.2 = 0.8 s after the tap. Touch comes on at
        // 1 s, when every button has reached full size.
        scheduleOnce(&SettingPanal::fun_settingTouchOn, kTouchOnAfter);
    } else {
        unschedule(&SettingPanal::settingTouchOffLater);
        // Touch goes off without waiting for the flips, so a button that is folding away can no
        // longer be pressed.
        scheduleOnce(&SettingPanal::settingTouchOffLater, 0);
    }
}

void SettingPanal::Menu(eng::MenuItem*) {
    if (isSharing) return;
    eng::AudioEngine& audio = eng::AudioEngine::shared();
    audio.stopAllEffects();
    audio.playEffect(kClick);
    // Keeps a second tap from starting another scene change while the 1.2 s transition runs.
    menu_menu->setEnabled(false);
    menu_item->runAction(ButtonWobble());
    panel_state = kClosed;
    eng::Director::shared().replaceScene(GxTransitionRoundFade::create(kMenuTransitionSeconds, level_screen::scene()));
}

// A tap is ignored while the item still wobbles or flips, so the setting changes at most once per
// finished animation.
void SettingPanal::Sound(eng::MenuItem*) {
    if (sound_item->numberOfRunningActions() > 0 || isSharing) return;
    sound_item->runAction(ButtonWobble());
    // Only 1 turns into 0; any other value becomes 1.
    music = music == 1 ? 0 : 1;
    sound_item->setNormalImage(music == 1 ? kMusicOnPicture : kMusicOffPicture);
    eng::AudioEngine::shared().setBackgroundMusicVolume(music == 1 ? 1.0f : 0.0f);
    // The click answers only switching on; switching off stays silent.
    if (music == 1) eng::AudioEngine::shared().playEffect(kClick);
}

void SettingPanal::Sound_effect(eng::MenuItem*) {
    if (effect_item->numberOfRunningActions() > 0 || isSharing) return;
    effect_item->runAction(ButtonWobble());
    effects = effects == 1 ? 0 : 1;
    effect_item->setNormalImage(effects == 1 ? kEffectsOnPicture : kEffectsOffPicture);
    // The volume is set before the click below, so the click is heard at the restored level.
    eng::AudioEngine::shared().setEffectsVolume(effects == 1 ? 1.0f : 0.0f);
    if (effects == 1) eng::AudioEngine::shared().playEffect(kClick);
}

std::string SettingPanal::sharePath() { return eng::FileUtils::shared().writablePath() + demoClass::kShareFile; }

// Runs the whole share: the shot first, then the host's sheet. Both failures clear isSharing
// again. On success it is still true on return, and the panel's buttons stay dead until it is
// cleared.
void SettingPanal::Share(eng::MenuItem*) {
    if (share_item->numberOfRunningActions() > 0 || isSharing) return;
    share_item->runAction(ButtonWobble());
    isSharing = true;
    eng::AudioEngine::shared().playEffect(kClick);

    if (!takeShot()) {
        // Nothing to hand over: no answer would ever come, and the buttons
        // would stay dead for the rest of the run.
        isSharing = false;
        return;
    }
    if (!demoClass::Open_Share_Sheet()) {
        eng::logf("SettingPanal: the host's share sheet cannot be reached; the share is dropped");
        isSharing = false;
    }
}

// Hides, draws and shows again within this one call, so the player sees no frame without buttons.
// False means that there is no saved picture, and Share then drops the request.
bool SettingPanal::takeShot() {
    eng::Node* level = getParent();
    if (!level) {
        eng::logf("SettingPanal: the panel is on no level; there is nothing to share");
        return false;
    }
    eng::TextureCache::shared().removeAllTextures();

    const eng::Size window = eng::Director::shared().getWinSize();
    eng::RenderTexture* shot =
        eng::RenderTexture::create(static_cast<int>(window.width), static_cast<int>(window.height));
    shot->setPosition(window.width / 2, window.height / 2);

    const HiddenForShot hidden = hideLevelParts(level);
    eng::MenuItemImage* const items[] = {setting_item, menu_item, sound_item, effect_item, share_item};
    // The panel is a child of the level and would be drawn with it. Hiding the items is enough,
    // since the menus hold nothing else to draw.
    for (eng::MenuItemImage* item : items) item->setVisible(false);

    // The picture starts fully transparent, so places the level does not paint stay transparent in
    // the saved file.
    shot->beginWithClear(0, 0, 0, 0);
    shot->drawNode(level);
    shot->end();

    // Comes before the save, so the level and the buttons are back even when writing the file
    // fails.
    showLevelParts(hidden);
    // Switching all five on does not unfold a closed panel: folded buttons have scale 0 and stay
    // unseen.
    for (eng::MenuItemImage* item : items) item->setVisible(true);

    const std::string path = sharePath();
    if (!shot->saveToFile(path)) {
        eng::logf("SettingPanal: the screenshot could not be saved to %s; nothing is shared", path.c_str());
        return false;
    }
    return true;
}

// Leaves out setting_menu on purpose of the toggle: the gear must stay live to open the panel
// again.
void SettingPanal::setFoldOutTouch(bool on) {
    for (eng::Menu* menu : {menu_menu, sound_menu, effect_menu, share_menu}) menu->setEnabled(on);
}

void SettingPanal::fun_settingTouchOff() { setFoldOutTouch(false); }

// Gives fun_settingTouchOff the float parameter that a scheduled method must take.
void SettingPanal::settingTouchOffLater(float) { fun_settingTouchOff(); }

void SettingPanal::fun_settingTouchOn(float) { setFoldOutTouch(true); }

// Sets x and y, so it also undoes any other height a menu was given.
void SettingPanal::placeFoldOutMenus() {
    menu_menu->setPosition(kMenuPlace.row);
    sound_menu->setPosition(kMusicPlace.row);
    effect_menu->setPosition(kEffectsPlace.row);
    share_menu->setPosition(kSharePlace.row);
}

// Changes only x, so each menu keeps the height that showSettingPanal relies on in the column
// layout.
void SettingPanal::hideSettingPanal() {
    for (eng::Menu* menu : {setting_menu, menu_menu, share_menu, sound_menu, effect_menu}) menu->setPositionX(kHiddenX);
}

// In the column layout a finished level's pair comes back where doneView put it: x returns to 70
// while the heights 700 and 600 were never lost.
void SettingPanal::showSettingPanal() {
    setting_menu->setPositionX(kGearPlace.column.x);
    if (issettingverticle) {
        placeFoldOutMenus();
        return;
    }
    // Only x: the column keeps whatever height each menu has.
    for (eng::Menu* menu : {menu_menu, sound_menu, effect_menu, share_menu}) menu->setPositionX(kMenuPlace.column.x);
}

// Unfolds menu and share without a gear tap and leaves panel_state alone. Touch is on at once, not
// after the flip.
void SettingPanal::doneView() {
    for (eng::MenuItemImage* item : {menu_item, share_item}) {
        item->setVisible(true);
        item->runAction(PanelFlip(1, false, kDoneFlipDelay));
    }
    share_menu->setEnabled(true);
    menu_menu->setEnabled(true);
    // The gear stands at the same point, but the menu button's z-order 502 is above the gear's
    // 499, so the menu button covers it.
    menu_menu->setPosition(kDoneMenuPlace);
    share_menu->setPosition(kDoneSharePlace);
}

void SettingPanal::isdoneview() { doneView(); }

void SettingPanal::isdoneview12() { doneView(); }
