/*
 * Runs emitters read from particle settings: a factory method fills the configuration and picks a
 * texture, update emits, moves and retires particles, and draw turns each survivor into a textured
 * quad. A particle gets its random values once, at birth, along with per-second rates of change,
 * so later steps are plain arithmetic. Positions are kept as offsets from the emission point and
 * are only brought to world space in draw. The random source is shared by all systems, so the
 * order of the draws decides what a given seed produces.
 */
#include "engine/media/particles.h"

#include <algorithm>
#include <cmath>

#include "engine/media/image.h"
#include "engine/media/inflate.h"
#include "engine/media/particle_random.h"
#include "engine/media/texture_cache.h"
#include "engine/platform/files.h"
#include "engine/platform/log.h"
#include "engine/platform/plist.h"

namespace eng {

namespace {

constexpr float kDegToRad = 3.14159265358979323846f / 180.0f;
// Emission and the end of the duration are counted to within this, so that a
// sum of frame steps that lands a hair below a whole count still counts.
constexpr double kTimeEpsilon = 1e-6;

// Draws a number even when the variance is 0, so zeroing a variance does not shift the values that
// later calls get. With mean 2, variance 0.5 and a draw of -0.4 the result is 1.8.
float spread(float mean, float variance) { return mean + variance * ParticleRandom::shared().minusOneToOne(); }

float clamp01(float v) { return std::min(1.0f, std::max(0.0f, v)); }

// Each channel gets its own draw, so a variance can shift the hue as well as the brightness.
// Braced initialisation runs left to right, which fixes the draw order as r, g, b, a.
Color4F spreadColor(const Color4F& mean, const Color4F& variance) {
    return {clamp01(spread(mean.r, variance.r)), clamp01(spread(mean.g, variance.g)),
            clamp01(spread(mean.b, variance.b)), clamp01(spread(mean.a, variance.a))};
}

// Clamping comes first because a colour stepped past its end value may lie outside 0..1, and the
// cast would wrap it. 0.5 gives 127.5, which rounds to 128.
uint8_t toByte(float v) { return static_cast<uint8_t>(std::lround(clamp01(v) * 255.0f)); }

// A soft white dot for systems whose file names no picture.
Texture2D* makeDotTexture() {
    constexpr int kSize = 32;
    std::vector<uint8_t> rgba(static_cast<size_t>(kSize) * kSize * 4, 255);
    for (int y = 0; y < kSize; ++y) {
        for (int x = 0; x < kSize; ++x) {
            // Pixel centres are mapped to -1..1, so the dot is symmetric. Alpha falls linearly
            // with the distance from the middle: pixel (16, 16) gets 244, pixel (0, 16) gets 8,
            // and the corners lie beyond distance 1 and are clamped to 0. Only the fourth byte is
            // written; the colour stays white.
            float dx = (x + 0.5f) / kSize * 2 - 1, dy = (y + 0.5f) / kSize * 2 - 1;
            float fall = clamp01(1.0f - std::sqrt(dx * dx + dy * dy));
            rgba[(y * kSize + x) * 4 + 3] = toByte(fall);
        }
    }
    return new Texture2D("particle-dot", kSize, kSize, std::move(rgba), true);
}

// Only for an object straight from new, whose first reference nobody else owns. Without the
// release that reference would never be given back and the texture would leak.
RefPtr<Texture2D> adopt(Texture2D* fresh) {
    RefPtr<Texture2D> p(fresh);
    fresh->release();  // the RefPtr holds the only reference now
    return p;
}

// Keeps the trailing slash so that a file name can be appended directly: "fx/fire.plist" gives
// "fx/". A path without a slash gives an empty string.
std::string folderOf(const std::string& file) {
    size_t slash = file.rfind('/');
    return slash == std::string::npos ? std::string() : file.substr(0, slash + 1);
}

// Applies rotation, scale and skew but leaves out the translation, as suits an offset rather than
// a point.
Vec2 linear(const Affine& t, Vec2 v) { return {t.a * v.x + t.c * v.y, t.b * v.x + t.d * v.y}; }

}  // namespace

ParticleSystem::ParticleSystem() = default;
ParticleSystem::~ParticleSystem() = default;

void ParticleSystem::seedRandom(uint64_t seed) { ParticleRandom::shared().seed(seed); }

// Both early returns leave loaded_ and active_ false and schedule no update, so resetSystem cannot
// start such a system either.
ParticleSystem* ParticleSystem::create(const std::string& plistFile) {
    auto* system = make<ParticleSystem>();
    system->source_ = plistFile;
    if (!FileUtils::shared().exists(plistFile)) {
        logf("ParticleSystem: %s not found, the system stays empty", plistFile.c_str());
        return system;
    }
    ParticleConfig config;
    if (!readParticleConfig(readPlistFile(plistFile), plistFile, &config)) return system;
    system->configure(config, plistFile, folderOf(plistFile));
    return system;
}

// There is no folder to search, so the texture name is looked up just as given. The name also keys
// an embedded picture in the cache, so configurations with different pictures need different
// names.
ParticleSystem* ParticleSystem::createWithConfig(const ParticleConfig& config, const std::string& name) {
    auto* system = make<ParticleSystem>();
    system->source_ = name;
    system->configure(config, name, std::string());
    return system;
}

// config_ and source_ must be set before loadTexture, which reads the picture's name and data from
// one and builds its cache key from the other. The reservation stops at 4096 so that a huge limit
// does not take its memory up front; the vector still grows past that if needed.
void ParticleSystem::configure(const ParticleConfig& config, const std::string& name, const std::string& folder) {
    config_ = config;
    source_ = name;
    loaded_ = true;
    emissionRate_ = config_.emissionRate();
    blend_ = config_.blendMode();
    particles_.reserve(static_cast<size_t>(std::min(config_.maxParticles, 4096)));
    loadTexture(folder);
    active_ = true;
    scheduleUpdate();
}

void ParticleSystem::loadTexture(const std::string& folder) {
    const std::string& name = config_.textureFileName;
    FileUtils& files = FileUtils::shared();
    if (!name.empty()) {
        // The folder of the settings file wins over the bare name, so a picture beside the file is
        // preferred.
        for (const std::string& candidate : {folder + name, name}) {
            if (files.exists(candidate)) {
                texture_ = TextureCache::shared().addImage(candidate);
                return;
            }
        }
    }
    // The named picture is not there: a picture embedded in the file stands in for it.
    if (!config_.textureImageData.empty()) {
        // Cached under the file's name: every system of one file shares one picture.
        const std::string key = "embedded:" + source_;
        TextureCache& cache = TextureCache::shared();
        if (Texture2D* cached = cache.find(key)) {
            texture_ = cached;
            return;
        }
        // Data that does not inflate is handed to the decoder as it stands, so a picture embedded
        // without that compression can load too.
        auto png = inflateBytes(config_.textureImageData);
        if (Texture2D* made = cache.addImageData(key, png ? *png : config_.textureImageData)) {
            texture_ = made;
            return;
        }
        logf("ParticleSystem: %s: the embedded picture cannot be decoded", source_.c_str());
    }
    if (!name.empty()) {
        texture_ = TextureCache::shared().addImage(name);  // a logged stand-in
        return;
    }
    texture_ = adopt(makeDotTexture());
}

// Drops the fraction of a particle still owed. The update stays scheduled, because the living
// particles need it to age and die.
void ParticleSystem::stopSystem() {
    active_ = false;
    emitAccumulator_ = 0;
}

void ParticleSystem::resetSystem() {
    particles_.clear();
    emitAccumulator_ = 0;
    // Without this a system with a finite duration would stop again on the next update.
    elapsed_ = 0;
    if (!loaded_) return;  // nothing to emit
    active_ = true;
}

// Does not check the particle limit; update does that before each call. Reordering the draws below
// changes what a seed produces.
void ParticleSystem::emitParticle() {
    const ParticleConfig& c = config_;
    Particle p;
    p.position = {c.sourcePositionVariance.x * ParticleRandom::shared().minusOneToOne(),
                  c.sourcePositionVariance.y * ParticleRandom::shared().minusOneToOne()};
    // The origin is fixed at birth in the space that the position type calls for, which is what
    // lets the emitter move away from its particles. Draw reads it by the type set at that time,
    // so the type should not change while particles are alive.
    switch (positionType_) {
        case ParticlePositionType::Free:
            p.origin = nodeToWorldTransform().apply(Vec2());
            break;
        case ParticlePositionType::Relative:
            p.origin = nodeToParentTransform().apply(Vec2());
            break;
        case ParticlePositionType::Grouped:
            break;
    }
    p.life = std::max(0.0f, spread(c.lifespan, c.lifespanVariance));
    // A particle that dies at once still needs finite rates.
    float span = std::max(p.life, 1e-6f);

    p.color = spreadColor(c.startColor, c.startColorVariance);
    Color4F end = spreadColor(c.finishColor, c.finishColorVariance);
    // Rates are per second over the particle's own life: alpha going from 1 to 0 in 2 seconds
    // gives -0.5.
    p.deltaColor = {(end.r - p.color.r) / span, (end.g - p.color.g) / span, (end.b - p.color.b) / span,
                    (end.a - p.color.a) / span};

    p.size = std::max(0.0f, spread(c.startSize, c.startSizeVariance));
    // With -1 the end is the size this particle drew, not the mean, so its rate is exactly 0.
    float endSize = c.finishSize == -1 ? p.size : std::max(0.0f, spread(c.finishSize, c.finishSizeVariance));
    p.deltaSize = (endSize - p.size) / span;

    p.rotation = spread(c.rotationStart, c.rotationStartVariance);
    p.deltaRotation = (spread(c.rotationEnd, c.rotationEndVariance) - p.rotation) / span;

    float angle = spread(c.angle, c.angleVariance) * kDegToRad;
    if (c.mode == EmitterMode::Gravity) {
        float speed = spread(c.speed, c.speedVariance);
        p.direction = Vec2(std::cos(angle), std::sin(angle)) * speed;
        p.radialAcceleration = spread(c.radialAcceleration, c.radialAccelerationVariance);
        p.tangentialAcceleration = spread(c.tangentialAcceleration, c.tangentialAccelerationVariance);
    } else {
        p.radius = spread(c.maxRadius, c.maxRadiusVariance);
        p.deltaRadius = (spread(c.minRadius, c.minRadiusVariance) - p.radius) / span;
        p.angle = angle;
        p.degreesPerSecond = spread(c.rotatePerSecond, c.rotatePerSecondVariance);
        // Puts the particle on its circle at once; stepParticle only adds the change between two
        // points of the circle.
        p.position = p.position + Vec2(std::cos(angle), std::sin(angle)) * p.radius;
    }
    particles_.push_back(p);
}

void ParticleSystem::stepParticle(Particle& p, float dt) const {
    if (config_.mode == EmitterMode::Gravity) {
        Vec2 radial;
        float len = p.position.length();
        // A particle exactly on the emission point has no outward direction; radial stays zero,
        // which avoids dividing by zero.
        if (len > 0) radial = p.position * (1.0f / len);
        // A quarter turn counter-clockwise from radial: (0, 1) gives (-1, 0).
        Vec2 tangential(-radial.y, radial.x);
        Vec2 accel = radial * p.radialAcceleration + tangential * p.tangentialAcceleration + config_.gravity;
        // Velocity changes before position, so the acceleration already counts in this step.
        p.direction += accel * dt;
        p.position += p.direction * dt;
    } else {
        // The variance of the source position stays as an offset of the circle.
        Vec2 before = Vec2(std::cos(p.angle), std::sin(p.angle)) * p.radius;
        p.angle += p.degreesPerSecond * kDegToRad * dt;
        // Stopping at 0 keeps the particle from coming out on the far side of the centre.
        p.radius = std::max(0.0f, p.radius + p.deltaRadius * dt);
        Vec2 after = Vec2(std::cos(p.angle), std::sin(p.angle)) * p.radius;
        p.position += after - before;
    }
    p.color = {p.color.r + p.deltaColor.r * dt, p.color.g + p.deltaColor.g * dt, p.color.b + p.deltaColor.b * dt,
               p.color.a + p.deltaColor.a * dt};
    p.size = std::max(0.0f, p.size + p.deltaSize * dt);
    p.rotation += p.deltaRotation * dt;
}

void ParticleSystem::update(float dt) {
    if (active_) {
        // A full system gains no debt, so it does not build up a burst for later. At 50 per second
        // and 60 frames per second each frame adds 0.833: the first emits nothing, the second
        // reaches 1.667, emits one and keeps 0.667.
        if (emissionRate_ > 0 && particles_.size() < static_cast<size_t>(config_.maxParticles)) {
            emitAccumulator_ += static_cast<double>(dt) * emissionRate_;
            while (emitAccumulator_ >= 1.0 - kTimeEpsilon &&
                   particles_.size() < static_cast<size_t>(config_.maxParticles)) {
                emitParticle();
                emitAccumulator_ -= 1.0;
            }
            // The tolerance lets a count just under 1 emit, which leaves a tiny negative rest.
            emitAccumulator_ = std::max(0.0, emitAccumulator_);
        }
        elapsed_ += dt;
        // Checked after emission, so a duration of 0 still emits one update's worth. A negative
        // duration never ends.
        if (config_.duration >= 0 && elapsed_ >= config_.duration - kTimeEpsilon) stopSystem();
    }

    for (size_t i = 0; i < particles_.size();) {
        Particle& p = particles_[i];
        p.life -= dt;
        if (p.life > 0) {
            stepParticle(p, dt);
            ++i;
        } else {
            // The last particle fills the gap, which avoids shifting the rest but changes their
            // order. The index stays put so that the moved particle is stepped too.
            particles_[i] = particles_.back();
            particles_.pop_back();
        }
    }

    // Must stay last: removal may release this object, so no member may be touched afterwards.
    if (autoRemoveOnFinish_ && loaded_ && !active_ && particles_.empty() && getParent()) {
        removeFromParentAndCleanup(true);
    }
}

void ParticleSystem::draw(Renderer& renderer, const Affine& world) {
    if (particles_.empty() || !texture_) return;
    Affine parentWorld = getParent() ? getParent()->nodeToWorldTransform() : Affine::identity();
    Color4F tint{color_.r / 255.0f, color_.g / 255.0f, color_.b / 255.0f, opacity_ / 255.0f};

    vertices_.clear();
    vertices_.reserve(particles_.size() * 4);
    for (const Particle& p : particles_) {
        Vec2 center;
        switch (positionType_) {
            case ParticlePositionType::Free:
                // The origin is already in world space; only the offset takes the emitter's
                // present rotation and scale.
                center = p.origin + linear(world, p.position);
                break;
            case ParticlePositionType::Relative:
                center = parentWorld.apply(p.origin) + linear(world, p.position);
                break;
            case ParticlePositionType::Grouped:
                center = world.apply(p.position);
                break;
        }
        float h = p.size / 2;
        float rad = p.rotation * kDegToRad;
        float cs = std::cos(rad), sn = std::sin(rad);
        Color4B colour{toByte(p.color.r * tint.r), toByte(p.color.g * tint.g), toByte(p.color.b * tint.b),
                       toByte(p.color.a * tint.a)};
        // Corners counter-clockwise from the lower left; texture rows run from the top.
        const Vec2 corners[4] = {{-h, -h}, {h, -h}, {h, h}, {-h, h}};
        const Vec2 uvs[4] = {{0, 1}, {1, 1}, {1, 0}, {0, 0}};
        for (int k = 0; k < 4; ++k) {
            // Clockwise rotation in a y-up space.
            Vec2 r(corners[k].x * cs + corners[k].y * sn, -corners[k].x * sn + corners[k].y * cs);
            vertices_.push_back({center + linear(world, r), uvs[k], colour});
        }
    }
    // Each particle added exactly four vertices, so the particle count is the quad count.
    renderer.drawQuads(texture_.get(), vertices_.data(), particles_.size(), blend_);
}

}  // namespace eng
