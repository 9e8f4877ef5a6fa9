#pragma once
// The headless host's event log: one JSON object a line, starting with "t"
// (seconds, frame / 60), "frame" (host ticks from 0) and "type", followed by
// the event's own fields.
#include <cstdio>
#include <string>

#include "host/session/session.h"

namespace fb::headless {

// The line for one event, without the newline. Text that is not valid UTF-8
// is written with replacement characters rather than dropped.
std::string formatLogLine(const SessionEvent& event);

class LogWriter {
public:
    // Does not own `out`. Each line is flushed, so a reader sees it at once.
    explicit LogWriter(std::FILE* out) : out_(out) {}
    void write(const SessionEvent& event);
    bool failed() const { return failed_; }

private:
    std::FILE* out_;
    bool failed_ = false;
};

}  // namespace fb::headless
