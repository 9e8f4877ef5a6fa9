#pragma once
// The frame of the three timed training games: an opening voice, a 3-2-1-GO
// countdown, a clock of 60 steps, the complete, fail and pause overlays with
// their buttons, a stored best time per game, a guarded praise voice, and the
// games' own rules for next, previous and the back key. Each game fills in one
// TimedGameTable and builds its own content between openTimedGame() and
// closeTimedGame(); what differs between the games is data in that table.
#include <functional>
#include <string>
#include <vector>

#include "engine/media/label.h"
#include "engine/nodes/menu.h"
#include "engine/nodes/sprite.h"
#include "game/kit/level_scene.h"

// 0 playing, 1 fail overlay, 2 complete overlay, 3 pause overlay.
enum TimedGameState { kPlaying = 0, kFailShown = 1, kCompleteShown = 2, kPauseShown = 3 };

// What one clock tick adds to the count: a pulse, the shake, a sound.
struct ClockDecorations {
    std::vector<int> pulseAt;  // values at which the clock sprite pulses
    int shakeAt = -1;          // the value at which it shakes instead (-1: never)
    std::string tickSound;     // on every tick; empty: none
    std::string warningSound;  // on the values from warningFrom down to 0; empty: none
    int warningFrom = -1;      //
    int yellowFrom = -1;       // the label turns yellow at this value and below (-1: never)
};

// The values of one timed game.
struct TimedGameTable {
    LevelFrame frame;  // tag, navigation targets, z-orders, end delays, praise clips
    std::string bestTimeKey;
    std::string firstResultKey;
    std::string lockPicture;  // the full-screen background, the lock node (empty: the game sets its own)
    std::string openingVoice;
    float openingVoiceAfter = 1.0f;
    float openingVoiceSeconds = 1.9f;
    float countdownAfter = 2.5f;
    int countdownZ = 2;
    float touchOnAfterCountdown = 4.5f;
    float clockInterval = 1.0f;
    ClockDecorations clock;
    bool hasPause = true;
    int clockZ = 100;
    eng::Vec2 clockLabelAt{40, 43};
    std::string clockFont = "Debussy";
    // The countdown's end: touch_On_Off and the hose hint, or (lost and found) Start_level.
    bool countdownStartsLevel = false;
    // At the last success: touch off, and whether the celebration waits for
    // set_level_Complete (which then plays it first, at this point, at once).
    bool touchOffAtWin = true;
    bool celebrateInComplete = false;
    eng::Vec2 celebrationAt{512, 384};
    int completeZ = 1000;
    int failZ = 100000;
    int pauseZ = 100000;
    float completeAfterTrigger = 0;  // set_level_Complete after the last success
    bool touchOffAtFail = true;
    bool backKeyStopsCountdown = true;  // the bucket game's back key runs its countdown stop
    std::string overlayClick;
    std::string oddFailVoice;
    float overlayPressSeconds = 0.2f;  // the fail and complete buttons' squeeze steps
};

class TimedGame : public LevelScene {
public:
    static constexpr int kStartClock = 60;
    static constexpr const char* kClockPicture = "ph7_comman_Clock.png";
    static constexpr const char* kPausePicture = "setting_pause.png";
    static constexpr float kClockFontSize = 23;
    static constexpr const char* kCountdownVoice = "321 go.mp3";
    static constexpr const char* kCongratulations = "CONGRATULATIONS .mp3";
    static constexpr const char* kEvenFailVoice = "BETTER LUCK NEXT TIME .mp3";
    static constexpr const char* kTapSound = "tap button.mp3";
    static constexpr const char* kOverlayFont = "debussy";
    static constexpr float kOverlaySeconds = 1.0f;  // the overlays' grow
    static constexpr float kOverlayTransitionSeconds = 1.0f;
    static constexpr float kTransitionAfterPress = 0.5f;  // overlay buttons and the fail overlay's back key
    static constexpr float kParkedAt = 10000;
    // Overlay button tags.
    enum OverlayTag {
        kBackdropTag = 1,
        kFailMenuTag = 2,
        kFailReplayTag = 3,
        kCompleteMenuTag = 4,
        kCompleteReplayTag = 5,
        kPauseMenuTag = 6,
        kPausePlayTag = 7,
        kPauseReplayTag = 8
    };

    // --- the frame's operations ------------------------------------------------
    void animation_321GO_Meth(float dt);
    void touch_On_Off(float dt);
    void clock_counter(float dt);
    void set_level_Pause();
    void set_level_Fail();
    void set_level_Complete(float dt = 0);
    void level_Menu_Btn_Meth(eng::MenuItem* item);
    void Transition_onScene(float dt);
    void Transition_on_levelScene(float dt);
    // The countdown stop (stop_scedule in the bucket game, stop_scedule1 in the house game).
    void stop_scedule(float dt = 0);

    void touchesBegan(const eng::TouchSet& touches) override;
    void touchesMoved(const eng::TouchSet& touches) override;
    void touchesEnded(const eng::TouchSet& touches) override;
    ShotParts shotParts() const override;

    // The best-time rule of a finished game: a completion (done time) or a fail.
    void storeResult(bool completed);

    const TimedGameTable& table() const { return table_; }

    // --- members of the frame ---------------------------------------------------
    int game_state = kPlaying;
    int clock_value = kStartClock;
    int best_time = 0;
    int done_time = 0;
    eng::Sprite* countdown_sprite = nullptr;
    unsigned countdown_voice = 0;
    eng::Sprite* clock_sprite = nullptr;
    eng::Label* clock_label = nullptr;
    eng::Sprite* pause_sprite = nullptr;
    eng::Layer* complete_layer = nullptr;
    eng::Layer* fail_layer = nullptr;
    eng::Layer* pause_layer = nullptr;
    // The open overlay's buttons by tag (index 1..8).
    eng::MenuItemImage* overlay_items[9] = {};
    eng::Label* best_value_label = nullptr;
    eng::Label* done_value_label = nullptr;
    eng::Size overlay_panel_size;
    // Set by the first accepted scene change of an overlay or of the back key:
    // nothing else may change the scene after it.
    bool scene_change_armed = false;

protected:
    // Creation: openTimedGame first (frame, lock node, opening voice), the
    // game's own nodes, then closeTimedGame (clock, countdown, buttons).
    bool openTimedGame(const TimedGameTable& table);
    void addClockAndPause();
    void armCountdown();
    void closeTimedGame();

    // The game's share of the frame.
    virtual eng::Scene* newCopy() const = 0;
    // touch_On_Off: the game's own timers.
    virtual void startGameTimers() {}
    // The countdown arms the idle hint together with touch_On_Off.
    virtual void armIdleHint(float delay) {}
    // The overlays stop the play: the pour sound, then the rest (the jet, the
    // marker and the per-frame step; the lost-and-found game's held tool).
    virtual void stopPourSound() {}
    virtual void stopPlay() {}
    // The game's part of the touch handlers, only while playing.
    virtual void gameTouchBegan(eng::Vec2 p) {}
    virtual void gameTouchMoved(eng::Vec2 p) {}
    virtual void gameTouchEnded(eng::Vec2 p) {}
    // The scene is about to be left by next, previous or the back key.
    virtual void leavingScene() {}
    // The countdown's end when countdownStartsLevel is set.
    virtual void Start_level() {}
    // The last success of the game: clock off, touch off, then the game's
    // order of celebration, complete overlay and end sequence.
    void gameWon(eng::Vec2 celebrationAt);

    bool navigationRefused(bool isNext) const override;
    void navigationAccepted() override;
    bool backKeyRefused() const override;
    bool backKeyHandled() override;

    TimedGameTable table_;

private:
    eng::Layer* openOverlay(int z);
    void addOverlayLabel(eng::Layer* overlay, const std::string& text, float size, eng::Vec2 at, bool caption);
    eng::MenuItemImage* addOverlayButton(eng::Layer* overlay, const char* picture, int tag, eng::Vec2 at,
                                         float scale = 1);
    void addTimes(eng::Layer* overlay, const std::string& doneText);
    void armSceneChange(void (TimedGame::*transition)(float));
    void parkPause();
};
