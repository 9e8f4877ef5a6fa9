/*
 * Fills the tables from which the decorating level builds its four palettes, and makes picture
 * names out of numbered formats. Callers pick a row with kPalettes[c], so the rows must stand in
 * the order of the PaintCategory values, while two separate lists set the orders in which the
 * categories are walked. thumbnailPicture takes the format from a row and lets format1 put the
 * number in.
 */
#include "game/levels/station/ph4_paint_view_data.h"

#include <cstdio>

namespace paint {

const std::array<PaintCategory, kCategories> kBuildOrder{{Colour, Sticker, Texture, Tyre}};
const std::array<PaintCategory, kCategories> kPaletteOrder{{Colour, Tyre, Texture, Sticker}};

// Row 0 is Colour, 1 Texture, 2 Sticker and 3 Tyre. Moving a row without its enum value would give
// a category another one's pictures, places and sound.
const std::array<PaletteRow, kCategories> kPalettes{{
    {"ph4_paint_view_Color.png",
     {352, 1500},
     {352, 716},
     {0, 1442},
     10,
     "ph4_paint_view_Color_Thumb_%d.png",
     10,
     "color sparkle.mp3",
     {{260, 454},
      {382, 451},
      {510, 454},
      {631, 452},
      {759, 455},
      {256, 277},
      {384, 276},
      {506, 274},
      {633, 276},
      {757, 275}}},
    {"ph4_paint_view_Texture.png",
     {457, 1500},
     {457, 718},
     {0, 1442},
     10,
     "ph4_paint_view_Pattern_Thunmbs_%d.png",
     11,
     "Texture sparkle.mp3",
     {{239, 436},
      {374, 435},
      {509, 435},
      {650, 436},
      {785, 434},
      {238, 299},
      {376, 299},
      {512, 298},
      {649, 300},
      {784, 298},
      {513, 200}}},
    // The sticker palette lies above every sticker.
    {"ph4_paint_view_Stricker.png",
     {559, 1500},
     {559, 715},
     {0, 1500},
     1410065408,
     "ph4_paint_view_Stickers_Thunmbs_%d.png",
     11,
     "sticker sparkle.mp3",
     {{550, 215},
      {251, 506},
      {375, 222},
      {757, 368},
      {582, 378},
      {418, 362},
      {254, 353},
      {765, 509},
      {582, 511},
      {417, 502},
      {700, 220}}},
    {"ph4_paint_view_Tyre.png",
     {660, 1500},
     {660, 715},
     {0, 1442},
     10,
     "ph4_paint_view_Tyres_Thunmbs_%d.png",
     10,
     "tyre sparkle.mp3",
     {{254, 432},
      {381, 433},
      {511, 431},
      {639, 433},
      {767, 434},
      {256, 305},
      {384, 304},
      {512, 305},
      {639, 305},
      {768, 304}}},
}};

// The format must hold exactly one int conversion, and the result is cut at 127 characters. With
// "ph7_paint_view_Texture_%d.png" and 3 it gives "ph7_paint_view_Texture_3.png".
std::string format1(const char* format, int n) {
    char text[128];
    std::snprintf(text, sizeof text, format, n);
    return text;
}

std::string thumbnailPicture(PaintCategory c, int n) { return format1(kPalettes[c].thumbnail, n); }

}  // namespace paint
