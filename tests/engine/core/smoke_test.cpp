/*
 * Runs an empty scene for one frame and checks that the shared director reports it as running.
 */
#include <gtest/gtest.h>

#include "engine/director/director.h"
#include "engine/nodes/layer.h"

TEST(Smoke, DirectorRunsAScene) {
    eng::Director::reset();
    eng::Scene* s = eng::Scene::create();
    eng::Director::shared().runWithScene(s);
    eng::Director::shared().mainLoop(1.0 / 60);
    EXPECT_EQ(eng::Director::shared().getRunningScene(), s);
    eng::Director::reset();
}
