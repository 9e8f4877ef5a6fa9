#pragma once
// A number that the director bumps at the start of every frame. Timers and
// actions note it when they are added, and are first stepped in a later frame:
// what starts during a frame (even from a touch handler, before the frame's
// timers run) waits for the next one.
#include <cstdint>

namespace eng {

uint64_t currentFrameSerial();
void advanceFrameSerial();

}  // namespace eng
