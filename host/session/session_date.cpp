/*
 * Accepts only real calendar dates in the years 1900 to 9999.
 */
#include "host/session/session.h"

namespace fb {

bool isValidDate(const Date& d) {
    // The month must be in range before it indexes days below.
    if (d.year < 1900 || d.year > 9999 || d.month < 1 || d.month > 12 || d.day < 1) return false;
    static const int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    // So 1900 has no 29 February, but 2000 and 2024 do.
    bool leap = (d.year % 4 == 0 && d.year % 100 != 0) || d.year % 400 == 0;
    int last = days[d.month - 1] + (d.month == 2 && leap ? 1 : 0);
    return d.day <= last;
}

}  // namespace fb
