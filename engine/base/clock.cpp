/*
 * One shared clock gives the system time until pinDate() fixes it at local noon of a chosen day;
 * localCalendar() reads through now(), so it follows the pin too.
 */
#include "engine/base/clock.h"

namespace eng {

WallClock& WallClock::shared() {
    static WallClock c;
    return c;
}

std::time_t WallClock::now() const { return pinned_ ? *pinned_ : std::time(nullptr); }

std::tm WallClock::localCalendar() const {
    std::time_t t = now();
    std::tm out{};
    localtime_r(&t, &out);
    return out;
}

void WallClock::pinDate(int year, int month, int day) {
    std::tm tm{};
    tm.tm_year = year - 1900;
    tm.tm_mon = month - 1;
    tm.tm_mday = day;
    tm.tm_hour = 12;  // noon keeps the day stable across daylight-saving shifts
    // Negative lets mktime decide whether daylight saving applies.
    tm.tm_isdst = -1;
    pinned_ = std::mktime(&tm);
}

}  // namespace eng
