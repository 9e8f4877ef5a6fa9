/*
 * Holds one process-wide frame counter, starting at 0 and raised by one per advance.
 */
#include "engine/scheduler/frame_serial.h"

namespace eng {

namespace {
uint64_t serial = 0;
}

uint64_t currentFrameSerial() { return serial; }
void advanceFrameSerial() { ++serial; }

}  // namespace eng
