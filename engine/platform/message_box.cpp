/*
 * Emits the box as an event first, then logs the same title and text through logf.
 */
#include "engine/platform/message_box.h"

#include "engine/platform/events.h"
#include "engine/platform/log.h"

namespace eng {

void messageBox(const std::string& text, const std::string& title) {
    emitEvent("message-box", {{"title", title}, {"text", text}});
    logf("message box: %s: %s", title.c_str(), text.c_str());
}

}  // namespace eng
