// Skeleton JSON files.
#include <cstdint>
#include <string>

#include "engine/media/skeleton_data.h"

// The parser gets its own copy, as the fuzzer's input must stay unchanged.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    (void)eng::parseSkeletonData(std::string(reinterpret_cast<const char*>(data), size), "fuzz");
    return 0;
}
