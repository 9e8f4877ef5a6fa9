#pragma once
// One event of a session's script: a touch, a key, a change of the app's
// state or a call from the host. The headless host reads them from text; the
// test harness makes them directly.
#include <cstdint>
#include <string>
#include <vector>

namespace fb {

enum class ScriptOp {
    Down,
    Move,
    Up,
    Tap,   // down, then up one frame later (finger 0)
    Drag,  // down, a move every frame along the line, up where it ends (finger 0)
    Back,
    Background,
    Foreground,
    Banner,     // text: the host's banner value
    ShareDone,  // the host's share sheet has closed
    Screenshot  // text: the file name
};

struct ScriptEvent {
    double time = 0;  // seconds from the start
    ScriptOp op = ScriptOp::Back;
    int id = 0;            // finger of down, move, up
    float x = 0, y = 0;    // design units, y up
    float x2 = 0, y2 = 0;  // drag's end
    double seconds = 0;    // drag's duration
    std::string text;      // banner value, screenshot file

    static ScriptEvent touch(ScriptOp op, int id, float x, float y, double time = 0);
    static ScriptEvent tap(float x, float y, double time = 0);
    static ScriptEvent drag(float x1, float y1, float x2, float y2, double seconds, double time = 0);
    static ScriptEvent simple(ScriptOp op, double time = 0);
    static ScriptEvent withText(ScriptOp op, std::string text, double time = 0);
};

// The script's word for an op ("down", "share-done", ...).
const char* scriptOpName(ScriptOp op);
// Every word the script knows, in the order of ScriptOp.
std::vector<std::string> scriptOpNames();

// A host tick of 1/60 s and the tick an event at `seconds` belongs to: the
// nearest one, but never tick 0, which is the launch.
constexpr int kTicksPerSecond = 60;
uint64_t tickForTime(double seconds);
// The nearest whole number of ticks in a duration (0 for negatives and NaN,
// capped far beyond any run).
uint64_t ticksIn(double seconds);

// Drags longer than this are cut to it.
constexpr double kLongestDrag = 3600;

// Tap and drag as the primitive down/move/up events they stand for, each with
// its offset in ticks from the composite event's tick; others are returned as
// they are with offset 0.
struct TimedEvent {
    uint64_t offset = 0;
    ScriptEvent event;
};
std::vector<TimedEvent> expandEvent(const ScriptEvent& event);

// The same one step at a time, so that a long drag never lives as a list:
// the number of steps (a tap 2, a drag its moves + 1, others 1), the offset in
// ticks of step k, and the primitive events of step k (a drag's last move and
// its up share a step).
uint64_t stepCount(const ScriptEvent& event);
uint64_t stepOffset(const ScriptEvent& event, uint64_t step);
std::vector<ScriptEvent> stepEvents(const ScriptEvent& event, uint64_t step);
// Primitive events from step k to the end.
uint64_t primitivesFrom(const ScriptEvent& event, uint64_t step);

}  // namespace fb
