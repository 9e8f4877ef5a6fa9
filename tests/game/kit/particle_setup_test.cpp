// The particle layer: every request goes through its one-shot timer, a second
// request while one waits changes what plays but not when, and the
// celebration silences the effects before its own sound.
#include "game/kit/particle_setup.h"

#include <fstream>

#include <nlohmann/json.hpp>

#include "engine/media/particles.h"
#include "engine/platform/audio.h"
#include "engine/platform/plist.h"
#include "game/kit/level_globals.h"
#include "tests/game/kit/kit_fixture.h"

namespace kit_test {
namespace {

using eng::Vec2;

// Puts a ParticleSetup over the level. Tests make a request, step to the frame where its timer is
// due, and then look at the layer's children and the logged effects.
class ParticleLayer : public KitStage {
protected:
    // which_level is a global that decides where a celebration stands, so it is reset before the
    // layer is made and again in TearDown.
    void SetUp() override {
        KitStage::SetUp();
        which_level = 0;
        particles = ParticleSetup::create();
        level->addChild(particles, 100);
    }
    void TearDown() override { which_level = 0; }

    // Picks the particle systems out of the layer's children. An empty list means that the timer
    // has not fired, because the systems are only added then.
    std::vector<eng::ParticleSystem*> systems() const {
        std::vector<eng::ParticleSystem*> out;
        for (eng::Node* n : particles->getChildren()) {
            if (auto* p = dynamic_cast<eng::ParticleSystem*>(n)) out.push_back(p);
        }
        return out;
    }

    ParticleSetup* particles = nullptr;
};

// The point passed in is ignored for a celebration. Only level 8 asked through ResetParticle uses
// x = 2600; ResetParticle1 keeps to the centre there as well.
TEST_F(ParticleLayer, CelebrationStandsAtTheCentreOrAtTheHaulLevelsScrolledCentre) {
    struct Case {
        int level;
        bool second;  // through ResetParticle1
        Vec2 where;
    };
    const Case cases[] = {
        {0, false, {512, 384}},  {1, false, {512, 384}}, {9, false, {512, 384}},
        {8, false, {2600, 384}}, {8, true, {512, 384}},  {0, true, {512, 384}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("level " + std::to_string(c.level) + (c.second ? ", ResetParticle1" : ""));
        // Finished systems stay on the layer, so those of the case before have to go or the count
        // below would be wrong.
        particles->removeAllChildren();
        h.clearEvents();
        which_level = c.level;
        if (c.second) {
            particles->ResetParticle1(true, {10, 20}, 2);
        } else {
            particles->ResetParticle(true, {10, 20}, 2);
        }
        const uint64_t asked = frame();
        // 2 s are 120 frames: nothing at frame 119, the system and its sound together at frame
        // 120.
        step(119);
        EXPECT_TRUE(systems().empty());
        step();
        ASSERT_EQ(systems().size(), 1u);
        eng::ParticleSystem* system = systems()[0];
        EXPECT_EQ(system->sourceFile(), "PhaseCompleteParticle.plist");
        EXPECT_EQ(system->getPosition(), c.where);
        EXPECT_EQ(system->getZOrder(), 100000);
        EXPECT_FLOAT_EQ(system->getScale(), 1);
        EXPECT_TRUE(system->isActive());
        EXPECT_EQ(effectFrames("particle 2.mp3"), std::vector<uint64_t>{asked + 120});
    }
}

TEST_F(ParticleLayer, CelebrationSilencesEveryEffectBeforeItsSoundTheBurstDoesNot) {
    // A looping sound from outside the layer, there to show whether a request silences more than
    // its own effects.
    const unsigned siren = eng::AudioEngine::shared().playEffect("siren.mp3", true);
    particles->ResetParticle(false, {300, 300}, 0);
    step();
    EXPECT_TRUE(h.eventsOf("effects-stop-all").empty());
    EXPECT_TRUE(stopFrames(siren).empty());
    // The burst did play its sound, so the silence about stops above is not just because nothing
    // happened.
    ASSERT_EQ(effectFrames("dress up sparkle.mp3").size(), 1u);

    particles->ResetParticle(true, {300, 300}, 0);
    step();
    // In the log: the stop of every effect, then the celebration's own sound.
    std::vector<std::string> order;
    // Only events of the current frame count, which leaves out the siren and the burst's sound
    // from earlier. The order matters: a stop that came after the sound would cut the celebration
    // itself.
    for (const auto& e : h.events()) {
        if (e.frame != frame()) continue;
        if (e.type == "effects-stop-all") order.push_back("stop all");
        if (e.type == "effect") order.push_back(e.fields.value("file", ""));
    }
    EXPECT_EQ(order, (std::vector<std::string>{"stop all", "particle 2.mp3"}));
    const auto& calls = h.audio().calls();
    // Guards the index below; with fewer than two calls, size() - 2 would wrap round to a huge
    // number.
    ASSERT_GE(calls.size(), 2u);
    // The same order is checked once more in the calls recorded by the audio side, not just in the
    // event log.
    EXPECT_EQ(calls[calls.size() - 2].op, "effects-stop-all");
    EXPECT_EQ(calls.back().file, "particle 2.mp3");
    EXPECT_FALSE(calls.back().loop);
}

// Even a delay of 0 goes through the timer, so a caller sees no new child and no sound until the
// next frame.
TEST_F(ParticleLayer, BurstWithDelayZeroPlaysInTheNextFrameNotDuringTheCall) {
    particles->ResetParticle(false, {250, 600}, 0);
    EXPECT_TRUE(systems().empty());
    EXPECT_TRUE(h.eventsOf("effect").empty());
    step();
    ASSERT_EQ(systems().size(), 1u);
    eng::ParticleSystem* burst = systems()[0];
    EXPECT_EQ(burst->sourceFile(), "toolComplete.plist");
    EXPECT_EQ(burst->getPosition(), Vec2(250, 600));
    EXPECT_EQ(burst->getZOrder(), 10000);
    EXPECT_TRUE(burst->isActive());
    EXPECT_EQ(effectFrames("dress up sparkle.mp3"), std::vector<uint64_t>{frame()});
}

// While a request waits, there is one timer and one set of values. A second request overwrites the
// kind and the point but leaves the timer as it was, so only one system plays.
TEST_F(ParticleLayer, ASecondRequestWithinTheDelayTakesKindAndPointButKeepsTheTime) {
    struct Case {
        const char* name;
        bool firstKind, secondKind;
        const char* file;
    };
    const Case cases[] = {
        {"burst, then burst", false, false, "toolComplete.plist"},
        {"burst, then celebration", false, true, "PhaseCompleteParticle.plist"},
        {"celebration, then burst", true, false, "toolComplete.plist"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        particles->removeAllChildren();
        h.clearEvents();
        particles->ResetParticle(c.firstKind, {100, 100}, 1.0f);
        const uint64_t asked = frame();
        // The second request comes at frame 30. With its own 0.2 s it would be due at frame 42,
        // but the first timer keeps frame 60.
        step(30);
        // A shorter delay does not bring it forward either.
        particles->ResetParticle(c.secondKind, {700, 200}, 0.2f);
        step(29);
        EXPECT_TRUE(systems().empty());
        step();
        ASSERT_EQ(systems().size(), 1u);
        EXPECT_EQ(systems()[0]->sourceFile(), c.file);
        // A celebration picks its own place, so only a burst can show that the new point was
        // taken.
        if (!c.secondKind) {
            EXPECT_EQ(systems()[0]->getPosition(), Vec2(700, 200));
        }
        // Long enough for a second timer to show itself with another system or another sound.
        step(120);
        EXPECT_EQ(systems().size(), 1u);
        EXPECT_EQ(h.eventsOf("effect").size(), 1u);
        EXPECT_EQ(h.eventsOf("effect")[0].frame, asked + 60);
    }
}

// ResetParticle1 gives a burst at the asked point without a sound. Finished systems are not
// removed by the layer, so whoever counts children has to reckon with them.
TEST_F(ParticleLayer, QuietBurstAndSpentSystemsStay) {
    particles->ResetParticle1(false, {40, 50}, 0.5f);
    step(30);
    ASSERT_EQ(systems().size(), 1u);
    EXPECT_EQ(systems()[0]->getPosition(), Vec2(40, 50));
    EXPECT_TRUE(h.eventsOf("effect").empty());
    particles->ResetParticle(false, {60, 70}, 0);
    // Ten seconds, enough for both emitters to stop and for their last particles to die.
    step(600);
    // Both bursts have long finished and are still there, inactive.
    ASSERT_EQ(systems().size(), 2u);
    for (eng::ParticleSystem* s : systems()) {
        EXPECT_FALSE(s->isActive());
        EXPECT_EQ(s->particleCount(), 0u);
    }
    // One sound for two bursts: it belongs to the second, which came through ResetParticle.
    EXPECT_EQ(effectFrames("dress up sparkle.mp3").size(), 1u);
}

// An enabled layer on top could keep touches from the level below.
TEST_F(ParticleLayer, TouchesAreOnAndLetThrough) { EXPECT_TRUE(particles->isTouchEnabled()); }

// The pack's particle files: real emitters that run out, with their pictures
// embedded and named in the pack's size table.
TEST_F(ParticleLayer, ShippedParticleFilesSparkleAndRunOut) {
    std::ifstream sizes(std::string(FB_SOURCE_DIR) + "/assets/stand-in-sizes/kit.json");
    // The last argument turns exceptions off. A missing or broken table then gives a value that is
    // not an object, and the check below fails in plain words.
    const nlohmann::json table = nlohmann::json::parse(sizes, nullptr, false);
    ASSERT_TRUE(table.is_object());
    struct Case {
        const char* file;
        float longestSeconds;
    };
    const Case cases[] = {
        {"toolComplete.plist", 2}, {"PhaseCompleteParticle.plist", 6}, {"Pink_Star_Particle.plist", 3}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        h.clearEvents();
        // Made straight from the file and added to the level, so that no timer or sound of
        // ParticleSetup plays a part.
        eng::ParticleSystem* system = eng::ParticleSystem::create(c.file);
        ASSERT_TRUE(system->isLoaded());
        level->addChild(system);
        const std::string picture = eng::readPlistFile(c.file).find("textureFileName")->asString();
        EXPECT_TRUE(table.contains(picture)) << picture;
        ASSERT_NE(system->texture(), nullptr);
        // The picture must come from the data embedded in the particle file; the engine's
        // replacement for an unreadable one does not count.
        EXPECT_FALSE(system->texture()->isStandIn());
        EXPECT_EQ(system->blendMode(), eng::BlendMode::Additive);
        // A positive length is what lets the emitter run out by itself.
        EXPECT_GT(system->duration(), 0);
        size_t most = 0;
        // Steps for the longest time the file may take, for example 120 frames for 2 s, and keeps
        // the highest number of particles alive at once.
        for (int k = 0; k < 60 * c.longestSeconds; ++k) {
            step();
            most = std::max(most, system->particleCount());
        }
        EXPECT_GE(most, 20u);
        // Both are needed: an emitter can have stopped while its last particles are still on the
        // stage.
        EXPECT_FALSE(system->isActive());
        EXPECT_EQ(system->particleCount(), 0u);
        EXPECT_TRUE(h.logLines().empty());
    }
}

}  // namespace
}  // namespace kit_test
