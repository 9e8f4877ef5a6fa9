/*
 * Turns script events into the primitive touches that a session applies. The factories fill a
 * ScriptEvent, the tick functions round seconds to whole 1/60 s ticks, and the step functions play
 * a tap or drag one step at a time. Nothing here keeps state, so a half-played drag is described
 * by its event and step number alone.
 */
#include "host/session/script_event.h"

#include <algorithm>
#include <cmath>

namespace fb {

namespace {
// Indexed by the value of ScriptOp, so the words must keep the enum's order and number.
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
    // Below 2^53, so the count is still exact in a double and the cast stays in range; infinity
    // ends here too.
    constexpr double kMaxTicks = 9.0e15;
    if (!(seconds > 0)) return 0;  // also NaN
    double ticks = std::round(seconds * kTicksPerSecond);
    return ticks >= kMaxTicks ? static_cast<uint64_t>(kMaxTicks) : static_cast<uint64_t>(ticks);
}

// 0.5 s gives tick 30, while 0.004 s rounds to 0 ticks and is raised to 1.
uint64_t tickForTime(double seconds) { return std::max<uint64_t>(1, ticksIn(seconds)); }

namespace {
// At least one move, so that every drag is seen moving.
uint64_t dragMoves(const ScriptEvent& event) {
    // The cut to kLongestDrag limits a drag to 216000 moves; a zero, negative or NaN duration
    // still gives one.
    return std::max<uint64_t>(1, ticksIn(std::min(event.seconds, kLongestDrag)));
}
}  // namespace

uint64_t stepCount(const ScriptEvent& event) {
    if (event.op == ScriptOp::Tap) return 2;
    if (event.op == ScriptOp::Drag) return dragMoves(event) + 1;
    return 1;
}

uint64_t stepOffset(const ScriptEvent& event, uint64_t step) { return step; }

std::vector<ScriptEvent> stepEvents(const ScriptEvent& event, uint64_t step) {
    if (event.op == ScriptOp::Tap) {
        return {ScriptEvent::touch(step == 0 ? ScriptOp::Down : ScriptOp::Up, event.id, event.x, event.y, event.time)};
    }
    if (event.op != ScriptOp::Drag) return {event};
    if (step == 0) return {ScriptEvent::touch(ScriptOp::Down, event.id, event.x, event.y, event.time)};
    // The last move lands on the end point and the finger lifts there in the same frame.
    const uint64_t moves = dragMoves(event);
    // A drag of 0.05 s has 3 moves: step 1 is a third of the way, step 2 two thirds, and step 3
    // takes the end point as given, free of interpolation rounding.
    if (step >= moves) {
        return {ScriptEvent::touch(ScriptOp::Move, event.id, event.x2, event.y2, event.time),
                ScriptEvent::touch(ScriptOp::Up, event.id, event.x2, event.y2, event.time)};
    }
    double f = static_cast<double>(step) / static_cast<double>(moves);
    float x = static_cast<float>(event.x + (event.x2 - event.x) * f);
    float y = static_cast<float>(event.y + (event.y2 - event.y) * f);
    return {ScriptEvent::touch(ScriptOp::Move, event.id, x, y, event.time)};
}

uint64_t primitivesFrom(const ScriptEvent& event, uint64_t step) {
    const uint64_t steps = stepCount(event);
    // Keeps the unsigned subtraction below from wrapping. With 3 moves a drag has 4 steps, so from
    // step 3 there are 4 - 3 + 1 = 2 primitives left.
    if (step >= steps) return 0;
    // A drag's last step holds two events.
    return steps - step + (event.op == ScriptOp::Drag ? 1 : 0);
}

std::vector<TimedEvent> expandEvent(const ScriptEvent& event) {
    std::vector<TimedEvent> out;
    for (uint64_t step = 0; step < stepCount(event); ++step) {
        for (ScriptEvent& e : stepEvents(event, step)) out.push_back({stepOffset(event, step), std::move(e)});
    }
    return out;
}

}  // namespace fb
