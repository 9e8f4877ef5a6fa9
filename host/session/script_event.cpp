#include "host/session/script_event.h"

#include <algorithm>
#include <cmath>

namespace fb {

namespace {
const char* const kOpNames[] = {"down",       "move",       "up",     "tap",        "drag",      "back",
                                "background", "foreground", "banner", "share-done", "screenshot"};
}

ScriptEvent ScriptEvent::touch(ScriptOp op, int id, float x, float y, double time) {
    ScriptEvent e;
    e.time = time;
    e.op = op;
    e.id = id;
    e.x = x;
    e.y = y;
    return e;
}

ScriptEvent ScriptEvent::tap(float x, float y, double time) { return touch(ScriptOp::Tap, 0, x, y, time); }

ScriptEvent ScriptEvent::drag(float x1, float y1, float x2, float y2, double seconds, double time) {
    ScriptEvent e = touch(ScriptOp::Drag, 0, x1, y1, time);
    e.x2 = x2;
    e.y2 = y2;
    e.seconds = seconds;
    return e;
}

ScriptEvent ScriptEvent::simple(ScriptOp op, double time) {
    ScriptEvent e;
    e.time = time;
    e.op = op;
    return e;
}

ScriptEvent ScriptEvent::withText(ScriptOp op, std::string text, double time) {
    ScriptEvent e = simple(op, time);
    e.text = std::move(text);
    return e;
}

const char* scriptOpName(ScriptOp op) { return kOpNames[static_cast<int>(op)]; }

std::vector<std::string> scriptOpNames() { return {std::begin(kOpNames), std::end(kOpNames)}; }

uint64_t ticksIn(double seconds) {
    constexpr double kMaxTicks = 9.0e15;
    if (!(seconds > 0)) return 0;  // also NaN
    double ticks = std::round(seconds * kTicksPerSecond);
    return ticks >= kMaxTicks ? static_cast<uint64_t>(kMaxTicks) : static_cast<uint64_t>(ticks);
}

uint64_t tickForTime(double seconds) { return std::max<uint64_t>(1, ticksIn(seconds)); }

std::vector<TimedEvent> expandEvent(const ScriptEvent& event) {
    std::vector<TimedEvent> out;
    if (event.op == ScriptOp::Tap) {
        out.push_back({0, ScriptEvent::touch(ScriptOp::Down, event.id, event.x, event.y, event.time)});
        out.push_back({1, ScriptEvent::touch(ScriptOp::Up, event.id, event.x, event.y, event.time)});
    } else if (event.op == ScriptOp::Drag) {
        // At least one move, so that every drag is seen moving; the last move
        // lands on the end point and the finger lifts there in the same frame.
        uint64_t moves = std::max<uint64_t>(1, ticksIn(std::min(event.seconds, kLongestDrag)));
        out.push_back({0, ScriptEvent::touch(ScriptOp::Down, event.id, event.x, event.y, event.time)});
        for (uint64_t k = 1; k <= moves; ++k) {
            double f = static_cast<double>(k) / static_cast<double>(moves);
            float x = k == moves ? event.x2 : static_cast<float>(event.x + (event.x2 - event.x) * f);
            float y = k == moves ? event.y2 : static_cast<float>(event.y + (event.y2 - event.y) * f);
            out.push_back({k, ScriptEvent::touch(ScriptOp::Move, event.id, x, y, event.time)});
        }
        out.push_back({moves, ScriptEvent::touch(ScriptOp::Up, event.id, event.x2, event.y2, event.time)});
    } else {
        out.push_back({0, event});
    }
    return out;
}

}  // namespace fb
