#pragma once
// Where the fallen-tree level's own things stand: the front trees, the two
// dotted lines with their checkpoints, the three pieces with their drop zones.
#include <vector>

#include "engine/base/geometry.h"
#include "game/levels/road/road_decor.h"

namespace wood {

// One dotted line and what cutting along it does.
struct CutLine {
    eng::Vec2 dottedAt;
    eng::Rect lineStart;      // the blade's box must meet it
    eng::Rect checkpoint[3];  // traced in order
    eng::Vec2 sawBodyAt, sawBladeAt;
    eng::Vec2 strokeHandAt;
    int dropPiece;  // index into kPieces
    eng::Vec2 dropBy;
    std::vector<int> shadows;  // indexes into kPieces
    eng::Vec2 burstAt;
    int lastCut;  // the value last_cut takes
};

struct PieceRow {
    const char* picture;
    const char* shadow;
    eng::Vec2 at;          // on the trunk before the cuts
    eng::Vec2 roadsideAt;  // its copy's place at the roadside
    eng::Vec2 hintAt;
    eng::Vec2 dragOffset;
    eng::Rect dropZone;
    eng::Vec2 burstAt;
    eng::Vec2 home;  // where it lies after the cuts
    eng::Vec2 handAt;
};

extern const std::vector<DecorSprite> kFrontTrees;  // "Ph5_Tree_%d.png"
extern const std::vector<PieceRow> kPieces;         // left, middle, right
extern const CutLine kRightLine, kLeftLine;
extern const eng::Rect kPlacementZone[2];

}  // namespace wood
