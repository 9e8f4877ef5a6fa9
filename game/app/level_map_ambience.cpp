// The map's life: squashing pictures, swaying and breathing trees, falling
// leaves, the shaking machine and saw, and trucks on their routes. None of it
// answers touches or changes the map's state.
#include <vector>

#include "engine/actions/actions.h"
#include "engine/base/random.h"
#include "game/app/level_screen.h"
#include "game/kit/gx_actions.h"

namespace {

using level_map::kTrees;
using level_map::kTrucks;

// The machine waits 4, 5 or 6 s, then shakes three times; the saw waits 1 or
// 2 s, then shakes once. Each wait is drawn once per visit.
constexpr int kMachineWaitBase = 4, kMachineWaitSpread = 3;
constexpr int kMachineShakes = 3;
// At 60 frames a second the 0.1 s of a shake spans about six frames, so fifty jumps show as a
// tremble and not as separate hops.
constexpr unsigned kMachineJumps = 50;
constexpr int kSawWaitBase = 1, kSawWaitSpread = 2;
constexpr unsigned kSawJumps = 5;
constexpr float kShakeSeconds = 0.1f;
constexpr float kShakeHeight = 10;

constexpr float kSwaySeconds = 3, kSwayDegrees = 3;
constexpr float kBreatheSeconds = 0.5f, kBreatheScale = 0.98f;

struct ScaleStep {
    float x, y;
};
const ScaleStep kSquashSteps[] = {{0.95f, 1}, {1, 0.95f}, {0.95f, 1}, {1, 0.95f}, {1, 1}};
constexpr float kSquashStep = 0.1f;
constexpr unsigned kSquashTimes = 2;

// Turns one data row into an action, reading only the fields its kind uses. Z goes through an
// unsigned cast, so z-orders in the tables must not be negative.
eng::FiniteTimeAction* stepAction(const level_map::TruckStep& step) {
    using level_map::StepKind;
    switch (step.kind) {
        case StepKind::Show:
            return eng::Show::create();
        case StepKind::Hide:
            return eng::Hide::create();
        case StepKind::MoveTo:
            return eng::MoveTo::create(step.seconds, step.to);
        case StepKind::Place:
            return eng::Place::create(step.to);
        case StepKind::Wait:
            return eng::DelayTime::create(step.seconds);
        case StepKind::Z:
            return GxZorderChange::create(static_cast<uint32_t>(step.value));
        case StepKind::Turn:
            // Zero duration makes this an immediate turn to an absolute angle, not a turn by that
            // amount.
            return eng::RotateTo::create(0, step.value);
        case StepKind::Flip:
            return eng::FlipX::create(step.value != 0);
    }
    // Reached only for a value outside the enum; an empty delay keeps a null out of the caller's
    // sequence.
    return eng::DelayTime::create(0);
}

eng::ActionInterval* squash() {
    std::vector<eng::FiniteTimeAction*> steps;
    for (const ScaleStep& s : kSquashSteps) steps.push_back(eng::ScaleTo::create(kSquashStep, s.x, s.y));
    return eng::Repeat::create(eng::Sequence::create(steps), kSquashTimes);
}

}  // namespace

// Draws the wait once and builds it into an endless loop, so the rhythm stays fixed until the map
// is built again. ShakeLoop::None starts nothing.
void level_screen::startShakeLoop(eng::Sprite* picture, level_map::ShakeLoop loop) {
    eng::Random& random = eng::Random::shared();
    if (loop == level_map::ShakeLoop::Machine) {
        const int wait = kMachineWaitBase + random.rand() % kMachineWaitSpread;
        // A jump over zero distance ends where it began, so the picture does not drift. With a
        // wait of 5 s, one round lasts 5 + 3 x 0.1 = 5.3 s.
        picture->runAction(eng::RepeatForever::create(eng::Sequence::create(
            {eng::DelayTime::create(wait),
             eng::Repeat::create(eng::JumpBy::create(kShakeSeconds, {0, 0}, kShakeHeight, kMachineJumps),
                                 kMachineShakes)})));
    } else if (loop == level_map::ShakeLoop::Saw) {
        const int wait = kSawWaitBase + random.rand() % kSawWaitSpread;
        picture->runAction(eng::RepeatForever::create(eng::Sequence::create(
            {eng::DelayTime::create(wait), eng::JumpBy::create(kShakeSeconds, {0, 0}, kShakeHeight, kSawJumps)})));
    }
}

void level_screen::buildTreesAndLeaves() {
    for (int i = 0; i < kTreeCount; ++i) {
        trees[i] = eng::Sprite::create(kTrees[i].file);
        // Anchored at the bottom centre, a tree sways and breathes about its foot, and its table
        // position is where it stands.
        trees[i]->setAnchorPoint({0.5f, 0});
        trees[i]->setPosition(kTrees[i].position);
        trees[i]->setScale(1);
        addChild(trees[i], kTrees[i].z);
    }
    leaves = eng::ParticleSystem::create(level_map::kLeafFile);
    leaves->setScale(1);
    addChild(leaves, level_map::kLeafZ);
    // Stopped until tree_partical_2 restarts it at its first timed call.
    leaves->stopSystem();
}

void level_screen::buildTrucks() {
    // Slot i must stay the truck with enum value i, because startTruckRoute indexes this array by
    // Truck.
    for (int i = 0; i < kTruckCount; ++i) {
        trucks[i] = eng::Sprite::create(kTrucks[i].file);
        trucks[i]->setPosition(kTrucks[i].position);
        trucks[i]->setScale(1);
        trucks[i]->setRotation(kTrucks[i].rotation);
        trucks[i]->setVisible(!kTrucks[i].hidden);
        addChild(trucks[i], kTrucks[i].z);
    }
}

// Gives each tree one endless motion; the trees must already be built. The first tree sways for 3
// + 3 s and pauses 0.1 s, a 6.1 s round, and the next takes 6.2 s, so they drift out of step.
void level_screen::tree_effect() {
    for (int i = 0; i < kTreeCount; ++i) {
        const level_map::Tree& tree = kTrees[i];
        eng::ActionInterval* once = nullptr;
        if (tree.motion == level_map::TreeMotion::Sway) {
            once = eng::Sequence::create({eng::RotateTo::create(kSwaySeconds, -kSwayDegrees),
                                          eng::RotateTo::create(kSwaySeconds, kSwayDegrees),
                                          eng::DelayTime::create(tree.pause)});
        } else {
            once =
                eng::Sequence::create({eng::ScaleTo::create(kBreatheSeconds, kBreatheScale),
                                       eng::ScaleTo::create(kBreatheSeconds, 1), eng::DelayTime::create(tree.pause)});
        }
        trees[i]->runAction(eng::RepeatForever::create(once));
    }
}

void level_screen::random_house_effect(float) {
    // The draw is an index and not an item number: draw 10 yields item 12, since item 11 is not in
    // the list.
    const int draw = eng::Random::shared().rand() % level_map::kSquashCount;
    // A picture still pulsing from a tap squashes as well; both run.
    if (eng::Sprite* picture = mainPicture(level_map::kSquashItems[draw])) picture->runAction(squash());
}

void level_screen::tree_partical_2(float) {
    leaves->resetSystem();
    // Nine of the ten rows move the emitter; the other lets the leaves restart where they last
    // fell.
    const level_map::LeafSpot& spot = level_map::kLeafSpots[eng::Random::shared().rand() % level_map::kLeafSpotCount];
    if (spot.moves) leaves->setPosition(spot.position);
}

void level_screen::move_trck1(float) {
    // Called every frame, but a route starts only when all four trucks are idle. Routes therefore
    // never overlap, and the next one follows as soon as the longest drive has ended.
    for (eng::Sprite* truck : trucks) {
        if (truck->numberOfRunningActions() > 0) return;
    }
    startTruckRoute(level_map::kRoutes[eng::Random::shared().rand() % level_map::kRouteCount]);
}

void level_screen::startTruckRoute(const level_map::TruckRoute& route) {
    // All drives of a route start in this one call and run side by side, each as a sequence on its
    // own truck. Their only synchronisation is the step times in the data.
    for (size_t d = 0; d < route.count; ++d) {
        const level_map::TruckDrive& drive = route.drives[d];
        std::vector<eng::FiniteTimeAction*> steps;
        for (size_t s = 0; s < drive.count; ++s) steps.push_back(stepAction(drive.steps[s]));
        trucks[drive.truck]->runAction(eng::Sequence::create(steps));
    }
}
