#pragma once
// The wall clock the game sees: the current time and the local calendar.
// Tests and the headless host can pin it to a date.
#include <ctime>
#include <optional>

namespace eng {

class WallClock {
public:
    static WallClock& shared();
    std::time_t now() const;
    std::tm localCalendar() const;
    // Pins the clock to local midnight of the given date; nullopt returns to the real clock.
    void pinDate(int year, int month, int day);
    void unpin() { pinned_.reset(); }

private:
    std::optional<std::time_t> pinned_;
};

}  // namespace eng
