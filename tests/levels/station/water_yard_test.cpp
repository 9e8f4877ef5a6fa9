// The water level's yard: what is built at start, the truck's arrival, the
// source that answers only from 17 s on and only once, the iris to the
// close-up, and the butterflies' targets drawn once.
#include <gtest/gtest.h>

#include "engine/media/skeleton.h"
#include "game/kit/level_globals.h"
#include "game/kit/particle_setup.h"
#include "tests/levels/station/water_fixture.h"

namespace water_test {
namespace {

// Each test builds a fresh level through WaterStage, runs the clock to a chosen second, sends
// touches and then reads the level's own nodes together with the recorded sound events. Time is
// what ties the tests together: the truck drives in first, the source in the yard starts answering
// at 17 s, and a tap on it starts the iris that brings down the close-up layer. A tap sent before
// that second is ignored, so a test that needs the close-up must step past 17 s first. The
// butterfly test hands its random draws to the constructor, because the targets are drawn while
// the level is being built.
TEST(WaterYard, OpensWithItsFrameValues) {
    WaterStage s;
    ph2_waterfilling* level = s.level();
    ASSERT_NE(level, nullptr);
    EXPECT_EQ(which_level, 22);
    EXPECT_EQ(level->settingPanel()->getZOrder(), 10000);
    EXPECT_EQ(level->particleLayer()->getZOrder(), 25151515);
    EXPECT_EQ(Partcle_ph2, level->particleLayer());
    ASSERT_NE(hint_ph2, nullptr);
    ASSERT_NE(hint_ph22, nullptr);
    EXPECT_EQ(hint_ph2->getZOrder(), 25151515);
    EXPECT_EQ(level->nextMenu()->getPosition(), eng::Vec2(978, 710));
    EXPECT_EQ(level->backMenu()->getPosition(), eng::Vec2(160, 707));
    EXPECT_EQ(level->nextMenu()->getZOrder(), 500);
    EXPECT_EQ(level->lockNode(), level->yard_background);
    EXPECT_TRUE(level->isTouchEnabled());
    EXPECT_EQ(level->tap_layer->getPosition(), eng::Vec2(0, 768)) << "the close-up waits above the screen";
    // Scale 17 is the open iris. The iris test sees it shrink to 1 when shut and return to 17.
    EXPECT_FLOAT_EQ(level->iris_sprite->getScale(), 17);
    EXPECT_EQ(level->iris_sprite->getZOrder(), 1000000);
    // The whole list is compared, so an extra opening sound or a changed order fails too.
    EXPECT_EQ(s.effectFiles(),
              (std::vector<std::string>{"fire truck come & stop NEW.mp3", "TIME TO FILL WATER IN THE VAN.mp3"}));
}

TEST(WaterYard, TheTruckArrivesAndTheArrivalSoundStopsAfterEighteenSeconds) {
    WaterStage s;
    ph2_waterfilling* level = s.level();
    // The id of this one playing is kept so that stops of other sounds are not counted below. The
    // at(0) throws, and so fails the test, if the sound was not played.
    const unsigned arrival =
        s.h.eventsWith("effect", "file", "fire truck come & stop NEW.mp3").at(0).fields.value("id", 0u);
    s.toSecond(10.05);
    EXPECT_NEAR(level->truck_layer->getPositionX(), 200, 1);
    s.toSecond(16.1);
    EXPECT_NEAR(level->truck_layer->getPositionX(), 128, 0.01);
    EXPECT_GT(level->thought_cloud->getScale(), 0) << "the cloud grows from 16 s";
    // Running to 19 s leaves a second after the expected stop, in which a repeated stop would show
    // up as a second entry.
    s.toSecond(19);
    std::vector<uint64_t> stops;
    for (const auto& e : s.h.eventsOf("effect-stop")) {
        if (e.fields.value("id", 0u) == arrival) stops.push_back(e.frame);
    }
    EXPECT_EQ(stops, std::vector<uint64_t>{framesIn(18)});
}

TEST(WaterYard, TheSourceAnswersOnlyFromSeventeenSecondsAndOnlyOnce) {
    WaterStage s;
    ph2_waterfilling* level = s.level();
    // The two taps at 16.8 s and 17.1 s bracket the moment the source starts to answer.
    s.toSecond(16.8);
    s.h.tap(kYardSource.x, kYardSource.y);
    EXPECT_EQ(s.effectCount("tap button.mp3"), 0u) << "its z-order is still 0";
    EXPECT_EQ(level->yard_source->getOpacity(), 255);
    s.toSecond(17.1);
    s.h.tap(kYardSource.x, kYardSource.y);
    EXPECT_EQ(s.effectCount("tap button.mp3"), 1u);
    // Opacity serves as a mark that the eye cannot see: 255 is untouched, 254 is taken.
    EXPECT_EQ(level->yard_source->getOpacity(), 254);
    EXPECT_FALSE(level->isTouchEnabled());
    // Touch is off while the iris runs. Without this wait the next tap would be dropped for that
    // reason, and the source's z-order would not be tested.
    s.h.stepSeconds(2.5);
    EXPECT_TRUE(level->isTouchEnabled());
    s.h.tap(kYardSource.x, kYardSource.y);
    EXPECT_EQ(s.effectCount("tap button.mp3"), 1u) << "its z-order is back at 0";
}

TEST(WaterYard, TheIrisClosesSwapsTheScreensWhileShutAndOpensAgain) {
    WaterStage s;
    ph2_waterfilling* level = s.level();
    s.toSecond(17.1);
    // Press and lift are sent separately so that t is the frame of the press, from which the iris
    // times are counted.
    s.h.down(0, kYardSource.x, kYardSource.y);
    const uint64_t t = s.h.frame();
    s.h.up(0, kYardSource.x, kYardSource.y);
    // One frame before the 1 s mark the close-up is still parked, and one frame after it is in
    // place, so the swap falls while the iris is shut.
    s.h.session().runUntil(t + framesIn(1) - 1);
    EXPECT_EQ(level->tap_layer->getPosition(), eng::Vec2(0, 768));
    s.h.session().runUntil(t + framesIn(1) + 1);
    EXPECT_EQ(level->tap_layer->getPosition(), eng::Vec2(0, 0));
    EXPECT_FLOAT_EQ(level->iris_sprite->getScale(), 1);
    // The yard's cloud outlives the swap and is found hidden once the iris has opened again.
    EXPECT_TRUE(level->thought_cloud->isVisible());
    s.h.session().runUntil(t + framesIn(2.5) + 1);
    EXPECT_FALSE(level->thought_cloud->isVisible());
    EXPECT_FLOAT_EQ(level->iris_sprite->getScale(), 17);
    EXPECT_EQ(level->ring_hint->ring_sprite->getOpacity(), 0) << "the source's ring is gone";
}

// Every close-up target tested while the yard shows, after 17 s: none acts.
TEST(WaterYard, TapsOnCloseUpPlacesDoNothingWhileTheYardShows) {
    WaterStage s;
    ph2_waterfilling* level = s.level();
    // By 17.5 s the source is live, so the silence below is not just the yard's early deafness.
    s.toSecond(17.5);
    const eng::Vec2 places[] = {kUpperStart, kLowerStart, kNewValveRest, kDoor,          kCapOn,    kHose,
                                kHoseEnd,    kCapDown,    kDoorOpen,     kOldValveAside, {191, 505}};
    for (eng::Vec2 p : places) {
        SCOPED_TRACE(::testing::Message() << p.x << ", " << p.y);
        s.h.down(0, p.x, p.y);
        EXPECT_EQ(level->DragStep, 0);
        // A full press, drag and lift is sent, since a target could react to the move or the lift
        // and not to the press.
        s.h.move(0, p.x, p.y - 60);
        s.h.up(0, p.x, p.y - 60);
    }
    EXPECT_TRUE(s.h.eventsOf("effect").size() == 2u) << "only the opening sounds";
    // An opacity other than 255 would show that a target had been marked as taken.
    for (eng::Sprite* marked :
         {level->old_valve, level->new_valve, level->tank_door, level->tank_cap, level->hose, level->water_meter}) {
        EXPECT_EQ(marked->getOpacity(), 255);
    }
}

// Returns the skeleton nodes in child order, and the butterfly test relies on that order for its
// indexes. Another skeleton added to this layer would shift them and change the count of six.
std::vector<eng::SkeletonNode*> closeUpButterflies(ph2_waterfilling* level) {
    std::vector<eng::SkeletonNode*> found;
    for (eng::Node* n : level->tap_layer->getChildren()) {
        if (auto* b = dynamic_cast<eng::SkeletonNode*>(n)) found.push_back(b);
    }
    return found;
}

TEST(WaterYard, TheWanderingButterfliesDrawTheirTargetsOnceAtStart) {
    // The draws split as 10, 20, 30 for the first wanderer, 1, 2 for the second and 3, 4 for the
    // third.
    WaterStage s({10, 20, 30, 1, 2, 3, 4});
    EXPECT_EQ(eng::Random::shared().scriptedLeft(), 0u) << "seven draws at start";
    ph2_waterfilling* level = s.level();
    const std::vector<eng::SkeletonNode*> flies = closeUpButterflies(level);
    ASSERT_EQ(flies.size(), 6u);
    EXPECT_FLOAT_EQ(flies[0]->getTimeScale(), 0.5f);
    EXPECT_FLOAT_EQ(flies[0]->getScale(), 0.15f);
    // x, y, then the turn, in table order.
    const struct {
        size_t index;
        eng::Vec2 out;
        // For butterfly 3 the draws give x 411 + 10 = 421, y 391 + 20 = 411 and a turn of 30 + 50
        // = 80. A turn of 0 means that the rotation is not checked.
        float turn;
    } wanderers[] = {{3, {411 + 10, 391 + 20}, 30 + 50}, {4, {411 + 1, 391 + 2}, 0}, {5, {469 + 3, 500 + 4}, 0}};
    // The same spot must be found at both times. New targets drawn for a later flight would put
    // the butterflies elsewhere at 24 s.
    for (double at : {8.0, 24.0}) {
        s.toSecond(at);
        for (const auto& w : wanderers) {
            SCOPED_TRACE(::testing::Message() << at << " s, butterfly " << w.index);
            EXPECT_NEAR(flies[w.index]->getPositionX(), w.out.x, 0.5);
            EXPECT_NEAR(flies[w.index]->getPositionY(), w.out.y, 0.5);
            if (w.turn != 0) {
                EXPECT_NEAR(flies[w.index]->getRotation(), w.turn, 1);
            }
        }
    }
}

}  // namespace
}  // namespace water_test
