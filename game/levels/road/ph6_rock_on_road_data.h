#pragma once
// Where the rock level's own things stand and move: the four pieces with the
// tick at which each breaks off and how it falls, their roadside spots, the
// jackhammer's switch and the drilling spot.
#include <vector>

#include "engine/base/geometry.h"

namespace rock {

// One turn or move of a breaking piece; a move goes to the row's place.
struct FallStep {
    enum Kind { Turn, Move } kind;
    float degrees;  // turns add to the rotation
    float seconds;
};

struct PieceRow {
    const char* picture;   // "Ph6_Rock_Part_%d.png"
    const char* roadside;  // "Ph6_Rock_Side_Rock_%d.png"
    eng::Vec2 at;          // on the rock before the breaks
    eng::Vec2 roadsideAt;
    eng::Vec2 handAt;
    eng::Vec2 ringAt;
    eng::Vec2 dropCorner;  // of a 20 by 20 drop zone
    eng::Vec2 burstAt;
    eng::Vec2 home;  // where a released piece goes
    int homeZ;
    const char* extraVoice;      // on its drop, or null
    int breakTick;               // the drill tick that breaks it off
    eng::Vec2 fallTo;            // where it falls, with the dust
    float dustAfter;             // until the dust restarts
    std::vector<FallStep> fall;  // then three little jumps of height 5 in 0.5 s
};

extern const std::vector<PieceRow> kPieces;  // pieces 1 to 4
extern const eng::Rect kSwitchBox;
extern const eng::Rect kDrillingSpot;

}  // namespace rock
