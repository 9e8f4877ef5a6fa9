/*
 * Decodes base64 in one pass, collecting four 6-bit values into 24 bits and writing them out as
 * three bytes. Whitespace is skipped anywhere, and the ending is checked once the whole text is
 * read. Empty text gives an empty vector, not nullopt.
 */
#include "engine/platform/base64.h"

namespace eng {

namespace {

int sextet(char c) {
    if (c >= 'A' && c <= 'Z') return c - 'A';
    if (c >= 'a' && c <= 'z') return c - 'a' + 26;
    if (c >= '0' && c <= '9') return c - '0' + 52;
    if (c == '+') return 62;
    if (c == '/') return 63;
    return -1;
}

bool isSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v'; }

}  // namespace

std::optional<std::vector<uint8_t>> decodeBase64(std::string_view text) {
    std::vector<uint8_t> out;
    out.reserve(text.size() / 4 * 3);
    uint32_t bits = 0;
    int count = 0;  // sextets in the current group
    size_t padding = 0;
    for (char c : text) {
        if (isSpace(c)) continue;
        if (c == '=') {
            ++padding;
            continue;
        }
        int v = sextet(c);
        if (v < 0 || padding > 0) return std::nullopt;  // data after padding is malformed too
        bits = (bits << 6) | static_cast<uint32_t>(v);
        if (++count == 4) {
            // The casts keep the low 8 bits of each shift: "TWFu" becomes 77, 97, 110.
            out.push_back(static_cast<uint8_t>(bits >> 16));
            out.push_back(static_cast<uint8_t>(bits >> 8));
            out.push_back(static_cast<uint8_t>(bits));
            bits = 0;
            count = 0;
        }
    }
    // A trailing group of 2 or 3 sextets carries 1 or 2 bytes; 1 sextet is not a byte.
    if (count == 1 || padding > 2 || (padding > 0 && count + padding != 4)) return std::nullopt;
    // Two values hold 12 bits, of which the last 4 are dropped: "TQ" is 19 and 16, giving 1232,
    // and 1232 >> 4 is 77. "TQ==" gives the same, but "TQ=" was refused above.
    if (count == 2) {
        out.push_back(static_cast<uint8_t>(bits >> 4));
    } else if (count == 3) {
        out.push_back(static_cast<uint8_t>(bits >> 10));
        out.push_back(static_cast<uint8_t>(bits >> 2));
    }
    return out;
}

}  // namespace eng
