// Files the game finds in its folders: the settings store and the stand-in size tables.
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

#include "engine/media/texture_cache.h"
#include "engine/platform/files.h"
#include "engine/platform/settings.h"

namespace {
// The folder is made once per process, on the first input, and reused afterwards. mkdtemp fills in
// the X characters in place, so parallel processes each get a folder of their own.
const std::string& folder() {
    static const std::string made = [] {
        std::string pattern = (std::filesystem::temp_directory_path() / "fb-fuzz-XXXXXX").string();
        if (!::mkdtemp(pattern.data())) std::abort();
        std::filesystem::create_directories(pattern + "/stand-in-sizes");
        eng::FileUtils::shared().setSearchPaths({pattern + "/"});
        return pattern + "/";
    }();
    return made;
}
// The temporary stream is closed at the end of the statement, so the bytes are in the file before
// the next call reads it.
void write(const std::string& path, const uint8_t* data, size_t size) {
    std::ofstream(path, std::ios::binary | std::ios::trunc).write(reinterpret_cast<const char*>(data), size);
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string& dir = folder();
    write(dir + eng::UserDefaults::kFileName, data, size);
    // The store is shared between inputs and has to be pointed at the folder again, so that this
    // input's file is the one that counts.
    eng::UserDefaults::shared().resetForTests(dir);
    (void)eng::UserDefaults::shared().getInt("giveAward_1");
    // Whatever was kept aside goes, so that the folder does not fill up.
    for (const auto& entry : std::filesystem::directory_iterator(dir)) {
        if (entry.path().filename().string().find(".corrupt-") != std::string::npos) std::filesystem::remove(entry);
    }
    write(dir + "stand-in-sizes/fuzz.json", data, size);
    // The table is reloaded after the write, as the shared cache outlives a single input.
    eng::TextureCache::shared().reloadSizeTable();
    (void)eng::TextureCache::shared().standInSize("a.png");
    return 0;
}
