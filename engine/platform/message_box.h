#pragma once
// A message box. There is no window to show it in, so it is logged and
// reported as a "message-box" event.
#include <string>

namespace eng {

void messageBox(const std::string& text, const std::string& title);

}  // namespace eng
