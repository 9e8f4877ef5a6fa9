// The house-fire game: the spray step frame by frame, rooms and people
// popping up, the splash voice.
#include <gtest/gtest.h>

#include "tests/levels/training/timed_fixture.h"

namespace {

using namespace timed_test;

// The tests in this game hold a finger on a window's fire, count frames, and read the window's
// spray count, its scales and the sounds. This helper supplies the touch point, 15 units in from
// the corner of the fire's rectangle, for windows numbered from 1, while the windows array is
// indexed from 0. The spray adds one a frame while it runs, and a fire is out at 20. The pop-up
// tests replace the random script just before 7.5 s, so that the next draws are the ones that
// decide which window gets a room.
eng::Vec2 onFire(ph7_House_Save* game, int k) {
    const eng::Rect r = game->fireRect(k);
    return {r.origin.x + 15, r.origin.y + 15};
}

// Used as padding behind the draws a test cares about, so that later draws come out as 0, which is
// also a failed coin.
std::vector<uint32_t> zeros(size_t n) { return std::vector<uint32_t>(n, 0); }

TEST(HouseSpray, FireShrinksByCountAndGoesOutOnThe20thFrame) {
    Stage s("ph7_House_Save", houseDraws());
    s.stepTo(kFirstTick);
    auto* game = s.game<ph7_House_Save>();
    auto& w = game->windows[2];
    s.downAt(onFire(game, 3));
    const uint64_t touched = s.h.frame();
    // The rows stand on both sides of the changes at 5, 15 and 18 frames. The fire shrinks in
    // steps and keeps its size between them.
    const struct {
        uint64_t frames;
        float sx, sy;
    } rows[] = {{4, 1, 0.7f},     {5, 0.9f, 0.6f},  {14, 0.9f, 0.6f}, {15, 0.7f, 0.5f},
                {17, 0.7f, 0.5f}, {18, 0.5f, 0.4f}, {19, 0.5f, 0.4f}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.frames);
        s.stepTo(touched + row.frames);
        EXPECT_EQ(w.spray_count, row.frames);
        EXPECT_FLOAT_EQ(w.fire->getScaleX(), row.sx);
        EXPECT_FLOAT_EQ(w.fire->getScaleY(), row.sy);
    }
    EXPECT_TRUE(w.fire->isActive());
    // One frame after the last row the count reaches the limit, and the fire stops being active on
    // that same frame.
    s.stepTo(touched + 20);
    EXPECT_EQ(w.spray_count, house::kOut);
    EXPECT_FALSE(w.fire->isActive());
    EXPECT_EQ(game->fires_out, 1);
    s.stepTo(touched + 30);
    EXPECT_FLOAT_EQ(w.fire->getScaleX(), 0);
    // The sparkle comes 6 frames after the fire is out, not together with it.
    EXPECT_EQ(s.effectFrames("dress up sparkle.mp3"), std::vector<uint64_t>{touched + 26});
    EXPECT_TRUE(game->icons[1]->isVisible());
}

TEST(HouseSpray, BurstsAddUpAndLiftingStopsAtOnce) {
    Stage s("ph7_House_Save", houseDraws());
    s.stepTo(kFirstTick);
    auto* game = s.game<ph7_House_Save>();
    const eng::Vec2 p = onFire(game, 6);
    s.downAt(p);
    s.stepTo(s.h.frame() + 9);
    s.upAt(p);
    EXPECT_EQ(game->windows[5].spray_count, 9u);
    s.stepTo(s.h.frame() + 30);
    EXPECT_EQ(game->windows[5].spray_count, 9u);
    s.downAt(p);
    // The bursts add up: 9 + 11 = 20, exactly enough to put the fire out.
    s.stepTo(s.h.frame() + 11);
    EXPECT_EQ(game->windows[5].spray_count, house::kOut);
}

TEST(HousePopUps, ARoomRisesStaysAndSinksAndItsEndStopsTheSpray) {
    Stage s("ph7_House_Save", houseDraws(0));
    auto* game = s.game<ph7_House_Save>();
    // Stopping just short of 7.5 s lets the new script be set before the coins are drawn. Set
    // earlier, its draws could be used up by something else.
    s.stepTo(at(7.4));
    // up_House at 7.5 s: window 1's coin fails, window 2's succeeds; waits of 0.1 s and 6.5 s.
    std::vector<uint32_t> draws = {0, 1, 0, 0};
    auto rest = zeros(3000);
    draws.insert(draws.end(), rest.begin(), rest.end());
    eng::Random::shared().script(draws);
    s.stepTo(at(7.5));
    EXPECT_EQ(game->windows[1].busy, 1);
    EXPECT_EQ(s.effectFrames("Home entry.mp3"), std::vector<uint64_t>{at(7.5)});
    // The wait of 0.1 s and the rise of 0.5 s have passed, with two frames to spare, so the room
    // stands at its full height.
    s.stepTo(at(7.5) + at(0.1) + at(0.5) + 2);
    EXPECT_FLOAT_EQ(game->windows[1].front->getScaleX(), 0.6f);
    EXPECT_NEAR(game->windows[1].front->getPositionY(), 545 + 70, 0.01);
    // Spray window 6 just before window 2's room has sunk: its end stops the spray.
    const uint64_t sunk = at(7.5) + at(0.1) + at(0.5) + at(6.5) + at(0.5);
    const eng::Vec2 p = onFire(game, 6);
    // The spray starts 12 frames before the room has sunk. Left running, it would reach 20 eight
    // frames after that moment, well before the next check.
    s.stepTo(sunk - 12);
    s.downAt(p);
    s.stepTo(sunk + 20);
    EXPECT_EQ(game->windows[1].busy, 0);
    EXPECT_FLOAT_EQ(game->windows[1].front->getScaleX(), 0);
    EXPECT_EQ(s.effectFrames("Home exit.mp3").size(), 1u);
    const unsigned after = game->windows[5].spray_count;
    EXPECT_LT(after, house::kOut) << "the finger rested; the room's end stopped the spray";
    s.stepTo(s.h.frame() + 30);
    EXPECT_EQ(game->windows[5].spray_count, after);
    s.moveTo({p.x + 1, p.y});
    // Twenty frames are a whole fire's worth, so they are enough whatever the count was when the
    // spray stopped.
    s.stepTo(s.h.frame() + 20);
    EXPECT_EQ(game->windows[5].spray_count, house::kOut) << "the next move starts it again";
}

TEST(HousePopUps, AWindowWhoseFireIsOutGetsNoMoreRooms) {
    Stage s("ph7_House_Save", houseDraws(0));
    auto* game = s.game<ph7_House_Save>();
    // Both signs of a fire that is out are set by hand, the count here and the scale on the next
    // line.
    game->windows[0].spray_count = house::kOut;
    game->windows[0].fire->setScale(0);
    s.stepTo(at(7.4));
    // The first draw is a winning coin. If window 1 still took part, it would use that coin and
    // get the room itself.
    std::vector<uint32_t> draws = {1, 0, 0};
    auto rest = zeros(3000);
    draws.insert(draws.end(), rest.begin(), rest.end());
    eng::Random::shared().script(draws);
    s.stepTo(at(7.5));
    EXPECT_EQ(game->windows[0].busy, 0);
    EXPECT_EQ(game->windows[1].busy, 1) << "the first coin went to window 2";
}

TEST(HouseSplash, OnlyBottomRowPeopleAndOncePerPopUp) {
    // Window 5 is in the bottom row and gives one voice; windows 1 and 3 give none.
    const struct {
        int window;
        float scale;
        size_t voices;
    } rows[] = {{5, 0.57f, 1}, {1, 0.3f, 0}, {3, 0.36f, 0}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.window);
        Stage s("ph7_House_Save", houseDraws());
        s.stepTo(kFirstTick);
        auto* game = s.game<ph7_House_Save>();
        auto& w = game->windows[row.window - 1];
        // The pop-up is staged by hand: window marked busy, person at its raised size and place.
        // No random draw has to bring it about.
        w.busy = 1;
        w.person->setScale(row.scale);
        w.person->setPosition(house::kWindowPlaces[row.window - 1].personUp);
        const eng::Vec2 p = w.person->getPosition() + eng::Vec2(0, 20);
        s.downAt(p);
        s.stepTo(s.h.frame() + 10);
        // The finger moves on while still over the person. A second voice for the same pop-up
        // would make the count 2.
        s.moveTo({p.x + 2, p.y});
        s.stepTo(s.h.frame() + 10);
        s.upAt(p);
        EXPECT_EQ(s.count("WATER ON CHARACTER.mp3"), row.voices);
    }
}

}  // namespace
