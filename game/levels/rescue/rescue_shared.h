#pragma once
// What the building and jungle rescues share: the people counter (a panel with
// one slot per person still to rescue), the praise clips, and the small
// people's skeleton files.
#include <array>
#include <string>
#include <vector>

#include "engine/media/skeleton.h"
#include "engine/nodes/sprite.h"

namespace rescue {

constexpr int kPeople = 4;

// The people counter: "pannel.png" with four "button.png" slots, slot i for person i.
struct PeopleCounter {
    static constexpr const char* kPanelPicture = "pannel.png";
    static constexpr const char* kSlotPicture = "button.png";
    eng::Sprite* panel = nullptr;
    std::array<eng::Sprite*, kPeople> slots{};
    // Builds the panel and its slots as children of `parent` at z 1.
    void build(eng::Node* parent);
};

// The praise clips in draw order (draw AND 7; no silent draw).
const std::vector<std::string>& praiseClips();
constexpr int kPraiseModulus = 8;

// Person i's skeleton ("Character_<i+1>_S_Front" or "_S_Back"), at scale 1.
enum class View { Front, Back };
eng::SkeletonNode* makePerson(int i, View view);

// One draw of the engine's random source, as an unsigned value (the C
// library's rand() would drop the top bit).
uint32_t drawUnsigned();

}  // namespace rescue
