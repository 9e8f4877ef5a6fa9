// The game's multi-touch switch reaching the engine through the session (the
// headless host, the desktop host and the harness share it), and what a layer
// hears of two fingers.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/director/director.h"
#include "engine/director/touch_dispatcher.h"
#include "engine/nodes/layer.h"
#include "game/bridge/host_bridge.h"
#include "tests/harness/harness.h"

namespace {

using fb_test::Harness;

// Notes each call as "phase id@x,y id@x,y ..." in the order of the set.
class SetProbe : public eng::Layer {
public:
    static eng::Scene* scene() {
        eng::Scene* s = eng::Scene::create();
        auto* probe = eng::make<SetProbe>();
        probe->setTouchEnabled(true);
        s->addChild(probe);
        return s;
    }
    void touchesBegan(const eng::TouchSet& t) override { note("began", t); }
    void touchesMoved(const eng::TouchSet& t) override { note("moved", t); }
    void touchesEnded(const eng::TouchSet& t) override { note("ended", t); }
    void touchesCancelled(const eng::TouchSet& t) override { note("cancelled", t); }
    std::vector<std::string> calls;

private:
    void note(const char* phase, const eng::TouchSet& set) {
        std::string text = phase;
        for (const eng::Touch* t : set) {
            text += " " + std::to_string(t->id) + "@" + std::to_string(static_cast<int>(t->location.x)) + "," +
                    std::to_string(static_cast<int>(t->location.y));
        }
        calls.push_back(text);
    }
};

// Finger 3 down, then finger 1, finger 1 moves, then 3 moves, 1 lifts, 3 moves alone.
void twoFingers(Harness& h) {
    h.down(3, 10, 10);
    h.down(1, 20, 20);
    h.move(1, 25, 25);
    h.move(3, 15, 15);
    h.up(1, 25, 25);
    h.move(3, 16, 16);
    h.up(3, 16, 16);
}

TEST(MultiTouch, OffTheSecondFingerIsNotHeard) {
    Harness h;
    ASSERT_TRUE(h.enterScene(SetProbe::scene));
    auto* probe = h.layer<SetProbe>();
    twoFingers(h);
    EXPECT_EQ(probe->calls,
              (std::vector<std::string>{"began 3@10,10", "moved 3@15,15", "moved 3@16,16", "ended 3@16,16"}));
    EXPECT_FALSE(eng::Director::shared().touchDispatcher().multiTouch());
}

TEST(MultiTouch, TheGamesSwitchReachesTheDispatcherWithoutAJavaHost) {
    Harness h;
    ASSERT_TRUE(h.enterScene(SetProbe::scene));
    auto* probe = h.layer<SetProbe>();
    demoClass::setMultiTouchOn(true);
    EXPECT_TRUE(eng::Director::shared().touchDispatcher().multiTouch());
    twoFingers(h);
    // Began and ended carry their own finger; moved every finger down, first-down first.
    EXPECT_EQ(probe->calls,
              (std::vector<std::string>{"began 3@10,10", "began 1@20,20", "moved 3@10,10 1@25,25",
                                        "moved 3@15,15 1@25,25", "ended 1@25,25", "moved 3@16,16", "ended 3@16,16"}));

    probe->calls.clear();
    demoClass::setMultiTouchOn(false);
    EXPECT_FALSE(eng::Director::shared().touchDispatcher().multiTouch());
    twoFingers(h);
    EXPECT_EQ(probe->calls.size(), 4u);
}

TEST(MultiTouch, TheSwitchStaysOnAcrossScenesUntilTheSessionEnds) {
    {
        Harness h;
        ASSERT_TRUE(h.enterScene(SetProbe::scene));
        demoClass::setMultiTouchOn(true);
        eng::Director::shared().replaceScene(SetProbe::scene());
        h.step(2);
        auto* probe = h.layer<SetProbe>();
        ASSERT_NE(probe, nullptr);
        h.down(0, 1, 1);
        h.down(1, 2, 2);
        EXPECT_EQ(probe->calls, (std::vector<std::string>{"began 0@1,1", "began 1@2,2"}));
    }
    Harness next;
    ASSERT_TRUE(next.enterScene(SetProbe::scene));
    EXPECT_FALSE(eng::Director::shared().touchDispatcher().multiTouch());
}

}  // namespace
