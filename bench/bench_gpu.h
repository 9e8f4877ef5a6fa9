#pragma once
// One headless GL context and renderer for the whole benchmark run, shared by
// every benchmark file (there is one renderer at a time); null when there is
// no EGL here.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "engine/render/gl_renderer.h"
#include "engine/render/headless_gl_context.h"

namespace bench_gpu {

struct Gpu {
    std::unique_ptr<eng::HeadlessGlContext> context;
    std::unique_ptr<eng::GlRenderer> renderer;
    std::string error;
};

inline Gpu& gpu() {
    static Gpu g = [] {
        Gpu made;
        made.context = eng::HeadlessGlContext::create(1024, 768);
        if (!made.context) {
            made.error = "no headless GL context: " + eng::HeadlessGlContext::lastError();
            return made;
        }
        made.renderer = std::make_unique<eng::GlRenderer>();
        if (!made.renderer->init()) {
            made.renderer.reset();
            made.error = "the GL renderer did not start";
        }
        return made;
    }();
    return g;
}

inline bool needGpu(benchmark::State& state) {
    if (gpu().renderer) return true;
    state.SkipWithError(gpu().error.c_str());
    return false;
}

}  // namespace bench_gpu
