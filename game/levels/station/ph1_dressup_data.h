#pragma once
// The dress-up level's places, pictures and timings: the boy and girl sets,
// the garments, the wardrobe's categories and ring places.
#include <array>
#include <string>
#include <vector>

#include "engine/base/geometry.h"

namespace dressup {

// What a sprite of the figure is to the face operations.
enum class FigureRole { Other, EyelidL, EyelidR, EyeballL, EyeballR, BrowL, BrowR, Mouth, BackHair, FrontHair };

struct FigurePart {
    FigureRole role;
    const char* picture;
    const char* ownPicture;  // swapped in for character 2 (boy set) or 4 (girl set); null: none
    eng::Vec2 place;
    int z;
};

struct FigureSet {
    std::vector<FigurePart> parts;  // in the order of addition
    const char* normalMouth;
    const char* happyMouth;
    const char* eyelidFrameL;  // printf format with the frame number 1 to 4
    const char* eyelidFrameR;
};

// Characters 1 and 2 wear the boy set, 3 and 4 the girl set.
const FigureSet& figureSetFor(int character);
bool isGirl(int character);
// Characters 2 and 4 swap a few pictures of their set.
bool hasOwnPictures(int character);

// Character 4's front hair: placed anew and shown through a one-frame animation.
constexpr const char* kCharacter4FrontHair = "ph1_dressup_girl_hair_new.png";
const eng::Vec2 kCharacter4FrontHairPlace{463, 591};
constexpr float kCharacter4FrontHairFrame = 0.01f;

enum Category { Caps = 0, Shirts = 1, Pants = 2, Shoes = 3 };
constexpr int kCategories = 4;
constexpr int kItems = 10;

struct CategoryRow {
    const char* icon;
    eng::Vec2 iconPlace;
    const char* thumbnail;  // format with the item 1 to 10
    const char* worn;       // format: the item (caps: the character, then the item)
    const char* takenOff;   // the default picture; null: the sprite is hidden (caps)
    eng::Vec2 sparkle;
};
extern const std::array<CategoryRow, kCategories> kWardrobe;
// The order in which the thumbnails are built: caps last, so caps is active.
extern const std::array<Category, kCategories> kBuildOrder;

struct Garment {
    const char* picture;
    eng::Vec2 place;
    int z;
};
// The shirt, pants and shoes as they start (by Category; caps separately).
extern const std::array<Garment, kCategories> kGarments;
constexpr int kCapZ = 10;
// The cap's starting picture: character and item 10.
constexpr const char* kCapStartFormat = "dressup_Caps_Char%d (10).png";
eng::Vec2 capPlaceFor(int character);

// Ring places of the thumbnails in the wheel's own coordinates, items 1 to 10.
extern const std::array<eng::Vec2, kItems> kRingPlaces;
const eng::Vec2 kThumbnailBirthPlace{202, 387};

std::string thumbnailPicture(Category c, int item);
std::string wornPicture(Category c, int item, int character);

// --- the scene --------------------------------------------------------------------
constexpr const char* kBackground = "Dressup_Bg_Ipad.png";
const eng::Vec2 kCentre{512, 384};
constexpr const char* kDonePicture = "setting_done.png";
const eng::Vec2 kDonePlace{865, 700};
constexpr const char* kNextArrowPicture = "setting_nex.png";
const eng::Vec2 kNextArrowPlace{974, 450};
constexpr const char* kPreviousArrowPicture = "setting_pre.png";
const eng::Vec2 kPreviousArrowPlace{975, 351};
constexpr int kButtonZ = 5000;

constexpr int kFigureLayerZ = 3;
const eng::Vec2 kFigurePivot{0.5f, 0.19f};

constexpr int kLeftPanelZ = 2;
constexpr int kRightPanelZ = 10;
constexpr float kPanelSlideFrom = 100;  // the left panel from x -100, the right one from x 100
constexpr float kPanelSlideSeconds = 0.5f;
constexpr const char* kLeftPanelPicture = "dressup_Panel_Left.png";
const eng::Vec2 kLeftPanelPlace{37, 367};
constexpr const char* kWheelPicture = "dressup_Panel.png";
const eng::Vec2 kWheelPlace{1176, 400};

// --- timings ----------------------------------------------------------------------
constexpr float kSpinSeconds = 2;
constexpr float kArrowTurnDegrees = 34;
constexpr float kArrowTurnSeconds = 0.5f;
constexpr float kBounceScale = 1.15f, kBounceUpSeconds = 0.2f, kBounceDownSeconds = 0.3f;
constexpr float kIconTintSeconds = 0.5f;
constexpr float kCapFrameSeconds = 0.07f;
constexpr float kBreathEvery = 2, kRandomExpressionEvery = 4;
constexpr float kBlinkFrameSeconds = 0.07f, kHappyFrameSeconds = 0.05f;
constexpr float kHappyRestore = 1.5f, kBlinkRestore = 2, kNormalRestore = 2.5f;
constexpr float kOpeningVoiceDelay = 1, kOpeningVoiceSeconds = 2.3f;
constexpr const char* kOpeningVoice = "TIME TO GET DRESSED UP NOW.mp3";
constexpr const char* kDoneVoice = "YES YOU ARE READY NOW .mp3";
constexpr const char* kTap = "tap button.mp3";
constexpr float kParked = 10000;

}  // namespace dressup
