#pragma once
// The bucket game: six buckets, two or three of them riding roller conveyors
// to and fro; the child steers the water hose at them, and a bucket that has
// had the jet for 90 frames is full. Six full buckets before the clock runs
// out win the game.
#include <array>

#include "engine/actions/animate.h"
#include "engine/media/label.h"
#include "engine/nodes/sprite.h"
#include "game/levels/training/ph7_fill_bucket_data.h"
#include "game/levels/training/timed_game.h"
#include "game/levels/training/water_hose.h"

class Ph7_Fill_Bucket : public TimedGame {
public:
    static eng::Scene* scene() { return makeScene<Ph7_Fill_Bucket>(); }

    bool init() override;

    void rand_show_roller();
    void roller_sound_meth(float dt);
    void bucket_Fill_Meth(float dt);
    // The last step of the touch-began and touch-moved handlers.
    void bucketTest();

    // Bucket k at index k - 1.
    struct Bucket {
        eng::Sprite* water = nullptr;
        eng::Sprite* back = nullptr;
        eng::Sprite* front = nullptr;
        eng::Sprite* hit_area = nullptr;
        eng::Sprite* board = nullptr;
        eng::Label* board_label = nullptr;
        eng::Sprite* duck = nullptr;
        unsigned fill_count = 0;
    };
    struct Roller {
        eng::Sprite* up_frames = nullptr;
        eng::Sprite* frames = nullptr;
        eng::Sprite* part[3] = {};
        eng::Sprite* wheel_a = nullptr;
        eng::Sprite* wheel_b = nullptr;
    };
    std::array<Bucket, bucket::kBuckets> buckets;
    std::array<Roller, bucket::kBuckets> rollers;
    std::array<eng::Sprite*, bucket::kBuckets> icons = {};
    int RollerLayout = 0;
    int current_bucket = 0;
    int filled_count = 0;
    unsigned belt_sound = 0;
    WaterHose hose;

protected:
    eng::Scene* newCopy() const override { return scene(); }
    void armIdleHint(float delay) override { hose.armIdleHint(delay); }
    void stopPourSound() override { hose.stopPourSound(); }
    void stopPlay() override;
    void gameTouchBegan(eng::Vec2 p) override;
    void gameTouchMoved(eng::Vec2 p) override;
    void gameTouchEnded(eng::Vec2 p) override;

private:
    void buildRollers();
    void buildBuckets();
    void bucketFull(int k);
    void startRider(int k, float t, eng::Animation* up, eng::Animation* down);
};
