#pragma once
// Timers and per-frame updates of nodes. Time is kept in doubles and a timer
// fires in the frame in which its time is reached (within a microsecond), so
// a 1 s timer at 60 frames per second fires every 60th frame without drift.
// Removed timers are freed at the end of a frame's pass, never inside a call.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace eng {

class Node;

class Scheduler {
public:
    using Callback = std::function<void(float)>;
    static constexpr unsigned kRepeatForever = 0xffffffffu;

    ~Scheduler();

    // Scheduling a key that is already scheduled on the node adds no second
    // timer: it changes only that timer's interval (and its callback).
    void schedule(Node* target, const std::string& key, Callback cb, double interval, unsigned repeat, double delay,
                  bool paused);
    void unschedule(Node* target, const std::string& key);
    void unscheduleAll(Node* target);
    bool isScheduled(const Node* target, const std::string& key) const;

    void scheduleUpdate(Node* target, bool paused);
    void unscheduleUpdate(Node* target);

    void pauseTarget(Node* target);
    void resumeTarget(Node* target);

    // Runs per-frame updates, then timers in the order they were scheduled.
    void update(double dt);

    size_t timerCount() const;

private:
    struct Timer {
        Node* target;
        std::string key;
        Callback callback;
        double interval;
        unsigned repeat;  // extra runs after the first; kRepeatForever for endless
        double delay;
        double elapsed = 0;
        unsigned timesExecuted = 0;
        bool useDelay;
        bool paused;
        bool removed = false;
        uint64_t born = 0;  // frame serial when added: first stepped in a later frame
    };
    struct UpdateEntry {
        Node* target;
        bool paused;
        bool removed = false;
        uint64_t born = 0;
    };
    struct TargetIndex {
        std::vector<Timer*> timers;
        UpdateEntry* update = nullptr;
    };

    Timer* find(const Node* target, const std::string& key) const;
    void removeTimer(Timer& t);
    void sweep();
    void fire(Timer& t);

    std::vector<std::unique_ptr<Timer>> timers_;
    std::vector<std::unique_ptr<UpdateEntry>> updates_;
    std::unordered_map<const Node*, TargetIndex> index_;
    size_t removedCount_ = 0;
};

}  // namespace eng
