/*
 * Plays the fire-fighter and truck scenes around a road-clearing task by running engine actions
 * and skeleton animations on nodes held by the level. The walk and the clap each schedule their
 * own follow-up pose, while the other scenes start when the level calls them. buildTruck creates
 * the layers and tyres that startTruckEngine and driveTruckOff use without a null check, so it
 * must run first. The fire-fighter, tree and breathing methods do nothing while their node is
 * null. The chosen character, which_fireman, decides both the skeleton files and the front-view
 * animation names.
 */
#include "game/levels/road/road_fireman_kit.h"

#include <cstdio>
#include <vector>

#include "engine/actions/actions.h"
#include "game/app/character_globals.h"
#include "game/kit/gx_actions.h"
#include "game/levels/road/road_decor_data.h"

namespace {

const eng::Vec2 kWalkTo{695, 350};
const eng::Vec2 kWalkBackTo{430, 348};
constexpr float kWalkSeconds = 3.5f;
// A little longer than the 3.5 s walk, so the figure has arrived before the walking animation is
// replaced.
constexpr float kCrossAfter = 3.7f;
constexpr float kIdleAfterClap = 1.4f;
constexpr float kBreathDrop = 0.7f;
constexpr float kBreathHalf = 0.2f;

const eng::Vec2 kIrisAt{512, 386};
constexpr float kIrisOpenScale = 17;
constexpr float kIrisHalf = 0.4f;
constexpr float kIrisClosed = 0.1f;
const eng::Vec2 kIrisParked{1000000, 1000000};

// Builds the name from the character chosen at the time of the call: for character 2, "Side" and
// "json" give "Character_2_Side.json".
std::string skeletonFile(const char* view, const char* extension) {
    char name[64];
    std::snprintf(name, sizeof name, "Character_%d_%s.%s", which_fireman, view, extension);
    return name;
}

// One pass through the 16 numbered pictures; at 0.2 s a frame it takes 3.2 s. The callers repeat
// it for ever.
eng::Animate* treeAnimation(float frameSeconds) {
    std::vector<std::string> files;
    for (int i = 1; i <= RoadClearingLevel::kTreeFrames; ++i) {
        files.push_back("Tree_Animation (" + std::to_string(i) + ").png");
    }
    return eng::Animate::create(eng::Animation::createWithFiles(files, frameSeconds));
}

}  // namespace

// Spelling and capitals differ between the characters and the names are handed to the skeleton as
// they stand, so do not unify them here without changing the skeleton data.
FrontFiremanAnimations frontFiremanAnimations(int whichFireman) {
    switch (whichFireman) {
        case 1:
            return {"clapping_2", "idle"};
        case 2:
            return {"Claping_2", "Idle"};
        case 3:
            return {"Clapping_2", "Idle"};
        case 4:
            return {"Claping_2", "idle"};
        default:
            return {};
    }
}

eng::SkeletonNode* RoadClearingLevel::makeSideFireman() {
    return eng::SkeletonNode::create(skeletonFile("Side", "json"), skeletonFile("Side", "atlas"), 1);
}

eng::SkeletonNode* RoadClearingLevel::makeFrontFireman() {
    return eng::SkeletonNode::create(skeletonFile("Front", "json"), skeletonFile("Front", "atlas"), 1);
}

void RoadClearingLevel::Char_Walk_Step(float) {
    if (!side_fireman) return;
    side_fireman->clearTracks();
    side_fireman->setAnimation(kSkeletonTrack, kSideWalk, true);
    side_fireman->runAction(eng::Sequence::create({eng::Show::create(), eng::MoveTo::create(kWalkSeconds, kWalkTo)}));
    scheduleOnce(&RoadClearingLevel::Char_Engry, kCrossAfter);
}

void RoadClearingLevel::Char_Engry(float) {
    if (!side_fireman) return;
    side_fireman->clearTracks();
    side_fireman->setAnimation(kSkeletonTrack, kSideCross, true);
}

// The figure is shown for the way back and hidden on arrival. No pose is scheduled afterwards, so
// the walk animation stays set on the hidden node.
void RoadClearingLevel::Char_Go_Back(float) {
    if (!side_fireman) return;
    side_fireman->clearTracks();
    side_fireman->setAnimation(kSkeletonTrack, kSideWalk, true);
    side_fireman->runAction(
        eng::Sequence::create({eng::DelayTime::create(0), eng::Show::create(),
                               eng::MoveTo::create(kWalkSeconds, kWalkBackTo), eng::Hide::create()}));
}

void RoadClearingLevel::Char_Front_Clapping(float) {
    if (!front_fireman) return;
    front_fireman->clearTracks();
    const std::string clap = frontFiremanAnimations(which_fireman).clap;
    // The clap loops, so it lasts until Char_Front_Idel clears the track 1.4 s later. An unknown
    // character has an empty name and is left without an animation.
    if (!clap.empty()) front_fireman->addAnimation(kSkeletonTrack, clap, true, 0);
    scheduleOnce(&RoadClearingLevel::Char_Front_Idel, kIdleAfterClap);
}

void RoadClearingLevel::Char_Front_Idel(float) {
    if (!front_fireman) return;
    front_fireman->clearTracks();
    const std::string idle = frontFiremanAnimations(which_fireman).idle;
    if (!idle.empty()) front_fireman->addAnimation(kSkeletonTrack, idle, true, 0);
}

void RoadClearingLevel::Clap_Sound(float) {
    runAction(eng::Repeat::create(
        eng::Sequence::create({eng::DelayTime::create(0), GxSoundAction::create(kClapSound, kClapSeconds)}), kClaps));
}

// One breath: down 0.7 and up again in 0.4 s. The two moves cancel out, so repeated breaths do not
// shift the body.
void RoadClearingLevel::Truck_Breathing(float) {
    if (!body_layer) return;
    body_layer->runAction(eng::Sequence::create(
        {eng::MoveBy::create(kBreathHalf, {0, -kBreathDrop}), eng::MoveBy::create(kBreathHalf, {0, kBreathDrop})}));
}

// Only stops new breaths; one already under way finishes and brings the body back to its height.
void RoadClearingLevel::Stop_Breathing(float) { unschedule(&RoadClearingLevel::Truck_Breathing); }

void RoadClearingLevel::Start_Tree_Animation() {
    if (side_tree) side_tree->runAction(eng::RepeatForever::create(treeAnimation(kit_values.sideTreeFrameSeconds)));
}

void RoadClearingLevel::Start_Tree_FrontView_Animation() {
    if (front_tree) front_tree->runAction(eng::RepeatForever::create(treeAnimation(kit_values.frontTreeFrameSeconds)));
}

// Each call adds a new sprite on top of the level. The caller has to swap the views during the
// short closed phase, or the change is seen.
eng::Sprite* RoadClearingLevel::RoadIris(bool park) {
    eng::Sprite* iris = eng::Sprite::create(kIrisPicture);
    iris->setPosition(kIrisAt);
    iris->setScale(kIrisOpenScale);
    addChild(iris, kIrisZ);
    std::vector<eng::FiniteTimeAction*> steps = {eng::ScaleTo::create(kIrisHalf, 1),
                                                 eng::DelayTime::create(kIrisClosed),
                                                 eng::ScaleTo::create(kIrisHalf, kIrisOpenScale)};
    // Without parking, the iris stays in place at its open scale, still a child of the level.
    if (park) steps.push_back(eng::Place::create(kIrisParked));
    iris->runAction(eng::Sequence::create(steps));
    return iris;
}

eng::LayerColor* RoadClearingLevel::clearLayer() {
    return eng::LayerColor::create(eng::Color4B{0, 0, 0, 0}, 1024, 768);
}

void RoadClearingLevel::buildTruck() {
    truck_layer = clearLayer();
    truck_layer->setPosition(-700, 0);
    addChild(truck_layer, 1);

    eng::LayerColor* body = clearLayer();
    body->setPosition(0, 0);
    // The anchor is the point the body tilts around in the arrival dip below.
    body->setAnchorPoint({0.3f, 0.4f});
    truck_layer->addChild(body, 0);
    body_layer = body;
    for (const DecorSprite& row : road_decor::kTruckBody) {
        eng::Sprite* part = eng::Sprite::create(row.picture);
        part->setPosition(row.at);
        part->setScale(row.scale);
        body->addChild(part, row.z);
        // Only the bell's row gets a further child; for the other parts the loop ends here.
        if (std::string(row.picture) != "Ph5_Bell1.png") continue;
        // The second bell swings behind the first.
        const eng::Size size = part->getContentSize();
        eng::Sprite* clapper = eng::Sprite::create("Ph5_Bell2.png");
        // The position is in the bell's own space: its centre, 25 units lower.
        clapper->setPosition(size.width / 2, size.height / 2 - 25);
        part->addChild(clapper, -1);
        clapper->runAction(eng::RepeatForever::create(eng::Sequence::create(
            {eng::DelayTime::create(0.2), eng::MoveBy::create(0.3, {-3, 0}), eng::MoveBy::create(0.3, {3, 0})})));
    }

    tyre_layer = clearLayer();
    truck_layer->addChild(tyre_layer, 0);
    // The data must hold a position for each of the two tyres, since the loop runs over the array
    // and not over kTyres.
    for (size_t i = 0; i < tyres.size(); ++i) {
        tyres[i] = eng::Sprite::create("Ph5_Tyre_1.png");
        tyres[i]->setPosition(road_decor::kTyres[i]);
        tyre_layer->addChild(tyres[i], 0);
    }

    // Arrival: drive in, the tyres turning, and dip as the truck stops.
    truck_layer->runAction(eng::MoveTo::create(3.2, {0, 0}));
    for (eng::Sprite* tyre : tyres) tyre->runAction(eng::RotateBy::create(3.2, 360));
    // The dip begins at 3.1 s, just before the 3.2 s drive ends, and is over at 3.9 s. The tyres
    // sit in their own layer, so they stay level while the body tilts.
    body_layer->runAction(eng::Sequence::create(
        {eng::DelayTime::create(3.1),
         eng::Spawn::create(
             {eng::Sequence::create({eng::RotateTo::create(0.3, 2), eng::RotateTo::create(0.5, 0)}),
              eng::Sequence::create({eng::MoveBy::create(0.3, {0, -10}), eng::MoveBy::create(0.5, {0, 10})})})}));
}

// The 3.2 s wait equals the drive-in time of buildTruck, so call both at the same moment for the
// shaking to start as the truck stops.
void RoadClearingLevel::startTruckEngine() {
    body_layer->runAction(eng::Sequence::create({eng::DelayTime::create(3.2), eng::MoveBy::create(0.1, {-5, 0}),
                                                 eng::MoveBy::create(0.1, {5, 0}), eng::MoveBy::create(0.1, {-5, 0}),
                                                 eng::MoveBy::create(0.1, {5, 0}), eng::MoveBy::create(0.1, {-5, 0})}));
}

void RoadClearingLevel::driveTruckOff(float after, float truckAfter) {
    // A negative value means the truck leaves with the tyres. With 2 and 3 given, the tyres turn
    // from 2 s and the truck moves from 3 s to 9.5 s.
    if (truckAfter < 0) truckAfter = after;
    truck_layer->runAction(
        eng::Sequence::create({eng::DelayTime::create(truckAfter), eng::MoveBy::create(6.5, {1800, 0})}));
    for (eng::Sprite* tyre : tyres) {
        // An endless action has no end for a sequence to wait on, so the sequence only waits and
        // then a callback starts the turning on the tyre.
        tyre->runAction(eng::Sequence::create({eng::DelayTime::create(after), eng::CallFuncN::create([](eng::Node* n) {
                                                   n->runAction(
                                                       eng::RepeatForever::create(eng::RotateBy::create(4, 360)));
                                               })}));
    }
}
