#pragma once
// Floats written into JSON as the shortest decimal that reads back as the same
// float, so 0.3f appears as 0.3 and not as 0.30000001192092896.
#include <charconv>
#include <cmath>
#include <cstdlib>

namespace eng {

inline double floatForJson(float value) {
    if (!std::isfinite(value)) return static_cast<double>(value);
    char text[32];
    auto result = std::to_chars(text, text + sizeof text - 1, value);
    *result.ptr = '\0';
    return std::strtod(text, nullptr);
}

}  // namespace eng
