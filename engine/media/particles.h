#pragma once
// Particle systems from particle property-list files, simulated with the
// engine's clock (a per-frame update). A finished system stays on the stage,
// inactive, until it is removed (or removes itself when asked to).
#include <cstdint>
#include <string>
#include <vector>

#include "engine/base/ref.h"
#include "engine/media/particle_config.h"
#include "engine/media/texture.h"
#include "engine/nodes/node.h"

namespace eng {

// How particles follow the emitter after they were born.
enum class ParticlePositionType {
    Free,      // stay where they were emitted in the world
    Relative,  // follow the emitter's parent, not the emitter
    Grouped,   // move with the emitter
};

struct Particle {
    Vec2 position;  // from the emission point, in the emitter's units
    Vec2 origin;    // emission point: world space (free) or the parent's space (relative)
    Color4F color;
    Color4F deltaColor;
    float size = 0, deltaSize = 0;
    float rotation = 0, deltaRotation = 0;  // degrees, clockwise
    float life = 0;                         // seconds left
    // Gravity mode.
    Vec2 direction;  // velocity
    float radialAcceleration = 0, tangentialAcceleration = 0;
    // Radial mode.
    float angle = 0;  // radians
    float degreesPerSecond = 0;
    float radius = 0, deltaRadius = 0;
};

class ParticleSystem : public Node {
public:
    ParticleSystem();
    ~ParticleSystem() override;

    // Never null: a missing or broken file gives an inactive, empty system (logged).
    static ParticleSystem* create(const std::string& plistFile);
    static ParticleSystem* createWithConfig(const ParticleConfig& config, const std::string& name = "particles");
    // Seeds the random source that every particle system draws its variances from.
    static void seedRandom(uint64_t seed);

    // Stops emitting; the particles alive live out their lives.
    void stopSystem();
    // Clears every particle and starts emitting again from the beginning.
    void resetSystem();
    bool isActive() const { return active_; }
    // Whether the file was read; a system without one never emits.
    bool isLoaded() const { return loaded_; }
    size_t particleCount() const { return particles_.size(); }
    const std::vector<Particle>& particles() const { return particles_; }

    // Off by default: finished systems stay until removed.
    void setAutoRemoveOnFinish(bool on) { autoRemoveOnFinish_ = on; }
    bool isAutoRemoveOnFinish() const { return autoRemoveOnFinish_; }
    void setPositionType(ParticlePositionType t) { positionType_ = t; }
    ParticlePositionType positionType() const { return positionType_; }

    const ParticleConfig& config() const { return config_; }
    float duration() const { return config_.duration; }
    void setDuration(float seconds) { config_.duration = seconds; }
    float emissionRate() const { return emissionRate_; }
    void setEmissionRate(float perSecond) { emissionRate_ = perSecond; }
    int totalParticles() const { return config_.maxParticles; }
    Texture2D* texture() const { return texture_.get(); }
    BlendMode blendMode() const { return blend_; }
    void setBlendMode(BlendMode b) { blend_ = b; }
    const std::string& sourceFile() const { return source_; }

    void update(float dt) override;
    void draw(Renderer& renderer, const Affine& world) override;

private:
    void configure(const ParticleConfig& config, const std::string& name, const std::string& folder);
    void loadTexture(const std::string& folder);
    void emitParticle();
    void stepParticle(Particle& p, float dt) const;

    ParticleConfig config_;
    std::string source_;
    bool loaded_ = false;
    bool active_ = false;
    bool autoRemoveOnFinish_ = false;
    ParticlePositionType positionType_ = ParticlePositionType::Free;
    float emissionRate_ = 0;
    double emitAccumulator_ = 0;  // particles owed by the emission rate
    double elapsed_ = 0;
    std::vector<Particle> particles_;
    RefPtr<Texture2D> texture_;
    BlendMode blend_ = BlendMode::Alpha;
    std::vector<QuadVertex> vertices_;  // reused between frames
};

}  // namespace eng
