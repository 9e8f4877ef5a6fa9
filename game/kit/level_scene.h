#pragma once
// The frame every level stands on: creation opening and closing, the next and
// back buttons with their wobble and three-second lock, the back key, the
// banner squeeze, the end-of-level sequence with the medal overlay, and the
// praise voice. A level fills in one LevelFrame and builds its own content
// between openLevel() and closeLevel().
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/base/color.h"
#include "engine/nodes/layer.h"
#include "engine/nodes/menu.h"

class SettingPanal;
class ParticleSetup;
class Achiment_screen;

// Globals of the frame.
extern bool issettingverticle;

enum class TexturePurge { Unused, All };
enum class PraiseGuard { Flag, Touch, None };

// The frame values of one level, in the order the levels list them.
struct LevelFrame {
    int levelTag = 0;
    TexturePurge purge = TexturePurge::Unused;
    bool touchAtStart = true;
    float touchOnAfter = 0;  // with touchAtStart false: seconds until touch comes on (0: the level does it)
    int settingPanelZ = 1000;
    int particleLayerZ = 1000;
    bool settingsInRow = false;  // issettingverticle
    bool fullScreenAd = true;    // every level but the dress-up level asks for one
    // Navigation targets: a scene constructor each; nullptr means none.
    std::function<eng::Scene*()> nextTarget;
    std::function<eng::Scene*()> previousTarget;
    bool previousVisible = true;
    bool nextVisible = true;
    eng::Vec2 nextPosition{960, 700};
    eng::Vec2 previousPosition{160, 700};
    int navigationZ = 1000;
    bool backKeyLocks = true;   // the rock and repair levels' back key takes no lock
    float backKeyAfter = 2.0f;  // setKeypadEnable delay
    bool bannerSqueeze = true;  // ScaleMyView_Init at creation
    bool followBanner = true;   // ScaleMyView every frame
    // End of level.
    float celebrationDelay = 0;
    float awardDelay = 1, removeDelay = 6, panelDelay = 7;
    int medalOverlayZ = 10000;
    eng::Vec2 medalOverlayPosition{0, 0};
    // Praise voice: clips in draw order (an empty name is a silent draw), the modulus and the guard.
    std::vector<std::string> praiseClips;
    int praiseModulus = 0;
    PraiseGuard praiseGuard = PraiseGuard::None;
    float praiseGuardSeconds = 2;  // the flag guard's time; the touch guard always takes 0.5 s
    // Where a level's back item differs from the others'.
    std::string previousPicture;   // empty: kBackPicture
    std::optional<int> previousZ;  // unset: navigationZ
    // The celebration through ResetParticle1 (the decorating level) rather than ResetParticle.
    bool celebrationByResetParticle1 = false;
    // Whether startLevelEndSequence asks for the celebration (a level that celebrates earlier does not).
    bool celebrateAtEnd = true;
};

// Parts the settings panel's share leaves out of the screenshot, besides the
// navigation buttons (which ones it hides is chosen by which_level).
struct ShotParts {
    eng::Node* pauseButton = nullptr;   // the bucket and house-fire games
    std::vector<eng::Node*> panels;     // the dress-up and decorating levels' panels and buttons
    eng::Node* deleteButton = nullptr;  // the decorating level's delete button (tag 955877)
};

class LevelScene : public eng::Layer {
public:
    static constexpr const char* kNextPicture = "setting_next.png";
    static constexpr const char* kBackPicture = "setting_back.png";
    static constexpr const char* kClick = "Other button.mp3";
    // The next and back buttons' transition, and the back key's.
    static constexpr float kButtonTransitionSeconds = 1.2f;
    static constexpr float kBackKeyTransitionSeconds = 1.5f;
    static constexpr eng::Color3B kButtonTransitionColour{150, 250, 94};
    // An accepted navigation press holds the lock node this long.
    static constexpr float kNavigationLockSeconds = 3.0f;
    // The touch guard of the praise voice switches touch back on after this.
    static constexpr float kTouchGuardSeconds = 0.5f;
    // Where the celebration is asked for (the particle layer places it itself).
    static constexpr float kCentreX = 512, kCentreY = 384;

    // A new scene holding one new, initialised level layer; a layer whose
    // initialisation fails is dropped and the scene comes back empty.
    template <class Level>
    static eng::Scene* makeScene() {
        eng::Scene* scene = eng::Scene::create();
        Level* layer = eng::make<Level>();
        if (layer->init()) scene->addChild(layer);
        return scene;
    }

    // Navigation and the share's hooks.
    virtual void hide_button();
    virtual void show_button();
    virtual ShotParts shotParts() const { return {}; }

    void Mth_next(eng::MenuItem* item);
    void Mth_previous(eng::MenuItem* item);
    void keyBackClicked() override;
    void setKeypadEnable(float dt);
    void ScaleMyView(float dt);
    void ScaleMyView_Init();

    // LevelEndSequence: the celebration and the three one-shots. A level ends
    // once: a second call does nothing.
    void startLevelEndSequence();
    bool levelEnded() const { return level_ended; }
    void call_Achivement_Screen(float dt);
    void Remove_Achivement_Screen(float dt);
    void show_setting_panel(float dt);

    void correctAppreciationVocal();

    // Hooks for levels whose navigation depends on a state of their own (the
    // timed games). The defaults change nothing.
    // Next (isNext) or previous is refused while this holds (checked before the lock).
    virtual bool navigationRefused(bool isNext) const { return false; }
    // A next or previous press was accepted; the scene is about to change.
    virtual void navigationAccepted() {}
    // The back key is ignored while this holds (checked before the lock).
    virtual bool backKeyRefused() const { return false; }
    // The back key, once its lock is taken: true when the level dealt with it
    // itself (the scene stays); false goes on to the level map.
    virtual bool backKeyHandled() { return false; }

    const LevelFrame& frame() const { return frame_; }
    SettingPanal* settingPanel() const { return setting_panel; }
    ParticleSetup* particleLayer() const { return partical_layer; }
    Achiment_screen* medalOverlay() const { return achivement; }
    eng::MenuItemImage* nextItem() const { return next_item; }
    eng::MenuItemImage* backItem() const { return back_item; }
    eng::Menu* nextMenu() const { return next_menu; }
    eng::Menu* backMenu() const { return back_menu; }
    eng::Node* lockNode() const { return lock_node; }

protected:
    // Creation: openLevel(frame) first, then the level's own content (it sets
    // the lock node), then closeLevel().
    bool openLevel(const LevelFrame& frame);
    void closeLevel();
    void setLockNode(eng::Node* node) { lock_node = node; }
    // What the level's show_setting_panel does to the settings panel at the end
    // (showSettingPanal by default; the dress-up and decorating levels differ).
    virtual void bringPanelBackAtEnd();
    // Whether a navigation press is accepted now; starts the lock when it is.
    bool takeNavigationLock();
    // The touch guard of the praise voice: asks for touch to come back after
    // `seconds`. A level that switches touch on through a one-shot of its own
    // schedules that one here, so that a pending request keeps its time.
    virtual void scheduleTouchGuardEnd(float seconds);

    LevelFrame frame_;
    SettingPanal* setting_panel = nullptr;
    ParticleSetup* partical_layer = nullptr;
    Achiment_screen* achivement = nullptr;
    eng::Node* lock_node = nullptr;
    eng::MenuItemImage* next_item = nullptr;
    eng::MenuItemImage* back_item = nullptr;
    eng::Menu* next_menu = nullptr;
    eng::Menu* back_menu = nullptr;
    unsigned praise_sound = 0;
    int praise_busy = 0;
    eng::Vec2 touch_point;
    bool level_ended = false;

private:
    // The praise guard's resetter: clears praise_busy (flag guard) or switches
    // touch back on (touch guard).
    void praiseGuardOver(float dt);
    // Touch on for a level whose touch starts off (frame value touchOnAfter).
    void touchOnAfterStart(float dt);
    // The next and back buttons share everything but the item and the target.
    void navigate(eng::MenuItemImage* item, const std::function<eng::Scene*()>& target, bool isNext);
};
