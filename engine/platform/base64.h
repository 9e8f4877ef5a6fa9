#pragma once
// Base64 as used by property lists: line breaks and spaces inside are ignored,
// padding is optional.
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

namespace eng {

// nullopt when a character outside the alphabet appears or the length is impossible.
std::optional<std::vector<uint8_t>> decodeBase64(std::string_view text);

}  // namespace eng
