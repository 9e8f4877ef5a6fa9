// Pictures, plain and as particle files embed them (deflated).
#include <cstdint>
#include <vector>

#include "engine/media/image.h"
#include "engine/media/inflate.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::vector<uint8_t> bytes(data, data + size);
    (void)eng::decodePng(bytes);
    if (auto inflated = eng::inflateBytes(bytes)) (void)eng::decodePng(*inflated);
    return 0;
}
