// Hostile files dropped into an --assets folder over the game's own: a
// skeleton nested thousands of arrays deep, a particle file that embeds a
// picture promising 16384 by 16384 pixels and asks for particles that live
// 1e-30 s. The title screen and the level map play on, each with a log line.
#include <gtest/gtest.h>
#include <unistd.h>
#include <zlib.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/media/image.h"
#include "tests/engine/media/media_fixtures.h"
#include "tests/harness/harness.h"

namespace {

namespace fs = std::filesystem;

// A real 1 by 1 PNG whose header then claims another size (checksum fixed up).
std::vector<uint8_t> pngClaiming(uint32_t width, uint32_t height) {
    eng::Image tiny;
    tiny.width = tiny.height = 1;
    tiny.rgba = {1, 2, 3, 255};
    std::vector<uint8_t> png = *eng::encodePng(tiny);
    auto put32 = [&png](size_t at, uint32_t v) {
        for (int i = 0; i < 4; ++i) png[at + i] = static_cast<uint8_t>(v >> (24 - 8 * i));
    };
    put32(16, width);  // IHDR data starts after the signature (8), length (4) and type (4)
    put32(20, height);
    put32(29, static_cast<uint32_t>(crc32(0, png.data() + 12, 17)));
    return png;
}

bool logged(const fb_test::Harness& h, const std::string& text) {
    for (const std::string& line : h.logLines()) {
        if (line.find(text) != std::string::npos) return true;
    }
    return false;
}

class HostileAssets : public ::testing::Test {
protected:
    void SetUp() override {
        folder = (fs::temp_directory_path() / ("fb-hostile-" + std::to_string(::getpid()))).string();
        fs::create_directories(folder);
        const std::string deep = R"({"skeleton": {"width": 10, "height": 10}, "animations": {"Idle": )" +
                                 std::string(8100, '[') + std::string(8100, ']') + "}}";
        for (int c = 1; c <= 4; ++c) write("Character_" + std::to_string(c) + "_Front.json", deep);
        const std::vector<uint8_t> bomb = pngClaiming(16384, 16384);
        write("Princess_level_indication.plist",
              "<plist><dict><key>maxParticles</key><integer>500</integer>"
              "<key>particleLifespan</key><real>1e-30</real><key>duration</key><real>-1</real>"
              "<key>textureFileName</key><string>none_here.png</string>"
              "<key>textureImageData</key><string>" +
                  eng::testing::base64(bomb) + "</string></dict></plist>");
    }
    void TearDown() override { fs::remove_all(folder); }
    void write(const std::string& name, const std::string& text) {
        std::ofstream(folder + "/" + name, std::ios::binary) << text;
    }
    fb::SessionOptions options() const {
        fb::SessionOptions o;
        o.assetsDir = folder;
        return o;
    }
    std::string folder;
};

TEST_F(HostileAssets, TheTitleAndTheMapPlayOnWithALogLine) {
    {
        fb_test::Harness h(options());
        ASSERT_TRUE(h.startGame());
        h.stepSeconds(8);
        EXPECT_EQ(h.sceneName(), "Mainscreen");
        EXPECT_TRUE(logged(h, "nests deeper"));
    }
    fb_test::Harness h(options());
    ASSERT_TRUE(h.enterScene("level_screen"));
    h.stepSeconds(10);
    EXPECT_EQ(h.sceneName(), "level_screen");
    EXPECT_TRUE(logged(h, "too big"));
    EXPECT_TRUE(logged(h, "one frame"));
}

}  // namespace
