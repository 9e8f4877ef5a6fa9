#pragma once
// The end-of-level medal overlay: one medal, drawn from nine, pops up in front
// of a turning stripe; then the awards board grows in over it with every medal
// won so far and its count, and the new medal's place sparkles. Each overlay
// adds one to its medal's stored counter "giveAward_<id>" and flushes the
// store before the board reads the counts.
//
// The level adds it as a child and later shrinks it away with shrinkPanels()
// (or by running its own actions on Panel_A and Panel_B). The overlay is a
// plain layer placed at (0, 0): a level that has moved its own content (the
// haul level) simply moves the overlay too.
#include <string>
#include <vector>

#include "engine/nodes/layer.h"
#include "engine/nodes/menu.h"
#include "engine/nodes/sprite.h"

namespace eng {
class Label;
class ParticleSystem;
}  // namespace eng

class Achiment_screen : public eng::Layer {
public:
    static constexpr int kMedalCount = 9;
    static constexpr float kShrinkSeconds = 1.0f;
    static constexpr const char* kCounterKeyFormat = "giveAward_%d";

    // A new, initialised overlay (autoreleased); nullptr when its set-up fails
    // (no medal could be drawn, or a SetUpFailureForTests is alive).
    static Achiment_screen* create();
    ~Achiment_screen() override;
    bool init() override;

    // The overlay's touch handlers only record the point; it never switches
    // the back key on, so the level's own back key keeps working.
    void touchesBegan(const eng::TouchSet& touches) override;
    void touchesMoved(const eng::TouchSet& touches) override;
    void touchesEnded(const eng::TouchSet& touches) override;
    void keyBackClicked() override {}

    // Draws the medal, shows it on the medal panel and counts it (set, flush).
    void check_random();
    // 1 to 9, never one already drawn by this overlay; 0 once all nine are.
    int getRandom();
    // The 4 s one-shot: the board's sparkle at the new medal and its sound.
    void partical(float dt);
    void ScaleMyView(float dt);
    void ScaleMyView_Init();

    // The level's remove step: each panel scales to 0 in 1 s under a back-in
    // ease. Once Panel_A is at 0 the catch-all item takes no more touches.
    void shrinkPanels();

    // The stored counter key of a medal ("giveAward_3").
    static std::string counterKey(int medal);

    // While one of these lives, every set-up fails (create() gives nullptr
    // and counts nothing): for tests of the levels' path without an overlay.
    struct SetUpFailureForTests {
        SetUpFailureForTests();
        ~SetUpFailureForTests();
        SetUpFailureForTests(const SetUpFailureForTests&) = delete;
        SetUpFailureForTests& operator=(const SetUpFailureForTests&) = delete;
    };

    int medal_id = 0;                                // 1..9 once drawn
    eng::Layer* Panel_A = nullptr;                   // the medal panel
    eng::Layer* Panel_B = nullptr;                   // the awards board
    eng::MenuItemImage* transparent_item = nullptr;  // the catch-all (tag 1000)
    eng::Menu* transparent_menu = nullptr;
    eng::Sprite* stripe = nullptr;
    // Indexed 1..9 (slot 0 unused).
    eng::Sprite* medal[kMedalCount + 1] = {};
    eng::Sprite* board_medal[kMedalCount + 1] = {};
    eng::Sprite* shadow[kMedalCount + 1] = {};
    eng::Sprite* badge[kMedalCount + 1] = {};
    eng::Label* count_label[kMedalCount + 1] = {};
    int counts[kMedalCount + 1] = {};
    eng::ParticleSystem* sparkle = nullptr;
    // The medals this overlay has drawn, in order.
    std::vector<int> drawn;
    // The last touch the overlay saw (only recorded).
    eng::Vec2 touch_point;

private:
    bool buildMedalPanel();
    void buildBoard();
    void readCounts();
};
