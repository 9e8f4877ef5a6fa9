/*
 * Measures how deeply arrays and objects nest in JSON text, in one pass without recursion. It does
 * not validate: bracket kinds are not matched and surplus closing ones are ignored.
 */
#include "engine/platform/json_depth.h"

namespace eng {

size_t jsonNestingDepth(const char* text, size_t length) {
    size_t depth = 0, deepest = 0;
    bool inString = false, escaped = false;
    for (size_t i = 0; i < length; ++i) {
        const char c = text[i];
        if (inString) {
            // Uses up the character after a backslash, so an escaped quote does not end the
            // string.
            if (escaped) escaped = false;
            else if (c == '\\') escaped = true;
            else if (c == '"') inString = false;
            continue;
        }
        if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            if (++depth > deepest) deepest = depth;
        } else if ((c == ']' || c == '}') && depth > 0) {
            --depth;
        }
    }
    return deepest;
}

}  // namespace eng
