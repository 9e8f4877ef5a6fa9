// The praise voice with its three guards, driven call by call at exact frames
// with scripted draws: the flag guard blocks for its time (a silent draw too),
// the touch guard takes the level's touch away for 0.5 s, no guard plays
// every time; the previous clip is stopped before every draw.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "engine/base/random.h"
#include "tests/game/frame/frame_fixture.h"

namespace frame_test {
namespace {

struct PraiseCall {
    uint64_t after;     // the call comes after this frame has run
    const char* plays;  // the clip it plays; "" for a silent draw; nullptr when the guard drops it (no draw)
};

struct PraiseCase {
    const char* what;
    PraiseGuard guard;
    float guardSeconds;
    std::vector<std::string> clips;
    int modulus;
    std::vector<uint32_t> draws;
    std::vector<PraiseCall> calls;
    // The level's touch and praise_busy after these frames have run.
    std::map<uint64_t, bool> touchOn;
    std::map<uint64_t, int> busy;
};

const PraiseCase kCases[] = {
    {"flag guard, 2 s, a silent draw blocks too",
     PraiseGuard::Flag,
     2,
     {"P0.mp3", "P1.mp3"},
     3,
     {2, 0, 1},
     {{10, ""}, {70, nullptr}, {129, nullptr}, {130, "P0.mp3"}, {200, nullptr}, {250, "P1.mp3"}},
     {{11, true}, {131, true}},
     {{9, 0}, {10, 1}, {129, 1}, {130, 1}, {249, 1}}},
    {"flag guard, 3 s",
     PraiseGuard::Flag,
     3,
     {"P0.mp3", "P1.mp3"},
     2,
     {1, 0},
     {{10, "P1.mp3"}, {189, nullptr}, {190, "P0.mp3"}},
     {},
     {{189, 1}}},
    {"touch guard: touch off for 0.5 s, every call draws",
     PraiseGuard::Touch,
     0,
     {"T0.mp3", "T1.mp3"},
     4,
     {1, 3, 0},
     // The second call re-arms nothing: touch comes back 0.5 s after the first of the two.
     {{10, "T1.mp3"}, {50, ""}, {55, "T0.mp3"}},
     {{9, true}, {10, false}, {39, false}, {40, true}, {50, false}, {79, false}, {80, true}},
     {{10, 0}, {55, 0}}},
    {"no guard: every call plays",
     PraiseGuard::None,
     0,
     {"N0.mp3", "N1.mp3"},
     2,
     {0, 0, 1},
     {{10, "N0.mp3"}, {11, "N0.mp3"}, {12, "N1.mp3"}},
     {{10, true}, {12, true}},
     {{12, 0}}},
};

TEST(PraiseVoice, EachGuardPlaysBlocksAndStopsAsItShould) {
    for (const PraiseCase& c : kCases) {
        SCOPED_TRACE(c.what);
        LevelFrame frame;
        frame.levelTag = 50;
        frame.praiseGuard = c.guard;
        frame.praiseGuardSeconds = c.guardSeconds;
        frame.praiseClips = c.clips;
        frame.praiseModulus = c.modulus;
        FrameStage s(frame);
        auto* level = dynamic_cast<FrameTestLevel*>(s.level());
        ASSERT_NE(level, nullptr);
        eng::Random::shared().script(c.draws);

        uint64_t last = 0;
        for (const PraiseCall& call : c.calls) last = std::max(last, call.after);
        for (const auto& [f, on] : c.touchOn) last = std::max(last, f);
        for (const auto& [f, b] : c.busy) last = std::max(last, f);

        std::vector<std::string> expectedClips;
        std::vector<uint64_t> expectedClipFrames;
        size_t drawsMade = 0;
        size_t next = 0;
        for (uint64_t f = 1; f <= last; ++f) {
            s.stepTo(f);
            while (next < c.calls.size() && c.calls[next].after == f) {
                const PraiseCall& call = c.calls[next++];
                const size_t stopsBefore = s.h.eventsOf("effect-stop").size();
                const unsigned previous = level->praiseSound();
                level->correctAppreciationVocal();
                if (!call.plays) {
                    EXPECT_EQ(s.h.eventsOf("effect-stop").size(), stopsBefore) << "dropped call at " << f;
                    continue;
                }
                ++drawsMade;
                // The clip playing before is stopped first, even for a silent draw.
                const auto stops = s.h.eventsOf("effect-stop");
                ASSERT_EQ(stops.size(), stopsBefore + 1) << "call at " << f;
                EXPECT_EQ(stops.back().fields.value("id", 99u), previous);
                if (*call.plays) {
                    expectedClips.push_back(call.plays);
                    expectedClipFrames.push_back(f);
                    EXPECT_NE(level->praiseSound(), previous);
                } else {
                    EXPECT_EQ(level->praiseSound(), previous) << "a silent draw keeps the last clip's id";
                }
            }
            auto touch = c.touchOn.find(f);
            if (touch != c.touchOn.end()) {
                EXPECT_EQ(level->isTouchEnabled(), touch->second) << "after frame " << f;
            }
            auto busy = c.busy.find(f);
            if (busy != c.busy.end()) {
                EXPECT_EQ(level->praiseBusy(), busy->second) << "after frame " << f;
            }
        }
        EXPECT_EQ(s.effectFiles(), expectedClips);
        std::vector<uint64_t> clipFrames;
        for (const auto& e : s.h.eventsOf("effect")) clipFrames.push_back(e.frame);
        EXPECT_EQ(clipFrames, expectedClipFrames);
        EXPECT_EQ(eng::Random::shared().scriptedLeft(), c.draws.size() - drawsMade) << "a dropped call draws nothing";
    }
}

}  // namespace
}  // namespace frame_test
