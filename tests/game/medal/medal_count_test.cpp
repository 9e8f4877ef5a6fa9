// The medal draw and the counters: each overlay draws one medal through the
// game's random source, adds exactly one to exactly that medal's counter,
// writes and flushes it before the board reads the counts, and the board
// shows every medal won so far with its count.
#include <climits>
#include <functional>
#include <string>

#include "engine/media/label.h"
#include "tests/game/medal/medal_fixture.h"

namespace medal_test {
namespace {

constexpr int kMedals = Achiment_screen::kMedalCount;

// What the board shows of one medal.
struct BoardEntry {
    bool medal;
    bool badge;
    std::string label;
};

BoardEntry boardEntry(const Achiment_screen* overlay, int i) {
    return {overlay->board_medal[i]->isVisible(), overlay->badge[i]->isVisible(), overlay->count_label[i]->getString()};
}

using MedalCount = MedalStage;

TEST(MedalCountTable, ScriptedDrawRaisesExactlyThatCounterByOneWrittenThenFlushed) {
    struct Case {
        const char* what;
        uint32_t draw;
        int before[kMedals + 1];  // stored counts 1..9 (slot 0 unused); -1: no key at all
        int medal;
    };
    const Case cases[] = {
        {"fresh store, draw 0", 0, {0, -1, -1, -1, -1, -1, -1, -1, -1, -1}, 1},
        {"fresh store, draw 8", 8, {0, -1, -1, -1, -1, -1, -1, -1, -1, -1}, 9},
        {"zeroed store, draw 9 wraps", 9, {0, 0, 0, 0, 0, 0, 0, 0, 0, 0}, 1},
        {"zeroed store, largest rand()", 0x7fffffffu, {0, 0, 0, 0, 0, 0, 0, 0, 0, 0}, 2},
        {"top bit is not part of rand()", 0x80000004u, {0, 0, 0, 0, 0, 0, 0, 0, 0, 0}, 5},
        {"used store, same medal again", 2, {0, 0, 0, 4, 0, 1, 0, 0, 0, 2}, 3},
        {"used store, a new medal", 16, {0, 0, 0, 4, 0, 1, 0, 0, 0, 2}, 8},
        {"used store, medal already at 1", 4, {0, 0, 0, 4, 0, 1, 0, 0, 0, 2}, 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fb_test::Harness fresh;  // a writable folder of its own for each case
        ASSERT_TRUE(fresh.enterScene([] { return eng::Scene::create(); }));
        for (int i = 1; i <= kMedals; ++i) {
            if (c.before[i] >= 0) fresh.settings().setInt(Achiment_screen::counterKey(i), c.before[i]);
        }
        fresh.settings().flush();
        fresh.clearEvents();

        eng::Random::shared().script({c.draw});
        Achiment_screen* overlay = Achiment_screen::create();
        ASSERT_NE(overlay, nullptr);
        fresh.scene()->addChild(overlay);
        EXPECT_EQ(overlay->medal_id, c.medal);

        // One write of one counter, then the flush, in that order.
        std::vector<std::string> order;
        for (const auto& e : fresh.events()) {
            if (e.type == "setting" || e.type == "flush") order.push_back(e.type + " " + e.fields.value("key", ""));
        }
        const std::string key = "giveAward_" + std::to_string(c.medal);
        EXPECT_EQ(order, (std::vector<std::string>{"setting " + key, "flush "}));
        const int expected = (c.before[c.medal] < 0 ? 0 : c.before[c.medal]) + 1;
        ASSERT_FALSE(fresh.eventsOf("setting").empty());
        EXPECT_EQ(fresh.eventsOf("setting")[0].fields["value"], expected);

        // It reached the file, and nothing else changed there.
        fresh.settings().reload();
        for (int i = 1; i <= kMedals; ++i) {
            SCOPED_TRACE("medal " + std::to_string(i));
            const int was = c.before[i] < 0 ? 0 : c.before[i];
            EXPECT_EQ(fresh.settings().getInt(Achiment_screen::counterKey(i), 0), i == c.medal ? was + 1 : was);
            EXPECT_EQ(fresh.settings().contains(Achiment_screen::counterKey(i)), c.before[i] >= 0 || i == c.medal);
            // The medal panel shows the drawn medal alone.
            EXPECT_EQ(overlay->medal[i]->isVisible(), i == c.medal);
        }

        // The board read the counts after the write: the new medal is on it.
        EXPECT_EQ(overlay->counts[c.medal], expected);
        const BoardEntry entry = boardEntry(overlay, c.medal);
        EXPECT_TRUE(entry.medal);
        EXPECT_EQ(entry.badge, expected > 1);
        EXPECT_EQ(entry.label, expected > 1 ? std::to_string(expected) : "1");
    }
}

TEST_F(MedalCount, FirstMedalShowsAloneWithoutBadgeAndItsSecondWinShowsTwo) {
    Achiment_screen* first = addOverlay({6});
    ASSERT_NE(first, nullptr);
    ASSERT_EQ(first->medal_id, 7);
    for (int i = 1; i <= kMedals; ++i) {
        SCOPED_TRACE("medal " + std::to_string(i));
        const BoardEntry entry = boardEntry(first, i);
        EXPECT_EQ(entry.medal, i == 7);
        EXPECT_FALSE(entry.badge);
        // Shadows mark every place, won or not.
        EXPECT_TRUE(first->shadow[i]->isVisible());
    }

    Achiment_screen* second = addOverlay({6});
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(storedCount(7), 2);
    const BoardEntry entry = boardEntry(second, 7);
    EXPECT_TRUE(entry.medal);
    EXPECT_TRUE(entry.badge);
    EXPECT_EQ(entry.label, "2");
}

TEST_F(MedalCount, BoardShowsEveryMedalWonSoFarWithItsCount) {
    const int before[kMedals + 1] = {0, 1, 0, 12, 2, 0, 0, 1, 0, 99};
    for (int i = 1; i <= kMedals; ++i) storeCount(i, before[i]);
    Achiment_screen* overlay = addOverlay({1});  // medal 2, won for the first time
    ASSERT_NE(overlay, nullptr);
    const BoardEntry expected[kMedals + 1] = {
        {},
        {true, false, "1"},
        {true, false, "1"},
        {true, true, "12"},
        {true, true, "2"},
        {false, false, "1"},
        {false, false, "1"},
        {true, false, "1"},
        {false, false, "1"},
        {true, true, "99"},
    };
    for (int i = 1; i <= kMedals; ++i) {
        SCOPED_TRACE("medal " + std::to_string(i));
        const BoardEntry entry = boardEntry(overlay, i);
        EXPECT_EQ(entry.medal, expected[i].medal);
        EXPECT_EQ(entry.badge, expected[i].badge);
        EXPECT_EQ(entry.label, expected[i].label);
    }
}

TEST_F(MedalCount, EveryOverlayAddsExactlyOneToExactlyOneCounter) {
    h.clearEvents();
    constexpr int kLevelEnds = 40;
    for (int n = 0; n < kLevelEnds; ++n) {
        const size_t writesBefore = counterWrites().size();
        Achiment_screen* overlay = addOverlay();  // the seeded generator
        ASSERT_NE(overlay, nullptr);
        ASSERT_EQ(counterWrites().size(), writesBefore + 1);
        EXPECT_EQ(counterWrites().back().fields.value("key", ""), Achiment_screen::counterKey(overlay->medal_id));
    }
    int total = 0;
    for (int i = 1; i <= kMedals; ++i) total += storedCount(i);
    EXPECT_EQ(total, kLevelEnds);
    EXPECT_EQ(h.eventsOf("flush").size(), static_cast<size_t>(kLevelEnds));
}

TEST_F(MedalCount, DrawSkipsMedalsThisOverlayAlreadyDrewAndGivesZeroAfterNine) {
    Achiment_screen* overlay = addOverlay({3});
    ASSERT_NE(overlay, nullptr);
    ASSERT_EQ(overlay->medal_id, 4);
    // 3 and 12 both give medal 4 again: drawn on until a new one comes.
    eng::Random::shared().script({3, 12, 7});
    EXPECT_EQ(overlay->getRandom(), 8);
    EXPECT_EQ(eng::Random::shared().scriptedLeft(), 0u);
    eng::Random::shared().script({0, 1, 2, 4, 5, 6, 8});
    for (int expected : {1, 2, 3, 5, 6, 7, 9}) EXPECT_EQ(overlay->getRandom(), expected);
    EXPECT_EQ(overlay->drawn, (std::vector<int>{4, 8, 1, 2, 3, 5, 6, 7, 9}));
    eng::Random::shared().script({0});
    EXPECT_EQ(overlay->getRandom(), 0);
    EXPECT_EQ(eng::Random::shared().scriptedLeft(), 1u);  // nothing drawn once all nine are
}

TEST_F(MedalCount, DamagedCountReadsAsZeroAndAFullCountDoesNotOverflow) {
    struct Case {
        const char* what;
        std::function<void(eng::UserDefaults&, const std::string&)> store;
        int after;
    };
    const Case cases[] = {
        {"a string", [](eng::UserDefaults& s, const std::string& k) { s.setString(k, "many"); }, 1},
        {"negative", [](eng::UserDefaults& s, const std::string& k) { s.setInt(k, -5); }, 1},
        {"largest int", [](eng::UserDefaults& s, const std::string& k) { s.setInt(k, INT_MAX); }, INT_MAX},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string key = Achiment_screen::counterKey(6);
        c.store(h.settings(), key);
        Achiment_screen* overlay = addOverlay({5});
        ASSERT_NE(overlay, nullptr);
        EXPECT_EQ(storedCount(6), c.after);
        EXPECT_EQ(overlay->counts[6], c.after);
        EXPECT_EQ(overlay->board_medal[6]->isVisible(), true);
        EXPECT_EQ(overlay->count_label[6]->getString(), c.after > 1 ? std::to_string(c.after) : "1");
    }
}

TEST_F(MedalCount, FailedSetUpGivesNoOverlayDrawsNothingAndCountsNothing) {
    h.clearEvents();
    eng::Random::shared().script({4});
    {
        Achiment_screen::SetUpFailureForTests failing;
        EXPECT_EQ(Achiment_screen::create(), nullptr);
    }
    step();  // the half-made overlay goes with the frame's pool
    EXPECT_TRUE(counterWrites().empty());
    EXPECT_TRUE(h.eventsOf("flush").empty());
    EXPECT_EQ(eng::Random::shared().scriptedLeft(), 1u);
    bool logged = false;
    for (const std::string& line : h.logLines()) logged |= line.find("Achiment_screen") != std::string::npos;
    EXPECT_TRUE(logged);

    // Once the failure is gone, set-up works again.
    Achiment_screen* overlay = addOverlay();
    ASSERT_NE(overlay, nullptr);
    EXPECT_EQ(overlay->medal_id, 5);
    EXPECT_EQ(storedCount(5), 1);
}

}  // namespace
}  // namespace medal_test
