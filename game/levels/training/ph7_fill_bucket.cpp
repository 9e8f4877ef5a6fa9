/*
 * Runs the bucket game: init builds rollers, hose and buckets, then draws a layout and sets its
 * riders moving. A touch goes to the hose first, and bucketTest then looks for a bucket under the
 * hose's marker and schedules bucket_Fill_Meth for it. That step counts frames in the bucket's
 * fill_count and swaps the water picture until bucketFull takes over. There the rider is stopped,
 * the fill state is marked, and the belt sound and the win are decided. fill_count serves both as
 * the frame counter and as the mark of a full bucket.
 */
#include "game/levels/training/ph7_fill_bucket.h"

#include <cstdio>
#include <string>
#include <vector>

#include "engine/actions/actions.h"
#include "engine/base/random.h"
#include "engine/platform/audio.h"
#include "game/kit/particle_setup.h"

using namespace bucket;

namespace {

// A fresh draw over the full 32-bit range, 0 to 1.
double unitDraw() { return static_cast<double>(eng::Random::shared().next()) / 4294967295.0; }

// Gives 1 to 1.2 s. Each half of a wobble draws its own time, so the buckets drift out of step
// with one another.
float wobbleSeconds() { return static_cast<float>(1 + 0.2 * unitDraw()); }

// An action that runs without end inside a sequence.
eng::ActionInterval* endless(eng::ActionInterval* action) {
    // A very large repeat count stands in for RepeatForever, which a sequence cannot hold. Where
    // no delay comes first, the code below uses RepeatForever directly.
    return eng::Repeat::create(action, eng::Node::kRepeatForever);
}

eng::Sprite* addHidden(eng::Node* parent, const std::string& picture, int z) {
    eng::Sprite* sprite = eng::Sprite::create(picture);
    sprite->setScale(1);
    parent->addChild(sprite, z);
    sprite->setVisible(false);
    return sprite;
}

std::string frameName(const char* format, int n) {
    char name[96];
    std::snprintf(name, sizeof name, format, n);
    return name;
}

}  // namespace

// If openTimedGame fails, nothing of this game is built. The layout is drawn after both build
// steps because startRider reaches into rollers and buckets.
bool Ph7_Fill_Bucket::init() {
    if (!openTimedGame(kTable)) return false;
    current_bucket = 0;
    filled_count = 0;
    buildRollers();
    hose.buildPipeAndJet(this, kHose);
    hose.buildMarker();
    buildBuckets();
    hose.buildHand();
    addClockAndPause();
    armCountdown();
    rand_show_roller();
    closeTimedGame();
    return true;
}

// Builds a roller for all six slots, but leaves them hidden until startRider shows those of the
// chosen layout. The sprites of a slot share z 0, so the order of adding decides what covers what:
// part 1 lies under the wheels, part 3 over everything.
void Ph7_Fill_Bucket::buildRollers() {
    for (int k = 0; k < kBuckets; ++k) {
        icons[k] = eng::Sprite::create(kIconPicture);
        icons[k]->setScale(1);
        addChild(icons[k], 0);
        Roller& r = rollers[k];
        r.frames = addHidden(this, frameName(kDownFrames, 1), 0);
        r.part[0] = addHidden(this, kRollerPart[0], 0);
        r.wheel_a = addHidden(this, kWheelPicture, 0);
        r.wheel_b = addHidden(this, kWheelPicture, 0);
        r.part[1] = addHidden(this, kRollerPart[1], 0);
        r.up_frames = addHidden(this, frameName(kUpFrames, 1), 0);
        r.part[2] = addHidden(this, kRollerPart[2], 0);
    }
    for (int k = 0; k < kBuckets; ++k) {
        icons[k]->setPosition(kIconX + kIconStep * k, kIconY);
        const RollerSlot& slot = kRollerSlots[k];
        Roller& r = rollers[k];
        r.up_frames->setPosition(slot.frames);
        r.frames->setPosition(slot.frames);
        for (eng::Sprite* part : r.part) part->setPosition(slot.parts);
        r.wheel_a->setPosition(slot.wheelA);
        r.wheel_b->setPosition(slot.wheelB);
    }
}

void Ph7_Fill_Bucket::buildBuckets() {
    for (int k = 0; k < kBuckets; ++k) {
        const BucketPlace& place = kBucketPlaces[k];
        // The top row gets z 0 with its fronts at 1, the bottom row z 1 with its fronts at 2.
        // Water and duck share the back's z and so show between the back and front pictures.
        const int row = place.bottomRow ? 1 : 0;
        Bucket& b = buckets[k];
        b.fill_count = 0;

        b.board = eng::Sprite::create(kBoardPicture);
        b.board->setScale(1);
        b.board->setVisible(false);
        const eng::Size board = b.board->getContentSize();
        b.board_label = eng::Label::create(kBoardText, kBoardFont, kBoardFontSize);
        b.board_label->setColor({255, 0, 0});
        b.board_label->setPosition(board.width / 2, board.height / 1.5f);
        b.board->addChild(b.board_label);
        addChild(b.board, row);

        b.back = eng::Sprite::create(kBackPicture);
        b.back->setScale(1);
        addChild(b.back, row);

        b.water = eng::Sprite::create(kWater[0]);
        b.water->setScale(1);
        b.water->setVisible(false);
        const float d1 = wobbleSeconds();
        const float d2 = wobbleSeconds();
        b.water->runAction(eng::RepeatForever::create(
            eng::Sequence::create({eng::ScaleTo::create(d1, 1, kWaterWobble), eng::ScaleTo::create(d2, 1, 1)})));
        addChild(b.water, row);

        b.front = eng::Sprite::create(kFrontPicture);
        b.front->setScale(1);
        addChild(b.front, row + 1);

        // Never shown: it lends its bounding box to bucketTest. The y scale set here is replaced
        // in the second loop, which gives bucket 5 its taller 2.5.
        b.hit_area = eng::Sprite::create(kHitPicture);
        b.hit_area->setScale(place.hitScale.x, 1.5f);
        b.hit_area->setVisible(false);
        addChild(b.hit_area, 100);

        b.duck = eng::Sprite::create(kDuckPicture);
        b.duck->setScale(1);
        // The anchor at the bottom centre makes the duck rock about its base.
        b.duck->setAnchorPoint({0.5f, 0});
        b.duck->setVisible(false);
        // The ducks rock from the start although they are hidden, so one is already in motion when
        // bucketFull shows it. The lag runs from 0.2 s for bucket 1 to 1.2 s for bucket 6, which
        // keeps them out of step.
        b.duck->runAction(eng::Sequence::create(
            {eng::DelayTime::create(kDuckLag * (k + 1)),
             endless(eng::Sequence::create({eng::RotateTo::create(kDuckSeconds, kDuckAngle),
                                            eng::RotateTo::create(kDuckSeconds, -kDuckAngle)}))}));
        addChild(b.duck, row);
    }
    for (int k = 0; k < kBuckets; ++k) {
        const BucketPlace& place = kBucketPlaces[k];
        Bucket& b = buckets[k];
        b.water->setPosition(place.water);
        b.back->setPosition(place.pictures);
        b.front->setPosition(place.pictures);
        b.hit_area->setPosition(place.hitArea);
        b.board->setPosition(place.board);
        b.duck->setPosition(place.duck);
        b.hit_area->setScaleY(place.hitScale.y);
    }
}

// --- conveyors -----------------------------------------------------------------------

void Ph7_Fill_Bucket::rand_show_roller() {
    RollerLayout = eng::Random::shared().rand() % 5 + 1;
    // Played at once because the timer first fires after kBeltEvery, 10 s later.
    belt_sound = eng::AudioEngine::shared().playEffect(kBeltSound, false);
    schedule(&Ph7_Fill_Bucket::roller_sound_meth, kBeltEvery);

    // Each list has 40 pictures: up runs 1 to 20 and back to 1, down runs 20 to 1 and back to 20.
    // At 0.1 s a picture one round takes 4 s, the same as a rider's way out and back (2 + 2 s) and
    // the four wheel turns of 1 s. Change one of these times and the belt no longer reverses
    // together with its bucket.
    std::vector<std::string> up, down;
    for (int n = 1; n <= kRollerFrames; ++n) up.push_back(frameName(kUpFrames, n));
    for (int n = kRollerFrames; n >= 1; --n) up.push_back(frameName(kUpFrames, n));
    for (int n = kRollerFrames; n >= 1; --n) down.push_back(frameName(kDownFrames, n));
    for (int n = 1; n <= kRollerFrames; ++n) down.push_back(frameName(kDownFrames, n));
    eng::Animation* upAnimation = eng::Animation::createWithFiles(up, kRollerFrameSeconds);
    eng::Animation* downAnimation = eng::Animation::createWithFiles(down, kRollerFrameSeconds);

    const std::vector<int>& riders = kRollerLayouts[RollerLayout - 1];
    for (size_t i = 0; i < riders.size(); ++i) {
        startRider(riders[i], riderStartTime(i, riders.size()), upAnimation, downAnimation);
    }
}

// Sets roller k and the bucket on it moving after t seconds. k counts from 1, as in the layouts.
void Ph7_Fill_Bucket::startRider(int k, float t, eng::Animation* up, eng::Animation* down) {
    Roller& r = rollers[k - 1];
    for (eng::Sprite* s : {r.frames, r.part[0], r.wheel_a, r.wheel_b, r.part[1], r.up_frames, r.part[2]}) {
        s->setVisible(true);
    }
    Bucket& b = buckets[k - 1];
    // The start place must be set before the moves run, since MoveBy works from wherever the
    // sprite stands. Buckets 1 and 4 have no entry and start from their build places.
    for (const RiderStart& start : kRiderStarts) {
        if (start.bucket != k) continue;
        b.water->setPosition(start.water);
        b.back->setPosition(start.pictures);
        b.front->setPosition(start.pictures);
        b.hit_area->setPosition(start.hitArea);
    }
    r.up_frames->runAction(eng::Sequence::create({eng::DelayTime::create(t), endless(eng::Animate::create(up))}));
    r.frames->runAction(eng::Sequence::create({eng::DelayTime::create(t), endless(eng::Animate::create(down))}));
    for (eng::Sprite* wheel : {r.wheel_a, r.wheel_b}) {
        wheel->runAction(eng::Sequence::create(
            {eng::DelayTime::create(t + kRiderLag),
             endless(eng::Sequence::create(
                 {eng::RotateBy::create(kWheelTurnSeconds, 360), eng::RotateBy::create(kWheelTurnSeconds, 360),
                  eng::RotateBy::create(kWheelTurnSeconds, -360), eng::RotateBy::create(kWheelTurnSeconds, -360)}))}));
    }
    // The hit area takes the same delay and path as the pictures, so it stays on the bucket. Board
    // and duck do not ride; bucketFull brings them to the bucket's x.
    for (eng::Sprite* part : {b.water, b.back, b.front, b.hit_area}) {
        part->runAction(eng::Sequence::create(
            {eng::DelayTime::create(t + kRiderLag),
             endless(eng::Sequence::create({eng::MoveBy::create(kShuttleSeconds, {kShuttle, 0}),
                                            eng::MoveBy::create(kShuttleSeconds, {-kShuttle, 0})}))}));
    }
}

void Ph7_Fill_Bucket::roller_sound_meth(float) {
    belt_sound = eng::AudioEngine::shared().playEffect(kBeltSound, false);
}

// --- touches -----------------------------------------------------------------------------

void Ph7_Fill_Bucket::gameTouchBegan(eng::Vec2 p) {
    // The hose handles the touch first, so that bucketTest sees the marker as the hose leaves it.
    hose.touchBegan(p);
    bucketTest();
}

void Ph7_Fill_Bucket::gameTouchMoved(eng::Vec2 p) {
    hose.touchMoved(p);
    // Here the hand goes away on a move too, as on a touch down.
    hose.parkHand();
    bucketTest();
}

void Ph7_Fill_Bucket::gameTouchEnded(eng::Vec2) {
    hose.touchEnded();
    unschedule(&Ph7_Fill_Bucket::bucket_Fill_Meth);
}

void Ph7_Fill_Bucket::stopPlay() {
    hose.stopJet();
    unschedule(&Ph7_Fill_Bucket::bucket_Fill_Meth);
}

// Picks the lowest-numbered bucket whose hit area meets the marker and fills it once a frame. With
// no hit, each pass unschedules the step, so filling stops. This runs on touches alone: between
// them the fill step goes on with current_bucket without looking at the marker.
void Ph7_Fill_Bucket::bucketTest() {
    const eng::Rect marker = hose.marker->getBoundingBox();
    for (int k = 1; k <= kBuckets; ++k) {
        if (marker.intersectsRect(buckets[k - 1].hit_area->getBoundingBox())) {
            current_bucket = k;
            unschedule(&Ph7_Fill_Bucket::bucket_Fill_Meth);
            schedule(&Ph7_Fill_Bucket::bucket_Fill_Meth);
            return;
        }
        unschedule(&Ph7_Fill_Bucket::bucket_Fill_Meth);
    }
}

// --- filling ----------------------------------------------------------------------------

void Ph7_Fill_Bucket::bucket_Fill_Meth(float) {
    if (current_bucket < 1 || current_bucket > kBuckets) return;
    Bucket& b = buckets[current_bucket - 1];
    // bucketFull stores 2000 in fill_count, so a full bucket is passed over here and cannot be
    // counted twice.
    if (b.fill_count > kFullMark) return;
    const unsigned n = ++b.fill_count;
    // Frames 1 to 9 change nothing, 10 to 29 show the first water picture, 30 to 59 the second and
    // 60 to 89 the third. Frame 90 ends the filling.
    if (n == kFullAt) {
        bucketFull(current_bucket);
        return;
    }
    const char* picture = nullptr;
    if (n >= kWater3At && n < kFullAt) {
        picture = kWater[2];
    } else if (n >= kWater2At) {
        picture = kWater[1];
    } else if (n >= kWater1At) {
        picture = kWater[0];
    }
    if (picture) {
        b.water->setDisplayImage(picture);
        b.water->setVisible(true);
    }
}

void Ph7_Fill_Bucket::bucketFull(int k) {
    eng::AudioEngine& audio = eng::AudioEngine::shared();
    Bucket& b = buckets[k - 1];
    audio.playEffect(kDuckSound, false);
    // Set before the checks further down, which read fill_count of all buckets and must find this
    // one full. The value has to stay above both kFullMark and kFullRider.
    b.fill_count = kFull;
    unschedule(&Ph7_Fill_Bucket::bucket_Fill_Meth);
    b.water->setDisplayImage(kWater[3]);

    filled_count += 1;
    if (filled_count >= 1 && filled_count <= kBuckets) {
        // Icons go by how many buckets are full, not by which one: the third bucket filled takes
        // the third icon. The jump height is negative, so the icon dips twice and then hides.
        eng::Sprite* icon = icons[filled_count - 1];
        icon->runAction(eng::Sequence::create(
            {eng::JumpBy::create(kIconJumpSeconds, {0, 0}, kIconJumpHeight, kIconJumps), eng::Hide::create()}));
    }

    Roller& r = rollers[k - 1];
    // Halts a rider where it stands. This also ends the wobble the water has had since it was
    // built, so a new, smaller one is started below.
    for (eng::Node* n :
         {static_cast<eng::Node*>(r.up_frames), static_cast<eng::Node*>(r.frames), static_cast<eng::Node*>(r.wheel_a),
          static_cast<eng::Node*>(r.wheel_b), static_cast<eng::Node*>(b.water), static_cast<eng::Node*>(b.back),
          static_cast<eng::Node*>(b.front)}) {
        n->stopAllActions();
    }
    // A rider may have stopped anywhere along its 100-unit path, so x comes from the back picture.
    // The heights stay those of the table.
    const float x = b.back->getPositionX();
    b.board->setVisible(true);
    b.board->setPosition(x, b.board->getPositionY());
    b.board->runAction(eng::JumpBy::create(kBoardJumpSeconds, {0, 0}, kBoardJumpHeight, kBoardJumps));
    b.duck->setVisible(true);
    b.duck->setPosition(x, b.duck->getPositionY());
    b.water->setPosition(x, kBucketPlaces[k - 1].fullWaterY);
    const float d1 = wobbleSeconds();
    const float d2 = wobbleSeconds();
    b.water->runAction(eng::RepeatForever::create(
        eng::Sequence::create({eng::ScaleTo::create(d1, 1, kFullWaterWobble), eng::ScaleTo::create(d2, 1, 1)})));

    // The belt stops once every rider of the layout is full.
    bool ridersFull = true;
    for (int rider : kRollerLayouts[RollerLayout - 1])
        ridersFull = ridersFull && buckets[rider - 1].fill_count > kFullRider;
    if (ridersFull) {
        // Both steps are needed: the timer would start the sound again, and belt_sound holds the
        // playback still running.
        unschedule(&Ph7_Fill_Bucket::roller_sound_meth);
        audio.stopEffect(belt_sound);
    }

    if (eng::Random::shared().rand() & 1) correctAppreciationVocal();

    bool allFull = true;
    for (const Bucket& each : buckets) allFull = allFull && each.fill_count > kFullRider;
    // The win needs all six buckets and at least 1 left on the clock. Otherwise a burst of
    // particles at the duck marks this one bucket.
    if (allFull && clock_value >= 1) {
        gameWon(b.duck->getPosition());
    } else if (partical_layer) {
        partical_layer->ResetParticle(false, b.duck->getPosition(), kBurstDelay);
    }
}
