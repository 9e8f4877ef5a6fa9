// The banner squeeze: a scene scaled to the host's banner value when it is
// made, and animated to every value the host sends while it runs.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/base/ref.h"
#include "game/bridge/host_bridge.h"
#include "game/kit/banner_squeeze.h"
#include "tests/harness/harness.h"

namespace {

using fb_test::Harness;

// A scene layer that uses the squeeze the way the game's scenes do.
class SqueezedProbe : public eng::Layer {
public:
    static eng::Scene* scene() {
        eng::Scene* s = eng::Scene::create();
        auto* layer = eng::make<SqueezedProbe>();
        layer->init();
        s->addChild(layer);
        return s;
    }
    bool init() override {
        schedule(&SqueezedProbe::ScaleMyView);
        ScaleMyView_Init();
        return true;
    }
    void ScaleMyView_Init() { squeezeForBannerNow(this); }
    void ScaleMyView(float) {
        if (followBannerSqueeze(this)) ++animations;
    }
    int animations = 0;
};

// The scene made with a banner value already set, as for a scene opened later in the run.
eng::Scene* sceneAt(float percent, bool pending) {
    ScalePixels = percent;
    IsScaleWithAnimation = pending;
    return SqueezedProbe::scene();
}

struct InitCase {
    float percent;
    float anchorY;
    float scaleY;
};

TEST(BannerSqueeze, ASceneTakesTheCurrentValueAtOnce) {
    const InitCase cases[] = {{100, 1, 1}, {-100, 0, 1}, {90, 1, 0.9f}, {-90, 0, 0.9f}, {0, 1, 0}, {1, 1, 0.01f}};
    for (const InitCase& c : cases) {
        SCOPED_TRACE(c.percent);
        Harness h;
        ASSERT_TRUE(h.enterScene([&] { return sceneAt(c.percent, true); }));
        auto* layer = h.layer<SqueezedProbe>();
        ASSERT_NE(layer, nullptr);
        EXPECT_EQ(layer->getAnchorPoint().x, 0.5f);
        EXPECT_EQ(layer->getAnchorPoint().y, c.anchorY);
        EXPECT_NEAR(layer->getScaleY(), c.scaleY, 1e-6);
        EXPECT_EQ(layer->getScaleX(), 1);
        EXPECT_FALSE(IsScaleWithAnimation.load()) << "the pending value is taken";
        h.step(40);
        EXPECT_EQ(layer->animations, 0);
        EXPECT_NEAR(layer->getScaleY(), c.scaleY, 1e-6);
    }
}

struct FollowCase {
    std::string text;
    float anchorY;
    float scaleY;
};

TEST(BannerSqueeze, AValueSentWhileTheSceneRunsAnimatesWithinTheFrame) {
    const FollowCase cases[] = {{"89", 1, 0.9f}, {"-91", 0, 0.9f}, {"99", 1, 1}, {"-101", 0, 1}, {"49", 1, 0.5f}};
    for (const FollowCase& c : cases) {
        SCOPED_TRACE(c.text);
        Harness h;
        ASSERT_TRUE(h.enterScene(SqueezedProbe::scene));
        auto* layer = h.layer<SqueezedProbe>();
        h.step(5);
        h.banner(c.text);  // applied at the start of its frame; the scene reads it in the same frame
        EXPECT_EQ(layer->animations, 1);
        EXPECT_FALSE(IsScaleWithAnimation.load());
        EXPECT_EQ(layer->getAnchorPoint().y, c.anchorY);
        EXPECT_EQ(layer->getPosition().x, 0) << "the layer keeps its place";
        EXPECT_EQ(layer->getPosition().y, 0);

        h.step(15);  // half of the half second
        EXPECT_NEAR(layer->getScaleY(), (1 + c.scaleY) / 2, 1e-4);
        h.step(15);
        EXPECT_NEAR(layer->getScaleY(), c.scaleY, 1e-5);
        EXPECT_EQ(layer->getScaleX(), 1);
        EXPECT_EQ(layer->numberOfRunningActions(), 0u) << "done after 0.5 s";

        // The edge on the anchor's side stays where it was.
        float edgeY = c.anchorY * 768;
        EXPECT_NEAR(layer->convertToWorldSpace({100, edgeY}).y, edgeY, 1e-3);
        // Touches converted into the layer stay in design units.
        eng::Vec2 inside = layer->convertToNodeSpace(layer->convertToWorldSpace({300, 400}));
        EXPECT_NEAR(inside.y, 400, 1e-3);
    }
}

TEST(BannerSqueeze, TwoValuesInOneFrameTheLaterWinsOnce) {
    Harness h;
    ASSERT_TRUE(h.enterScene(SqueezedProbe::scene));
    auto* layer = h.layer<SqueezedProbe>();
    fb::ScriptEvent first = fb::ScriptEvent::withText(fb::ScriptOp::Banner, "49");
    fb::ScriptEvent second = fb::ScriptEvent::withText(fb::ScriptOp::Banner, "79");
    h.session().scheduleAt(h.frame() + 1, first);
    h.session().scheduleAt(h.frame() + 1, second);
    h.step();
    EXPECT_EQ(layer->animations, 1);
    EXPECT_EQ(ScalePixels.load(), 80.0f);
    h.stepSeconds(1);
    EXPECT_EQ(layer->animations, 1);
    EXPECT_NEAR(layer->getScaleY(), 0.8f, 1e-5);
}

TEST(BannerSqueeze, NullLayersAreIgnored) {
    ScalePixels = 50;
    IsScaleWithAnimation = true;
    squeezeForBannerNow(nullptr);
    EXPECT_FALSE(followBannerSqueeze(nullptr));
    EXPECT_TRUE(IsScaleWithAnimation.load()) << "the value still waits for a scene";
    ScalePixels = 100;
    IsScaleWithAnimation = false;
}

}  // namespace
