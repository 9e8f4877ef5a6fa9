/*
 * Feeds touches and back keys through the shared director and checks which menu items and layers
 * receive them. Queued input is delivered when a frame runs, so these tests queue first and then
 * step the stage; the last test calls the dispatcher directly instead. Layers record what reaches
 * them as strings and buttons count hits through a pointer, which lets a test see both who got a
 * touch and who did not.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/director/touch_dispatcher.h"
#include "engine/nodes/layer.h"
#include "engine/nodes/menu.h"
#include "support/stage.h"

using namespace eng;

namespace {

// Notes just the first touch of a set, so a set of several fingers still adds one entry. Cancelled
// and back entries carry no id.
class RecordingLayer : public Layer {
public:
    std::vector<std::string> events;
    void touchesBegan(const TouchSet& t) override { events.push_back("began " + std::to_string(t[0]->id)); }
    void touchesMoved(const TouchSet& t) override { events.push_back("moved " + std::to_string(t[0]->id)); }
    void touchesEnded(const TouchSet& t) override { events.push_back("ended " + std::to_string(t[0]->id)); }
    void touchesCancelled(const TouchSet& t) override { events.push_back("cancelled"); }
    void keyBackClicked() override { events.push_back("back"); }
};

class TouchTest : public eng_test::StageTest {
protected:
    RecordingLayer* addLayer(bool touch = true) {
        auto* l = make<RecordingLayer>();
        l->setTouchEnabled(touch);
        scene->addChild(l);
        return l;
    }
    // A 64 x 64 stand-in button in its own menu.
    MenuItemImage* addButton(Vec2 at, Node* parent, int* hits) {
        // The callback keeps the raw pointer, so the counter must outlive any tap that can reach
        // the item.
        auto* item = MenuItemImage::create("button.png", "", "", [hits](MenuItem*) { ++*hits; });
        item->setPosition(at);
        Menu* m = Menu::create(item);
        parent->addChild(m);
        return item;
    }
    // Press and release go into separate frames, so a layer that sees the tap records two events.
    void tap(Vec2 p, int id = 1) {
        Director::shared().queueTouch(TouchPhase::Began, id, p);
        step();
        Director::shared().queueTouch(TouchPhase::Ended, id, p);
        step();
    }
};

TEST_F(TouchTest, MenusClaimTouchesBeforeLayers) {
    RecordingLayer* layer = addLayer();
    struct Case {
        const char* name;
        Vec2 at;
        bool itemVisible, itemEnabled, menuTouch, parentVisible, withCallback;
        int expectedHits;
        bool layerSeesIt;
    };
    // The item covers 468 to 532 across and 368 to 432 up, centred on (500, 400). That puts (600,
    // 400) outside and (532, 432) exactly on the corner, which still counts as a hit. In the last
    // case the touch is claimed although there is nothing to call.
    const Case cases[] = {
        {"on an enabled item", {500, 400}, true, true, true, true, true, 1, false},
        {"beside the item", {600, 400}, true, true, true, true, true, 0, true},
        {"on the item's edge", {532, 432}, true, true, true, true, true, 1, false},
        {"item hidden", {500, 400}, false, true, true, true, true, 0, true},
        {"item disabled", {500, 400}, true, false, true, true, true, 0, true},
        {"menu touch off", {500, 400}, true, true, false, true, true, 0, true},
        {"an ancestor hidden", {500, 400}, true, true, true, false, true, 0, true},
        {"item without callback still swallows", {500, 400}, true, true, true, true, false, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        layer->events.clear();
        int hits = 0;
        // The extra node above the menu lets a case hide an ancestor while the menu and the item
        // stay visible themselves.
        Node* holder = Node::create();
        scene->addChild(holder);
        MenuItemImage* item = addButton({500, 400}, holder, &hits);
        if (!c.withCallback) item->setCallback(nullptr);
        item->setVisible(c.itemVisible);
        item->setEnabled(c.itemEnabled);
        // addButton puts the item straight into a Menu, which is what makes this cast valid.
        static_cast<Menu*>(item->getParent())->setTouchEnabled(c.menuTouch);
        holder->setVisible(c.parentVisible);
        tap(c.at);
        EXPECT_EQ(hits, c.expectedHits);
        EXPECT_EQ(!layer->events.empty(), c.layerSeesIt);
        // Without this the button would stay on stage and could claim the next case's touch, with
        // a callback pointing at a counter that has gone out of scope.
        holder->removeFromParent();
    }
}

TEST_F(TouchTest, ItemFiresOnlyWhenTheTouchEndsOnIt) {
    int hits = 0;
    addButton({500, 400}, scene, &hits);
    Director::shared().queueTouch(TouchPhase::Began, 1, {500, 400});
    Director::shared().queueTouch(TouchPhase::Moved, 1, {800, 400});
    // The release at x = 800 is far beyond the item's right edge at 532, so the press that began
    // on it counts for nothing.
    Director::shared().queueTouch(TouchPhase::Ended, 1, {800, 400});
    step();
    EXPECT_EQ(hits, 0);
}

TEST_F(TouchTest, MostRecentlyStagedMenuIsAskedFirst) {
    int first = 0, second = 0;
    addButton({500, 400}, scene, &first);
    // Both buttons cover the same spot, so the order in which they were staged decides who gets
    // the tap.
    addButton({500, 400}, scene, &second);
    tap({500, 400});
    EXPECT_EQ(first, 0);
    EXPECT_EQ(second, 1);
}

TEST_F(TouchTest, ItemInAScaledMenuIsHitInItsOwnSpace) {
    int hits = 0;
    MenuItemImage* item = addButton({500, 400}, scene, &hits);
    item->setScale(2);  // now 128 x 128 around (500, 400)
    // Scaled by 2 the item reaches (564, 464), so this point hits; unscaled it would end at (532,
    // 432) and miss.
    tap({560, 460});
    EXPECT_EQ(hits, 1);
    // A scale of 0 leaves no area to hit, even at the item's own position, so the count stays at
    // 1.
    item->setScale(0);
    tap({500, 400});
    EXPECT_EQ(hits, 1);
}

TEST_F(TouchTest, LayerSwitchedOffMissesEverythingAndResumesMidTouch) {
    RecordingLayer* layer = addLayer();
    Director::shared().queueTouch(TouchPhase::Began, 1, {10, 10});
    step();
    // The move to x = 20 is dropped, not saved up: after switching on again the layer sees one
    // move, the one to x = 30, and then the end.
    layer->setTouchEnabled(false);
    Director::shared().queueTouch(TouchPhase::Moved, 1, {20, 10});
    step();
    layer->setTouchEnabled(true);
    Director::shared().queueTouch(TouchPhase::Moved, 1, {30, 10});
    Director::shared().queueTouch(TouchPhase::Ended, 1, {30, 10});
    step();
    EXPECT_EQ(layer->events, (std::vector<std::string>{"began 1", "moved 1", "ended 1"}));

    layer->events.clear();
    Director::shared().queueTouch(TouchPhase::Began, 2, {10, 10});
    step();
    // The end falls into the time the layer is off, so it is lost for good, and no cancel takes
    // its place.
    layer->setTouchEnabled(false);
    Director::shared().queueTouch(TouchPhase::Ended, 2, {10, 10});
    step();
    EXPECT_EQ(layer->events, (std::vector<std::string>{"began 2"}));
}

TEST_F(TouchTest, EveryLayerGetsEveryTouch) {
    RecordingLayer* a = addLayer();
    RecordingLayer* b = addLayer();
    tap({100, 100});
    EXPECT_EQ(a->events.size(), 2u);
    EXPECT_EQ(b->events.size(), 2u);
}

TEST_F(TouchTest, OnlyTheFirstFingerUntilMultiTouchIsOn) {
    RecordingLayer* layer = addLayer();
    Director::shared().queueTouch(TouchPhase::Began, 1, {10, 10});
    // Finger 2 goes down while finger 1 is held, so both its press and its release are ignored.
    Director::shared().queueTouch(TouchPhase::Began, 2, {20, 20});
    Director::shared().queueTouch(TouchPhase::Ended, 2, {20, 20});
    Director::shared().queueTouch(TouchPhase::Ended, 1, {10, 10});
    step();
    EXPECT_EQ(layer->events, (std::vector<std::string>{"began 1", "ended 1"}));

    layer->events.clear();
    Director::shared().touchDispatcher().setMultiTouch(true);
    Director::shared().queueTouch(TouchPhase::Began, 1, {10, 10});
    Director::shared().queueTouch(TouchPhase::Began, 2, {20, 20});
    step();
    EXPECT_EQ(layer->events, (std::vector<std::string>{"began 1", "began 2"}));
}

TEST_F(TouchTest, HandlerMayRemoveItsOwnLayer) {
    struct SelfRemoving : Layer {
        void touchesBegan(const TouchSet&) override { removeFromParent(); }
    };
    auto* gone = make<SelfRemoving>();
    // Removal from the scene drops the scene's hold on the layer; this reference keeps it alive so
    // that its parent can still be read after the tap.
    RefPtr<SelfRemoving> keep(gone);
    gone->setTouchEnabled(true);
    scene->addChild(gone);
    RecordingLayer* other = addLayer();
    tap({1, 1});
    EXPECT_EQ(gone->getParent(), nullptr);
    // The second layer still gets the press during which the first one left the scene.
    EXPECT_EQ(other->events, (std::vector<std::string>{"began 1", "ended 1"}));
}

TEST_F(TouchTest, BackKeyReachesLayersWithTheKeypadOnOncePerPress) {
    // Touch is off for both layers, which shows that the back key depends on the keypad switch
    // alone.
    RecordingLayer* on = addLayer(false);
    on->setKeypadEnabled(true);
    RecordingLayer* off = addLayer(false);
    Director::shared().queueBackKey();
    step();
    EXPECT_EQ(on->events, std::vector<std::string>{"back"});
    EXPECT_TRUE(off->events.empty());
}

TEST_F(TouchTest, ViewPixelsBecomeDesignUnits) {
    // The design area is 1024 x 768, so this frame has 2 pixels per unit. View y runs down and
    // design y runs up: pixel (2048, 0), the top right corner, becomes (1024, 768).
    Director::shared().setFrameSize({2048, 1536});
    Vec2 p = Director::shared().convertToGL({2048, 0});
    EXPECT_FLOAT_EQ(p.x, 1024);
    EXPECT_FLOAT_EQ(p.y, 768);
    // Now 400 of 800 pixels is half of 1024, hence 512, and the bottom edge at 600 becomes 0.
    Director::shared().setFrameSize({800, 600});
    p = Director::shared().convertToGL({400, 600});
    EXPECT_FLOAT_EQ(p.x, 512);
    EXPECT_FLOAT_EQ(p.y, 0);
}

}  // namespace

namespace {

// What a touch handler starts waits for the next frame like anything else, so
// a 1 s timer set by a tap lands exactly 60 frames after the frame of the tap.
TEST_F(TouchTest, TimersAndActionsStartedByATouchWaitForTheNextFrame) {
    struct Starter : Layer {
        uint64_t touchedAt = 0, firedAt = 0;
        void touchesBegan(const TouchSet&) override {
            touchedAt = Director::shared().frameCount();
            scheduleOnce(
                "later", [this](float) { firedAt = Director::shared().frameCount(); }, 1.0f);
        }
    };
    auto* l = make<Starter>();
    l->setTouchEnabled(true);
    scene->addChild(l);
    step(10);
    Director::shared().queueTouch(TouchPhase::Began, 1, {5, 5});
    step(70);
    // Ten frames have run, so the touch arrives in frame 11. The timer starts counting in frame 12
    // and its 60th frame is 71.
    ASSERT_EQ(l->touchedAt, 11u);
    EXPECT_EQ(l->firedAt, 71u);
}

}  // namespace

TEST_F(TouchTest, MovedCarriesTheLayersFingersFirstDownFirst) {
    struct SetLayer : Layer {
        std::vector<std::vector<int>> moves;
        std::vector<Vec2> stillPrevious;
        void touchesMoved(const TouchSet& set) override {
            std::vector<int> ids;
            for (Touch* t : set) ids.push_back(t->id);
            moves.push_back(ids);
            // With more than one finger in the set, entry 0 is the finger that went down first,
            // whether or not it is the one that moved.
            if (set.size() > 1) stillPrevious.push_back(set[0]->previousLocation);
        }
    };
    auto* layer = make<SetLayer>();
    layer->setTouchEnabled(true);
    scene->addChild(layer);
    int hits = 0;
    addButton({500, 400}, scene, &hits);
    Director::shared().touchDispatcher().setMultiTouch(true);
    TouchDispatcher& d = Director::shared().touchDispatcher();
    // Direct dispatch takes effect at once, so no step is needed before the checks.
    d.dispatch(TouchPhase::Began, 7, {10, 10});
    d.dispatch(TouchPhase::Began, 2, {500, 400});  // the button's: never in the layer's set
    d.dispatch(TouchPhase::Began, 4, {30, 30});
    d.dispatch(TouchPhase::Moved, 7, {12, 12});
    d.dispatch(TouchPhase::Moved, 4, {33, 33});
    d.dispatch(TouchPhase::Moved, 2, {501, 401});
    d.dispatch(TouchPhase::Ended, 7, {12, 12});
    d.dispatch(TouchPhase::Moved, 4, {34, 34});
    // The moves of 7 and 4 both carry {7, 4}. The button's finger 2 adds no entry, and after 7 has
    // ended the last move carries {4}.
    EXPECT_EQ(layer->moves, (std::vector<std::vector<int>>{{7, 4}, {7, 4}, {4}}));
    // A finger that did not move has no way behind it.
    ASSERT_EQ(layer->stillPrevious.size(), 2u);
    // The second entry comes from the move of finger 4. Finger 7 rested at 12 by then, so its
    // previous location is 12 and no longer the 10 it started from.
    EXPECT_EQ(layer->stillPrevious[1].x, 12);
    // Fingers 2 and 4 are still down at this point.
    d.cancelAll();
}
