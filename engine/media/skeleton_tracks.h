#pragma once
// The animation tracks of a skeleton: on each track the entry playing and the
// entries queued after it, advanced by the engine's clock.
//
// A queued entry starts `delay` seconds after the entry before it started; a
// delay of 0 or less means when the entry before it ends (its duration, one
// pass of a loop). An entry added to an empty track is the current one at once
// (after its delay, if positive). A one-shot with nothing queued after it ends
// and leaves its track empty. Entries set or added during a frame are first
// stepped in the next frame, like actions and timers.
#include <cstdint>
#include <deque>
#include <map>
#include <string>
#include <vector>

namespace eng {

class SkeletonTracks {
public:
    struct Entry {
        std::string name;
        double duration = 0;
        bool loop = false;
        double delay = 0;    // after the previous entry's start
        double wait = 0;     // left before a first entry on an empty track starts
        double time = 0;     // since it started
        int completed = 0;   // passes finished
        uint64_t frame = 0;  // the frame it was set in
    };
    struct Completion {
        int track;
        std::string name;
        int loopCount;
    };

    void set(int track, const std::string& name, double duration, bool loop, uint64_t frame);
    void add(int track, const std::string& name, double duration, bool loop, double delay, uint64_t frame);
    void clear() { tracks_.clear(); }
    void clear(int track) { tracks_.erase(track); }

    // Null when the track is empty.
    const Entry* current(int track) const;
    // Entries after the current one.
    size_t queued(int track) const;
    // Advances every track by dt (already time-scaled); the passes finished, in order.
    std::vector<Completion> advance(double dt, uint64_t frame);

private:
    std::map<int, std::deque<Entry>> tracks_;
};

}  // namespace eng
