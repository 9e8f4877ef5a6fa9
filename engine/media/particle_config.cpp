/*
 * Reads a particle effect's property list into a ParticleConfig, tolerating missing and odd values
 * where it can. readParticleConfig is the way in; small helpers fetch each number with a fallback,
 * and those for whole numbers also log values they cannot use. Only a source that is no dictionary
 * or lacks maxParticles is refused; other troubles are logged or replaced by a default. The
 * texture is taken over as a name, as bytes or both, without being decoded as a picture here.
 */
#include "engine/media/particle_config.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>

#include "engine/base/checked_number.h"
#include "engine/platform/base64.h"
#include "engine/platform/log.h"
#include "engine/platform/plist.h"

namespace eng {

namespace {

constexpr int kGlOne = 1;
// Far above any effect on a tablet screen; a bigger number is a broken file.
constexpr int kMostParticles = 20000;

// Files from different editors spell a few keys differently: the first found wins.
float number(const PlistValue& plist, std::initializer_list<const char*> keys, float fallback) {
    for (const char* key : keys) {
        // The first key present ends the search, even if its value cannot be used: the result is
        // then up to asFloat and the fallback, not the next spelling.
        if (const PlistValue* v = plist.find(key)) return v->asFloat(fallback);
    }
    return fallback;
}

float number(const PlistValue& plist, const char* key, float fallback = 0) { return number(plist, {key}, fallback); }

// An int field: a value that is not a finite number in int's range is logged and the fallback kept.
int whole(const PlistValue& plist, const char* key, int fallback, const std::string& sourceName) {
    const PlistValue* v = plist.find(key);
    if (!v) return fallback;
    // Integers are taken directly; other kinds go through a double and the range check, so a value
    // stored as 771.0 still counts as 771.
    if (v->kind() == PlistValue::Kind::Integer) return v->asInt(fallback);
    if (auto checked = toIntChecked(v->asDouble(fallback))) return *checked;
    logf("ParticleSystem: %s: %s is not a usable whole number, using %d", sourceName.c_str(), key, fallback);
    return fallback;
}

// A particle lives at least a frame: a shorter life would make the emission rate unbounded.
constexpr float kShortestLife = 1.0f / 60;

// Joins the prefix with the four channel names, as in "startColorRed". The fallback serves each
// channel by itself, so a file that gives only red still gets usable values for the rest.
Color4F colour(const PlistValue& plist, const std::string& prefix, float fallback) {
    return {number(plist, (prefix + "Red").c_str(), fallback), number(plist, (prefix + "Green").c_str(), fallback),
            number(plist, (prefix + "Blue").c_str(), fallback), number(plist, (prefix + "Alpha").c_str(), fallback)};
}

}  // namespace

// Decided by the destination factor alone: 1/1 and 770/1 both come out as Additive, and the
// defaults 1/771 as Alpha.
BlendMode ParticleConfig::blendMode() const {
    // Anything that adds the source onto the destination glows; the rest is
    // ordinary blending (our textures keep straight alpha, so 1/771 and 770/771 look alike).
    return blendDestination == kGlOne ? BlendMode::Additive : BlendMode::Alpha;
}

// Fills a local config and moves it to *out at the very end, so the caller's object is untouched
// when this returns false. sourceName serves only the log messages.
bool readParticleConfig(const PlistValue& plist, const std::string& sourceName, ParticleConfig* out) {
    const PlistValue* max = plist.find("maxParticles");
    if (!plist.isDict() || !max) {
        logf("ParticleSystem: %s is not a particle file (no maxParticles)", sourceName.c_str());
        return false;
    }
    ParticleConfig c;
    // A negative count becomes 0, which is accepted; only a missing key makes the file invalid.
    c.maxParticles = std::max(0, max->asInt(0));
    if (c.maxParticles > kMostParticles) {
        logf("ParticleSystem: %s asks for %d particles, keeping %d", sourceName.c_str(), c.maxParticles,
             kMostParticles);
        c.maxParticles = kMostParticles;
    }
    c.duration = number(plist, "duration", -1);
    int type = whole(plist, "emitterType", 0, sourceName);
    if (type != 0 && type != 1) {
        logf("ParticleSystem: %s has emitterType %d, using gravity", sourceName.c_str(), type);
        type = 0;
    }
    c.mode = type == 1 ? EmitterMode::Radial : EmitterMode::Gravity;

    c.angle = number(plist, "angle");
    c.angleVariance = number(plist, "angleVariance");
    c.lifespan = number(plist, "particleLifespan");
    // NaN needs the isfinite test, as it would pass the comparison with 0. A life of exactly 0 is
    // kept, while 0.001 s is raised to 1/60 s in the next branch.
    if (!std::isfinite(c.lifespan) || c.lifespan < 0) {
        logf("ParticleSystem: %s has particleLifespan %g, using 0", sourceName.c_str(), c.lifespan);
        c.lifespan = 0;
    } else if (c.lifespan > 0 && c.lifespan < kShortestLife) {
        logf("ParticleSystem: %s has particleLifespan %g s, using one frame", sourceName.c_str(), c.lifespan);
        c.lifespan = kShortestLife;
    }
    c.lifespanVariance = number(plist, "particleLifespanVariance");
    c.startSize = number(plist, "startParticleSize");
    c.startSizeVariance = number(plist, "startParticleSizeVariance");
    // The fallback is -1 here, unlike the other sizes, so a missing finish size can be told from a
    // given 0.
    c.finishSize = number(plist, "finishParticleSize", -1);
    c.finishSizeVariance = number(plist, "finishParticleSizeVariance");
    c.rotationStart = number(plist, "rotationStart");
    c.rotationStartVariance = number(plist, "rotationStartVariance");
    c.rotationEnd = number(plist, "rotationEnd");
    c.rotationEndVariance = number(plist, "rotationEndVariance");
    c.sourcePosition = {number(plist, "sourcePositionx"), number(plist, "sourcePositiony")};
    c.sourcePositionVariance = {number(plist, "sourcePositionVariancex"), number(plist, "sourcePositionVariancey")};
    // Colours default to 1 in every channel, opaque white, and their variances to 0, so a file
    // without colour keys gets no random tint.
    c.startColor = colour(plist, "startColor", 1);
    c.startColorVariance = colour(plist, "startColorVariance", 0);
    c.finishColor = colour(plist, "finishColor", 1);
    c.finishColorVariance = colour(plist, "finishColorVariance", 0);

    // This group and the radius group below are both read whatever the emitter type, so c.mode
    // does not tell which fields hold values from the file.
    c.speed = number(plist, "speed");
    c.speedVariance = number(plist, "speedVariance");
    c.gravity = {number(plist, "gravityx"), number(plist, "gravityy")};
    c.radialAcceleration = number(plist, "radialAcceleration");
    // Two spellings are accepted; if a file has both, the shorter one wins.
    c.radialAccelerationVariance = number(plist, {"radialAccelVariance", "radialAccelerationVariance"}, 0);
    c.tangentialAcceleration = number(plist, "tangentialAcceleration");
    c.tangentialAccelerationVariance = number(plist, {"tangentialAccelVariance", "tangentialAccelerationVariance"}, 0);

    c.maxRadius = number(plist, "maxRadius");
    c.maxRadiusVariance = number(plist, "maxRadiusVariance");
    c.minRadius = number(plist, "minRadius");
    c.minRadiusVariance = number(plist, "minRadiusVariance");
    c.rotatePerSecond = number(plist, "rotatePerSecond");
    c.rotatePerSecondVariance = number(plist, "rotatePerSecondVariance");

    // Without blend keys the pair is 1/771, which blendMode() turns into Alpha.
    c.blendSource = whole(plist, "blendFuncSource", 1, sourceName);
    c.blendDestination = whole(plist, "blendFuncDestination", 771, sourceName);
    if (const PlistValue* t = plist.find("textureFileName")) c.textureFileName = t->asString();
    if (const PlistValue* data = plist.find("textureImageData")) {
        // A data element already holds raw bytes, while a string has to be decoded from base64
        // first. Either way the bytes are stored as found, still compressed if the file embeds
        // them so.
        if (data->kind() == PlistValue::Kind::Data) {
            c.textureImageData = data->data();
        } else if (auto bytes = decodeBase64(data->asString())) {
            c.textureImageData = std::move(*bytes);
        } else {
            // A bad embedded texture does not fail the whole file: the other settings and any
            // textureFileName stay in use.
            logf("ParticleSystem: %s has a textureImageData that is not base64; ignored", sourceName.c_str());
        }
    }
    *out = std::move(c);
    return true;
}

}  // namespace eng
