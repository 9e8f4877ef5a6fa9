/*
 * Places the people counter under a caller's node, turns a person's index and view into skeleton
 * file names, and supplies the praise list and random draws.
 */
#include "game/levels/rescue/rescue_shared.h"

#include <cstdio>

#include "engine/base/random.h"

namespace rescue {

namespace {

const eng::Vec2 kPanelAt{512, 745};
const eng::Vec2 kSlotsAt[kPeople] = {{375, 727}, {465, 727}, {555, 727}, {645, 727}};
constexpr int kCounterZ = 1;

}  // namespace

// The slots are siblings of the panel, so moving the panel leaves them behind. A second call adds
// another set, and the fields keep only the newest.
void PeopleCounter::build(eng::Node* parent) {
    panel = eng::Sprite::create(kPanelPicture);
    panel->setPosition(kPanelAt);
    parent->addChild(panel, kCounterZ);
    for (int i = 0; i < kPeople; ++i) {
        slots[i] = eng::Sprite::create(kSlotPicture);
        slots[i]->setPosition(kSlotsAt[i]);
        parent->addChild(slots[i], kCounterZ);
    }
}

const std::vector<std::string>& praiseClips() {
    // Built on the first call and kept, so the returned reference stays valid. A draw of 13 AND 7
    // gives 5, WELL DONE.
    static const std::vector<std::string> clips = {"BRAVO .mp3",          "GOOD JOB .mp3", "LOVELY .mp3",
                                                   "THAT'S PERFECT .mp3", "TOO GOOD .mp3", "WELL DONE .mp3",
                                                   "VERY QUICK .mp3",     "WOW .mp3"};
    return clips;
}

eng::SkeletonNode* makePerson(int i, View view) {
    char base[64];
    std::snprintf(base, sizeof base, view == View::Front ? "Character_%d_S_Front" : "Character_%d_S_Back", i + 1);
    const std::string name(base);
    return eng::SkeletonNode::create(name + ".json", name + ".atlas", 1);
}

uint32_t drawUnsigned() { return eng::Random::shared().next(); }

}  // namespace rescue
