#pragma once
// A headless GL context and renderer shared by a test suite, and small
// pictures and readers for the drawing tests. When this machine offers no
// EGL at all the GL tests are skipped with the reason, never failed.
#include <stdlib.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/base/ref.h"
#include "engine/media/texture.h"
#include "engine/render/gl_api.h"
#include "engine/render/gl_renderer.h"
#include "engine/render/headless_gl_context.h"

namespace eng_test {

struct Rgba {
    uint8_t r = 0, g = 0, b = 0, a = 0;
    bool operator==(const Rgba& o) const { return r == o.r && g == o.g && b == o.b && a == o.a; }
};

inline std::ostream& operator<<(std::ostream& os, const Rgba& c) {
    return os << "(" << int(c.r) << "," << int(c.g) << "," << int(c.b) << "," << int(c.a) << ")";
}

// Every channel within `tolerance` (filtering and rounding differ by a step between drivers).
inline bool near(const Rgba& x, const Rgba& y, int tolerance = 2) {
    auto close = [&](uint8_t p, uint8_t q) { return std::abs(int(p) - int(q)) <= tolerance; };
    return close(x.r, y.r) && close(x.g, y.g) && close(x.b, y.b) && close(x.a, y.a);
}

// A w by h picture, `pixel(x, row)` deciding each colour (rows from the top).
template <class F>
eng::RefPtr<eng::Texture2D> makeTexture(const std::string& name, int w, int h, F pixel) {
    std::vector<uint8_t> rgba;
    for (int row = 0; row < h; ++row) {
        for (int x = 0; x < w; ++x) {
            Rgba c = pixel(x, row);
            rgba.insert(rgba.end(), {c.r, c.g, c.b, c.a});
        }
    }
    auto* t = new eng::Texture2D(name, w, h, std::move(rgba), false);
    eng::RefPtr<eng::Texture2D> ref(t);
    t->release();
    return ref;
}

inline eng::RefPtr<eng::Texture2D> solidTexture(const std::string& name, int w, int h, Rgba c) {
    return makeTexture(name, w, h, [c](int, int) { return c; });
}

class GlSuite : public ::testing::Test {
public:
    static void SetUpTestSuite() {
        // The software rasteriser, so that results do not depend on a graphics card.
        setenv("LIBGL_ALWAYS_SOFTWARE", "1", 0);
        context_ = eng::HeadlessGlContext::create(1024, 768).release();
        if (!context_) return;
        renderer_ = new eng::GlRenderer();
        if (!renderer_->init()) {
            delete renderer_;
            renderer_ = nullptr;
            return;
        }
        renderer_->setSurface(context_->framebuffer(), 1024, 768);
    }
    static void TearDownTestSuite() {
        delete renderer_;
        renderer_ = nullptr;
        delete context_;
        context_ = nullptr;
    }

protected:
    void SetUp() override {
        if (!context_) GTEST_SKIP() << "no headless GL context: " << eng::HeadlessGlContext::lastError();
        if (!renderer_) GTEST_SKIP() << "the GL renderer could not start on " << context_->description();
        ASSERT_TRUE(context_->makeCurrent());
        renderer_->setDesignSize({1024, 768});
        renderer_->setSurface(context_->framebuffer(), 1024, 768);
    }
    void TearDown() override { eng::AutoreleasePool::shared().drain(); }

    eng::GlRenderer& gl() { return *renderer_; }
    eng::HeadlessGlContext& context() { return *context_; }

    // A pixel of the surface, x and y from its lower-left corner (GL's own order).
    Rgba surfacePixel(int x, int y) {
        gl().flush();
        Rgba c;
        glBindFramebuffer(GL_FRAMEBUFFER, context_->framebuffer());
        glReadPixels(x, y, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, &c);
        return c;
    }

private:
    static inline eng::HeadlessGlContext* context_ = nullptr;
    static inline eng::GlRenderer* renderer_ = nullptr;
};

}  // namespace eng_test
