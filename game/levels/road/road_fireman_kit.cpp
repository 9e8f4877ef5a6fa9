#include "game/levels/road/road_fireman_kit.h"

#include <cstdio>
#include <vector>

#include "engine/actions/actions.h"
#include "game/app/character_globals.h"
#include "game/kit/gx_actions.h"

namespace {

const eng::Vec2 kWalkTo{695, 350};
const eng::Vec2 kWalkBackTo{430, 348};
constexpr float kWalkSeconds = 3.5f;
constexpr float kCrossAfter = 3.7f;
constexpr float kIdleAfterClap = 1.4f;
constexpr float kBreathDrop = 0.7f;
constexpr float kBreathHalf = 0.2f;

const eng::Vec2 kIrisAt{512, 386};
constexpr float kIrisOpenScale = 17;
constexpr float kIrisHalf = 0.4f;
constexpr float kIrisClosed = 0.1f;
const eng::Vec2 kIrisParked{1000000, 1000000};

std::string skeletonFile(const char* view, const char* extension) {
    char name[64];
    std::snprintf(name, sizeof name, "Character_%d_%s.%s", which_fireman, view, extension);
    return name;
}

eng::Animate* treeAnimation(float frameSeconds) {
    std::vector<std::string> files;
    for (int i = 1; i <= RoadClearingLevel::kTreeFrames; ++i) {
        files.push_back("Tree_Animation (" + std::to_string(i) + ").png");
    }
    return eng::Animate::create(eng::Animation::createWithFiles(files, frameSeconds));
}

}  // namespace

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

void RoadClearingLevel::Truck_Breathing(float) {
    if (!body_layer) return;
    body_layer->runAction(eng::Sequence::create(
        {eng::MoveBy::create(kBreathHalf, {0, -kBreathDrop}), eng::MoveBy::create(kBreathHalf, {0, kBreathDrop})}));
}

void RoadClearingLevel::Stop_Breathing(float) { unschedule(&RoadClearingLevel::Truck_Breathing); }

void RoadClearingLevel::Start_Tree_Animation() {
    if (side_tree) side_tree->runAction(eng::RepeatForever::create(treeAnimation(kit_values.sideTreeFrameSeconds)));
}

void RoadClearingLevel::Start_Tree_FrontView_Animation() {
    if (front_tree) front_tree->runAction(eng::RepeatForever::create(treeAnimation(kit_values.frontTreeFrameSeconds)));
}

eng::Sprite* RoadClearingLevel::RoadIris(bool park) {
    eng::Sprite* iris = eng::Sprite::create(kIrisPicture);
    iris->setPosition(kIrisAt);
    iris->setScale(kIrisOpenScale);
    addChild(iris, kIrisZ);
    std::vector<eng::FiniteTimeAction*> steps = {eng::ScaleTo::create(kIrisHalf, 1),
                                                 eng::DelayTime::create(kIrisClosed),
                                                 eng::ScaleTo::create(kIrisHalf, kIrisOpenScale)};
    if (park) steps.push_back(eng::Place::create(kIrisParked));
    iris->runAction(eng::Sequence::create(steps));
    return iris;
}
