// Texture atlases of skeletons.
#include <cstdint>
#include <string>

#include "engine/media/texture_atlas.h"

// The length is passed along, so zero bytes inside the input reach the parser too.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    (void)eng::TextureAtlas::parse(std::string(reinterpret_cast<const char*>(data), size), "fuzz.atlas");
    return 0;
}
