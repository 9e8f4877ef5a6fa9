#pragma once
// A plain level on the level frame for the frame's own tests: it writes its
// tag, shows its name, has next and back targets, and is finished by one tap
// on the picture in the middle, which runs the whole end of a level
// (celebration, medal overlay, panel and buttons back, next button wobbling).
// Each stand-in class derives from StandInLevel under its own name; its row in
// the table is found by that name. The two rows copy the wash and repair
// levels' frame values.
#include <string>

#include "engine/media/label.h"
#include "engine/nodes/sprite.h"
#include "game/kit/level_scene.h"

// What a finished level does with the settings panel: bring it back whole, or
// show only its menu and share buttons (the dress-up and decorating levels).
enum class StandInEndPanel { Whole, DoneView, DoneView12 };

// One level as its stand-in plays it.
struct StandInRow {
    const char* levelClass;  // the level's class name (the event log's scene name)
    int levelTag;
    const char* title;  // the name shown on the stand-in
    eng::Scene* (*next)();
    eng::Scene* (*previous)();
    bool nextShown;
    bool previousShown;
    bool fullScreenAd;   // every level but the dress-up level asks for one
    bool settingsInRow;  // issettingverticle
    bool backKeyLocks;   // the rock and repair levels' back key takes no lock
    bool firemanOne;     // the cat rescue shows fire-fighter 1 from its start on
    StandInEndPanel endPanel;
};

class StandInLevel : public LevelScene {
public:
    static constexpr const char* kFinishPicture = "standin_finish.png";
    static constexpr const char* kBackdropSuffix = "_bg.png";
    static constexpr const char* kTitleFont = "arial";
    static constexpr float kTitleSize = 44;
    static constexpr float kFinishX = 512, kFinishY = 384;
    static constexpr float kNextX = 960, kNextY = 700;
    static constexpr float kBackX = 160, kBackY = 700;
    // The end sequence after the finishing tap: award, remove, panel.
    static constexpr float kAwardDelay = 1, kRemoveDelay = 6, kPanelDelay = 7;

    // The row of a level class; null for a name the table does not hold.
    static const StandInRow* rowFor(const std::string& levelClass);
    // Every row, in the order of the next buttons from the dress-up level on.
    static const StandInRow* rowsBegin();
    static const StandInRow* rowsEnd();

    bool init() override;
    void touchesBegan(const eng::TouchSet& touches) override;

    const StandInRow* row = nullptr;
    eng::Sprite* backdrop = nullptr;
    eng::Sprite* finish_picture = nullptr;
    eng::Label* title_label = nullptr;

protected:
    void bringPanelBackAtEnd() override;
};

class StandInWash : public StandInLevel {
public:
    static eng::Scene* scene() { return makeScene<StandInWash>(); }
};

class StandInRepair : public StandInLevel {
public:
    static eng::Scene* scene() { return makeScene<StandInRepair>(); }
};

// Both are registered scenes of the test binary: "StandInWash" and "StandInRepair".
