/*
 * Holds the positions, pictures and touch zones for the front view of the log. The level builds
 * its sprites from these tables, and its touch steps test against them.
 */
#include "game/levels/road/ph5_wood_on_road_data.h"

namespace wood {

const std::vector<DecorSprite> kFrontTrees = {
    {"Ph5_Tree_1.png", {240, 474}, 1, 5}, {"Ph5_Tree_2.png", {786, 470}, 1, 5}, {"Ph5_Tree_3.png", {140, 478}, 1, 5},
    {"Ph5_Tree_4.png", {105, 472}, 1, 5}, {"Ph5_Tree_5.png", {828, 481}, 1, 4},
};

// The order is fixed: cut lines, shadows and DragStep refer to pieces by index. Pieces 0 and 2
// have a home place shifted by their line's drop, as in (515, 311) plus (-50, -20) gives (465,
// 291); piece 1 does not sink.
const std::vector<PieceRow> kPieces = {
    {"Ph5_CutWood_Part_1.png",
     "Ph5_CutWood_Shadow_1.png",
     {515, 311},
     {300, 392},
     {207, 408},
     {150, 80},
     {91, 291, 50, 50},
     {208, 405},
     {465, 291},
     {306, 400}},
    {"Ph5_CutWood_Part_2.png",
     "Ph5_CutWood_Shadow_2.png",
     {512, 310},
     {168, 273},
     {112, 291},
     {10, 80},
     {62, 290, 30, 30},
     {112, 282},
     {512, 310},
     {528, 450}},
    {"Ph5_CutWood_Part_3.png",
     "Ph5_CutWood_Shadow_3.png",
     {510, 310},
     {746, 314},
     {966, 362},
     {-150, 80},
     {956, 340, 50, 50},
     {951, 359},
     {540, 290},
     {714, 420}},
};

const CutLine kRightLine = {
    {587, 331},
    {611, 392, 20, 20},
    {{542, 303, 30, 30}, {544, 264, 30, 30}, {544, 220, 30, 30}},
    {512, 287},
    {585, 351},
    {576, 290},
    2,
    {30, -20},
    {2},
    {591, 317},
    2,
};

const CutLine kLeftLine = {
    {436, 336},
    {458, 392, 20, 20},
    {{394, 295, 30, 20}, {396, 261, 30, 20}, {396, 231, 30, 30}},
    {364, 285},
    {436, 352},
    {427, 205},
    0,
    {-50, -20},
    {0, 1},
    {418, 305},
    0,
};

// Met in this order by placeSaw; the second zone lies lower, so the stroke runs downwards.
const eng::Rect kPlacementZone[2] = {{404, 306, 70, 50}, {372, 226, 105, 55}};

}  // namespace wood
