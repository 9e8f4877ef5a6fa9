/*
 * Turns a session event into one JSON line and writes it out at once, remembering any write
 * failure for good.
 */
#include "host/headless/log_writer.h"

namespace fb::headless {

std::string formatLogLine(const SessionEvent& event) {
    nlohmann::ordered_json line;
    line["t"] = event.time();
    line["frame"] = event.frame;
    line["type"] = event.type;
    if (event.fields.is_object()) {
        for (const auto& [key, value] : event.fields.items()) {
            // The event's own fields may not replace the three leading keys, which keeps those
            // true to the event itself.
            if (key != "t" && key != "frame" && key != "type") line[key] = value;
        }
    }
    return line.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

void LogWriter::write(const SessionEvent& event) {
    std::string text = formatLogLine(event);
    text += '\n';
    if (std::fwrite(text.data(), 1, text.size(), out_) != text.size() || std::fflush(out_) != 0) failed_ = true;
}

}  // namespace fb::headless
