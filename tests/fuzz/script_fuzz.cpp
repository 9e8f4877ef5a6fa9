// The headless host's scripts.
#include <cstdint>
#include <string>

#include "host/headless/script_reader.h"

// Malformed scripts must end in a normal return; an escaping exception would stop the run.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    (void)fb::headless::parseScriptText(std::string(reinterpret_cast<const char*>(data), size), "fuzz");
    return 0;
}
