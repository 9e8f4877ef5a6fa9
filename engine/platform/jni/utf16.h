#pragma once
// Java strings are UTF-16; the engine's text is UTF-8. The JNI "UTF" calls use
// Java's modified UTF-8, which differs for NUL and for characters outside the
// basic plane, so strings cross the border as UTF-16 through these two.
// Malformed input becomes U+FFFD instead of being passed on.
#include <string>

namespace eng {

std::u16string utf8ToUtf16(const std::string& text);
std::string utf16ToUtf8(const std::u16string& text);

}  // namespace eng
