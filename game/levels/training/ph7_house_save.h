#pragma once
// The house-fire game: burning rooms and people pop up in the six windows of
// a house front; the child steers the water hose onto the fires, and a fire
// sprayed for 20 frames goes out. Six fires out before the clock runs out win
// the game.
#include <array>

#include "engine/media/particles.h"
#include "engine/media/skeleton.h"
#include "engine/nodes/sprite.h"
#include "game/levels/training/ph7_house_save_data.h"
#include "game/levels/training/timed_game.h"
#include "game/levels/training/water_hose.h"

class ph7_House_Save : public TimedGame {
public:
    static eng::Scene* scene() { return makeScene<ph7_House_Save>(); }

    bool init() override;

    void up_House(float dt);
    void up_Character(float dt);
    void house_Save_Meth(float dt);
    void char_voice(float dt);
    // Window k's freeing callback (set_var_1 to set_var_6).
    void set_var(int k);
    void schedule_house_save_meth();
    void unschedule_house_save_meth();
    // The fire test of the touch handlers: the first window hit is sprayed;
    // with stopOnMiss every window missed before stops the spray step.
    void fireTest(bool stopOnMiss);
    // Where window k's fire is tested: its 30 by 30 square in the layer.
    eng::Rect fireRect(int k) const;

    // Window k at index k - 1.
    struct Window {
        eng::Sprite* wall = nullptr;
        eng::Sprite* front = nullptr;
        eng::ParticleSystem* fire = nullptr;
        eng::ParticleSystem* smoke = nullptr;
        eng::SkeletonNode* person = nullptr;
        unsigned char busy = 0;
        unsigned char splashed = 0;
        unsigned spray_count = 0;
    };
    std::array<Window, house::kWindows> windows;
    std::array<eng::Sprite*, house::kWindows> icons = {};
    int sprayed_window = 0;
    int fires_out = 0;
    WaterHose hose;

protected:
    eng::Scene* newCopy() const override { return scene(); }
    void startGameTimers() override;
    void armIdleHint(float delay) override { hose.armIdleHint(delay); }
    void stopPourSound() override { hose.stopPourSound(); }
    void stopPlay() override;
    void gameTouchBegan(eng::Vec2 p) override;
    void gameTouchMoved(eng::Vec2 p) override;
    void gameTouchEnded(eng::Vec2 p) override;
    void leavingScene() override;

private:
    void buildWindows();
    void fireOut(int k);
};
