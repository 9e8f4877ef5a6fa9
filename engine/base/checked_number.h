#pragma once
// Numbers read from files become ints only when they fit: a NaN, an infinity or
// a value beyond int's range would be undefined behaviour in a plain cast.
#include <cmath>
#include <limits>
#include <optional>

namespace eng {

// The value truncated toward zero, or nothing when it is not finite or does not fit an int.
inline std::optional<int> toIntChecked(double value) {
    if (!std::isfinite(value)) return std::nullopt;
    const double truncated = std::trunc(value);
    if (truncated < static_cast<double>(std::numeric_limits<int>::min()) ||
        truncated > static_cast<double>(std::numeric_limits<int>::max())) {
        return std::nullopt;
    }
    return static_cast<int>(truncated);
}

}  // namespace eng
