/*
 * Runs particle systems from generated property lists and checks what they read, emit, move and
 * draw. A test changes a few keys of a plain emitter, writes the list into the asset folder,
 * creates the system on the scene and steps it frame by frame, at 60 frames a second. Counts and
 * positions can then be worked out by hand, because the plain emitter has no variance and the
 * particle random source is seeded before each test. The later tests feed in missing, broken and
 * extreme data, and the last one checks the decompression by itself.
 */
#include "engine/media/particles.h"

#include <cmath>
#include <map>
#include <sstream>

#include <gtest/gtest.h>

#include "engine/base/random.h"
#include "engine/director/director.h"
#include "engine/media/inflate.h"
#include "engine/nodes/layer.h"
#include "media_fixtures.h"
#include "support/stage.h"

namespace eng::testing {
namespace {

using Values = std::map<std::string, std::string>;

// A particle property list; values that parse as numbers are written as <real>.
std::string particlePlist(const Values& values) {
    std::ostringstream out;
    out << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\">\n<dict>\n";
    for (const auto& [key, value] : values) {
        char* end = nullptr;
        std::strtod(value.c_str(), &end);
        // The whole text has to parse, so "fast" becomes a string, while "nan", "inf" and "1e30"
        // count as numbers and reach the reader as <real>. The test for empty text is needed
        // because strtod stops at once on it, right at the terminating NUL.
        bool number = !value.empty() && *end == '\0';
        // Neither keys nor values are escaped, so they must not contain < or &. Base64 text has
        // neither.
        out << "  <key>" << key << "</key>\n";
        if (number) out << "  <real>" << value << "</real>\n";
        else out << "  <string>" << value << "</string>\n";
    }
    out << "</dict>\n</plist>\n";
    return out.str();
}

// A plain emitter: no variance anywhere, so every particle is predictable.
Values plainEmitter() {
    // The rate is maxParticles over the lifespan, here 100 / 10 = 10 a second. A duration of -1
    // never runs out, and a finish size of -1 keeps the start size for the whole life. With speed
    // and gravity at 0 the particles stay where they are born.
    return {{"maxParticles", "100"},
            {"duration", "-1"},
            {"emitterType", "0"},
            {"particleLifespan", "10"},
            {"startParticleSize", "8"},
            {"finishParticleSize", "-1"},
            {"angle", "0"},
            {"speed", "0"},
            {"gravityx", "0"},
            {"gravityy", "0"},
            {"startColorRed", "1"},
            {"startColorGreen", "1"},
            {"startColorBlue", "1"},
            {"startColorAlpha", "1"},
            {"finishColorRed", "1"},
            {"finishColorGreen", "1"},
            {"finishColorBlue", "1"},
            {"finishColorAlpha", "1"},
            {"blendFuncSource", "770"},
            {"blendFuncDestination", "771"}};
}

// Works on its own copy of the base values; a key that is already there is replaced and a new one
// is added.
Values with(Values v, const Values& changes) {
    for (const auto& [k, value] : changes) v[k] = value;
    return v;
}

// Each test gets a fresh stage, an empty asset folder and the same particle seed, so its outcome
// does not depend on which tests ran before it.
class ParticleTest : public eng_test::StageTest {
protected:
    void SetUp() override {
        StageTest::SetUp();
        ParticleSystem::seedRandom(1);
    }
    // The system is on the scene when this returns, so step() drives it at once. A second call
    // with the same name overwrites the file, and several tests count on the new contents being
    // read; pass another name to keep two files apart.
    ParticleSystem* emitter(const Values& values, const std::string& name = "fx.plist") {
        assets.write(name, particlePlist(values));
        ParticleSystem* p = ParticleSystem::create(name);
        scene->addChild(p);
        return p;
    }
    AssetFolder assets;
};

TEST_F(ParticleTest, ReadsEveryKeyOfTheFile) {
    // Neighbouring keys hold different values, so a field filled from the key next to it fails the
    // comparison.
    Values v = {
        {"maxParticles", "250"},
        {"duration", "2.5"},
        {"emitterType", "1"},
        {"angle", "90"},
        {"angleVariance", "10"},
        {"speed", "120"},
        {"speedVariance", "12"},
        {"gravityx", "3"},
        {"gravityy", "-40"},
        {"radialAcceleration", "5"},
        {"radialAccelVariance", "6"},
        {"tangentialAcceleration", "7"},
        {"tangentialAccelVariance", "8"},
        {"particleLifespan", "1.25"},
        {"particleLifespanVariance", "0.5"},
        {"startParticleSize", "32"},
        {"startParticleSizeVariance", "4"},
        {"finishParticleSize", "16"},
        {"finishParticleSizeVariance", "2"},
        {"rotationStart", "15"},
        {"rotationStartVariance", "5"},
        {"rotationEnd", "270"},
        {"rotationEndVariance", "30"},
        {"sourcePositionx", "160"},
        {"sourcePositiony", "240"},
        {"sourcePositionVariancex", "11"},
        {"sourcePositionVariancey", "13"},
        {"startColorRed", "0.1"},
        {"startColorGreen", "0.2"},
        {"startColorBlue", "0.3"},
        {"startColorAlpha", "0.4"},
        {"startColorVarianceRed", "0.01"},
        {"startColorVarianceGreen", "0.02"},
        {"startColorVarianceBlue", "0.03"},
        {"startColorVarianceAlpha", "0.04"},
        {"finishColorRed", "0.5"},
        {"finishColorGreen", "0.6"},
        {"finishColorBlue", "0.7"},
        {"finishColorAlpha", "0.8"},
        {"finishColorVarianceRed", "0.05"},
        {"finishColorVarianceGreen", "0.06"},
        {"finishColorVarianceBlue", "0.07"},
        {"finishColorVarianceAlpha", "0.08"},
        {"maxRadius", "100"},
        {"maxRadiusVariance", "9"},
        {"minRadius", "20"},
        {"rotatePerSecond", "45"},
        {"rotatePerSecondVariance", "3"},
        {"blendFuncSource", "770"},
        {"blendFuncDestination", "1"},
        {"textureFileName", "spark.png"},
    };
    ParticleSystem* p = emitter(v);
    // No spark.png is written here: a missing picture does not keep the system from counting as
    // loaded.
    ASSERT_TRUE(p->isLoaded());
    const ParticleConfig& c = p->config();
    struct Check {
        const char* key;
        float got;
    };
    // Pairs each key of the file with the field it should fill; integers and enums are cast to
    // float so that one comparison serves them all.
    const Check checks[] = {
        {"maxParticles", static_cast<float>(c.maxParticles)},
        {"duration", c.duration},
        {"emitterType", static_cast<float>(c.mode)},
        {"angle", c.angle},
        {"angleVariance", c.angleVariance},
        {"speed", c.speed},
        {"speedVariance", c.speedVariance},
        {"gravityx", c.gravity.x},
        {"gravityy", c.gravity.y},
        {"radialAcceleration", c.radialAcceleration},
        {"radialAccelVariance", c.radialAccelerationVariance},
        {"tangentialAcceleration", c.tangentialAcceleration},
        {"tangentialAccelVariance", c.tangentialAccelerationVariance},
        {"particleLifespan", c.lifespan},
        {"particleLifespanVariance", c.lifespanVariance},
        {"startParticleSize", c.startSize},
        {"startParticleSizeVariance", c.startSizeVariance},
        {"finishParticleSize", c.finishSize},
        {"finishParticleSizeVariance", c.finishSizeVariance},
        {"rotationStart", c.rotationStart},
        {"rotationStartVariance", c.rotationStartVariance},
        {"rotationEnd", c.rotationEnd},
        {"rotationEndVariance", c.rotationEndVariance},
        {"sourcePositionx", c.sourcePosition.x},
        {"sourcePositiony", c.sourcePosition.y},
        {"sourcePositionVariancex", c.sourcePositionVariance.x},
        {"sourcePositionVariancey", c.sourcePositionVariance.y},
        {"startColorRed", c.startColor.r},
        {"startColorGreen", c.startColor.g},
        {"startColorBlue", c.startColor.b},
        {"startColorAlpha", c.startColor.a},
        {"startColorVarianceRed", c.startColorVariance.r},
        {"startColorVarianceGreen", c.startColorVariance.g},
        {"startColorVarianceBlue", c.startColorVariance.b},
        {"startColorVarianceAlpha", c.startColorVariance.a},
        {"finishColorRed", c.finishColor.r},
        {"finishColorGreen", c.finishColor.g},
        {"finishColorBlue", c.finishColor.b},
        {"finishColorAlpha", c.finishColor.a},
        {"finishColorVarianceRed", c.finishColorVariance.r},
        {"finishColorVarianceGreen", c.finishColorVariance.g},
        {"finishColorVarianceBlue", c.finishColorVariance.b},
        {"finishColorVarianceAlpha", c.finishColorVariance.a},
        {"maxRadius", c.maxRadius},
        {"maxRadiusVariance", c.maxRadiusVariance},
        {"minRadius", c.minRadius},
        {"rotatePerSecond", c.rotatePerSecond},
        {"rotatePerSecondVariance", c.rotatePerSecondVariance},
        {"blendFuncSource", static_cast<float>(c.blendSource)},
        {"blendFuncDestination", static_cast<float>(c.blendDestination)},
    };
    // The expected number is parsed from the same text that went into the file, so a value is
    // changed in one place only. A key that is checked but not in the file makes v.at throw.
    for (const Check& check : checks) {
        EXPECT_FLOAT_EQ(check.got, std::stof(v.at(check.key))) << check.key;
    }
    EXPECT_EQ(c.textureFileName, "spark.png");
    EXPECT_EQ(c.mode, EmitterMode::Radial);
    // 250 particles over 1.25 s is 200 a second; the lifespan variance of 0.5 does not enter into
    // it.
    EXPECT_FLOAT_EQ(p->emissionRate(), 250 / 1.25f);
    EXPECT_EQ(p->blendMode(), BlendMode::Additive);
    // The editor's source position does not move the node.
    EXPECT_EQ(p->getPosition(), Vec2(0, 0));
}

TEST_F(ParticleTest, BlendFactorsMapToBlendModes) {
    struct Case {
        const char* src;
        const char* dst;
        BlendMode mode;
    };
    // In these four pairs the destination factor decides: 771 gives Alpha and 1 gives Additive,
    // with either source.
    const Case cases[] = {{"1", "771", BlendMode::Alpha},
                          {"770", "771", BlendMode::Alpha},
                          {"770", "1", BlendMode::Additive},
                          {"1", "1", BlendMode::Additive}};
    for (const Case& c : cases) {
        ParticleSystem* p =
            emitter(with(plainEmitter(), {{"blendFuncSource", c.src}, {"blendFuncDestination", c.dst}}));
        EXPECT_EQ(p->blendMode(), c.mode) << c.src << "/" << c.dst;
    }
}

TEST_F(ParticleTest, EmitsMaxParticlesOverALifespanAndNoMore) {
    // 100 particles over 10 s: 10 a second.
    ParticleSystem* p = emitter(plainEmitter());
    EXPECT_EQ(p->particleCount(), 0u);
    // Frame totals since the start, not steps: one particle comes every 6 frames, so 570 frames
    // give 95. The last checkpoint lies before frame 600, where the first particles reach the end
    // of their 10 s.
    const std::pair<int, size_t> checkpoints[] = {{6, 1}, {60, 10}, {120, 20}, {570, 95}};
    int done = 0;
    for (const auto& [frames, expected] : checkpoints) {
        // Only the difference is stepped, so the four rounds run 6, 54, 60 and 450 frames.
        step(frames - done);
        done = frames;
        EXPECT_EQ(p->particleCount(), expected) << "after " << frames << " frames";
    }
    // Past one lifespan the first ones die as new ones come: the count holds at the
    // maximum (one short in a frame where one dies after the emission was full).
    for (int i = done; i < 1200; ++i) {
        step(1);
        ASSERT_LE(p->particleCount(), 100u);
        // The system is still filling up to frame 600, so the lower bound starts to matter only
        // there.
        ASSERT_GE(p->particleCount(), i < 600 ? 0u : 99u);
    }
    EXPECT_TRUE(p->isActive());
}

TEST_F(ParticleTest, GravityModeMovesParticlesBySpeedAndGravity) {
    // 60 a second: one particle a frame; the first one is followed.
    ParticleSystem* p = emitter(with(
        plainEmitter(),
        {{"maxParticles", "60"}, {"angle", "0"}, {"speed", "60"}, {"gravityy", "-30"}, {"particleLifespan", "1"}}));
    p->setPosition(200, 300);
    step(1);
    ASSERT_EQ(p->particleCount(), 1u);
    // With the frame above this makes 30 frames, or 0.5 s.
    step(29);  // half a second
    const Particle& q = p->particles()[0];
    // About 30, not 230: positions are counted from the emitter, which stands at x = 200. At 60 a
    // second a particle moves 1 a frame, so the tolerance is a frame and a half.
    EXPECT_NEAR(q.position.x, 60 * 0.5, 1.5);
    // y = -g t^2 / 2, stepped by frames.
    EXPECT_NEAR(q.position.y, -30 * 0.5 * 0.5 / 2, 0.5);
    EXPECT_LT(q.direction.y, 0);

    // Radial acceleration pushes outwards; tangential turns anticlockwise.
    ParticleSystem* r = emitter(with(plainEmitter(), {{"maxParticles", "120"},
                                                      {"speed", "10"},
                                                      {"radialAcceleration", "100"},
                                                      {"tangentialAcceleration", "50"},
                                                      {"particleLifespan", "2"}}),
                                "radial.plist");
    // 120 particles over 2 s is one a frame, so 31 frames give 31 particles and the first is about
    // half a second old.
    step(31);
    ASSERT_EQ(r->particleCount(), 31u);
    // Without the tangential part x would be 5 from the speed plus 12.5 from the acceleration,
    // 17.5 in all, and 2 is allowed for stepping. The speed also takes the particle off the
    // centre, where there is no outward direction to push in.
    EXPECT_GT(r->particles()[0].position.x, 10 * 0.5 + 100 * 0.25 / 2 - 2);
    EXPECT_GT(r->particles()[0].position.y, 0);
}

TEST_F(ParticleTest, RadialModeCirclesInFromMaxToMinRadius) {
    ParticleSystem* p = emitter(with(plainEmitter(), {{"emitterType", "1"},
                                                      {"maxParticles", "120"},
                                                      {"particleLifespan", "2"},
                                                      {"maxRadius", "100"},
                                                      {"minRadius", "20"},
                                                      {"rotatePerSecond", "90"},
                                                      {"angle", "0"}}));
    step(1);
    ASSERT_EQ(p->particleCount(), 1u);
    float r0 = p->particles()[0].position.length();
    // The radius shrinks from 100 to 20 in 2 s, or 40 a second, so one frame takes off about 0.67.
    EXPECT_NEAR(r0, 100 - 40.0f / 60, 0.5);
    step(59);  // one second: half way in, a quarter turn
    const Particle& q = p->particles()[0];
    EXPECT_NEAR(q.position.length(), 60, 1.5);
    // atan2 gives radians from the emitter's centre, turned into degrees here; 90 a second for one
    // second is the expected quarter turn.
    EXPECT_NEAR(std::atan2(q.position.y, q.position.x) * 180 / 3.14159265, 90, 2);
}

TEST_F(ParticleTest, StopLetsParticlesLiveOutAndResetStartsAgainEmpty) {
    // 60 particles over 1 s is one a frame, so in this test a count equals the number of frames
    // stepped while emitting.
    ParticleSystem* p = emitter(with(plainEmitter(), {{"particleLifespan", "1"}, {"maxParticles", "60"}}));
    step(30);
    EXPECT_EQ(p->particleCount(), 30u);
    p->stopSystem();
    EXPECT_FALSE(p->isActive());
    // One frame after the stop most of the 30 must still be there: stopping ends the emission but
    // does not clear what is alive.
    step(1);
    EXPECT_LE(p->particleCount(), 30u);
    EXPECT_GT(p->particleCount(), 0u);
    // Longer than the lifespan of 1 s, so even the youngest particle is gone.
    step(60);
    EXPECT_EQ(p->particleCount(), 0u);

    step(10);
    p->resetSystem();
    EXPECT_TRUE(p->isActive());
    EXPECT_EQ(p->particleCount(), 0u);
    // Exactly 15 shows that the emission starts from nothing again, with no particles owed for the
    // stopped frames.
    step(15);
    EXPECT_EQ(p->particleCount(), 15u);
    p->resetSystem();
    EXPECT_EQ(p->particleCount(), 0u) << "reset clears what is alive";
}

TEST_F(ParticleTest, AStoppedSystemEmitsNothingUntilReset) {
    // The awards board adds its sparkle stopped, and resets it when a medal is given.
    ParticleSystem* p = emitter(plainEmitter());
    // Stopped before its first frame, so not a single particle may slip out.
    p->stopSystem();
    step(120);
    EXPECT_EQ(p->particleCount(), 0u);
    p->resetSystem();
    // The 120 stopped frames would have been worth 20 particles; getting just 10 for the next 60
    // shows that stopped time is not made up for.
    step(60);
    EXPECT_EQ(p->particleCount(), 10u);
}

TEST_F(ParticleTest, FinishedSystemsStayOnTheStageUnlessAskedToGo) {
    struct Case {
        bool autoRemove;
        bool staysChild;
    };
    for (Case c : {Case{false, true}, Case{true, false}}) {
        SCOPED_TRACE(c.autoRemove);
        ParticleSystem* p =
            emitter(with(plainEmitter(), {{"duration", "0.5"}, {"particleLifespan", "0.25"}, {"maxParticles", "20"}}));
        // Leaving the scene can drop the last reference, and p is still read after that, so the
        // test holds one of its own.
        RefPtr<ParticleSystem> keep(p);
        p->setAutoRemoveOnFinish(c.autoRemove);
        // A duration of 0.5 s is 30 frames: the system is active after 29 and finished after one
        // more.
        step(29);
        EXPECT_TRUE(p->isActive());
        step(1);  // 0.5 s
        EXPECT_FALSE(p->isActive());
        // Far longer than the lifespan of 0.25 s, or 15 frames. Removal is looked at only once the
        // last particle is dead.
        step(60);
        EXPECT_EQ(p->particleCount(), 0u);
        EXPECT_EQ(p->getParent() == scene, c.staysChild);
        // Clears the scene for the next case; a system that removed itself has no parent left to
        // leave.
        if (c.staysChild) p->removeFromParent();
    }
}

TEST_F(ParticleTest, EmbeddedCompressedTextureIsUsedWhenTheNamedFileIsMissing) {
    // The 4 x 2 size and the green of 200 identify this picture further down, where the named one
    // is 3 x 3.
    std::vector<uint8_t> png = pngBytes(solidImage(4, 2, 10, 200, 30));
    for (bool gzip : {true, false}) {
        SCOPED_TRACE(gzip ? "gzip" : "zlib");
        // Each round rewrites the same file, once with gzip framing and once with zlib, and both
        // have to be recognised.
        ParticleSystem* p = emitter(with(plainEmitter(), {{"textureFileName", "not_here.png"},
                                                          {"textureImageData", base64(deflateBytes(png, gzip))}}));
        ASSERT_NE(p->texture(), nullptr);
        EXPECT_FALSE(p->texture()->isStandIn());
        EXPECT_EQ(p->texture()->pixelsWide(), 4);
        EXPECT_EQ(p->texture()->pixelsHigh(), 2);
        EXPECT_EQ(p->texture()->pixels()[1], 200);
    }
    // A picture file that exists wins over the embedded one.
    assets.writeBytes("here.png", pngBytes(solidImage(3, 3, 1, 2, 3)));
    ParticleSystem* named = emitter(
        with(plainEmitter(), {{"textureFileName", "here.png"}, {"textureImageData", base64(deflateBytes(png, true))}}));
    EXPECT_EQ(named->texture()->pixelsWide(), 3);
    // The named picture comes from the shared cache, not from a copy private to this system.
    EXPECT_EQ(named->texture(), TextureCache::shared().find("here.png"));
}

TEST_F(ParticleTest, TexturesNextToTheFileAreFound) {
    assets.writeBytes("fx/leaf.png", pngBytes(solidImage(5, 6, 0, 255, 0)));
    // The list names only leaf.png, which is not in the root of the asset folder, so it has to be
    // looked for beside the list, in fx.
    ParticleSystem* p = emitter(with(plainEmitter(), {{"textureFileName", "leaf.png"}}), "fx/leaves.plist");
    EXPECT_EQ(p->texture()->pixelsWide(), 5);
    EXPECT_FALSE(p->texture()->isStandIn());
}

TEST_F(ParticleTest, MissingOrBrokenFilesGiveAnInactiveEmptySystem) {
    // Three kinds of damage: XML cut off in the middle, a well-formed list without the keys of an
    // emitter, and a good emitter whose picture cannot be had from either source.
    assets.write("broken.plist", "<plist><dict><key>maxParticles</key><real>5");
    assets.write("notparticles.plist", particlePlist({{"speed", "3"}}));
    assets.write(
        "badtexture.plist",
        particlePlist(with(plainEmitter(), {{"textureFileName", "gone.png"}, {"textureImageData", "H4sIAAAA"}})));
    struct Case {
        const char* file;
        bool loaded;
    };
    // Only the last one loads, because a bad picture costs the texture and not the particles.
    const Case cases[] = {
        {"missing.plist", false}, {"broken.plist", false}, {"notparticles.plist", false}, {"badtexture.plist", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        // Made anew for each file, so every case has to produce a log line of its own.
        EventRecorder log;
        ParticleSystem* p = ParticleSystem::create(c.file);
        ASSERT_NE(p, nullptr);
        scene->addChild(p);
        EXPECT_TRUE(log.logCount() > 0);
        EXPECT_EQ(p->isLoaded(), c.loaded);
        EXPECT_EQ(p->isActive(), c.loaded);
        // Resetting must not bring a system without a configuration to life; the checks below come
        // after it for that reason. Stepping and drawing have to get through as well.
        p->resetSystem();
        p->setPosition(10, 10);
        step(30);
        RecordingRenderer r;
        scene->visit(r, Affine::identity());
        if (!c.loaded) {
            EXPECT_EQ(p->particleCount(), 0u);
            EXPECT_FALSE(p->isActive());
        } else {
            // The embedded picture is broken: the named one's stand-in is used.
            ASSERT_NE(p->texture(), nullptr);
            EXPECT_TRUE(p->texture()->isStandIn());
        }
        p->removeFromParent();
    }
}

TEST_F(ParticleTest, BadValuesAreLoggedAndFallBack) {
    EventRecorder log;
    // Three bad values at once: a count that is cut to 20000, a speed that is no number, and an
    // unknown mode that becomes Gravity. Hence at least three log lines below.
    ParticleSystem* p =
        emitter(with(plainEmitter(), {{"maxParticles", "1000000000"}, {"speed", "fast"}, {"emitterType", "7"}}));
    EXPECT_TRUE(log.logged("keeping 20000"));
    EXPECT_TRUE(log.logged("emitterType 7"));
    EXPECT_GE(log.logCount(), 3u);
    EXPECT_EQ(p->totalParticles(), 20000);
    // The plain emitter's speed was replaced by "fast", so this 0 is the fallback value.
    EXPECT_FLOAT_EQ(p->config().speed, 0);
    EXPECT_EQ(p->config().mode, EmitterMode::Gravity);
    step(2);
    EXPECT_LE(p->particleCount(), 20000u);
}

// Hostile numbers: not finite, beyond int's range, a life too short to bound the emission rate.
TEST_F(ParticleTest, HostileNumbersFallBackAndTheRateStaysBounded) {
    struct Case {
        const char* key;
        const char* value;
        const char* logged;
    };
    // The third column is text that the log has to contain: the name of the key, or for the very
    // short life the words about one frame.
    const Case cases[] = {
        {"emitterType", "nan", "emitterType"},         {"emitterType", "1e30", "emitterType"},
        {"blendFuncSource", "inf", "blendFuncSource"}, {"blendFuncDestination", "-1e300", "blendFuncDestination"},
        {"particleLifespan", "1e-30", "one frame"},    {"particleLifespan", "nan", "particleLifespan"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.key) + " " + c.value);
        EventRecorder log;
        ParticleSystem* p = emitter(with(plainEmitter(), {{c.key, c.value}}));
        EXPECT_TRUE(log.logged(c.logged));
        EXPECT_EQ(p->config().mode, EmitterMode::Gravity);
        EXPECT_TRUE(std::isfinite(p->config().emissionRate()));
        // No more than all the particles in each frame: 100 * 60 = 6000, plus 1 for rounding.
        // Dividing by the raw lifespan of 1e-30 would give 1e32 a second.
        EXPECT_LE(p->config().emissionRate(), p->totalParticles() * 60.0f + 1);
        step(3);
        p->removeFromParent();
    }
}

// A small file can embed a huge picture: it is refused before decoding, and a
// good embedded picture is decoded once for all systems of its file.
TEST_F(ParticleTest, EmbeddedPicturesAreBoundedAndShared) {
    // 4097 * 4096 is 16,781,312 pixels, about 67 MB at four bytes each, yet a single colour packs
    // into very little.
    Image bomb = solidImage(4097, 4096, 1, 2, 3);
    ParticleSystem* big = emitter(
        with(plainEmitter(),
             {{"textureFileName", "not_here.png"}, {"textureImageData", base64(deflateBytes(pngBytes(bomb), true))}}),
        "bomb.plist");
    ASSERT_NE(big->texture(), nullptr);
    EXPECT_TRUE(big->texture()->isStandIn());

    std::vector<uint8_t> png = pngBytes(solidImage(4, 2, 10, 200, 30));
    const auto file = with(
        plainEmitter(), {{"textureFileName", "not_here.png"}, {"textureImageData", base64(deflateBytes(png, true))}});
    ParticleSystem* first = emitter(file, "shared.plist");
    ParticleSystem* second = emitter(file, "shared.plist");
    EXPECT_FALSE(first->texture()->isStandIn());
    // The same pointer, so the second system did not make a texture of its own.
    EXPECT_EQ(first->texture(), second->texture());
}

TEST_F(ParticleTest, VariancesDoNotDrawFromTheGamesRandomSource) {
    // Records the next three numbers for seed 42 and seeds again, so the shared source stands at
    // the same point when the particles start. A single draw by them would shift the sequence and
    // fail the comparison at the end.
    Random::shared().seed(42);
    uint32_t expected[3] = {Random::shared().next(), Random::shared().next(), Random::shared().next()};
    Random::shared().seed(42);
    ParticleSystem* p = emitter(with(plainEmitter(), {{"angleVariance", "180"},
                                                      {"speed", "50"},
                                                      {"speedVariance", "20"},
                                                      {"particleLifespanVariance", "1"},
                                                      {"startColorVarianceRed", "0.5"},
                                                      {"sourcePositionVariancex", "9"}}));
    step(120);
    // Makes sure particles were really born with their variances; otherwise the test would pass
    // without trying anything.
    EXPECT_GT(p->particleCount(), 10u);
    RecordingRenderer r;
    scene->visit(r, Affine::identity());
    for (uint32_t v : expected) EXPECT_EQ(Random::shared().next(), v);
}

TEST_F(ParticleTest, TheParticleSeedMakesRunsRepeatable) {
    Values v = with(plainEmitter(), {{"angleVariance", "180"}, {"speed", "50"}, {"speedVariance", "20"}});
    auto run = [&](uint64_t seed) {
        // Seeded before the system exists, so whatever it draws falls under this seed.
        ParticleSystem::seedRandom(seed);
        ParticleSystem* p = emitter(v);
        step(30);
        std::vector<float> xs;
        for (const Particle& q : p->particles()) xs.push_back(q.position.x);
        // Positions are copied out first. The system then has to go, or it would keep drawing from
        // the particle source during the next run.
        p->removeFromParent();
        return xs;
    };
    std::vector<float> a = run(7), b = run(7), c = run(8);
    EXPECT_EQ(a, b);
    // A different seed must give different positions, which shows that the equality above is not
    // just variance being ignored.
    EXPECT_NE(a, c);
}

TEST_F(ParticleTest, DrawsOneQuadPerParticleScaledAndPlacedByPositionType) {
    ParticleSystem* p =
        emitter(with(plainEmitter(), {{"maxParticles", "3"}, {"particleLifespan", "1"}, {"startParticleSize", "10"}}));
    p->setPosition(100, 100);
    p->setScale(2);
    // 3 particles over 1 s is one every 20 frames, so the third arrives with frame 60.
    step(60);
    ASSERT_EQ(p->particleCount(), 3u);
    RecordingRenderer r;
    scene->visit(r, Affine::identity());
    // One call for the whole system, carrying 3 * 4 = 12 vertices.
    ASSERT_EQ(r.quads.size(), 1u);
    ASSERT_EQ(r.quads[0].vertices.size(), 12u);
    const auto& v = r.quads[0].vertices;
    // Vertices 0 and 2 are opposite corners, so their difference is the width and their mean the
    // centre.
    EXPECT_NEAR(v[2].position.x - v[0].position.x, 20, 1e-3);  // size 10, scale 2
    EXPECT_NEAR((v[0].position.x + v[2].position.x) / 2, 100, 1e-3);
    EXPECT_EQ(r.quads[0].texture, p->texture());
    EXPECT_EQ(v[0].color, (Color4B{255, 255, 255, 255}));

    // Free particles stay where they were born; grouped ones go with the emitter.
    struct Case {
        ParticlePositionType type;
        float expectedX;
    };
    for (Case c : {Case{ParticlePositionType::Free, 100}, Case{ParticlePositionType::Grouped, 400}}) {
        ParticleSystem* q =
            emitter(with(plainEmitter(), {{"maxParticles", "60"}, {"particleLifespan", "1"}}), "moving.plist");
        q->setPositionType(c.type);
        q->setPosition(100, 100);
        step(1);
        // Moved after the birth and without another step, so only the position type decides where
        // the particle is drawn.
        q->setPosition(400, 100);
        r.clear();
        // Visits this system alone, since the first one is still on the scene and would add its
        // own quads. The scene's transform is passed in because the visit does not start at the
        // scene.
        q->visit(r, scene->nodeToWorldTransform());
        ASSERT_EQ(r.quads.size(), 1u);
        float mid = (r.quads[0].vertices[0].position.x + r.quads[0].vertices[2].position.x) / 2;
        EXPECT_NEAR(mid, c.expectedX, 1e-3);
        q->removeFromParent();
    }
}

TEST(Inflate, RejectsTruncatedAndForeignBytes) {
    std::vector<uint8_t> raw(1000, 7);
    // Must unpack to the same 1000 bytes first, so the refusals below are down to the damage and
    // the limit.
    std::vector<uint8_t> packed = deflateBytes(raw, true);
    EXPECT_EQ(inflateBytes(packed), raw);
    std::vector<uint8_t> cut(packed.begin(), packed.begin() + static_cast<long>(packed.size() / 2));
    EXPECT_FALSE(inflateBytes(cut));
    EXPECT_FALSE(inflateBytes({1, 2, 3, 4, 5}));
    EXPECT_FALSE(inflateBytes({}));
    // The limit applies to the unpacked size: 1000 bytes do not fit into 999, however small the
    // packed form is.
    EXPECT_FALSE(inflateBytes(packed, 999)) << "larger than allowed";
}

}  // namespace
}  // namespace eng::testing
