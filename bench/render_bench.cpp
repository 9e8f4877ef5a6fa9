// The renderer's cost: a scene of sprites drawn into a 1024 by 768 render
// texture on the headless context, the CPU half alone (building the
// batches), reading back a 100 by 100 block, and a bare loop that uploads the
// same quads and draws them in one call. The overhead benchmark times ours
// and the bare loop side by side and reports their ratio.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "bench/bench_gpu.h"
#include "engine/base/ref.h"
#include "engine/media/texture.h"
#include "engine/nodes/layer.h"
#include "engine/nodes/sprite.h"
#include "engine/render/gl_api.h"
#include "engine/render/gl_programs.h"
#include "engine/render/gl_renderer.h"
#include "engine/render/headless_gl_context.h"
#include "engine/render/quad_batcher.h"
#include "engine/render/render_texture.h"

namespace {

using namespace eng;

constexpr int kWidth = 1024, kHeight = 768, kTextures = 10;

using bench_gpu::gpu;
using bench_gpu::needGpu;

// Built on the first call and then shared by every scene, so scenes differ in sprite order and not
// in pictures.
std::vector<RefPtr<Texture2D>>& textures() {
    static std::vector<RefPtr<Texture2D>> all = [] {
        std::vector<RefPtr<Texture2D>> made;
        for (int i = 0; i < kTextures; ++i) {
            std::vector<uint8_t> rgba;
            for (int p = 0; p < 64 * 64; ++p) {
                // Texture 0 is (0, 255, 128) and texture 9 is (225, 30, 128). The leftmost 8 of
                // the 64 columns get alpha 0, so each picture has transparent pixels too.
                rgba.insert(rgba.end(), {static_cast<uint8_t>(25 * i), static_cast<uint8_t>(255 - 25 * i), 128,
                                         static_cast<uint8_t>(p % 64 < 8 ? 0 : 255)});
            }
            auto* t = new Texture2D("bench" + std::to_string(i), 64, 64, std::move(rgba), false);
            made.emplace_back(t);
            // The RefPtr in the vector holds its own reference, so this gives up the one from new
            // and leaves the vector as the owner.
            t->release();
        }
        return made;
    }();
    return all;
}

// `count` sprites spread over the screen, turned and scaled a little. Grouped:
// the sprites of one texture follow each other (ten batches); interleaved:
// every sprite has another texture than the one before.
RefPtr<Node> makeScene(int count, bool grouped) {
    RefPtr<Node> root(Node::create());
    uint32_t seed = 12345;
    // Unsigned wrap-around serves as the generator's modulus, and the shift drops the low bits,
    // which repeat soonest. The fixed seed gives the grouped and the interleaved scene of one size
    // the same layout.
    auto next = [&seed] { return (seed = seed * 1664525u + 1013904223u) >> 8; };
    for (int i = 0; i < count; ++i) {
        // With 200 sprites, grouped gives sprites 0 to 19 texture 0 and 180 to 199 texture 9.
        // Multiplying comes first because i / count alone would be 0.
        int texture = grouped ? i * kTextures / count : i % kTextures;
        Sprite* s = Sprite::createWithTexture(textures()[static_cast<size_t>(texture)].get());
        s->setPosition(static_cast<float>(next() % kWidth), static_cast<float>(next() % kHeight));
        s->setRotation(static_cast<float>(next() % 360));
        s->setScale(0.5f + static_cast<float>(next() % 100) / 100.0f);
        root->addChild(s);
    }
    // The caller's RefPtr keeps the root and the root keeps its children, so the pool's references
    // can go now instead of holding the scene beyond its benchmark.
    AutoreleasePool::shared().drain();
    return root;
}

// Runs without needGpu(), since the visit goes to a recorder and not to the renderer. One recorder
// serves every pass and is cleared first, so the batch count is that of a single scene.
void BM_BuildBatches(benchmark::State& state) {
    RefPtr<Node> scene = makeScene(static_cast<int>(state.range(0)), state.range(1) != 0);
    BatchRecorder recorder;
    size_t batches = 0;
    for (auto _ : state) {
        recorder.clear();
        scene->visit(recorder, Affine::identity());
        batches = recorder.batchCount();
        benchmark::DoNotOptimize(recorder.batcher().vertices().data());
    }
    state.counters["draw_calls"] = static_cast<double>(batches);
    state.counters["sprites"] = static_cast<double>(state.range(0));
}
BENCHMARK(BM_BuildBatches)
    ->ArgNames({"sprites", "grouped"})
    ->Args({200, 1})
    ->Args({1000, 1})
    ->Args({200, 0})
    ->Args({1000, 0});

// One frame of ours: clear, visit, flush, and wait for the rasteriser.
void drawOurs(RenderTexture* rt, Node* scene) {
    rt->beginWithClear(0, 0, 0, 1);
    rt->drawNode(scene);
    rt->end();
    // GL calls may return before the drawing is done; without this wait the timing would miss work
    // still queued.
    glFinish();
}

void BM_FrameIntoRenderTexture(benchmark::State& state) {
    if (!needGpu(state)) return;
    GlRenderer& gl = *gpu().renderer;
    RefPtr<Node> scene = makeScene(static_cast<int>(state.range(0)), state.range(1) != 0);
    RefPtr<RenderTexture> rt(RenderTexture::create(kWidth, kHeight));
    drawOurs(rt.get(), scene.get());  // uploads the pictures
    uint64_t calls = 0;
    for (auto _ : state) {
        // The renderer's count keeps growing, so the difference gives this frame's calls and
        // leaves out the warm-up.
        uint64_t before = gl.totalDrawCalls();
        drawOurs(rt.get(), scene.get());
        calls = gl.totalDrawCalls() - before;
    }
    state.counters["draw_calls"] = static_cast<double>(calls);
}
BENCHMARK(BM_FrameIntoRenderTexture)
    ->ArgNames({"sprites", "grouped"})
    ->Args({200, 1})
    ->Args({1000, 1})
    ->Args({200, 0})
    ->Args({1000, 0})
    ->Unit(benchmark::kMicrosecond);

void BM_ReadBack100x100(benchmark::State& state) {
    if (!needGpu(state)) return;
    RefPtr<Node> scene = makeScene(200, true);
    RefPtr<RenderTexture> rt(RenderTexture::create(kWidth, kHeight));
    drawOurs(rt.get(), scene.get());
    std::vector<uint8_t> pixels(size_t{100} * 100 * 4);
    for (auto _ : state) {
        // The block is centred: (1024 - 100) / 2 = 462 and (768 - 100) / 2 = 334. It fills the
        // buffer's 100 * 100 * 4 = 40,000 bytes.
        bool ok = rt->readPixels(462, 334, 100, 100, pixels.data());
        benchmark::DoNotOptimize(ok);
        benchmark::DoNotOptimize(pixels.data());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * 100 * 100 * 4);
}
BENCHMARK(BM_ReadBack100x100)->Unit(benchmark::kMicrosecond);

// The bare loop: the scene's quads made once, then per frame one upload of
// all of them and one draw call with one texture, into a frame buffer of our own.
class Baseline {
public:
    // Recording the scene gives quads already placed on the screen, and they are copied, so
    // frame() needs no nodes. The GL objects need a working context, so callers run needGpu()
    // first.
    explicit Baseline(Node* scene) {
        BatchRecorder recorder;
        scene->visit(recorder, Affine::identity());
        vertices_ = recorder.batcher().vertices();
        quads_ = vertices_.size() / 4;
        std::string error;
        buildTexturedProgram(program_, error);
        // All quads are drawn with this one picture, whatever their sprites had, which lets a
        // single call draw them. The name comes from the renderer, so the destructor does not
        // delete it.
        texture_ = gpu().renderer->textureName(textures()[0].get());
        glGenTextures(1, &colour_);
        glBindTexture(GL_TEXTURE_2D, colour_);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, kWidth, kHeight, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
        glGenFramebuffers(1, &framebuffer_);
        glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, colour_, 0);
        std::vector<GLushort> indices;
        for (size_t q = 0; q < quads_; ++q) {
            // Two triangles share the corners b and b + 2: quad 1 gives 4, 5, 6, 4, 6, 7.
            // Sixteen-bit indices reach 65,535, so at most 16,384 quads fit; 1,000 quads end at
            // 3,999.
            auto b = static_cast<GLushort>(q * 4);
            indices.insert(indices.end(), {b, static_cast<GLushort>(b + 1), static_cast<GLushort>(b + 2), b,
                                           static_cast<GLushort>(b + 2), static_cast<GLushort>(b + 3)});
        }
        glGenBuffers(1, &vbo_);
        glGenBuffers(1, &ibo_);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ibo_);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * 2), indices.data(),
                     GL_STATIC_DRAW);
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
    }
    ~Baseline() {
        glDeleteBuffers(1, &vbo_);
        glDeleteBuffers(1, &ibo_);
        glDeleteFramebuffers(1, &framebuffer_);
        glDeleteTextures(1, &colour_);
        glDeleteProgram(program_.id);
    }
    // Binds its own objects and blend state anew each time, since in BM_RendererOverhead the
    // renderer draws between two calls and may leave other state behind.
    void frame() {
        glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
        glViewport(0, 0, kWidth, kHeight);
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT);
        glUseProgram(program_.id);
        // Read as scale, then offset: x from 0 to 1024 maps to -1..1, and y from 0 to 768 maps to
        // 1..-1.
        glUniform4f(program_.projection, 2.0f / kWidth, -2.0f / kHeight, -1, 1);
        glEnable(GL_BLEND);
        // Alpha has its own factors so that an opaque target stays opaque: source 0.5 over 1 gives
        // 0.5 + 0.5 = 1, where GL_SRC_ALPHA as source factor would give 0.75.
        glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
        glBindTexture(GL_TEXTURE_2D, texture_);
        glBindBuffer(GL_ARRAY_BUFFER, vbo_);
        // Uploaded again each frame although the vertices stay the same, because the upload is
        // part of the cost being compared.
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices_.size() * sizeof(QuadVertex)), vertices_.data(),
                     GL_STREAM_DRAW);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ibo_);
        const auto stride = static_cast<GLsizei>(sizeof(QuadVertex));
        // The byte offsets 0, 8 and 16 must match QuadVertex: two floats of position, two of
        // texture coordinates, then four colour bytes scaled to 0..1.
        glVertexAttribPointer(kAttribPosition, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(0));
        glVertexAttribPointer(kAttribTexCoord, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(8));
        glVertexAttribPointer(kAttribColor, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride, reinterpret_cast<const void*>(16));
        glEnableVertexAttribArray(kAttribPosition);
        glEnableVertexAttribArray(kAttribTexCoord);
        glEnableVertexAttribArray(kAttribColor);
        glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(quads_ * 6), GL_UNSIGNED_SHORT, nullptr);
        glFinish();
    }

private:
    std::vector<QuadVertex> vertices_;
    size_t quads_ = 0;
    GlProgram program_;
    GLuint texture_ = 0, colour_ = 0, framebuffer_ = 0, vbo_ = 0, ibo_ = 0;
};

void BM_BaselineOneCall(benchmark::State& state) {
    if (!needGpu(state)) return;
    RefPtr<Node> scene = makeScene(static_cast<int>(state.range(0)), true);
    Baseline baseline(scene.get());
    baseline.frame();
    for (auto _ : state) baseline.frame();
    state.counters["draw_calls"] = 1;
}
BENCHMARK(BM_BaselineOneCall)->ArgNames({"sprites"})->Arg(200)->Arg(1000)->Unit(benchmark::kMicrosecond);

// Ours (grouped scene, ten textures) against the bare loop, frame by frame in
// turn so that both see the same machine; time is ours, `ratio` ours / bare.
void BM_RendererOverhead(benchmark::State& state) {
    if (!needGpu(state)) return;
    using Clock = std::chrono::steady_clock;
    RefPtr<Node> scene = makeScene(static_cast<int>(state.range(0)), true);
    RefPtr<RenderTexture> rt(RenderTexture::create(kWidth, kHeight));
    Baseline baseline(scene.get());
    drawOurs(rt.get(), scene.get());
    baseline.frame();
    double ours = 0, bare = 0;
    for (auto _ : state) {
        // t1 ends our time and starts the bare one. Both frames finish with glFinish(), so neither
        // leaves drawing to be charged to the other.
        auto t0 = Clock::now();
        drawOurs(rt.get(), scene.get());
        auto t1 = Clock::now();
        baseline.frame();
        auto t2 = Clock::now();
        ours += std::chrono::duration<double>(t1 - t0).count();
        bare += std::chrono::duration<double>(t2 - t1).count();
        // The manual time is ours alone; the bare frame runs in each pass too but shows only in
        // the counters.
        state.SetIterationTime(std::chrono::duration<double>(t1 - t0).count());
    }
    auto n = static_cast<double>(state.iterations());
    state.counters["ours_us"] = ours / n * 1e6;
    state.counters["bare_us"] = bare / n * 1e6;
    state.counters["ratio"] = bare > 0 ? ours / bare : 0;
}
BENCHMARK(BM_RendererOverhead)
    ->ArgNames({"sprites"})
    ->Arg(200)
    ->Arg(1000)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);

}  // namespace
