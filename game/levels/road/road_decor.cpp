/*
 * Turns rows of scenery data into nodes that move for ever. The small step builders describe a
 * path, actionOf translates each step into an engine action, and runDecorPath chains them into one
 * endless sequence. addButterflies and addClouds create the nodes, attach them to the parent and
 * start their paths. Targets are absolute, so a path that should start over without gliding back
 * needs a place step.
 */
#include "game/levels/road/road_decor.h"

#include "engine/actions/actions.h"
#include "engine/media/skeleton.h"
#include "engine/nodes/sprite.h"

namespace {

constexpr float kTurnSeconds = 0.5f;
constexpr float kHopSeconds = 2;
constexpr float kHopHeight = 5;
constexpr unsigned kHopJumps = 2;
constexpr int kButterflyTrack = 1;

eng::FiniteTimeAction* actionOf(const DecorStep& step) {
    switch (step.kind) {
        case DecorStep::Wait:
            return eng::DelayTime::create(step.seconds);
        case DecorStep::Turn:
            return eng::RotateTo::create(kTurnSeconds, step.degrees);
        case DecorStep::Move:
            return eng::MoveTo::create(step.seconds, step.to);
        // The jump has no travel of its own and adds only the two small arcs, while the move
        // beside it covers the distance in the same 2 s.
        case DecorStep::Hop:
            return eng::Spawn::create({eng::JumpBy::create(kHopSeconds, {0, 0}, kHopHeight, kHopJumps),
                                       eng::MoveTo::create(kHopSeconds, step.to)});
        case DecorStep::Place:
            return eng::Place::create(step.to);
    }
    // Reached only for a kind outside the enum; a zero delay keeps the sequence free of null
    // entries.
    return eng::DelayTime::create(0);
}

}  // namespace

DecorStep waitFor(float seconds) { return {DecorStep::Wait, seconds, 0, {}}; }
DecorStep turnTo(float degrees) { return {DecorStep::Turn, 0, degrees, {}}; }
DecorStep moveTo(float x, float y, float seconds) { return {DecorStep::Move, seconds, 0, {x, y}}; }
DecorStep hopTo(float x, float y) { return {DecorStep::Hop, 0, 0, {x, y}}; }
DecorStep placeAt(float x, float y) { return {DecorStep::Place, 0, 0, {x, y}}; }

void runDecorPath(eng::Node* node, const std::vector<DecorStep>& path) {
    if (!node || path.empty()) return;
    std::vector<eng::FiniteTimeAction*> actions;
    for (const DecorStep& step : path) actions.push_back(actionOf(step));
    node->runAction(eng::RepeatForever::create(eng::Sequence::create(actions)));
}

void addButterflies(const std::vector<ButterflyRow>& rows, DecorParent which, eng::Node* parent,
                    const std::vector<float>& timeScales) {
    if (!parent) return;
    for (size_t i = 0; i < rows.size(); ++i) {
        const ButterflyRow& row = rows[i];
        if (row.parent != which) continue;
        const std::string name = row.skeleton;
        eng::SkeletonNode* fly = eng::SkeletonNode::create(name + ".json", name + ".atlas", 1);
        fly->setAnimation(kButterflyTrack, row.animation, true);
        fly->setPosition(row.start);
        fly->setScale(row.scale);
        // The index counts the rows of both parents, including skipped ones. If rows 0 and 1
        // belong to Level and row 2 to Front, the first Front butterfly takes timeScales[2].
        if (i < timeScales.size()) fly->setTimeScale(timeScales[i]);
        parent->addChild(fly, row.z);
        runDecorPath(fly, row.path);
    }
}

void addClouds(const std::vector<CloudRow>& rows, eng::Node* parent, int z) {
    for (const CloudRow& row : rows) {
        eng::Sprite* cloud = eng::Sprite::create(row.picture);
        cloud->setPosition(row.start);
        cloud->setScale(row.scale);
        parent->addChild(cloud, z);
        runDecorPath(cloud, row.path);
    }
}
