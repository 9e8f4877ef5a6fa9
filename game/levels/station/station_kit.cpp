/*
 * Offers small building blocks for the station levels: see-through layers, a swinging bell
 * clapper, animations from numbered pictures and an action that starts an endless one. The layer
 * and clapper helpers attach what they create to the given parent and return it, while the
 * animation and the call are handed back for the caller to run.
 */
#include "game/levels/station/station_kit.h"

#include <cstdio>
#include <vector>

namespace station {

namespace {
constexpr float kClapperDrop = 25;
constexpr float kClapperSwing = 3;
constexpr double kClapperWait = 0.2;
constexpr double kClapperSwingSeconds = 0.3;
const eng::Color4B kClear{0, 0, 0, 0};
}  // namespace

eng::LayerColor* addClearLayer(eng::Node* parent, int z) {
    eng::LayerColor* layer = eng::LayerColor::create(kClear);
    parent->addChild(layer, z);
    return layer;
}

eng::LayerColor* addClearLayer(eng::Node* parent, float width, float height, int z) {
    eng::LayerColor* layer = eng::LayerColor::create(kClear, width, height);
    parent->addChild(layer, z);
    return layer;
}

eng::Sprite* addBellClapper(eng::Sprite* bell, const std::string& clapperFile) {
    eng::Sprite* clapper = eng::Sprite::create(clapperFile);
    const eng::Size size = bell->getContentSize();
    // Centred across the bell and 25 below its middle: a 100 by 80 bell puts it at (50, 15).
    clapper->setPosition(size.width / 2, size.height / 2 - kClapperDrop);
    // The negative z draws the clapper behind the bell.
    bell->addChild(clapper, -1);
    // The two moves cancel out, so the clapper does not wander; one round takes 0.2 + 0.3 + 0.3 =
    // 0.8 s.
    clapper->runAction(eng::RepeatForever::create(eng::Sequence::create({
        eng::DelayTime::create(kClapperWait),
        eng::MoveBy::create(kClapperSwingSeconds, {-kClapperSwing, 0}),
        eng::MoveBy::create(kClapperSwingSeconds, {kClapperSwing, 0}),
    })));
    return clapper;
}

// Both ends are included: 1 to 3 gives three pictures. If first is above last, the list is empty.
eng::Animate* numberedFrames(const char* pattern, int first, int last, double secondsPerFrame, unsigned loops) {
    std::vector<std::string> files;
    char name[256];
    for (int i = first; i <= last; ++i) {
        std::snprintf(name, sizeof name, pattern, i);
        files.emplace_back(name);
    }
    return eng::Animate::create(eng::Animation::createWithFiles(files, secondsPerFrame, loops));
}

// p is the corner of the square, not its centre.
eng::Rect squareAt(eng::Vec2 p, float side) { return eng::Rect(p.x, p.y, side, side); }

eng::CallFuncN* thenForever(eng::ActionInterval* forever) {
    // The call may run more than once (a clone, a repeat): each start gets its own copy.
    eng::RefPtr<eng::ActionInterval> held(forever);
    return eng::CallFuncN::create(
        [held](eng::Node* target) { target->runAction(eng::RepeatForever::create(held.get()->clone())); });
}

}  // namespace station
