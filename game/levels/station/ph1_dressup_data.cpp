/*
 * Holds the tables from which the dress-up level builds its figure and wardrobe, with small
 * functions that choose a row or put numbers into a file name. The character number selects the
 * boy or girl set, and a Category value serves directly as index into the wardrobe and garment
 * tables, so their rows must keep the order of that enum. Items count from 1 in the file names,
 * while the arrays count from 0.
 */
#include "game/levels/station/ph1_dressup_data.h"

#include <cstdio>

namespace dressup {

namespace {

using R = FigureRole;

// Eleven of the twelve parts share z 8, so their order here, which is the order of addition,
// matters. The mouth starts with the happy picture, and the first Normal_Expression changes it to
// the normal one.
const FigureSet kBoy{
    {
        {R::Other, "dressup_Boy1_Body.png", nullptr, {507, 268}, 5},
        {R::Other, "ph1_dressup_boy_white_part_L.png", nullptr, {451, 500}, 8},
        {R::Other, "ph1_dressup_boy_white_part_R.png", nullptr, {562, 500}, 8},
        {R::Other, "ph1_dressup_boy_face.png", nullptr, {507, 521}, 8},
        {R::EyeballL, "ph1_dressup_boy_eyeball_L.png", "ph1_dressup_eyeballCh2L.png", {450, 500}, 8},
        {R::EyeballR, "ph1_dressup_boy_eyeball_R.png", "ph1_dressup_eyeballCh2R.png", {562, 500}, 8},
        {R::EyelidL, "ph1_dressup_boy_eye_ani_L_1.png", nullptr, {451, 506}, 8},
        {R::EyelidR, "ph1_dressup_boy_eye_ani_R_1.png", nullptr, {561, 506}, 8},
        {R::BrowL, "ph1_dressup_boy_eyebrow_normal_L.png", "ph1_dressup_boych2_eyebrow_normal_L.png", {454, 546}, 8},
        {R::BrowR, "ph1_dressup_boy_eyebrow_normal_R.png", "ph1_dressup_boych2_eyebrow_normal_R.png", {562, 546}, 8},
        {R::Mouth, "ph1_dressup_boy_happy.png", nullptr, {503, 440}, 8},
        {R::Other, "ph1_dressup_boy_hair_1.png", "ph1_dressup_boy_hair_2.png", {504, 573}, 8},
    },
    "ph1_dressup_boy_normal.png",
    "ph1_dressup_boy_happy.png",
    "ph1_dressup_boy_eye_ani_L_%d.png",
    "ph1_dressup_boy_eye_ani_R_%d.png",
};

// The eye whites and eyeballs have z 7, behind the face at 8, and the back hair has 3, behind the
// body at 5. Only the eyeballs have a second picture, for character 4.
const FigureSet kGirl{
    {
        {R::Other, "dressup_Girl1_Body.png", nullptr, {508, 267}, 5},
        {R::Other, "ph1_dressup_girl_white_part_L.png", nullptr, {461, 526}, 7},
        {R::Other, "ph1_dressup_girl_white_part_R.png", nullptr, {562, 526}, 7},
        {R::Other, "ph1_dressup_girl_face.png", nullptr, {506, 535}, 8},
        {R::BackHair, "ph1_dressup_girl_Back_Hair.png", nullptr, {586, 439}, 3},
        {R::EyeballL, "ph1_dressup_girl_eyeball_L.png", "ph1_dressup_girl_eyeball_Lch4.png", {460, 522}, 7},
        {R::EyeballR, "ph1_dressup_girl_eyeball_R.png", "ph1_dressup_girl_eyeball_Rch4.png", {561, 522}, 7},
        {R::EyelidL, "ph1_dressup_girl_eye_ani_L_1.png", nullptr, {454, 530}, 8},
        {R::EyelidR, "ph1_dressup_girl_eye_ani_R_1.png", nullptr, {563, 530}, 8},
        {R::BrowL, "ph1_dressup_girl_eye_brow_normal_L.png", nullptr, {455, 568}, 8},
        {R::BrowR, "ph1_dressup_girl_eye_brow_normal_R.png", nullptr, {562, 568}, 8},
        {R::Other, "ph1_dressup_girl_nose.png", nullptr, {501, 484}, 8},
        {R::Mouth, "ph1_dressup_girl_normal.png", nullptr, {509, 455}, 8},
        {R::FrontHair, "ph1_dressup_girl_Front_Hair.png", nullptr, {507, 585}, 8},
    },
    "ph1_dressup_girl_normal.png",
    "ph1_dressup_girl_happy_full.png",
    "ph1_dressup_girl_eye_ani_L_%d.png",
    "ph1_dressup_girl_eye_ani_R_%d.png",
};

// The format must take exactly one int, since snprintf cannot check it. Text beyond 127 characters
// is cut.
std::string formatted(const char* format, int a) {
    char text[128];
    std::snprintf(text, sizeof text, format, a);
    return text;
}

std::string formatted(const char* format, int a, int b) {
    char text[128];
    std::snprintf(text, sizeof text, format, a, b);
    return text;
}

}  // namespace

// Numbers outside 1 to 4 are not rejected: they count as a boy without own pictures, so
// figureSetFor(0) gives kBoy.
bool isGirl(int character) { return character == 3 || character == 4; }
bool hasOwnPictures(int character) { return character == 2 || character == 4; }
const FigureSet& figureSetFor(int character) { return isGirl(character) ? kGirl : kBoy; }

// The caps row differs from the others: its worn format takes two numbers, and its null default
// means there is no picture to go back to. The other three defaults repeat the pictures in
// kGarments, so change them together.
const std::array<CategoryRow, kCategories> kWardrobe{{
    {"dressup_Panel_Cap_Icon.png",
     {55, 591},
     "dressup_Thumbs_Caps (%d).png",
     "dressup_Caps_Char%d (%d).png",
     nullptr,
     {508, 648}},
    {"dressup_Panel_Shirt_Icon.png",
     {55, 445},
     "dressup_Thumbs_Shirts (%d).png",
     "dressup_Shirts (%d).png",
     "ph1_dressup_Default-Shirt.png",
     {511, 322}},
    // The pants sparkle at the shirts' point.
    {"dressup_Panel_Pant_Icon.png",
     {55, 304},
     "dressup_Thumb_Pant (%d).png",
     "dressup_Pants (%d).png",
     "ph1_dressup_Default-Pant.png",
     {511, 322}},
    {"dressup_Panel_Shoes_Icon.png",
     {55, 157},
     "dressup_Thumbs_Shoes (%d).png",
     "dressup_Shoes (%d).png",
     "ph1_dressup_Default-Shoes.png",
     {506, 115}},
}};

const std::array<Category, kCategories> kBuildOrder{{Shirts, Pants, Shoes, Caps}};

// The shirt at z 10 covers the top of the pants at 9, and these cover the shoes at 8; all lie over
// the body at 5.
const std::array<Garment, kCategories> kGarments{{
    {nullptr, {0, 0}, kCapZ},  // the cap: its picture and place depend on the character
    {"ph1_dressup_Default-Shirt.png", {508, 304}, 10},
    {"ph1_dressup_Default-Pant.png", {507, 206}, 9},
    {"ph1_dressup_Default-Shoes.png", {509, 124}, 8},
}};

// Characters 3 and 4 share the last place, as would any other number.
eng::Vec2 capPlaceFor(int character) {
    if (character == 1) return {511, 553};
    if (character == 2) return {509, 548};
    return {510, 569};
}

// Item n stands at index n - 1, so item 1 is at {686, 462}. The places run counterclockwise, about
// a tenth of a turn apart.
const std::array<eng::Vec2, kItems> kRingPlaces{{
    {686, 462},
    {578, 629},
    {346, 712},
    {166, 637},
    {58, 485},
    {55, 292},
    {158, 136},
    {335, 58},
    {526, 100},
    {667, 253},
}};

// The item goes into the name unchecked: Pants with item 3 gives "dressup_Thumb_Pant (3).png".
std::string thumbnailPicture(Category c, int item) { return formatted(kWardrobe[c].thumbnail, item); }

std::string wornPicture(Category c, int item, int character) {
    // Caps are drawn per character and the name puts the character first, the reverse of the
    // parameter order: item 7 for character 3 gives "dressup_Caps_Char3 (7).png". The other
    // categories ignore the character, so shoes with item 4 are "dressup_Shoes (4).png" for all.
    if (c == Caps) return formatted(kWardrobe[c].worn, character, item);
    return formatted(kWardrobe[c].worn, item);
}

}  // namespace dressup
