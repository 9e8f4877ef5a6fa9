/*
 * Checks how the shared NotificationCenter keeps callbacks by owner address and name, runs them in
 * the order they were added, and copes with observers that change the registrations or post again
 * during a post. Callbacks write to one string, which shows both who ran and in what order.
 * Teardown removes the owners, since the center outlives the fixture their callbacks point to. A
 * last test checks that messageBox gives both an event and a log line.
 */
#include "engine/platform/notifications.h"

#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/platform/message_box.h"
#include "platform_fixtures.h"

namespace eng {
namespace {

// The members are public because the case lambdas reach them through a NotificationsTest&, which
// protected access from the derived test class would not allow.
class NotificationsTest : public ::testing::Test {
public:
    void TearDown() override {
        for (const auto& owner : owners) center().removeAllObservers(&owner);
    }
    static NotificationCenter& center() { return NotificationCenter::shared(); }

    // Observer i is &owners[i] and records its letter when called.
    void observe(int i, const std::string& name, const std::function<void()>& extra = {}) {
        char letter = static_cast<char>('A' + i);
        center().addObserver(&owners[i], name, [this, letter, extra] {
            // The letter is written before extra runs, so a nested post shows up after its
            // caller's own letter.
            calls += letter;
            if (extra) extra();
        });
    }

    // Only the addresses matter, as owner keys; the values are not read.
    int owners[4] = {};
    std::string calls;
};

TEST_F(NotificationsTest, PostReachesTheObserversOfThatNameInOrder) {
    // Observer 2 goes first, so "CA" proves the order of adding rather than that of addresses or
    // letters.
    observe(2, "wake");
    observe(0, "wake");
    observe(1, "sleep");
    center().post("wake");
    EXPECT_EQ(calls, "CA");
    center().post("sleep");
    EXPECT_EQ(calls, "CAB");
    center().post("nobody");
    EXPECT_EQ(calls, "CAB");
}

TEST_F(NotificationsTest, AddingTheSameOwnerAndNameAgainReplacesTheCallback) {
    center().addObserver(&owners[0], "wake", [this] { calls += "old"; });
    center().addObserver(&owners[0], "wake", [this] { calls += "new"; });
    EXPECT_EQ(center().observerCount("wake"), 1u);
    center().post("wake");
    EXPECT_EQ(calls, "new");
}

TEST_F(NotificationsTest, RemovingObservers) {
    observe(0, "wake");
    observe(0, "sleep");
    observe(1, "wake");
    center().removeObserver(&owners[0], "wake");
    center().post("wake");
    center().post("sleep");
    // "wake" reaches only B, while A's separate "sleep" registration is still there.
    EXPECT_EQ(calls, "BA");
    center().removeAllObservers(&owners[0]);
    center().removeObserver(&owners[3], "wake");  // never added: harmless
    calls.clear();
    center().post("wake");
    center().post("sleep");
    EXPECT_EQ(calls, "B");
}

// Observers A, B and C watch "wake"; A does something during the first post.
TEST_F(NotificationsTest, ChangesDuringAPostAreSafe) {
    struct Case {
        const char* what;
        std::function<void(NotificationsTest&)> duringA;
        const char* firstPost;
        const char* secondPost;
    };
    // Removals take effect within the running post, but an added or replaced callback waits for
    // the next one. A replaced B is thus skipped at first ("AC") and later runs in its old place
    // ("ABC"). When A posts again, the outer A is followed by a full "ABC" and then the outer
    // "BC", giving "AABCBC".
    const Case cases[] = {
        {"A removes itself", [](NotificationsTest& t) { center().removeObserver(&t.owners[0], "wake"); }, "ABC", "BC"},
        {"A removes B", [](NotificationsTest& t) { center().removeObserver(&t.owners[1], "wake"); }, "AC", "AC"},
        {"A removes all of C", [](NotificationsTest& t) { center().removeAllObservers(&t.owners[2]); }, "AB", "AB"},
        {"A removes everyone",
         [](NotificationsTest& t) {
             for (const auto& o : t.owners) center().removeAllObservers(&o);
         },
         "A", ""},
        {"A adds D", [](NotificationsTest& t) { t.observe(3, "wake"); }, "ABC", "ABCD"},
        {"A replaces B", [](NotificationsTest& t) { t.observe(1, "wake"); }, "AC", "ABC"},
        {"A posts again",
         [](NotificationsTest& t) {
             // The nested A sees two letters and does not post, which ends the recursion.
             if (t.calls.size() == 1) center().post("wake");
         },
         "AABCBC", "ABC"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        calls.clear();
        bool first = true;
        observe(0, "wake", [&] {
            if (first) c.duringA(*this);
        });
        observe(1, "wake");
        observe(2, "wake");
        center().post("wake");
        first = false;
        EXPECT_EQ(calls, c.firstPost);
        calls.clear();
        center().post("wake");
        EXPECT_EQ(calls, c.secondPost);
        // The callback for A refers to locals of this iteration, so it has to go before they do.
        // This also removes D, so the next case starts without observers.
        TearDown();
    }
}

TEST_F(NotificationsTest, AnObserverRemovingItselfKeepsItsCallbackAliveUntilItReturns) {
    auto state = std::make_shared<std::string>("still here");
    center().addObserver(&owners[0], "wake", [this, state] {
        center().removeAllObservers(&owners[0]);
        calls = *state;  // the callback's captures must outlive the removal
    });
    // Leaves the callback's capture as the only owner of the string, so destroying the callback
    // early would destroy the string too.
    state.reset();
    center().post("wake");
    EXPECT_EQ(calls, "still here");
    EXPECT_EQ(center().observerCount("wake"), 0u);
}

TEST(MessageBoxTest, IsReportedAndLogged) {
    eng::testing::EventRecorder events;
    messageBox("Video shown", "Ads");
    auto boxes = events.ofType("message-box");
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].fields, (nlohmann::json{{"title", "Ads"}, {"text", "Video shown"}}));
    EXPECT_TRUE(events.logged("Video shown"));
}

}  // namespace
}  // namespace eng
