/*
 * Runs the render system from start-up through drawn frames, screenshots and a restored context to
 * teardown, and also with no context at all. The fixture resets the shared Director before and
 * after each test and collects log texts through the event sink. In the tests that run a scene,
 * the render system is installed into the Director first, then a scene is started, and each main
 * loop pass is wrapped in beginFrame and endFrame. Results are checked in the framebuffer, in a
 * saved PNG or in the collected log lines.
 */
#include <stdlib.h>

#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/director/director.h"
#include "engine/media/image.h"
#include "engine/nodes/layer.h"
#include "engine/platform/events.h"
#include "engine/platform/platform_fixtures.h"
#include "engine/render/gl_renderer.h"
#include "engine/render/render_system.h"
#include "engine/render/screenshot.h"
#include "gl_fixture.h"

using namespace eng;
using eng_test::Rgba;

namespace {

class RenderSystemTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The final 0 keeps a value already set in the environment; without one, Mesa is told to
        // draw in software, so no graphics hardware is needed.
        setenv("LIBGL_ALWAYS_SOFTWARE", "1", 0);
        Director::reset();
        previous_ = setEventSink([this](const std::string& type, const nlohmann::json& f) {
            if (type == "log") logs.push_back(f.value("text", ""));
        });
    }
    void TearDown() override {
        // The sink set in SetUp captures this fixture's address, so the earlier sink has to be
        // back before the fixture is destroyed.
        setEventSink(previous_);
        Director::reset();
        AutoreleasePool::shared().drain();
    }
    // A running scene: a red band over the lower half of the design space.
    void runRedBand() {
        Scene* scene = Scene::create();
        scene->addChild(LayerColor::create(Color4B{255, 0, 0, 255}, 1024, 384));
        Director::shared().runWithScene(scene);
    }
    static Rgba pixelOf(const Image& image, int x, int row) {
        // Four bytes per pixel, rows stored one after another: in a 1024 wide image, x 5 in row
        // 700 starts at byte (700 * 1024 + 5) * 4 = 2867220. Neither index is checked, so both
        // must lie inside the image.
        const uint8_t* p =
            &image.rgba[(static_cast<size_t>(row) * static_cast<size_t>(image.width) + static_cast<size_t>(x)) * 4];
        return {p[0], p[1], p[2], p[3]};
    }
    static std::optional<Image> readPng(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        return decodePng(bytes);
    }

    std::vector<std::string> logs;

private:
    EventSink previous_;
};

TEST_F(RenderSystemTest, HeadlessFramesDrawTheRunningSceneAndScreenshotsWriteIt) {
    std::unique_ptr<RenderSystem> render = RenderSystem::startHeadless(512, 384);
    if (!render->drawing()) GTEST_SKIP() << "no headless GL context: " << HeadlessGlContext::lastError();
    render->install();
    ASSERT_EQ(Director::shared().renderer(), render->glRenderer());
    runRedBand();

    render->beginFrame();
    Director::shared().mainLoop(1.0 / 60);
    render->endFrame();
    EXPECT_EQ(render->glRenderer()->drawCallsLastFrame(), 1);
    // The 512 by 384 surface shows the design space at half size.
    Rgba lower, upper;
    // glReadPixels reads whatever framebuffer is bound, so the context's own one is bound first.
    glBindFramebuffer(GL_FRAMEBUFFER, render->context()->framebuffer());
    // GL counts y from the bottom. The 384 high band fills surface rows 0 to 191, so y 100 is red
    // and y 200 shows the clear colour.
    glReadPixels(10, 100, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, &lower);
    glReadPixels(10, 200, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, &upper);
    EXPECT_EQ(lower, (Rgba{255, 0, 0, 255}));
    EXPECT_EQ(upper, (Rgba{0, 0, 0, 255}));

    // Screenshots are taken at the design size, whatever the surface.
    eng::testing::TempDir dir;
    ASSERT_TRUE(captureFrame(dir.file("frame.png")));
    std::optional<Image> shot = readPng(dir.file("frame.png"));
    ASSERT_TRUE(shot.has_value());
    EXPECT_EQ(shot->width, 1024);
    EXPECT_EQ(shot->height, 768);
    // Image rows run from the top: row 700 is design y 67, inside the band, and row 100 is design
    // y 667, above it.
    EXPECT_EQ(pixelOf(*shot, 5, 700), (Rgba{255, 0, 0, 255}));
    EXPECT_EQ(pixelOf(*shot, 5, 100), (Rgba{0, 0, 0, 255}));

    // A second start-up after the context was lost draws again without a new scene.
    Scene* scene = Director::shared().getRunningScene();
    ASSERT_TRUE(render->restoreAfterContextLoss());
    render->beginFrame();
    Director::shared().mainLoop(1.0 / 60);
    render->endFrame();
    EXPECT_EQ(Director::shared().getRunningScene(), scene);
    glBindFramebuffer(GL_FRAMEBUFFER, render->context()->framebuffer());
    glReadPixels(10, 100, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, &lower);
    EXPECT_EQ(lower, (Rgba{255, 0, 0, 255}));

    // Destroying the render system must withdraw its renderer from both the Director and the
    // active slot, or they would keep pointers to a destroyed object.
    render.reset();
    EXPECT_EQ(Director::shared().renderer(), nullptr);
    EXPECT_EQ(GlRenderer::active(), nullptr);
}

TEST_F(RenderSystemTest, WithoutAContextTheGameRunsUndrawnAfterOneLogLine) {
    RenderSystem render(nullptr, "no display here");
    EXPECT_FALSE(render.drawing());
    EXPECT_EQ(render.glRenderer(), nullptr);
    render.install();
    // The Director gets a renderer even though glRenderer() is null, so its main loop runs and
    // counts frames as usual.
    ASSERT_NE(Director::shared().renderer(), nullptr);
    runRedBand();
    for (int i = 0; i < 3; ++i) {
        render.beginFrame();
        Director::shared().mainLoop(1.0 / 60);
        render.endFrame();
    }
    EXPECT_EQ(Director::shared().frameCount(), 3u);
    // Counted before captureFrame is called, so that a line logged by the failed capture cannot
    // blur the check of one line for three frames.
    ASSERT_EQ(logs.size(), 1u);
    eng::testing::TempDir dir;
    EXPECT_FALSE(captureFrame(dir.file("frame.png")));
    ASSERT_FALSE(logs.empty());
    EXPECT_NE(logs[0].find("no display here"), std::string::npos) << logs[0];
    EXPECT_NE(logs[0].find("without drawing"), std::string::npos) << logs[0];
}

TEST_F(RenderSystemTest, AHeadlessContextOfNoSizeIsRefusedWithTheReason) {
    EXPECT_EQ(HeadlessGlContext::create(0, 768), nullptr);
    EXPECT_NE(HeadlessGlContext::lastError().find("0x768"), std::string::npos) << HeadlessGlContext::lastError();
    std::unique_ptr<RenderSystem> render = RenderSystem::startHeadless(1024, -1);
    EXPECT_FALSE(render->drawing());
    ASSERT_EQ(logs.size(), 1u);
    EXPECT_NE(logs[0].find("1024x-1"), std::string::npos) << logs[0];
}

}  // namespace
