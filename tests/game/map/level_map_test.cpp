// The level map's places, pop-ups, home button and back key, driven through
// the harness at exact frames with scripted draws.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/media/particles.h"
#include "engine/media/texture_cache.h"
#include "game/app/level_map_data.h"
#include "game/kit/particle_setup.h"
#include "tests/game/map/map_fixture.h"

namespace map_test {
namespace {

// A place as the map must show it: where its hit box is centred, where its
// burst plays (its main picture) and what it opens ("" for a pop-up).
struct PlaceCase {
    // Places count from 1, while the map's markers and item_hit arrays count from 0, so place 10
    // has its hit box at index 9; mainPicture takes the number as it stands.
    int item;
    Vec2 hitAt;
    Vec2 burstAt;
    const char* opens;
    uint32_t draw;  // every draw of the run (item 10: odd kite, even cat)
};
// Places 4 and 7 have no row because they open pop-ups instead of scenes. Place 10 has two rows
// since its scene hangs on the draw: 1 is odd and gives the kite, 4 is even and gives the cat.
const PlaceCase kLevelPlaces[] = {
    {1, {198, 97}, {194, 107}, "Ph1_dressup", 1},       {2, {853, 145}, {856, 144}, "ph11_jungleView", 3},
    {3, {634, 505}, {638, 495}, "ph2_waterfilling", 1}, {5, {828, 412}, {833, 413}, "Ph3_PetrolFilling", 1},
    {6, {92, 288}, {100, 289}, "ph4_paint_view", 1},    {8, {157, 686}, {163, 678}, "ph8_truckView", 1},
    {9, {909, 605}, {908, 603}, "ph9_buildingView", 1}, {10, {298, 391}, {294, 382}, "Ph12_Kite_Saving", 1},
    {10, {298, 391}, {294, 382}, "Ph12_Cat_Saving", 4}, {11, {55, 524}, {59, 482}, "Ph6_RockOnRoad", 1},
    {12, {561, 75}, {555, 70}, "Ph5_WoodOnRoad", 1},
};
// Tap points of places 4 and 7, the two that open pop-ups.
const Vec2 kGarageAt{409, 640};
const Vec2 kTrainingAt{400, 234};

// The pictures that pulse on a tap, and the ones that must not.
struct PulseCase {
    int item;
    std::vector<const char*> pulsing;
    // May be empty, as for places 10 and 11; the loop over it then checks nothing.
    std::vector<const char*> still;
};
// The names must match the entries of level_map::kPictures to the letter, spaces and capitals
// included, because pictureNamed compares whole strings and the pulse test uses the pointer it
// returns directly.
const PulseCase kPulses[] = {
    {9, {"level_screen_phase9_building.png"}, {"level_screen_phase9_building1.png"}},
    {10, {"level_screen_Phase12_Cat_And_Kite_Saving.png", "level_screen_Phase12_Cat_And_Kite_Saving1.png"}, {}},
    {11, {"level_screen_stone.png", "level_screen_machine.png"}, {}},
    {12, {"Wood (2).png"}, {"Saw.png"}},
};

struct ButtonCase {
    Vec2 placeAt;
    // The value of popup_state while this pop-up is open: 1 for the garage, 2 for the training
    // ground. 0 stands for no open pop-up.
    int state;
    // Serves twice: as the key for popupButton, and as the value popup_tag must take once the
    // button is released.
    int tag;
    // Both the button's position inside the pop-up and the point tapped on the map. The two agree
    // only when the pop-up has grown to scale 1, so a test must wait for that before it taps.
    Vec2 at;
    const char* opens;  // null: a close button
};
const ButtonCase kButtons[] = {
    {kTrainingAt, 2, 1000, {380, 490}, "Ph7_Fill_Bucket"},
    {kTrainingAt, 2, 2000, {646, 490}, "ph7_House_Save"},
    {kTrainingAt, 2, 3000, {503, 308}, "ph7_lost_and_found"},
    {kTrainingAt, 2, 4000, {798, 593}, nullptr},
    {kGarageAt, 1, 6000, {624, 461}, "Ph10_TruckRepairing"},
    {kGarageAt, 1, 7000, {405, 466}, "ph3_wash_view"},
    {kGarageAt, 1, 8000, {744, 584}, nullptr},
};
// Points on each board that no button covers.
const Vec2 kGarageBoardAt{516, 620};
// If a button is moved in the layout, these two points must stay clear of it, or the board tests
// would press that button instead.
const Vec2 kTrainingBoardAt{509, 200};

// Looks up a picture by file, not by place, which also reaches a place's second picture and its
// decor. The first match wins, and an unknown name gives null.
eng::Sprite* pictureNamed(const level_screen* map, const std::string& file) {
    for (int i = 0; i < level_screen::kPictureCount; ++i) {
        // kPictures and item_pictures run in parallel: the sprite at an index was made from the
        // table entry at the same index.
        if (level_map::kPictures[i].file == file) return map->item_pictures[i];
    }
    return nullptr;
}

// Collects the tap bursts in child order, so a later burst comes after an earlier one. Only direct
// children of partical_level are looked at; the building's fire is a child of its picture and is
// not counted.
std::vector<eng::ParticleSystem*> bursts() {
    std::vector<eng::ParticleSystem*> out;
    // The layer is a global pointer that may be null, in which case there are no bursts to report.
    if (!partical_level) return out;
    for (eng::Node* n : partical_level->getChildren()) {
        auto* p = dynamic_cast<eng::ParticleSystem*>(n);
        if (p && p->sourceFile() == ParticleSetup::kBurstFile) out.push_back(p);
    }
    return out;
}

// Opens a place's pop-up at 2.5 s (the back key is on) and waits until it has grown.
uint64_t openPopupAndWait(MapStage& s, Vec2 placeAt) {
    // 2.5 s lies past the 2 s for which the back key stays off after the map starts, so callers
    // can press it straight away.
    s.stepTo(framesIn(2.5));
    const uint64_t down = s.tapAt(placeAt);
    // The pop-up is built 1.2 s after the tap (72 frames) and takes 1 s to grow (60 frames). The
    // extra frame lets the growth finish, so its buttons stand at their final places: the map is
    // then at down + 133.
    s.stepTo(down + framesIn(1.2) + framesIn(1) + 1);
    return down;
}

// Adds nothing to MapTest; it gives these tests a suite name of their own.
class LevelMapTest : public MapTest {};

// --- start-up ------------------------------------------------------------------------

TEST_F(LevelMapTest, StartsWithItsHostCallsAndBuildsThePlaces) {
    MapStage s(uniformDraws(1));
    level_screen* m = s.map;
    ASSERT_NE(m, nullptr);
    auto hosts = s.h.eventsOf("host");
    // The count must be asserted, not just expected, because the next lines index the first event.
    ASSERT_EQ(hosts.size(), 1u);
    // Frame 0 means the call is made while the scene is entered, before the first step.
    EXPECT_EQ(hosts[0].frame, 0u);
    EXPECT_EQ(hosts[0].fields["method"], "mainScreenFalse");
    EXPECT_EQ(hosts[0].fields["class"], demoClass::kMainActivityClass);
    EXPECT_FALSE(m->isKeypadEnabled());
    EXPECT_TRUE(m->isTouchEnabled());
    EXPECT_EQ(m->popup_state, 0);

    ASSERT_NE(partical_level, nullptr);
    // The burst layer is global but belongs to this map as its child. Its order of 10000 puts
    // bursts above the home button and markers, which stand at 1000.
    EXPECT_EQ(partical_level->getParent(), m);
    EXPECT_EQ(partical_level->getZOrder(), 10000);
    EXPECT_EQ(m->backdrop->getZOrder(), 1);
    EXPECT_EQ(m->backdrop->getPosition(), Vec2(512, 384));
    EXPECT_EQ(m->home_button->getZOrder(), 1000);
    EXPECT_EQ(m->home_button->getPosition(), kHomeAt);
    for (int i = 0; i < level_screen::kItemCount; ++i) {
        SCOPED_TRACE("place " + std::to_string(i + 1));
        EXPECT_EQ(m->markers[i]->sourceFile(), level_map::kMarkerFile);
        EXPECT_TRUE(m->markers[i]->isLoaded());
        EXPECT_EQ(m->markers[i]->getZOrder(), 1000);
        // The hit boxes are hidden and serve only to find the place under a tap; what the player
        // sees are the separate pictures and markers.
        EXPECT_FALSE(m->item_hit[i]->isVisible());
        EXPECT_EQ(m->item_hit[i]->getZOrder(), 5);
    }
    EXPECT_EQ(m->mainPicture(4)->getZOrder(), 200);
    // The building burns: a fire inside its picture.
    eng::Sprite* building = m->mainPicture(9);
    ASSERT_EQ(building->getChildrenCount(), 1u);
    auto* fire = dynamic_cast<eng::ParticleSystem*>(building->getChildren()[0]);
    ASSERT_NE(fire, nullptr);
    EXPECT_EQ(fire->sourceFile(), "level_screen_fire11.plist");
    // The position counts from the building picture's own corner, as the fire is its child, so the
    // fire moves and pulses along with it.
    EXPECT_EQ(fire->getPosition(), Vec2(64, 40));
    EXPECT_EQ(fire->getZOrder(), 2);

    s.h.stepSeconds(3);
    EXPECT_EQ(s.h.eventsOf("host").size(), 1u) << "the first visit asks for no ad";
    EXPECT_FALSE(s.logged("ParticleSystem")) << "every particle file of the map is there";
}

// Uses the global visit counter: with 0 visits before there is no ad, with 1 or 5 there is one.
// The count rises by one on the first frame, so a second visit within one run finds it at 1.
TEST_F(LevelMapTest, AFullScreenAdOnEveryVisitButTheFirst) {
    struct Case {
        int visitsBefore;
        bool ad;
    };
    for (const Case& c : {Case{0, false}, Case{1, true}, Case{5, true}}) {
        SCOPED_TRACE("visits before: " + std::to_string(c.visitsBefore));
        // Must be set before the stage is built, since the map decides about the ad from the
        // counter's value on its first frames.
        ad = c.visitsBefore;
        MapStage s;
        EXPECT_EQ(ad, c.visitsBefore) << "counted when the map's first frame comes";
        s.h.step();
        EXPECT_EQ(ad, c.visitsBefore + 1);
        // The ad is asked for in the same step that raises the counter, frame 1. The check after
        // three more seconds makes sure that neither the request nor the count is repeated.
        EXPECT_EQ(s.hostFrames("displayInterstitial"), c.ad ? std::vector<uint64_t>{1} : std::vector<uint64_t>{});
        s.h.stepSeconds(3);
        EXPECT_EQ(s.hostFrames("displayInterstitial").size(), c.ad ? 1u : 0u);
        EXPECT_EQ(ad, c.visitsBefore + 1);
    }
}

// --- places --------------------------------------------------------------------------

TEST_F(LevelMapTest, EachPlaceOpensItsLevelThroughTheIris) {
    for (const PlaceCase& c : kLevelPlaces) {
        SCOPED_TRACE(std::string("place ") + std::to_string(c.item) + " to " + c.opens);
        // A new stage for each row, as a run ends in another scene. The scripted draw fixes the
        // choice that place 10 makes between its two scenes.
        MapStage s(uniformDraws(c.draw));
        level_screen* m = s.map;
        ASSERT_NE(m, nullptr);
        s.stepTo(30);
        const uint64_t down = s.tapAt(c.hitAt);
        // The choice and the touch lock take effect on the press itself, so a second tap cannot
        // pick another place while the first one waits to open.
        EXPECT_EQ(m->selected_item, c.item);
        EXPECT_FALSE(m->isTouchEnabled());

        // The burst 0.1 s later at the place's main picture; the pulse at its lowest after 0.5 s.
        s.stepTo(down + 6);
        EXPECT_EQ(s.effectFrames(kBurstSound), std::vector<uint64_t>{down + 6});
        ASSERT_EQ(bursts().size(), 1u);
        EXPECT_EQ(bursts()[0]->getPosition(), c.burstAt);
        s.stepTo(down + 30);
        EXPECT_NEAR(m->mainPicture(c.item)->getScaleX(), 0.85f, 1e-4);
        EXPECT_NEAR(m->mainPicture(c.item)->getScaleY(), 0.85f, 1e-4);

        // One frame short of 1.2 s, so that the next step pins the opening to exactly frame 72
        // after the press.
        s.stepTo(down + 71);
        EXPECT_TRUE(s.laterScenes().empty());
        s.h.step();
        EXPECT_EQ(s.sceneFrames("GxTransitionRoundFade"), std::vector<uint64_t>{down + 72});
        GxTransitionRoundFade* iris = runningIris();
        ASSERT_NE(iris, nullptr);
        EXPECT_FLOAT_EQ(static_cast<float>(iris->duration()), 1.2f);
        EXPECT_EQ(iris->color(), kButtonColour);
        s.stepTo(down + 144);
        // Two spans of 1.2 s follow each other: 72 frames of waiting, then 72 frames of iris. A
        // press at frame 30 starts the iris at 102 and shows the level at 174.
        EXPECT_EQ(s.sceneFrames(c.opens), std::vector<uint64_t>{down + 144});
        EXPECT_EQ(s.laterScenes(), (std::vector<std::string>{"GxTransitionRoundFade", c.opens}));
        EXPECT_FALSE(s.logged("the press is ignored"));
    }
}

// Some places own several pictures. All that belong to the tapped object shrink to 0.85 after half
// a second and are back at full size after one second, while decor keeps its scale.
TEST_F(LevelMapTest, APlacePulsesAllItsPicturesButItsDecor) {
    for (const PulseCase& c : kPulses) {
        SCOPED_TRACE("place " + std::to_string(c.item));
        MapStage s(uniformDraws(1));
        s.stepTo(10);
        const uint64_t down = s.tapAt(s.map->item_hit[c.item - 1]->getPosition());
        s.stepTo(down + 30);
        for (const char* file : c.pulsing) EXPECT_NEAR(pictureNamed(s.map, file)->getScaleY(), 0.85f, 1e-4) << file;
        // Compared more strictly than the pulsing pictures, because a picture that no action
        // touches keeps exactly its scale of 1.
        for (const char* file : c.still) EXPECT_FLOAT_EQ(pictureNamed(s.map, file)->getScaleY(), 1) << file;
        s.stepTo(down + 60);
        for (const char* file : c.pulsing) EXPECT_NEAR(pictureNamed(s.map, file)->getScaleX(), 1, 1e-4) << file;
    }
}

TEST_F(LevelMapTest, WhereTwoHitBoxesOverlapOnlyTheFirstPlaceIsServed) {
    struct Case {
        int moved;  // its hit box is moved onto the other one's
        int onto;
        int served;
        const char* opens;
    };
    // The place with the lower number is served in all three rows, whichever box was moved: 1
    // before 2, 3 before 12, 4 before 11. The last row covers a pop-up place, hence its empty
    // scene name.
    const Case cases[] = {
        {2, 1, 1, "Ph1_dressup"},
        {3, 12, 3, "ph2_waterfilling"},
        {11, 4, 4, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("place " + std::to_string(c.moved) + " over place " + std::to_string(c.onto));
        MapStage s(uniformDraws(1));
        level_screen* m = s.map;
        // Read before the move and then tapped, so both boxes share this centre and the tap surely
        // falls inside both.
        const Vec2 at = m->item_hit[c.onto - 1]->getPosition();
        m->item_hit[c.moved - 1]->setPosition(at);
        s.stepTo(10);
        const uint64_t down = s.tapAt(at);
        // Picks the place that loses. For 2 moved onto 1 the served place is 1, so the other is 2;
        // for 3 moved onto 12 the served place is 3, so the other is 12.
        const int other = c.served == c.moved ? c.onto : c.moved;
        EXPECT_EQ(m->selected_item, c.served);
        s.stepTo(down + 30);
        EXPECT_NEAR(m->mainPicture(c.served)->getScaleX(), 0.85f, 1e-4);
        EXPECT_FLOAT_EQ(m->mainPicture(other)->getScaleX(), 1) << "the other place is not served";
        EXPECT_EQ(s.effectFrames(kBurstSound), std::vector<uint64_t>{down + 6});
        ASSERT_EQ(bursts().size(), 1u);
        EXPECT_EQ(bursts()[0]->getPosition(), m->mainPicture(c.served)->getPosition());
        // Late enough for either outcome: a level is shown after 144 frames, a pop-up is built
        // after 72.
        s.stepTo(down + 150);
        if (*c.opens) {
            EXPECT_EQ(s.laterScenes(), (std::vector<std::string>{"GxTransitionRoundFade", c.opens}));
        } else {
            EXPECT_EQ(m->popup_state, 1);
            EXPECT_TRUE(s.laterScenes().empty());
        }
    }
}

TEST_F(LevelMapTest, ATapOnNoPlaceDoesNothingAndTouchComesBackAfterATap) {
    MapStage s(uniformDraws(1));
    level_screen* m = s.map;
    s.stepTo(10);
    // Both points lie outside all hit boxes. A miss must not start the touch lock, or a stray tap
    // would make the map deaf for a while.
    s.tapAt({700, 300});
    s.tapAt({480, 400});
    EXPECT_TRUE(m->isTouchEnabled());
    EXPECT_EQ(m->selected_item, 0);
    EXPECT_TRUE(s.effectFrames(kBurstSound).empty());

    // The garage keeps the map: touch comes back 1.5 s after the tap.
    const uint64_t down = s.tapAt(kGarageAt);
    // 1.5 s are 90 frames, so touch must still be off at 89 and on at the next step. The pop-up is
    // built at frame 72, which means the lock outlasts its arrival by 18 frames.
    s.stepTo(down + 89);
    EXPECT_FALSE(m->isTouchEnabled());
    s.h.step();
    EXPECT_TRUE(m->isTouchEnabled());
}

// --- pop-ups -----------------------------------------------------------------------------

TEST_F(LevelMapTest, GarageAndTrainingGroundOpenTheirPopUps) {
    struct Case {
        Vec2 at;
        int item;
        int state;
        const char* board;
        std::vector<int> tags;
    };
    const Case cases[] = {
        {kGarageAt, 4, 1, "level_screen_Back_pop_Up.png", {6000, 7000, 8000}},
        {kTrainingAt, 7, 2, "level_screen_Back.png", {1000, 2000, 3000, 4000}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("place " + std::to_string(c.item));
        MapStage s(uniformDraws(1));
        level_screen* m = s.map;
        s.stepTo(10);
        const uint64_t down = s.tapAt(c.at);
        s.stepTo(down + 71);
        EXPECT_EQ(m->popup_state, 0);
        // openPopup follows popup_state and gives null while that is 0, so nothing may be read
        // from the pop-up before frame 72.
        EXPECT_EQ(m->openPopup(), nullptr);
        s.h.step();
        EXPECT_EQ(m->popup_state, c.state);
        eng::Layer* popup = m->openPopup();
        ASSERT_NE(popup, nullptr);
        EXPECT_EQ(popup, c.state == 1 ? m->garage_popup : m->training_popup);
        EXPECT_EQ(popup->getParent(), m);
        EXPECT_EQ(popup->getZOrder(), 1000);
        EXPECT_FLOAT_EQ(popup->getScale(), 0);

        // Blocker, board and buttons, each in a menu of its own.
        ASSERT_EQ(popup->getChildrenCount(), 2 + c.tags.size());
        for (eng::Node* child : popup->getChildren()) {
            // Asserted, since the lines below take the first child of each of these menus without
            // another check.
            ASSERT_NE(dynamic_cast<eng::Menu*>(child), nullptr);
            EXPECT_EQ(child->getChildrenCount(), 1u);
        }
        auto* blocker = dynamic_cast<eng::MenuItemImage*>(popup->getChildren()[0]->getChildren()[0]);
        ASSERT_NE(blocker, nullptr);
        EXPECT_EQ(blocker->getNormalImage()->getTexture()->name(), "Transaprant_Image.png");
        EXPECT_FLOAT_EQ(blocker->getScale(), 5);
        // The blocker has no callback because its work is only to catch touches: enlarged five
        // times and lying below the board, it keeps them from what is under the pop-up.
        EXPECT_FALSE(blocker->hasCallback());
        auto* board = dynamic_cast<eng::MenuItemImage*>(popup->getChildren()[1]->getChildren()[0]);
        ASSERT_NE(board, nullptr);
        EXPECT_EQ(board->getNormalImage()->getTexture()->name(), c.board);
        for (int tag : c.tags) EXPECT_NE(m->popupButton(tag), nullptr) << tag;

        s.stepTo(down + 72 + 30);
        // Halfway through its second the pop-up is already past half size, so the growth is not
        // linear.
        EXPECT_GT(popup->getScale(), 0.5f);
        s.stepTo(down + 72 + 60);
        EXPECT_FLOAT_EQ(popup->getScale(), 1);
        // No action may be left running once the pop-up is grown; a later test relies on this to
        // tell that a tap on the board starts nothing.
        EXPECT_EQ(popup->numberOfRunningActions(), 0u);
        EXPECT_TRUE(s.laterScenes().empty());
    }
}

TEST_F(LevelMapTest, EachPopUpButtonOpensItsLevelOrClosesItsPopUp) {
    for (const ButtonCase& c : kButtons) {
        SCOPED_TRACE("button " + std::to_string(c.tag));
        MapStage s(uniformDraws(1));
        level_screen* m = s.map;
        openPopupAndWait(s, c.placeAt);
        ASSERT_EQ(m->popup_state, c.state);
        // Fetched while the pop-up is open, because openPopup gives null after closing and the
        // test still has to read the scale of the closed one.
        eng::Layer* popup = m->openPopup();
        eng::MenuItemImage* button = m->popupButton(c.tag);
        ASSERT_NE(button, nullptr);
        EXPECT_EQ(button->getPosition(), c.at);
        // Drops the sounds made by tapping the place, so the checks below see those of the button
        // alone.
        s.h.clearEvents();

        // Pop-up buttons act on release, one frame after the press that tapAt returns, so all
        // times below count from up. Places and the home button act on the press and count from
        // down.
        const uint64_t up = s.tapAt(c.at) + 1;
        EXPECT_EQ(m->popup_tag, c.tag);
        if (c.opens) {
            EXPECT_TRUE(s.effectFrames(kClick).empty());
            s.stepTo(up + 30);
            EXPECT_NEAR(button->getScaleX(), 0.85f, 1e-4);
            EXPECT_EQ(s.effectFrames(kBurstSound), std::vector<uint64_t>{up + 6});
            // The first burst is the one from the place that opened the pop-up, which is still on
            // the layer; the second is the button's.
            ASSERT_EQ(bursts().size(), 2u);
            EXPECT_EQ(bursts()[1]->getPosition(), c.at);
            s.stepTo(up + 59);
            EXPECT_TRUE(s.laterScenes().empty());
            s.h.step();
            EXPECT_EQ(s.sceneFrames("GxTransitionRoundFade"), std::vector<uint64_t>{up + 60});
            ASSERT_NE(runningIris(), nullptr);
            EXPECT_EQ(runningIris()->color(), kButtonColour);
            EXPECT_FLOAT_EQ(static_cast<float>(runningIris()->duration()), 1.2f);
            // A button waits 1 s where a place waits 1.2 s: 60 frames, then 72 of iris, which
            // makes 132.
            s.stepTo(up + 132);
            EXPECT_EQ(s.sceneFrames(c.opens), std::vector<uint64_t>{up + 132});
        } else {
            EXPECT_EQ(s.effectFrames(kClick), std::vector<uint64_t>{up});
            s.stepTo(up + 6);
            EXPECT_NEAR(button->getScaleX(), 0.85f, 1e-4);
            // 0.22 s are 13.2 frames, so the close cannot come on the 13th frame and falls on the
            // 14th.
            s.stepTo(up + 13);
            EXPECT_EQ(m->popup_state, c.state);
            s.h.step();  // 0.22 s
            EXPECT_EQ(m->popup_state, 0);
            EXPECT_EQ(m->openPopup(), nullptr);
            s.h.step();
            // The state is cleared first and the shrinking shows one frame later, so the scale
            // must not be checked on the same frame as popup_state.
            EXPECT_FLOAT_EQ(popup->getScale(), 0);
            EXPECT_EQ(popup->getParent(), m) << "a closed pop-up stays behind, shrunk to nothing";
            EXPECT_TRUE(s.effectFrames(kBurstSound).empty());
            s.h.stepSeconds(2);
            EXPECT_TRUE(s.laterScenes().empty());
        }
    }
}

TEST_F(LevelMapTest, WhileAPopUpIsOpenOnlyItsButtonsAnswer) {
    MapStage s(uniformDraws(1));
    level_screen* m = s.map;
    openPopupAndWait(s, kGarageAt);
    s.h.clearEvents();

    s.tapAt(kHomeAt);
    s.tapAt({198, 97});  // the dress-up place
    s.tapAt(kGarageBoardAt);
    // Longer than any opening delay, so a tap that was wrongly accepted would have shown its
    // effect by now.
    s.h.stepSeconds(2);
    // Still 4 from the tap that opened the garage: had the tap on the dress-up place come through,
    // it would be 1.
    EXPECT_EQ(m->selected_item, 4);
    EXPECT_EQ(m->popup_state, 1);
    EXPECT_TRUE(s.h.eventsOf("effect").empty());
    EXPECT_TRUE(s.laterScenes().empty());
    EXPECT_TRUE(bursts().size() == 1u) << "only the garage's own burst";

    // Closed, the pop-up no longer stands in the way.
    s.tapAt({744, 584});
    // Half a second is 30 frames, more than the 14 the close button needs. The 1.5 s touch lock of
    // the garage tap ran out while the pop-up was growing.
    s.h.stepSeconds(0.5);
    ASSERT_EQ(m->popup_state, 0);
    const uint64_t down = s.tapAt({198, 97});
    EXPECT_EQ(m->selected_item, 1);
    s.stepTo(down + 144);
    EXPECT_EQ(s.laterScenes(), (std::vector<std::string>{"GxTransitionRoundFade", "Ph1_dressup"}));
}

TEST_F(LevelMapTest, ATapOnABoardDoesNothing) {
    struct Case {
        Vec2 placeAt;
        Vec2 boardAt;
        int tag;  // a level button pressed just before the board
        Vec2 buttonAt;
        const char* opens;
    };
    const Case cases[] = {
        {kGarageAt, kGarageBoardAt, 7000, {405, 466}, "ph3_wash_view"},
        {kTrainingAt, kTrainingBoardAt, 3000, {503, 308}, "ph7_lost_and_found"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.opens);
        MapStage s(uniformDraws(1));
        level_screen* m = s.map;
        openPopupAndWait(s, c.placeAt);
        s.h.clearEvents();
        // Compared with its earlier value instead of a fixed one, so the test does not depend on
        // what popup_tag holds before any button is pressed.
        const int tagBefore = m->popup_tag;
        s.tapAt(c.boardAt);
        s.h.stepSeconds(2);
        EXPECT_EQ(m->popup_tag, tagBefore);
        EXPECT_TRUE(s.h.eventsOf("effect").empty());
        EXPECT_TRUE(s.laterScenes().empty());
        EXPECT_EQ(m->openPopup()->numberOfRunningActions(), 0u);

        // Nor does it undo a choice made just before.
        const uint64_t up = s.tapAt(c.buttonAt) + 1;
        // Within the 60 frames between release and opening, when the choice can still be changed,
        // as a press on another button does. The board must leave both the tag and the timing
        // alone.
        s.stepTo(up + 20);
        s.tapAt(c.boardAt);
        EXPECT_EQ(m->popup_tag, c.tag);
        s.stepTo(up + 132);
        EXPECT_EQ(s.sceneFrames("GxTransitionRoundFade"), std::vector<uint64_t>{up + 60});
        EXPECT_EQ(s.sceneFrames(c.opens), std::vector<uint64_t>{up + 132});
    }
}

// The first release starts the one second of waiting, and popup_tag is looked at only when it is
// over. A second press in between therefore changes what happens but not when.
TEST_F(LevelMapTest, TwoButtonsWithinASecondOpenTheSecondOnesChoiceAtTheFirstOnesTime) {
    struct Case {
        int firstTag;
        Vec2 first;
        Vec2 second;
        const char* opens;  // null: the second one closes the pop-up
    };
    // The second button wins with a higher tag (1000, then 2000) and with a lower one (3000, then
    // 1000), so it is the order of the presses that counts. The last row ends on the close button.
    const Case cases[] = {
        {1000, {380, 490}, {646, 490}, "ph7_House_Save"},
        {3000, {503, 308}, {380, 490}, "Ph7_Fill_Bucket"},
        {2000, {646, 490}, {798, 593}, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.opens ? c.opens : "close");
        MapStage s(uniformDraws(1));
        level_screen* m = s.map;
        openPopupAndWait(s, kTrainingAt);
        eng::Layer* popup = m->openPopup();
        const uint64_t up = s.tapAt(c.first) + 1;
        EXPECT_EQ(m->popup_tag, c.firstTag);
        s.stepTo(up + 30);
        s.tapAt(c.second);
        s.stepTo(up + 59);
        EXPECT_TRUE(s.laterScenes().empty());
        // The second button is released at up + 31. A close button on its own would clear the
        // state 14 frames later, at up + 45; here the pop-up is still open at up + 59 because the
        // first button's timer decides.
        EXPECT_EQ(m->popup_state, 2);
        s.h.step();
        if (c.opens) {
            EXPECT_EQ(s.sceneFrames("GxTransitionRoundFade"), std::vector<uint64_t>{up + 60});
            s.stepTo(up + 132);
            EXPECT_EQ(s.laterScenes(), (std::vector<std::string>{"GxTransitionRoundFade", c.opens}));
        } else {
            EXPECT_EQ(m->popup_state, 0);
            s.h.step();
            EXPECT_FLOAT_EQ(popup->getScale(), 0);
            s.h.stepSeconds(2);
            EXPECT_TRUE(s.laterScenes().empty()) << "the first button's level is not opened";
        }
    }
}

TEST_F(LevelMapTest, OpeningTheGarageTwiceBuildsASecondPopUp) {
    MapStage s(uniformDraws(1));
    level_screen* m = s.map;
    openPopupAndWait(s, kGarageAt);
    eng::Layer* first = m->garage_popup;
    // Kept because garage_popup and popupButton refer to the second pop-up once that is built. The
    // old pointers stay valid since the first pop-up remains a child of the map.
    eng::MenuItemImage* firstRepair = m->popupButton(6000);
    s.tapAt({744, 584});
    s.h.stepSeconds(1.6);  // closed, and the map's touch is back
    ASSERT_EQ(m->popup_state, 0);

    const uint64_t down = s.tapAt(kGarageAt);
    s.stepTo(down + 72);
    ASSERT_EQ(m->popup_state, 1);
    EXPECT_NE(m->garage_popup, first);
    EXPECT_EQ(first->getParent(), m) << "the first stays behind";
    EXPECT_FLOAT_EQ(first->getScale(), 0);
    // The same 133 frames as in openPopupAndWait, so the new buttons are at full size and in place
    // before one is tapped.
    s.stepTo(down + 72 + 61);

    // The new pop-up's button answers; the invisible one under it does not.
    const uint64_t up = s.tapAt({624, 461}) + 1;
    s.stepTo(up + 30);
    // Both pop-ups have a button with this tag at this point. Only the new one shrinks; the old
    // one sits in a layer scaled to 0, where a tap cannot find it.
    EXPECT_NEAR(m->popupButton(6000)->getScaleX(), 0.85f, 1e-4);
    EXPECT_NE(m->popupButton(6000), firstRepair);
    EXPECT_FLOAT_EQ(firstRepair->getScaleX(), 1);
    s.stepTo(up + 132);
    EXPECT_EQ(s.sceneFrames("Ph10_TruckRepairing"), std::vector<uint64_t>{up + 132});
}

// --- leaving ------------------------------------------------------------------------

TEST_F(LevelMapTest, HomeButtonLeadsToCharacterSelection) {
    MapStage s(uniformDraws(1));
    level_screen* m = s.map;
    s.stepTo(30);
    const uint64_t down = s.tapAt(kHomeAt);
    EXPECT_EQ(s.effectFrames(kClick), std::vector<uint64_t>{down});
    // The home button has no waiting time: click sound and iris both start on the frame of the
    // press, and character selection follows 72 frames later.
    EXPECT_EQ(s.sceneFrames("GxTransitionRoundFade"), std::vector<uint64_t>{down});
    ASSERT_NE(runningIris(), nullptr);
    EXPECT_FLOAT_EQ(static_cast<float>(runningIris()->duration()), 1.2f);
    EXPECT_EQ(runningIris()->color(), kButtonColour);
    EXPECT_FALSE(m->isTouchEnabled());
    EXPECT_EQ(m->selected_item, 0);
    s.stepTo(down + 6);
    // The button is stretched in width first and in height six frames later, so each axis is
    // measured at its own peak while the other is at 1.
    EXPECT_NEAR(m->home_button->getScaleX(), 1.1f, 1e-4);
    EXPECT_NEAR(m->home_button->getScaleY(), 1.0f, 1e-4);
    s.stepTo(down + 12);
    EXPECT_NEAR(m->home_button->getScaleX(), 1.0f, 1e-4);
    EXPECT_NEAR(m->home_button->getScaleY(), 1.1f, 1e-4);
    s.stepTo(down + 72);
    EXPECT_EQ(s.sceneFrames("character_seletion"), std::vector<uint64_t>{down + 72});
    EXPECT_EQ(s.h.sceneName(), "character_seletion");
}

// Presses at one second and at the very end of the second second do nothing at all, and they are
// not remembered: only a new press after the key is on leaves the map.
TEST_F(LevelMapTest, BackKeyIsOffForTwoSecondsThenLeadsToCharacterSelection) {
    MapStage s(uniformDraws(1));
    s.stepTo(59);
    s.back();
    s.stepTo(119);
    EXPECT_EQ(s.back(), 120u);  // delivered before the timer turns the key on
    EXPECT_TRUE(s.h.eventsOf("effects-stop-all").empty());
    EXPECT_TRUE(s.laterScenes().empty());
    // The timer ran later in the same frame as the refused press, so the key is on by now.
    EXPECT_TRUE(s.map->isKeypadEnabled());

    const uint64_t pressed = s.back();
    EXPECT_EQ(s.h.eventsOf("effects-stop-all").size(), 1u);
    EXPECT_EQ(s.h.eventsOf("effects-stop-all")[0].frame, pressed);
    ASSERT_NE(runningIris(), nullptr);
    // Leaving by the back key takes 1.5 s, 90 frames, where the home button takes 1.2 s, and it
    // uses another colour. It also stops all sound effects at once.
    EXPECT_FLOAT_EQ(static_cast<float>(runningIris()->duration()), 1.5f);
    EXPECT_EQ(runningIris()->color(), kNoColour);
    s.stepTo(pressed + 90);
    EXPECT_EQ(s.laterScenes(), (std::vector<std::string>{"GxTransitionRoundFade", "character_seletion"}));
    EXPECT_EQ(s.sceneFrames("character_seletion"), std::vector<uint64_t>{pressed + 90});
}

// With a pop-up open the back key closes it and the map stays. The key is then locked for 3 s, so
// an impatient second press does not leave the map as well.
TEST_F(LevelMapTest, BackKeyWithAPopUpOpenClosesItAndThenHoldsForThreeSeconds) {
    MapStage s(uniformDraws(1));
    level_screen* m = s.map;
    openPopupAndWait(s, kTrainingAt);
    eng::Layer* popup = m->training_popup;

    const uint64_t first = s.back();
    EXPECT_EQ(m->popup_state, 0);
    s.h.step();
    EXPECT_FLOAT_EQ(popup->getScale(), 0);
    // Stopping the effects belongs to leaving the map, so its absence shows that the press only
    // closed the pop-up.
    EXPECT_TRUE(s.h.eventsOf("effects-stop-all").empty());

    // The press is delivered on the next frame, first + 180, the very frame on which the lock
    // ends. As at start-up, it comes before the timer and is still refused.
    s.stepTo(first + 179);
    s.back();  // within the 3 s lock
    s.h.stepSeconds(2);
    EXPECT_TRUE(s.laterScenes().empty());
    EXPECT_EQ(s.h.sceneName(), "level_screen");

    const uint64_t third = s.back();
    EXPECT_EQ(s.sceneFrames("GxTransitionRoundFade"), std::vector<uint64_t>{third});
    s.stepTo(third + 90);
    EXPECT_EQ(s.h.sceneName(), "character_seletion");
}

// A press during growth does not close the pop-up, yet it starts the same 3 s lock. The pop-up
// therefore cannot be closed by the key until the lock is over, even when it has long been fully
// grown.
TEST_F(LevelMapTest, BackKeyWhileThePopUpStillGrowsIsIgnoredButLocks) {
    MapStage s(uniformDraws(1));
    level_screen* m = s.map;
    s.stepTo(framesIn(2.5));
    const uint64_t down = s.tapAt(kGarageAt);
    s.stepTo(down + 72 + 30);
    const uint64_t pressed = s.back();
    EXPECT_EQ(m->popup_state, 1);
    // popup_state cannot show that the key is now locked, so the test looks for an action running
    // on the backdrop.
    EXPECT_GT(m->backdrop->numberOfRunningActions(), 0u);
    s.stepTo(pressed + 60);  // grown now, but the lock holds
    s.back();
    EXPECT_EQ(m->popup_state, 1);
    // 3 s are 180 frames, and one more puts the press safely behind the end of the lock.
    s.stepTo(pressed + 181);
    s.back();
    EXPECT_EQ(m->popup_state, 0);
    EXPECT_TRUE(s.laterScenes().empty());
}

// Unlike closing by the back key, the close button does not lock the key: half a second later a
// press leaves the map on that same frame.
TEST_F(LevelMapTest, CloseButtonThenBackKeyLeavesTheMap) {
    MapStage s(uniformDraws(1));
    level_screen* m = s.map;
    openPopupAndWait(s, kGarageAt);
    s.tapAt({744, 584});
    s.h.stepSeconds(0.5);
    ASSERT_EQ(m->popup_state, 0);
    const uint64_t pressed = s.back();
    EXPECT_EQ(s.sceneFrames("GxTransitionRoundFade"), std::vector<uint64_t>{pressed});
    s.stepTo(pressed + 90);
    EXPECT_EQ(s.laterScenes(), (std::vector<std::string>{"GxTransitionRoundFade", "character_seletion"}));
}

TEST_F(LevelMapTest, LeavingByTheBackKeyDropsALevelStillToOpen) {
    struct Case {
        const char* name;
        Vec2 at;
    };
    for (const Case& c : {Case{"water place", {634, 505}}, Case{"garage", kGarageAt}}) {
        SCOPED_TRACE(c.name);
        // With the counter at 0 the map itself asks for no ad, so one seen later could only come
        // from a level.
        ad = 0;
        MapStage s(uniformDraws(1));
        level_screen* m = s.map;
        s.stepTo(framesIn(2.5));
        const uint64_t down = s.tapAt(c.at);
        // Frame 30 lies before the opening at frame 72, so the place's choice is still pending
        // when the back key is pressed.
        s.stepTo(down + 30);
        const uint64_t pressed = s.back();
        // The key was pressed about 30 frames after the tap and its iris runs for 90, so at 80 the
        // map still exists and its pending opening falls due. Neither a pop-up nor a level may
        // come of it.
        s.stepTo(down + 80);  // past the opening's time, the map still on its way out
        EXPECT_EQ(m->popup_state, 0);
        EXPECT_EQ(m->garage_popup, nullptr);
        s.stepTo(pressed + 120);
        EXPECT_EQ(s.laterScenes(), (std::vector<std::string>{"GxTransitionRoundFade", "character_seletion"}));
        // No level was made on the way out: no ad, no level tag, no refused scene change.
        EXPECT_TRUE(s.hostFrames("displayInterstitial").empty());
        EXPECT_EQ(which_level, 0);
        EXPECT_FALSE(s.logged("ignored"));
    }
}

// --- banner and pictures --------------------------------------------------------------

TEST_F(LevelMapTest, SqueezedForTheBannerWithTapsInTheMapsOwnUnits) {
    Harness h(uniformDraws(1));
    ASSERT_TRUE(h.enterScene([] {
        // Both globals are set inside the scene function, right before the map is made, because
        // the map takes them in while it is built. The flag is used up by this: it must read false
        // afterwards.
        ScalePixels.store(-80);
        IsScaleWithAnimation.store(true);
        return level_screen::scene();
    }));
    auto* m = h.layer<level_screen>();
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(m->getAnchorPoint(), Vec2(0.5f, 0));
    EXPECT_FLOAT_EQ(m->getScaleY(), 0.8f);
    EXPECT_FALSE(IsScaleWithAnimation.load());

    h.banner("89");
    h.stepSeconds(0.5);
    // The banner message moves the anchor from the bottom edge to the top edge, so from here on
    // the squeeze leaves the top in place and pulls the lower parts upwards.
    EXPECT_EQ(m->getAnchorPoint(), Vec2(0.5f, 1));
    EXPECT_NEAR(m->getScaleY(), 0.9f, 1e-4);

    // The jungle place as it shows in the layer squeezed towards the top.
    const Vec2 jungle{853, 145};
    // Turns a map point into the screen point where it shows: the distance from the top shrinks to
    // nine tenths. For y = 145 that is 768 - 0.9 * 623 = 207.3; x is not squeezed. The map must
    // undo this to find place 2.
    h.tap(jungle.x, 768 - 0.9f * (768 - jungle.y));
    EXPECT_EQ(m->selected_item, 2);
}

TEST_F(LevelMapTest, EveryPictureHasItsSizeAndTheHitBoxesLieApartOnTheScreen) {
    MapStage s;
    level_screen* m = s.map;
    std::vector<std::string> files = {level_map::kHitPicture, level_map::kBackdrop.file, level_map::kHomeButton.file,
                                      "Transaprant_Image.png"};
    for (const auto& p : level_map::kPictures) files.push_back(p.file);
    for (const auto& t : level_map::kTrees) files.push_back(t.file);
    for (const auto& t : level_map::kTrucks) files.push_back(t.file);
    for (const auto* layout : {&level_map::kGaragePopup, &level_map::kTrainingPopup}) {
        for (size_t i = 0; i < layout->count; ++i) files.push_back(layout->parts[i].file);
    }
    for (const std::string& file : files) {
        // A file without a listed size gets 64 by 64. Hit boxes and button areas are worked out
        // from these sizes, so a picture missing from the list would make the checks below
        // meaningless.
        EXPECT_NE(eng::TextureCache::shared().standInSize(file), eng::Size(64, 64)) << file << " has no listed size";
    }

    const eng::Rect screen(0, 0, 1024, 768);
    const eng::Rect home = m->home_button->getBoundingBox();
    for (int i = 0; i < level_screen::kItemCount; ++i) {
        SCOPED_TRACE("place " + std::to_string(i + 1));
        const eng::Rect box = m->item_hit[i]->getBoundingBox();
        // For an upright rectangle the lowest and the highest corner are enough: if both are on
        // the screen, so is all the rest.
        EXPECT_TRUE(screen.containsPoint(box.origin) && screen.containsPoint({box.maxX(), box.maxY()}));
        EXPECT_GE(box.size.width, 40);
        EXPECT_GE(box.size.height, 40);
        EXPECT_FALSE(box.intersectsRect(home));
        // Starts behind i, so each pair of places is compared once and no box is compared with
        // itself.
        for (int j = i + 1; j < level_screen::kItemCount; ++j) {
            EXPECT_FALSE(box.intersectsRect(m->item_hit[j]->getBoundingBox())) << "and place " << j + 1;
        }
    }
    // Each pop-up button lies on its board and apart from the others.
    for (const auto* layout : {&level_map::kGaragePopup, &level_map::kTrainingPopup}) {
        std::vector<eng::Rect> buttons;
        for (size_t i = 0; i < layout->count; ++i) {
            const auto& part = layout->parts[i];
            // The board and the other parts lie under the buttons and would overlap them by
            // design, so they are left out.
            if (part.kind != level_map::PartKind::Button) continue;
            const eng::Size size = eng::TextureCache::shared().standInSize(part.file);
            // A part's position is its centre, while a Rect starts at its lower left corner. A
            // button of 100 by 60 at (380, 490) would start at (330, 460).
            buttons.emplace_back(part.position.x - size.width / 2, part.position.y - size.height / 2, size.width,
                                 size.height);
        }
        for (size_t i = 0; i < buttons.size(); ++i) {
            for (size_t j = i + 1; j < buttons.size(); ++j) EXPECT_FALSE(buttons[i].intersectsRect(buttons[j]));
        }
    }
}

}  // namespace
}  // namespace map_test
