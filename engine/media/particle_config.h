#pragma once
// The settings of a particle emitter as kept in a particle property-list file.
// Angles are in degrees, times in seconds, sizes and distances in design units,
// colours in 0..1. A variance v spreads a value over [mean - v, mean + v].
#include <cstdint>
#include <string>
#include <vector>

#include "engine/base/color.h"
#include "engine/base/geometry.h"
#include "engine/render/renderer.h"

namespace eng {

class PlistValue;

enum class EmitterMode { Gravity = 0, Radial = 1 };

struct ParticleConfig {
    int maxParticles = 0;
    float duration = -1;  // -1: emits for ever
    EmitterMode mode = EmitterMode::Gravity;

    float angle = 0, angleVariance = 0;
    float lifespan = 0, lifespanVariance = 0;
    float startSize = 0, startSizeVariance = 0;
    float finishSize = -1, finishSizeVariance = 0;  // -1: keeps the start size
    float rotationStart = 0, rotationStartVariance = 0;
    float rotationEnd = 0, rotationEndVariance = 0;
    Vec2 sourcePosition;  // where the editor put the emitter; not used to place the node
    Vec2 sourcePositionVariance;
    Color4F startColor, startColorVariance{0, 0, 0, 0};
    Color4F finishColor, finishColorVariance{0, 0, 0, 0};

    // Gravity mode.
    float speed = 0, speedVariance = 0;
    Vec2 gravity;
    float radialAcceleration = 0, radialAccelerationVariance = 0;
    float tangentialAcceleration = 0, tangentialAccelerationVariance = 0;

    // Radial mode: particles start at maxRadius and close in on minRadius over their life.
    float maxRadius = 0, maxRadiusVariance = 0;
    float minRadius = 0, minRadiusVariance = 0;
    float rotatePerSecond = 0, rotatePerSecondVariance = 0;

    int blendSource = 1, blendDestination = 771;  // GL blend factors as stored in the file
    std::string textureFileName;
    std::vector<uint8_t> textureImageData;  // base64-decoded; still compressed

    // Particles per second: the emitter keeps maxParticles alive over a lifespan.
    float emissionRate() const { return lifespan > 0 ? static_cast<float>(maxParticles) / lifespan : 0; }
    BlendMode blendMode() const;
};

// Reads the settings from a parsed property list; false (logged, with
// `sourceName`) when it is not a particle emitter (no maxParticles).
bool readParticleConfig(const PlistValue& plist, const std::string& sourceName, ParticleConfig* out);

}  // namespace eng
