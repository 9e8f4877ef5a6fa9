/*
 * Gathers the fixed values that the decorating level's code reads, so that places, pictures and
 * timings can be tuned without touching the logic. A category value picks its row in kPalettes,
 * and that row drives both the building of the palette and what happens after a choice. Several
 * timings run side by side from the same tap, so a change to one can put it out of step with the
 * others.
 */
#pragma once
// The decorating level's places, pictures, palettes and timings.
#include <array>
#include <string>
#include <vector>

#include "engine/base/geometry.h"

namespace paint {

// The values index kPalettes and the level's per-category arrays, so they must run from 0 to
// kCategories - 1 without a gap.
enum PaintCategory { Colour = 0, Texture = 1, Sticker = 2, Tyre = 3 };
constexpr int kCategories = 4;

// The orders the level walks the categories in.
extern const std::array<PaintCategory, kCategories> kBuildOrder;    // palettes built, buttons tested, back key
// Palettes do not overlap in time: one is open at once, so this order only decides which category
// is looked at first.
extern const std::array<PaintCategory, kCategories> kPaletteOrder;  // taps inside the open palette

// One category's palette. The two button places are in the level's space, while the thumbnail
// places are in the palette layer's own space and move with it as it slides.
struct PaletteRow {
    const char* button;  // the category button's picture
    eng::Vec2 buttonPlace;
    eng::Vec2 buttonDropPlace;
    eng::Vec2 layerStart;
    int layerZ;
    const char* thumbnail;  // format with the thumbnail number
    int count;              // 10, or 11 with the clearing thumbnail
    const char* choiceSound;
    // Thumbnail n stands at places[n - 1], so this needs at least count entries; a shorter list
    // would be read past its end.
    std::vector<eng::Vec2> places;  // thumbnails 1 to count
};
extern const std::array<PaletteRow, kCategories> kPalettes;

std::string thumbnailPicture(PaintCategory c, int n);
std::string format1(const char* format, int n);

// --- the scene --------------------------------------------------------------------
const eng::Vec2 kCentre{512, 384};
constexpr const char* kBackdrop = "ph4_paint_view_Back.png";
constexpr const char* kShutter = "ph4_paint_view_Shutter.png";
const eng::Vec2 kShutterAnchor{0.9f, 0.25f};
const eng::Vec2 kShutterPlace{919, 197};
const eng::Vec2 kShutterUp{919, 660};
constexpr const char* kGarageFront = "ph4_paint_view_BG.png";
constexpr const char* kShutterHitArea = "ph4_paint_view_Shutter_dummy.png";
const eng::Vec2 kShutterHitPlace{1000, 441};
constexpr float kShutterHitScaleX = 0.7f, kShutterHitScaleY = 0.8f;
const eng::Vec2 kHintPlace{980, 453};
constexpr float kHintDelay = 0.2f;
constexpr const char* kCategoryPanel = "ph4_paint_view_Panel.png";
const eng::Vec2 kCategoryPanelPlace{513, 1500};
const eng::Vec2 kCategoryPanelDropPlace{513, 731};
constexpr float kTruckStartX = 1500;

// For the body colour, the texture and the tyres, place also serves as the centre of the particle
// burst after a choice.
struct TruckPart {
    const char* picture;
    eng::Vec2 place;
};
const TruckPart kLowerParts{"ph4_paint_view_Truck-UnColorable_Parts_Down.png", {422, 401}};
const TruckPart kBodyColour{"ph4_paint_view_1Truck_Color_Red.png", {423, 398}};
const TruckPart kAlarmLight{"ph7_paint_view_Alarm-Light1.png", {609, 486}};
const TruckPart kUpperParts{"ph4_paint_view_Truck-UnColorable_Parts_Top.png", {422, 399}};
const TruckPart kTextureOverlay{"ph7_paint_view_Texture_1.png", {416, 397}};
// Out of 255, so about 78 percent: the body colour still shows through the texture.
constexpr uint8_t kTextureOpacity = 200;
const TruckPart kLeftTyre{"ph7_paint_view_Tyre_Left_1.png", {304, 172}};
const TruckPart kRightTyre{"ph7_paint_view_Tyre_Right_1.png", {726, 174}};

// What a choice of thumbnail n puts on the truck.
constexpr const char* kBodyColourFormat = "ph4_paint_view_truck_use_%d.png";
constexpr const char* kTextureFormat = "ph7_paint_view_Texture_%d.png";
constexpr const char* kLeftTyreFormat = "ph7_paint_view_Tyre_Left_%d.png";
constexpr const char* kRightTyreFormat = "ph7_paint_view_Tyre_Right_%d.png";

constexpr const char* kDeleteButton = "setting_delete.png";
const eng::Vec2 kDeletePlace{860, 700};
constexpr const char* kDoneButton = "setting_done.png";
const eng::Vec2 kDonePlace{970, 600};
constexpr int kDoneZ = 5000;
constexpr uint8_t kDoneDimmed = 150;
constexpr const char* kDimOverlay = "Transaprant_Image.png";
const eng::Vec2 kDimPlace{516, 442};
constexpr float kDimScaleX = 5, kDimScaleY = 2.3f;

constexpr const char* kPalettePanel = "ph4_panit_Panel_2.png";
const eng::Vec2 kPalettePanelPlace{516, 442};
constexpr const char* kPaletteClose = "setting_close.png";
const eng::Vec2 kPaletteClosePlace{836, 574};
// Every palette returns here when it closes, whatever its layerStart was; the sticker palette
// starts at 1500 but comes back to 1442. The panel at local y 442 then stands at 1442 + 442 =
// 1884.
const eng::Vec2 kPaletteParked{0, 1442};

// --- stickers -----------------------------------------------------------------------
constexpr const char* kStickerFormat = "ph4_paint_view_Stickers_Thunmbs_%d.png";
const eng::Vec2 kStickerPlace{510, 560};
constexpr const char* kCross = "close.png";
// The tag is looked up among a sticker's own children, so it does not clash with the first
// sticker, which has tag 1 in the level.
constexpr int kCrossTag = 1, kCrossZ = 100;
constexpr float kCrossScale = 0.5f;
// Measured from the sticker's top right corner in its own space: on a 300 by 200 picture the cross
// is centred at (200, 160).
constexpr float kCrossFromRight = 100, kCrossFromTop = 40;
// A sticker deleted by its cross is moved here and stays a child of the level, far to the right of
// where a touch can land.
const eng::Vec2 kStickerParked{15000, 1221};
constexpr float kMinStickerScale = 0.6f, kMaxStickerScale = 1.5f;
constexpr float kLeastFingerGap = 0.2f;  // fingers closer than this give no ratio
constexpr float kLowestDragY = 100;      // below this band a sticker is not moved
constexpr int kDraggedZ = 2;

// --- timings and sounds ---------------------------------------------------------------
constexpr float kShutterSeconds = 1.5f;
constexpr float kTruckDelay = 1, kTruckDrive = 7, kTruckWait = 1;
constexpr float kTyreTurnSeconds = 4;
constexpr float kShutterBackDelay = 9;
constexpr float kButtonDropSeconds = 1.3f;
constexpr float kDoneEnabledAfter = 11;
constexpr float kPaletteSlideSeconds = 1;
// Growing and shrinking take 0.2 s each, so a palette starts to close 0.4 s after the tap and,
// with the 1 s slide, is parked at about 1.4 s.
constexpr float kChoiceBounce = 1.15f, kChoiceBounceHalf = 0.2f;
// Counted from the tap on a thumbnail, these delays end while the palette is on its last stretch
// upwards, when the truck is coming back into view.
constexpr float kBurstDelay = 1.2f, kPraiseDelay = 1.2f, kChoiceSoundDelay = 1.3f, kChoiceSoundSeconds = 1;
// Equal to kBurstDelay, so that both tyres burst together; change the two as a pair.
constexpr float kTyreSecondBurst = 1.2f;
constexpr float kDeleteButtonDelay = 0.8f, kDeleteButtonGrow = 0.3f, kDeleteButtonShrink = 0.5f;
constexpr float kDeleteModeAfter = 0.3f;
constexpr float kParked = 10000;

constexpr const char* kTap = "tap button.mp3";
constexpr const char* kPopUpTap = "in pop upTap button.mp3";
constexpr const char* kOtherButton = "Other button.mp3";
constexpr const char* kShutterSound = "Shutter open close.mp3";
constexpr const char* kTruckSound = "fire truck come & stop.mp3";
constexpr const char* kDecorateVoice = "LET'S DECORATE THE VAN.mp3";
constexpr const char* kColourVoice = "CHOOSE YOUR FAVORITE COLOR.mp3";
constexpr const char* kVanVoice = "THE VAN LOOKS BEAUTIFUL NOW .mp3";
constexpr const char* kBurstFile = "toolComplete.plist";

}  // namespace paint
