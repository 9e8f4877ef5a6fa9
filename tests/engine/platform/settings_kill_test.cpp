// A flush killed at any moment leaves the store whole: a child process writes
// and flushes medal counts as fast as it can and is killed with SIGKILL at a
// random moment; the file it leaves always loads, with each count either the
// one before or the one after (never a mix, never lost).
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <random>
#include <thread>

#include <gtest/gtest.h>

#include "engine/platform/files.h"
#include "engine/platform/settings.h"
#include "platform_fixtures.h"

namespace eng {
namespace {

using eng::testing::EventRecorder;
using eng::testing::TempDir;

constexpr int kMedals = 9;

// The child: count up from what is stored, every medal to the same value, one flush per round.
[[noreturn]] void countForever(const std::string& folder) {
    UserDefaults& store = UserDefaults::shared();
    store.resetForTests(folder);
    for (int round = store.getInt("giveAward_1") + 1;; ++round) {
        for (int m = 1; m <= kMedals; ++m) store.setInt("giveAward_" + std::to_string(m), round);
        store.flush();
    }
}

TEST(SettingsKill, AKilledFlushNeverBreaksTheStore) {
    TempDir dir;
    const std::string savedWritable = FileUtils::shared().writablePathSetting();
    std::mt19937 draw(20261227);
    int last = 0;
    for (int run = 0; run < 25; ++run) {
        SCOPED_TRACE(run);
        pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) countForever(dir.path());
        std::this_thread::sleep_for(std::chrono::microseconds(2000 + draw() % 30000));
        ::kill(child, SIGKILL);
        int status = 0;
        ::waitpid(child, &status, 0);

        EventRecorder events;
        UserDefaults& store = UserDefaults::shared();
        store.resetForTests(dir.path());
        EXPECT_EQ(events.logCount(), 0u) << "the file loaded cleanly";
        const int first = store.getInt("giveAward_1");
        for (int m = 2; m <= kMedals; ++m) EXPECT_EQ(store.getInt("giveAward_" + std::to_string(m)), first) << m;
        EXPECT_GE(first, last) << "a count went down";
        last = first;
    }
    EXPECT_GT(last, 0) << "the child got to flush at all";
    FileUtils::shared().setWritablePath(savedWritable);
}

}  // namespace
}  // namespace eng
