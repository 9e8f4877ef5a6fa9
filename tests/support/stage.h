#pragma once
// A running scene on a fresh director, stepped in exact 1/60 s frames.
#include <gtest/gtest.h>

#include "engine/director/director.h"
#include "engine/nodes/layer.h"

namespace eng_test {

constexpr double kFrame = 1.0 / 60.0;

class StageTest : public ::testing::Test {
protected:
    void SetUp() override {
        eng::Director::reset();
        scene = eng::Scene::create();
        eng::Director::shared().runWithScene(scene);
    }
    void TearDown() override { eng::Director::reset(); }

    void step(int frames = 1) {
        for (int i = 0; i < frames; ++i) eng::Director::shared().mainLoop(kFrame);
    }
    uint64_t frame() const { return eng::Director::shared().frameCount(); }

    eng::Scene* scene = nullptr;
};

}  // namespace eng_test
