#pragma once
// The kite and cat rescues driven through the harness: the level opened by its
// registered name with a chosen fire-fighter, and the player's moves of each
// stage as small steps, in design units at exact frames.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "game/app/character_globals.h"
#include "game/bridge/host_bridge.h"
#include "game/kit/level_globals.h"
#include "game/levels/rescue/ph12_cat_saving.h"
#include "game/levels/rescue/ph12_kite_saving.h"
#include "tests/harness/harness.h"

namespace tree_test {

// Where things stand on the screen.
const eng::Vec2 kLadderOnTruck{400, 330};
const eng::Vec2 kLadderFoot{150, 535};
const eng::Vec2 kOnPlacedLadder{170, 400};
const eng::Vec2 kScissorsUp{542, 235};
// The cutting tip (touch + (0, 120), 35 by 50) meets one part of every branch here.
const eng::Vec2 kCutsAll{402.5f, 345};
const eng::Vec2 kKiteOnGround{565, 91};
const eng::Vec2 kChildHands{540, 445};
// Fish homes on screen with the tree layer at (0, -668), and where a held fish meets the mouth.
const eng::Vec2 kFishAt[3] = {{403, 365}, {400, 395}, {401, 382}};
const eng::Vec2 kFeedAt{347, 422};
const eng::Vec2 kOverCat{347, 512};

constexpr const char* kTap = "tap button.mp3";
constexpr const char* kCelebration = "particle 2.mp3";

inline uint64_t framesIn(double seconds) { return static_cast<uint64_t>(std::llround(seconds * 60)); }

class TreeStage {
public:
    explicit TreeStage(const std::string& level, int fireman = 1, fb::SessionOptions options = {})
        : h(std::move(options)) {
        which_fireman = fireman;
        EXPECT_TRUE(h.enterScene(level));
    }
    ~TreeStage() {
        which_fireman = 0;
        ScalePixels = 100;
        IsScaleWithAnimation = false;
    }

    TreeRescueScene* level() const { return h.layer<TreeRescueScene>(); }
    Ph12_Kite_Saving* kite() const { return h.layer<Ph12_Kite_Saving>(); }
    Ph12_Cat_Saving* cat() const { return h.layer<Ph12_Cat_Saving>(); }
    int stage() const { return level()->TreeRescueStage; }
    void stepTo(uint64_t frame) { h.session().runUntil(frame); }
    void down(eng::Vec2 p) { h.down(0, p.x, p.y); }
    void move(eng::Vec2 p) { h.move(0, p.x, p.y); }
    void up(eng::Vec2 p) { h.up(0, p.x, p.y); }

    // Frames of the effects of a file.
    std::vector<uint64_t> effectFrames(const std::string& file) const {
        return fb_test::framesOf(h.eventsWith("effect", "file", file));
    }

    // --- the road to each stage ---------------------------------------------------
    // Past the ladder's slide-in and the blink hint's start.
    void ladderReady() { stepTo(std::max<uint64_t>(h.frame(), framesIn(31))); }
    void placeLadder() {
        ladderReady();
        down(kLadderOnTruck);
        move(kLadderFoot);
        up(kLadderFoot);
    }
    // Returns the frame of the move that starts the climb.
    uint64_t swipeUp() {
        down(kOnPlacedLadder);
        move({kOnPlacedLadder.x, kOnPlacedLadder.y + 60});
        const uint64_t swiped = h.frame();
        up({kOnPlacedLadder.x, kOnPlacedLadder.y + 60});
        return swiped;
    }
    // The climb's hook has run: the fire-fighter stands on the ladder top.
    uint64_t climbed() {
        placeLadder();
        const uint64_t swiped = swipeUp();
        stepTo(swiped + framesIn(13.2) + 1);
        return swiped;
    }
    // Kite: the scissors taken and all four branches cut in one move; the frame of that move.
    uint64_t cutAll() {
        down(kScissorsUp);
        move(kCutsAll);
        const uint64_t cut = h.frame();
        up(kCutsAll);  // lost: touch is off during the cut's pause
        return cut;
    }
    // Kite: the fall and the climb down are over (stage 8).
    void kiteOnGround() {
        const uint64_t cut = cutAll();
        stepTo(cut + framesIn(2 + 10.7) + 1);
    }
    // Cat: one fish fed; the frame of the move that feeds it.
    uint64_t feed(int fish) {
        down(kFishAt[fish - 1]);
        move(kFeedAt);
        const uint64_t fed = h.frame();
        up(kFeedAt);
        return fed;
    }
    // Cat: three fish fed and the swipe armed.
    void allFed() {
        stepTo(h.frame() + framesIn(1));  // the bowl has arrived
        for (int f = 1; f <= 3; ++f) {
            const uint64_t fed = feed(f);
            stepTo(fed + framesIn(0.8) + 1);
        }
    }

    fb_test::Harness h;
};

}  // namespace tree_test
