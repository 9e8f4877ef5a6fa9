#pragma once
// Work handed to the main loop from any thread: it runs at the start of the
// next frame the director steps, in the order it was queued.
#include <functional>

namespace fb {

// Safe from any thread.
void runOnMainLoop(std::function<void()> task);
// Runs what is queued now; work queued meanwhile waits for the next call.
void drainMainLoopQueue();
// Drops what is queued (a new run starts).
void clearMainLoopQueue();
// Lets the current director drain the queue every frame (main loop only).
void attachMainLoopQueue();

}  // namespace fb
