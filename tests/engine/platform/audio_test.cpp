/*
 * Drives the shared AudioEngine and watches it from two sides: the calls that arrive at a
 * RecordingAudio back end and the events that arrive at an EventRecorder. The fixture installs a
 * new recording back end and resets the engine before a test, because ids and volumes live in the
 * shared engine and would otherwise carry over from the test before. The tests then compare both
 * records, with the fixture's own clock variable supplying the recorded times.
 */
#include "engine/platform/audio.h"

#include <cmath>
#include <limits>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "platform_fixtures.h"

namespace eng {
namespace {

using eng::testing::EventRecorder;
using json = nlohmann::json;

class AudioTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The clock lambda reads now through this, so a test sets the time of the next recorded
        // call simply by assigning now.
        auto backend = std::make_unique<RecordingAudio>([this] { return now; });
        // The raw pointer has to be taken before the move. The engine owns the back end
        // afterwards, so recording must not be used once a test installs another one.
        recording = backend.get();
        audio().setBackend(std::move(backend));
        audio().reset();
    }
    void TearDown() override {
        // The recording back end holds a lambda that refers to this fixture, while the shared
        // engine lives on. Detaching it here keeps the engine from reaching a destroyed fixture.
        audio().setBackend(nullptr);
        audio().reset();
    }
    static AudioEngine& audio() { return AudioEngine::shared(); }

    double now = 0;
    RecordingAudio* recording = nullptr;
    EventRecorder events;
};

TEST_F(AudioTest, EffectIdsAreNonZeroAndIncreasing) {
    // Starting from 0 lets the first comparison also prove that an id is not zero.
    unsigned previous = 0;
    for (int i = 0; i < 5; ++i) {
        unsigned id = audio().playEffect("splash.mp3", i % 2 == 0);
        EXPECT_GT(id, previous);
        previous = id;
    }
    audio().reset();
    // A reset restarts the numbering at 1, which the expected ids in the table test below depend
    // on.
    EXPECT_EQ(audio().playEffect("again.mp3"), 1u);
}

TEST_F(AudioTest, StoppingUnknownOrEndedIdsIsHarmless) {
    unsigned id = audio().playEffect("bell.mp3");
    audio().stopEffect(id);
    audio().stopEffect(id);
    audio().stopEffect(0);
    audio().stopEffect(123456);
    audio().pauseEffect(999);
    audio().resumeEffect(999);
    // All four stops are expected to be passed on, even for the repeated, zero and unknown ids.
    // The pause and resume calls are recorded under other op names and don't count here.
    EXPECT_EQ(recording->callsOf("effect-stop").size(), 4u);
    EXPECT_GT(audio().playEffect("next.mp3"), id);

    audio().setBackend(nullptr);  // the silent one takes the same calls
    audio().stopEffect(77);
    audio().stopAllEffects();
}

TEST_F(AudioTest, EveryCallIsReportedAndRecordedWithItsTime) {
    struct Case {
        std::function<void()> call;
        const char* type;  // nullptr: recorded, but not an event
        json fields;
        AudioCall recorded;
    };
    // The rows run in sequence on one engine, so their order matters: the two playEffect rows
    // receive ids 1 and 2, and the later pause, resume and stop rows use those ids. The leading 0
    // in the expected AudioCall is the time, which isn't compared; the loop checks against now
    // instead.
    const Case cases[] = {
        {[] { audio().playBackgroundMusic("music.mp3", true); },
         "music",
         {{"file", "music.mp3"}, {"loop", true}},
         {0, "music", "music.mp3", true, 0, 0}},
        {[] { audio().playBackgroundMusic("intro.mp3"); },
         "music",
         {{"file", "intro.mp3"}, {"loop", false}},
         {0, "music", "intro.mp3", false, 0, 0}},
        {[] { audio().pauseBackgroundMusic(); }, nullptr, {}, {0, "music-pause", "", false, 0, 0}},
        {[] { audio().resumeBackgroundMusic(); }, nullptr, {}, {0, "music-resume", "", false, 0, 0}},
        {[] { audio().setBackgroundMusicVolume(0.3f); },
         "music-volume",
         {{"value", 0.3}},
         {0, "music-volume", "", false, 0, 0.3f}},
        {[] { audio().stopBackgroundMusic(); }, "music-stop", json::object(), {0, "music-stop", "", false, 0, 0}},
        {[] { audio().playEffect("clap.mp3", true); },
         "effect",
         {{"file", "clap.mp3"}, {"loop", true}, {"id", 1}},
         {0, "effect", "clap.mp3", true, 1, 0}},
        {[] { audio().playEffect("drip.mp3"); },
         "effect",
         {{"file", "drip.mp3"}, {"loop", false}, {"id", 2}},
         {0, "effect", "drip.mp3", false, 2, 0}},
        {[] { audio().pauseEffect(2); }, nullptr, {}, {0, "effect-pause", "", false, 2, 0}},
        {[] { audio().resumeEffect(2); }, nullptr, {}, {0, "effect-resume", "", false, 2, 0}},
        {[] { audio().stopEffect(1); }, "effect-stop", {{"id", 1}}, {0, "effect-stop", "", false, 1, 0}},
        {[] { audio().stopAllEffects(); },
         "effects-stop-all",
         json::object(),
         {0, "effects-stop-all", "", false, 0, 0}},
        {[] { audio().setEffectsVolume(0); },
         "effects-volume",
         {{"value", 0.0}},
         {0, "effects-volume", "", false, 0, 0}},
    };
    for (size_t i = 0; i < std::size(cases); ++i) {
        const Case& c = cases[i];
        SCOPED_TRACE(c.recorded.op);
        // Multiples of 0.5 are exact in binary, so the times can be compared with plain equality:
        // row 3 runs at 1.5.
        now = 0.5 * static_cast<double>(i);
        size_t eventsBefore = events.events.size();
        c.call();
        ASSERT_EQ(recording->calls().size(), i + 1);
        const AudioCall& got = recording->calls().back();
        EXPECT_EQ(got.time, now);
        EXPECT_EQ(got.op, c.recorded.op);
        EXPECT_EQ(got.file, c.recorded.file);
        EXPECT_EQ(got.loop, c.recorded.loop);
        EXPECT_EQ(got.id, c.recorded.id);
        EXPECT_EQ(got.value, c.recorded.value);
        if (c.type) {
            ASSERT_EQ(events.events.size(), eventsBefore + 1);
            EXPECT_EQ(events.events.back().type, c.type);
            // Numbers in json are compared as doubles without tolerance. For the music volume the
            // event must therefore hold 0.3 itself, since 0.3f widened to double is about
            // 0.300000012 and would not match.
            EXPECT_EQ(events.events.back().fields, c.fields);
        } else {
            EXPECT_EQ(events.events.size(), eventsBefore);
        }
    }
}

TEST_F(AudioTest, EventsDoNotDependOnTheBackEnd) {
    audio().setBackend(std::make_unique<SilentAudio>());
    audio().playBackgroundMusic("music.mp3", true);
    unsigned id = audio().playEffect("pop.mp3");
    audio().stopEffect(id);
    std::vector<std::string> types;
    // Comparing the whole list also shows that swapping the back end added no event here.
    for (const auto& e : events.events) types.push_back(e.type);
    EXPECT_EQ(types, (std::vector<std::string>{"music", "effect", "effect-stop"}));
}

TEST_F(AudioTest, VolumesAreClampedAndNaNIsIgnored) {
    struct Case {
        float set;
        float expected;
    };
    const Case cases[] = {{0.25f, 0.25f}, {1.5f, 1.0f}, {-0.5f, 0.0f}, {std::numeric_limits<float>::infinity(), 1.0f}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.set);
        audio().setBackgroundMusicVolume(c.set);
        audio().setEffectsVolume(c.set);
        EXPECT_EQ(audio().getBackgroundMusicVolume(), c.expected);
        EXPECT_EQ(audio().getEffectsVolume(), c.expected);
        // The effects volume was set last, so this looks at that call; the music volume is checked
        // through its event on the next line.
        EXPECT_EQ(recording->calls().back().value, c.expected);
        EXPECT_EQ(events.ofType("music-volume").back().fields["value"], c.expected);
    }
    audio().setBackgroundMusicVolume(0.5f);
    // Counted after the valid 0.5 was sent, so a call caused by either NaN would change the
    // number.
    size_t calls = recording->calls().size();
    audio().setBackgroundMusicVolume(std::numeric_limits<float>::quiet_NaN());
    audio().setEffectsVolume(std::numeric_limits<float>::quiet_NaN());
    EXPECT_EQ(audio().getBackgroundMusicVolume(), 0.5f);
    EXPECT_EQ(recording->calls().size(), calls);
    EXPECT_TRUE(events.logged("not a number"));
}

TEST_F(AudioTest, ANewBackEndIsToldLoweredVolumes) {
    audio().setBackgroundMusicVolume(0.0f);
    auto next = std::make_unique<RecordingAudio>();
    RecordingAudio* second = next.get();
    audio().setBackend(std::move(next));
    // Only the music volume was lowered. The effects volume is still at its full value, so it
    // produces no call.
    ASSERT_EQ(second->calls().size(), 1u);
    EXPECT_EQ(second->calls()[0].op, "music-volume");
    EXPECT_EQ(second->calls()[0].value, 0.0f);
    EXPECT_EQ(second->calls()[0].time, 0.0);  // no time source: time 0

    // With both volumes back at full, the third back end has nothing to be told.
    audio().setBackgroundMusicVolume(1.0f);
    auto third = std::make_unique<RecordingAudio>();
    RecordingAudio* thirdRaw = third.get();
    audio().setBackend(std::move(third));
    EXPECT_TRUE(thirdRaw->calls().empty());
}

}  // namespace
}  // namespace eng
