/*
 * Collects tasks under one mutex and runs them in batches from the director's frame hook.
 */
#include "game/bridge/main_loop_queue.h"

#include <mutex>
#include <utility>
#include <vector>

#include "engine/director/director.h"

namespace fb {

namespace {

constexpr const char* kHookName = "game: main loop queue";

std::mutex& queueMutex() {
    static std::mutex m;
    return m;
}

// Built on first use, so a task can be queued before anything else here has run. Callers must hold
// queueMutex.
std::vector<std::function<void()>>& queue() {
    static std::vector<std::function<void()>> q;
    return q;
}

}  // namespace

void runOnMainLoop(std::function<void()> task) {
    if (!task) return;
    std::lock_guard<std::mutex> lock(queueMutex());
    queue().push_back(std::move(task));
}

void drainMainLoopQueue() {
    std::vector<std::function<void()>> due;
    {
        std::lock_guard<std::mutex> lock(queueMutex());
        // The swap empties the shared queue in one step, so tasks added while this batch runs wait
        // for the next drain.
        due.swap(queue());
    }
    // Outside the lock: a task may queue more.
    for (auto& task : due) task();
}

void clearMainLoopQueue() {
    std::lock_guard<std::mutex> lock(queueMutex());
    queue().clear();
}

void attachMainLoopQueue() { eng::Director::shared().setFrameHook(kHookName, drainMainLoopQueue); }

}  // namespace fb
