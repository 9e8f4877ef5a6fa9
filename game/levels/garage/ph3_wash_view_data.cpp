/*
 * Fixed tables for the truck wash, read by position rather than searched by name, apart from the
 * hose thresholds, which are matched by count. Rows therefore have to stay in step with the enums
 * that index them: a child row is fetched by its Part and a tool row by its Tool. Tables declared
 * without a bound in the header export a count beside them, because other source files cannot take
 * their size. The rest have a bound fixed in the header, and the steps loop up to that bound.
 */
#include "game/levels/garage/ph3_wash_view_data.h"

#include <iterator>

namespace wash {

namespace {
// Both constants repeat the default anchor and scale of ChildRow. Rows are filled by position, so
// one that only wants to start hidden or set a rotation must still spell out the anchor and scale
// before it.
constexpr eng::Vec2 kCentred{0.5f, 0.5f};
constexpr eng::Vec2 kPlain{1, 1};
}  // namespace

// Children 4 to 37, in the order they are added.
const ChildRow kChildren[] = {
    {Part::BackWall, Kind::Sprite, "ph3_wash_view_Bg_Ipad_Part2.png", {512, 384}, 0},
    {Part::Shutter, Kind::Sprite, "ph3_wash_view_Shutter.png", {925, 197}, 0, {0.9f, 0.25f}},
    {Part::FrontWall, Kind::Sprite, "ph3_wash_view_Bg_Ipad_Part1.png", {512, 384}, 0},
    {Part::TapTarget,
     Kind::Sprite,
     "ph4_paint_view_Shutter_dummy.png",
     {1000, 441},
     1,
     kCentred,
     {0.7f, 0.8f},
     0,
     false},
    {Part::Light, Kind::Sprite, "ph3_wash_view_Light.png", {512, 780}, 0, {0.5f, 1}},
    {Part::BrushA, Kind::Sprite, "ph3_wash_view_Wash_Equipment1.png", {715, 487}, 1, kCentred, kPlain, 0, false},
    {Part::Floor, Kind::Sprite, "ph3_wash_view_Down_Part.png", {556, 124}, 0},
    {Part::Jets, Kind::Sprite, "ph3_wash_view_1.png", {565, 168}, 0},
    {Part::PanelLayer, Kind::ColourLayer, nullptr, {0, 2000}, 2},
    {Part::TruckLayer, Kind::ColourLayer, nullptr, {1500, 0}, 2},
    {Part::Shower, Kind::Sprite, "ph3_wash_view_Water_Fountain1.png", {863, 3500}, 3},
    {Part::ShowerSpray, Kind::Particles, "shower_view1_particle.plist", {863, 3500}, 3},
    {Part::ShowerCollider, Kind::Sprite, "PopUp_Close.png", {250, 250}, -1, kCentred, {1, 1.82f}, 50, false},
    {Part::ShowerHand, Kind::Sprite, "Indication_Hand.png", {875, 336}, 1000000000, kCentred, kPlain, 0, false},
    {Part::TyreCleaner,
     Kind::Sprite,
     "ph3_wash_view_use_hane_Tyre_Cleaner.png",
     {250, 716},
     0,
     kCentred,
     kPlain,
     0,
     false},
    {Part::TyreCollider, Kind::Sprite, "PopUp_Close.png", {250, 716}, 0, kCentred, {0.8f, 0.8f}, 0, false},
    {Part::ToolHand, Kind::Sprite, "Indication_Hand.png", {195, 685}, 5, kCentred, kPlain, 0, false, 255, true},
    {Part::SoapHand, Kind::Sprite, "Indication_Hand.png", {148, 190}, 5, kCentred, kPlain, 0, false},
    {Part::RubHand, Kind::Sprite, "Indication_Hand.png", {192, 532}, 5, kCentred, kPlain, 0, false},
    {Part::BucketTop,
     Kind::Sprite,
     "ph3_wash_view_useph3_wash_view_useBucket_upper_Part.png",
     {94, 155},
     4,
     kCentred,
     kPlain,
     0,
     false},
    {Part::Soap, Kind::Sprite, "ph3_wash_view_useSoap.png", {351, 719}, 3, kCentred, kPlain, 0, false},
    {Part::BucketCollider, Kind::Sprite, "PopUp_Close.png", {114, 180}, 3, kCentred, {1.3f, 2}, 0, false},
    {Part::BucketBody, Kind::Sprite, "ph3_wash_view_useBucketprt1.png", {94, 155}, 2, kCentred, kPlain, 0, false},
    {Part::BucketShadow, Kind::Sprite, "ph3_wash_view_useShadow.png", {86, 153}, 0, kCentred, {0, 0}, 0, false},
    {Part::Bubbles, Kind::Bubbles, nullptr, {}, kBubbleZ},
    {Part::HoseDrops, Kind::HoseDrops, nullptr, {}, kDropZ},
    {Part::UnderDrops, Kind::UnderDrops, nullptr, {}, kDropZ},
    {Part::HoseHead, Kind::Sprite, "ph3_wash_view_Showerpart2.png", {454, 1300}, 0, kCentred, kPlain, 0, false},
    {Part::HoseSpray, Kind::Particles, "shower_view1_particle_uppar.plist", {452, 635}, 110},
    {Part::HoseCollider,
     Kind::Sprite,
     "GxTransitionRoundFade123.png",
     {454, 1300},
     0,
     kCentred,
     {0.8f, 1.27f},
     0,
     false},
    {Part::Dryer, Kind::Sprite, "ph3_dryer_used_Dryer.png", {654, 500}, 100, kCentred, kPlain, 0, false},
    {Part::DryerCollider, Kind::Sprite, "PopUp_Close.png", {654, 500}, 10, kCentred, kPlain, 0, false},
    {Part::BrushB, Kind::Sprite, "ph3_wash_view_Wash_Equipment1.png", {815, 487}, 3, kCentred, kPlain, 0, false},
    {Part::ShineParticles, Kind::Particles, "shineparticles2.plist", {512, 384}, 100},
};
// Comes to 34, the value of Part::Count. Row order must equal enum order: putBackHose reads
// kChildren[static_cast<int>(Part::HoseHead)], index 27, to get {454, 1300}. A row inserted out of
// turn would compile and send the hose to another child's place.
const int kChildCount = static_cast<int>(std::size(kChildren));

// The body layer's and the wheel layer's children in the order they are added;
// the dull layer comes last, over the spots.
const TruckRow kTruckChildren[] = {
    {TruckPart::Shadow, false, "ph3_wash_view_Truck_Shadow.png", {540, 149}},
    {TruckPart::Siren, false, "ph3_wash_view_Alarm-2.png", {664, 514}},
    {TruckPart::Truck, false, "ph3_wash_view_Truck.png", {488, 424}},
    {TruckPart::Horn, false, "ph3_wash_view_Bhopu.png", {692, 502}},
    {TruckPart::Bell2, false, "ph3_wash_view_Bell2.png", {569, 417}},
    {TruckPart::Bell1, false, "ph3_wash_view_Bell1.png", {569, 438}},
    {TruckPart::LeftTyre, true, "ph3_wash_view_Tyre.png", {369, 199}},
    {TruckPart::RightTyre, true, "ph3_wash_view_Tyre.png", {791, 199}},
    {TruckPart::LeftDirt, true, "ph3_wash_view_Dirt.png", {369, 199}},
    {TruckPart::RightDirt, true, "ph3_wash_view_Dirt.png", {791, 199}},
    {TruckPart::DryerLayer, false, "ph3_wash_view_Dryer_Layer.png", {492, 403}, 0},
    {TruckPart::Grime, false, "ph3_wash_view_shower_Dirt.png", {488, 400}},
    {TruckPart::Spots, false, nullptr, {}},
    {TruckPart::DullLayer, false, "ph3_wash_view_Clean_Layer.png", {488, 400}},
};
// Comes to 14, four of them on the wheel layer. The dryer layer is the one row with opacity 0: it
// starts unseen and is brought up by the hose thresholds as the bubbles go.
const int kTruckChildCount = static_cast<int>(std::size(kTruckChildren));

// The bound comes from kSpotCount. A surplus point fails to compile, but a missing one compiles
// and leaves a default-made point at the end, so change the count and the list together.
const eng::Vec2 kSpots[kSpotCount] = {{384, 354}, {503, 396}, {657, 214}, {267, 319},
                                      {549, 281}, {714, 307}, {478, 278}, {628, 253}};

// Order matters beyond layout: carryHose takes the grime layer's opacity from the bubble at index
// kGrimeBubble - 1 = 4, and index 4 here is {699, 215}. The number of bubbles also bounds the hose
// count: 78 bubbles at 255, losing 5 a hit, give 78 * 51 = 3978 hits, just over the 3890 that must
// be passed. Removing two bubbles would leave 3876 and the hose could not finish.
const eng::Vec2 kBubbles[kBubbleCount] = {
    {867, 267}, {844, 315}, {791, 289}, {737, 275}, {699, 215}, {638, 210}, {676, 260}, {697, 314}, {755, 330},
    {804, 350}, {614, 262}, {579, 208}, {523, 199}, {477, 230}, {544, 261}, {579, 306}, {635, 311}, {765, 390},
    {719, 377}, {663, 367}, {608, 365}, {637, 412}, {696, 429}, {737, 445}, {688, 480}, {637, 466}, {590, 447},
    {571, 411}, {544, 370}, {523, 325}, {489, 281}, {470, 198}, {434, 275}, {447, 326}, {484, 361}, {504, 412},
    {540, 445}, {454, 424}, {411, 373}, {381, 319}, {332, 298}, {275, 273}, {256, 209}, {214, 237}, {192, 286},
    {238, 315}, {294, 341}, {298, 390}, {302, 434}, {258, 410}, {191, 420}, {192, 468}, {161, 499}, {152, 553},
    {114, 599}, {305, 553}, {364, 568}, {406, 580}, {461, 587}, {504, 593}, {549, 588}, {579, 621}, {620, 591},
    {640, 628}, {674, 643}, {708, 637}, {697, 602}, {675, 585}, {717, 594}, {335, 507}, {356, 470}, {384, 437},
    {383, 553}, {404, 536}, {457, 539}, {461, 539}, {362, 365}, {355, 361},
};

// The number of drops feeds the dryer's goal. A drop at 255 loses 25 a hit while above 24, which
// is 10 hits, so 15 drops offer 150 against the 120 needed. With fewer than 12 drops the goal
// would be out of reach.
const eng::Vec2 kHoseDrops[kHoseDropCount] = {{517, 622}, {455, 544}, {344, 458}, {179, 458}, {319, 288},
                                              {419, 183}, {661, 258}, {395, 414}, {657, 613}, {772, 379},
                                              {133, 594}, {566, 227}, {617, 268}, {360, 568}, {813, 255}};

// By the same sum 20 drops offer 200 hits against the 180 needed, so at least 18 drops are
// required here. The margin is thinner than for the hose drops.
const eng::Vec2 kUnderDrops[kUnderDropCount] = {{235, 194}, {257, 191}, {475, 191}, {499, 205}, {525, 191},
                                                {555, 188}, {577, 211}, {636, 210}, {610, 199}, {675, 193},
                                                {701, 221}, {668, 221}, {438, 270}, {344, 290}, {292, 238},
                                                {729, 287}, {791, 295}, {693, 258}, {827, 304}, {528, 228}};

// Indexed by Tool, with the stage one more than the index: Hose is row 2 and answers in stage 3.
// The first icon starts at full opacity and the others at 150, the value of kDimmed. The first row
// need not move the hand because its {195, 685} is already where the ToolHand child is built.
const ToolRow kTools[ToolCount] = {
    {"ph3_wash_view_Tyre_Cleaner.png", {250, 716}, 255, stage::TyreCleaner, {195, 685}, false},
    {"ph3_wash_view_Soap.png", {351, 719}, 150, stage::Soap, {295, 685}, true},
    {"ph3_wash_view_Shower.png", {454, 721}, 150, stage::Hose, {395, 685}, true},
    {"ph3_wash_view_Water_From_Down.png", {553, 724}, 150, stage::UnderWash, {480, 685}, true},
    {"ph3_wash_view_Dryer.png", {654, 719}, 150, stage::Dryer, {580, 685}, true},
    {"ph3_wash_view_Clean_Equipment.png", {756, 718}, 150, stage::Shiner, {680, 685}, true},
};

// As the bubbles wash off, the film for the dryer and the hose drops come up in steps. At 250 hits
// the film goes to 50 and the drops stay as they are; at 3050 both go to 200. The last row must
// not lie above kHoseEndAbove, since the step ends on the first hit past it.
const Threshold kHoseThresholds[] = {
    {250, 50, -1},   {350, -1, 50},    {1050, -1, 100}, {1550, 100, -1}, {1950, 150, -1},
    {2050, -1, 150}, {3050, 200, 200}, {3500, 255, -1}, {3890, -1, 255},
};
// Bounds the scan in thresholdAt, so a new row is picked up without any other change.
const int kHoseThresholdCount = static_cast<int>(std::size(kHoseThresholds));

// The bound 8 is written here and again in the header's declaration; the two must agree or the
// file does not compile.
const eng::Vec2 kRubPath[8] = {{287, 210}, {446, 306}, {710, 264}, {818, 326},
                               {658, 391}, {452, 374}, {366, 528}, {706, 582}};

// Eighteen frames at 0.2 s run for 3.6 s. Pictures 5 and 6 alternate six times to hold the jets at
// work, then 7 leads back to 1, the picture the Jets child is built with, so the sprite ends as it
// began.
const char* const kUnderWashFrames[] = {
    "ph3_wash_view_1.png", "ph3_wash_view_2.png", "ph3_wash_view_3.png", "ph3_wash_view_4.png", "ph3_wash_view_5.png",
    "ph3_wash_view_6.png", "ph3_wash_view_5.png", "ph3_wash_view_6.png", "ph3_wash_view_5.png", "ph3_wash_view_6.png",
    "ph3_wash_view_5.png", "ph3_wash_view_6.png", "ph3_wash_view_5.png", "ph3_wash_view_6.png", "ph3_wash_view_5.png",
    "ph3_wash_view_6.png", "ph3_wash_view_7.png", "ph3_wash_view_1.png",
};
// Marks the end of the pointer range from which tapUnderWash builds its list of file names.
const int kUnderWashFrameCount = static_cast<int>(std::size(kUnderWashFrames));

// Four sweeps of four steps between 715 and 315, plus the starting stop, make the 17 of
// kBrushStops. The last stop also gives the x at which the brush leaves the screen.
const float kBrushBPath[kBrushStops] = {715, 615, 515, 415, 315, 415, 515, 615, 715,
                                        615, 515, 415, 315, 415, 515, 615, 715};
// Stop for stop 100 less than the other brush's path, the same gap as between the two sprites'
// starting places (715 and 815). Changing one path alone would let the brushes drift apart or
// overlap.
const float kBrushAPath[kBrushStops] = {615, 515, 415, 315, 215, 315, 415, 515, 615,
                                        515, 415, 315, 215, 315, 415, 515, 615};

// The first picture is the one both brush children are built with.
const char* const kBrushFrames[3] = {"ph3_wash_view_Wash_Equipment1.png", "ph3_wash_view_Wash_Equipment2.png",
                                     "ph3_wash_view_Wash_Equipment3.png"};

// The nine entries match kPraiseModulus, so adding or dropping a clip means changing that constant
// and the bound in the header too. The space before the extension in most names is part of the
// file name and must stay.
const char* const kPraiseClips[9] = {
    "AHA THAT'S MUCH BETTER .mp3",
    "AMAZING .mp3",
    "AWESOME WORK .mp3",
    "FANTASTIC JOB.mp3",
    "GOOD JOB .mp3",
    "LOVELY .mp3",
    "PERFECT .mp3",
    "THAT'S NICE .mp3",
    "WELL DONE .mp3",
};

}  // namespace wash
