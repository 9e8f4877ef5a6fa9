/*
 * Plays named entries on numbered tracks by counting time, and reports each finished pass. set
 * replaces a track's queue, add appends to it, and advance steps the front entry, hands over to
 * the next one when its delay is reached and drops finished tracks. The frame number links these
 * calls: an entry stamped with the frame being advanced is passed over until a later one.
 */
#include "engine/media/skeleton_tracks.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace eng {

namespace {
// Frame steps are float sums; an end reached to within a microsecond counts as reached.
constexpr double kEpsilon = 1e-6;
// Queued entries start from the entry before them, never on their own.
constexpr uint64_t kNotFresh = std::numeric_limits<uint64_t>::max();
// A loop far shorter than a frame reports at most this many passes per step.
constexpr int kMaxPassesPerStep = 1000;
}  // namespace

void SkeletonTracks::set(int track, const std::string& name, double duration, bool loop, uint64_t frame) {
    std::deque<Entry>& q = tracks_[track];
    q.clear();
    Entry e;
    e.name = name;
    e.duration = std::max(0.0, duration);
    e.loop = loop;
    e.frame = frame;
    q.push_back(std::move(e));
}

void SkeletonTracks::add(int track, const std::string& name, double duration, bool loop, double delay, uint64_t frame) {
    std::deque<Entry>& q = tracks_[track];
    Entry e;
    e.name = name;
    e.duration = std::max(0.0, duration);
    e.loop = loop;
    if (q.empty()) {
        e.wait = std::max(0.0, delay);
        e.frame = frame;
    } else {
        // The delay counts from the previous entry's start: after a 1.5 second entry, 0 becomes
        // 1.5, while 0.5 cuts that entry short.
        e.delay = delay > 0 ? delay : q.back().duration;
        e.frame = kNotFresh;
    }
    q.push_back(std::move(e));
}

const SkeletonTracks::Entry* SkeletonTracks::current(int track) const {
    auto it = tracks_.find(track);
    return it == tracks_.end() || it->second.empty() ? nullptr : &it->second.front();
}

size_t SkeletonTracks::queued(int track) const {
    auto it = tracks_.find(track);
    return it == tracks_.end() || it->second.empty() ? 0 : it->second.size() - 1;
}

std::vector<SkeletonTracks::Completion> SkeletonTracks::advance(double dt, uint64_t frame) {
    std::vector<Completion> done;
    for (auto& [track, q] : tracks_) {
        if (q.empty() || q.front().frame == frame) continue;
        Entry* cur = &q.front();
        double step = dt;
        if (cur->wait > 0) {
            cur->wait -= step;
            if (cur->wait > kEpsilon) continue;
            // Time beyond the wait goes to the entry itself: 0.1 left and a step of 0.25 start it
            // at 0.15.
            step = std::max(0.0, -cur->wait);
            cur->wait = 0;
        }
        cur->time += step;
        for (;;) {
            if (cur->duration > 0) {
                // A 0.5 second loop at time 1.25 has made 2 passes. The quotient is capped before
                // the cast, as converting a double too large for int is undefined.
                int passes = cur->loop
                                 ? static_cast<int>(std::min<double>(std::floor((cur->time + kEpsilon) / cur->duration),
                                                                     std::numeric_limits<int>::max()))
                                 : (cur->time >= cur->duration - kEpsilon ? 1 : 0);
                // With 5000 passes due and none reported, this skips to 4000, so 4001 to 5000 are
                // reported.
                cur->completed = std::max(cur->completed, passes - kMaxPassesPerStep);
                while (cur->completed < passes) done.push_back({track, cur->name, ++cur->completed});
            } else if (!cur->loop && cur->completed == 0) {
                done.push_back({track, cur->name, ++cur->completed});
            }
            if (q.size() > 1) {
                const Entry& next = q[1];
                if (cur->time < next.delay - kEpsilon) break;
                // Read before pop_front, which invalidates next. The surplus carries over, and the
                // loop runs again because the new entry may also end within this step.
                double over = std::max(0.0, cur->time - next.delay);
                q.pop_front();
                cur = &q.front();
                cur->time = over;
                continue;
            }
            if (!cur->loop && cur->time >= cur->duration - kEpsilon) q.pop_front();
            break;
        }
    }
    // Emptied tracks are erased here because erasing inside the range-for would invalidate its
    // iterator.
    for (auto it = tracks_.begin(); it != tracks_.end();) {
        if (it->second.empty()) it = tracks_.erase(it);
        else ++it;
    }
    return done;
}

}  // namespace eng
