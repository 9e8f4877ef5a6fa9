// Property lists and the particle files read from them.
#include <cstdint>
#include <string_view>

#include "engine/media/particle_config.h"
#include "engine/platform/plist.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    eng::PlistValue plist = eng::parsePlist(std::string_view(reinterpret_cast<const char*>(data), size), "fuzz");
    eng::ParticleConfig config;
    if (eng::readParticleConfig(plist, "fuzz", &config)) (void)config.emissionRate();
    return 0;
}
