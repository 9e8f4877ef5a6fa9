// The bucket game: the fill step frame by frame, which bucket the jet fills,
// the conveyors and the belt sound by layout, the icons and a full rider.
#include <gtest/gtest.h>

#include "tests/levels/training/timed_fixture.h"

namespace {

using namespace timed_test;

// These tests hold a finger on a bucket for a counted number of frames and check what the jet has
// done. A stage is built with the draws for one conveyor layout and stepped to the first tick;
// from then on a held finger adds one to the hit bucket's fill_count per frame, and 90 is full.
// Filling a bucket sets off its duck, its board and an icon, and a full set of riders stops the
// belt sound. Buckets are numbered from 1 in current_bucket and in the rows but indexed from 0 in
// the array, so bucket 2 is buckets[1]. Some tests write fill counts or move hit areas by hand to
// reach a state quickly.
const eng::Vec2 kBucket2{501, 590};

TEST(BucketFill, WaterPicturesByFrameAndFullOnThe90th) {
    Stage s("Ph7_Fill_Bucket", bucketBuildDraws(3));
    s.stepTo(kFirstTick);
    auto* game = s.game<Ph7_Fill_Bucket>();
    auto& b = game->buckets[1];
    s.downAt(kBucket2);
    const uint64_t touched = s.h.frame();
    // The rows sit on both sides of the changes at 10, 30, 60 and 90 frames. They must stay in
    // rising order, because the stage is stepped forward from one to the next. At 9 frames the
    // first picture is already set but still hidden.
    const struct {
        uint64_t frames;
        bool visible;
        const char* picture;
    } rows[] = {{9, false, "ph7_l1_Water1.png"}, {10, true, "ph7_l1_Water1.png"}, {29, true, "ph7_l1_Water1.png"},
                {30, true, "ph7_l1_Water2.png"}, {59, true, "ph7_l1_Water2.png"}, {60, true, "ph7_l1_Water3.png"},
                {89, true, "ph7_l1_Water3.png"}, {90, true, "ph7_l1_Water4.png"}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.frames);
        s.stepTo(touched + row.frames);
        EXPECT_EQ(b.water->isVisible(), row.visible);
        EXPECT_EQ(b.water->getTexture()->name(), row.picture);
    }
    EXPECT_EQ(b.fill_count, bucket::kFull);
    // Comparing the whole list shows that the duck sounds once, on the very frame the bucket
    // becomes full.
    EXPECT_EQ(s.effectFrames("Duck toy.mp3"), std::vector<uint64_t>{touched + 90});
    EXPECT_TRUE(b.board->isVisible());
    EXPECT_TRUE(b.duck->isVisible());
}

TEST(BucketFill, TwoBurstsAddUpAndLiftingStops) {
    Stage s("Ph7_Fill_Bucket", bucketBuildDraws(3));
    s.stepTo(kFirstTick);
    auto& b = s.game<Ph7_Fill_Bucket>()->buckets[1];
    s.downAt(kBucket2);
    s.stepTo(s.h.frame() + 44);
    s.upAt(kBucket2);  // the 45th frame: the release comes before the fill step
    const unsigned first = b.fill_count;
    EXPECT_EQ(first, 44u);
    s.stepTo(s.h.frame() + 30);
    EXPECT_EQ(b.fill_count, first) << "nothing fills without the finger";
    s.downAt(kBucket2);
    // The bursts add up to 44 + 46 = 90, exactly the full count. If lifting the finger reset the
    // bucket, it would hold 46 here.
    s.stepTo(s.h.frame() + 46);
    EXPECT_EQ(b.fill_count, bucket::kFull);
}

TEST(BucketFill, MovingOffStopsAndOntoAnotherMovesTheFilling) {
    Stage s("Ph7_Fill_Bucket", bucketBuildDraws(3));
    s.stepTo(kFirstTick);
    auto* game = s.game<Ph7_Fill_Bucket>();
    s.downAt(kBucket2);
    s.stepTo(s.h.frame() + 20);
    // This point is on no bucket, so the count stays at 20 although the finger is still down.
    s.moveTo({650, 150});
    s.stepTo(s.h.frame() + 20);
    EXPECT_EQ(game->buckets[1].fill_count, 20u);
    s.moveTo({809, 590});
    s.stepTo(s.h.frame() + 20);
    // current_bucket counts from 1, so 3 here is buckets[2] on the next line.
    EXPECT_EQ(game->current_bucket, 3);
    EXPECT_EQ(game->buckets[2].fill_count, 20u);
    EXPECT_EQ(game->buckets[1].fill_count, 20u);
}

TEST(BucketFill, TheLowerNumberedOfTwoHitBucketsWinsEvenWhenFull) {
    Stage s("Ph7_Fill_Bucket", bucketBuildDraws(3));
    s.stepTo(kFirstTick);
    auto* game = s.game<Ph7_Fill_Bucket>();
    // Bring bucket 3's hit area next to bucket 2's: a marker on both.
    game->buckets[2].hit_area->stopAllActions();
    // The touch at x 530 lies between bucket 2 at 501 and bucket 3 at 560, within reach of both.
    game->buckets[2].hit_area->setPosition(560, 590);
    game->buckets[1].fill_count = bucket::kFull;
    s.downAt({530, 590});
    // A hundred frames are more than the 90 a bucket needs, so any jet passed on to bucket 3 would
    // show clearly.
    s.stepTo(s.h.frame() + 100);
    EXPECT_EQ(game->current_bucket, 2);
    EXPECT_EQ(game->buckets[2].fill_count, 0u) << "the full bucket 2 takes the jet";
}

TEST(BucketIcons, GoInTheOrderBucketsFillNotByNumber) {
    Stage s("Ph7_Fill_Bucket", bucketBuildDraws(3));
    s.stepTo(kFirstTick);
    auto* game = s.game<Ph7_Fill_Bucket>();
    s.downAt({809, 590});  // bucket 3 first
    s.stepTo(s.h.frame() + 90);
    s.upAt({809, 590});
    // The icon goes some time after the bucket is full, so the test waits before looking.
    s.stepTo(s.h.frame() + 70);
    EXPECT_FALSE(game->icons[0]->isVisible()) << "the leftmost icon goes first";
    EXPECT_TRUE(game->icons[1]->isVisible());
    EXPECT_FLOAT_EQ(game->icons[0]->getPositionX(), 360);
}

TEST(BucketBelt, StopsWhenEveryRiderOfTheLayoutIsFull) {
    // One case: the layout, the riders that are already full, the bucket filled by the jet, and
    // whether the belt sound should stop then.
    struct Row {
        int layout;
        std::vector<int> fullFirst;  // filled by hand before the touch
        int touched;                 // then this one fills by the jet
        bool beltStops;
    };
    const Row rows[] = {
        {3, {1}, 5, true},      // riders 1 and 5
        {3, {}, 2, false},      // a non-rider does not stop it
        {1, {1, 5}, 2, false},  // riders 1, 5, 3: 3 still to go
        {1, {1, 5}, 3, true},  {4, {2}, 6, true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.layout * 10 + row.touched);
        Stage s("Ph7_Fill_Bucket", bucketBuildDraws(row.layout));
        auto* game = s.game<Ph7_Fill_Bucket>();
        ASSERT_EQ(game->RollerLayout, row.layout);
        s.stepTo(kFirstTick);
        // Setting the count is enough for the belt's test of full riders. The rows hold bucket
        // numbers, hence the k - 1.
        for (int k : row.fullFirst) game->buckets[k - 1].fill_count = bucket::kFull;
        auto& target = game->buckets[row.touched - 1];
        // The target may be a rider. Its hit area is halted before its place is read, so that a
        // resting finger stays on it for all 90 frames.
        for (auto* part : {target.hit_area}) part->stopAllActions();
        const eng::Vec2 p = target.hit_area->getPosition();
        s.downAt(p);
        s.stepTo(s.h.frame() + 90);
        s.upAt(p);
        ASSERT_EQ(target.fill_count, bucket::kFull);
        // The stop is matched by the id of the belt sound now in use, so stops of other sounds do
        // not count.
        const unsigned belt = game->belt_sound;
        bool stopped = false;
        for (const auto& e : s.h.eventsOf("effect-stop")) stopped = stopped || e.fields["id"] == belt;
        EXPECT_EQ(stopped, row.beltStops);
        const uint64_t now = s.h.frame();
        // The wait is just longer than the 10 s timer, so a belt that still runs must have sounded
        // again after now.
        s.stepTo(now + at(10.1));
        const auto belts = s.effectFrames("belt machine.mp3");
        EXPECT_EQ(belts.back() > now, !row.beltStops) << "the 10 s belt timer";
    }
}

TEST(BucketRiders, AFullRiderStandsWhereItsShuttleTookIt) {
    Stage s("Ph7_Fill_Bucket", bucketBuildDraws(3));  // riders 1 and 5
    auto* game = s.game<Ph7_Fill_Bucket>();
    // Thirty frames let bucket 1 leave its start at x 210, so the check below can tell a rider
    // from a bucket standing still.
    s.stepTo(kFirstTick + 30);
    auto& b = game->buckets[0];
    const eng::Vec2 p = b.hit_area->getPosition();
    EXPECT_NE(p.x, 210) << "bucket 1 rides";
    s.downAt(p);
    s.stepTo(s.h.frame() + 90);
    s.upAt(p);
    ASSERT_EQ(b.fill_count, bucket::kFull);
    // The place is read once the bucket is full. All its parts must still have this x 60 frames
    // later, although the hit area moves on.
    const float x = b.back->getPositionX();
    s.stepTo(s.h.frame() + 60);
    EXPECT_FLOAT_EQ(b.back->getPositionX(), x);
    EXPECT_FLOAT_EQ(b.front->getPositionX(), x);
    EXPECT_FLOAT_EQ(b.duck->getPositionX(), x);
    EXPECT_FLOAT_EQ(b.board->getPositionX(), x);
    EXPECT_FLOAT_EQ(b.water->getPosition().y, 550);
    // Rollers share the buckets' indexes: 0 belongs to the full rider 1, 4 to rider 5, and 1 to
    // bucket 2, which does not ride in this layout.
    EXPECT_EQ(game->rollers[0].wheel_a->numberOfRunningActions(), 0u);
    EXPECT_GT(b.hit_area->numberOfRunningActions(), 0u) << "its hit area keeps shuttling";
    EXPECT_GT(game->rollers[4].wheel_a->numberOfRunningActions(), 0u) << "the other rider goes on";
    EXPECT_FALSE(game->rollers[1].wheel_a->isVisible()) << "non-riders' rollers stay hidden";
}

TEST(BucketRiders, ShuttlesRunTheirSpans) {
    // Layout 2: riders 4, 2, 6 starting at 0, 0.5 and 1.5 s; each travels 100 units and back in 4 s.
    Stage s("Ph7_Fill_Bucket", bucketBuildDraws(2));
    auto* game = s.game<Ph7_Fill_Bucket>();
    EXPECT_FLOAT_EQ(game->buckets[1].back->getPositionX(), 451);
    // The extremes start far outside the screen, so the first frame replaces them.
    float lo[6] = {1e9, 1e9, 1e9, 1e9, 1e9, 1e9}, hi[6] = {-1e9, -1e9, -1e9, -1e9, -1e9, -1e9};
    // Eight seconds are enough for the last rider, which starts at 1.5 s and is back at 5.5 s.
    for (int f = 0; f < 60 * 8; ++f) {
        s.h.step();
        for (int k = 0; k < 6; ++k) {
            const float x = game->buckets[k].back->getPositionX();
            lo[k] = std::min(lo[k], x);
            hi[k] = std::max(hi[k], x);
        }
    }
    const float starts[6] = {210, 451, 809, 160, 510, 760};
    const bool rides[6] = {false, true, false, true, false, true};
    for (int k = 0; k < 6; ++k) {
        SCOPED_TRACE(k + 1);
        EXPECT_NEAR(lo[k], starts[k], 0.5);
        // Rider 2 should reach 451 + 100 = 551, while bucket 1 stays at 210. A rider covers about
        // 0.83 units a frame, 100 in 120 frames, so its turning point can fall between two
        // samples; hence the wider tolerance.
        EXPECT_NEAR(hi[k], starts[k] + (rides[k] ? 100 : 0), 1.5);
    }
}

}  // namespace
