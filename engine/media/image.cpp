/*
 * Converts between PNG bytes and RGBA pixels through libpng's simplified interface, and saves
 * pictures to disk. Decoding reads the header first, checks the size it promises and only then
 * allocates and reads the pixels. Saving encodes wholly in memory, writes a temporary file beside
 * the target and renames it into place. No state is kept between calls.
 */
#include "engine/media/image.h"

#include <png.h>

#include <cstdio>
#include <cstring>
#include <fstream>

#include "engine/platform/log.h"

namespace eng {

std::optional<Image> decodePng(const std::vector<uint8_t>& bytes) {
    png_image img;
    std::memset(&img, 0, sizeof(img));
    img.version = PNG_IMAGE_VERSION;
    if (bytes.empty() || !png_image_begin_read_from_memory(&img, bytes.data(), bytes.size())) {
        return std::nullopt;
    }
    // libpng converts grey, palette and 16-bit pictures to this format, so callers meet a single
    // layout.
    img.format = PNG_FORMAT_RGBA;
    // Refuse absurd sizes before allocating: a small file can promise a huge picture.
    if (img.width == 0 || img.height == 0 || img.width > kMaxPictureSide || img.height > kMaxPictureSide ||
        static_cast<uint64_t>(img.width) * img.height > kMaxPicturePixels) {
        logf("decodePng: a picture of %u by %u pixels is too big; not decoded", img.width, img.height);
        // The begun read holds libpng state that finishing would release, so an early exit has to
        // free it.
        png_image_free(&img);
        return std::nullopt;
    }
    Image out;
    out.width = static_cast<int>(img.width);
    out.height = static_cast<int>(img.height);
    out.rgba.resize(PNG_IMAGE_SIZE(img));
    if (!png_image_finish_read(&img, nullptr, out.rgba.data(), 0, nullptr)) {
        png_image_free(&img);
        return std::nullopt;
    }
    return out;
}

std::optional<std::vector<uint8_t>> encodePng(const Image& image) {
    // libpng is not told the buffer's length, so a mismatch must stop here: 2 by 3 pixels need
    // exactly 24 bytes.
    if (image.width <= 0 || image.height <= 0 ||
        image.rgba.size() != static_cast<size_t>(image.width) * static_cast<size_t>(image.height) * 4) {
        return std::nullopt;
    }
    png_image img;
    std::memset(&img, 0, sizeof(img));
    img.version = PNG_IMAGE_VERSION;
    img.width = static_cast<png_uint_32>(image.width);
    img.height = static_cast<png_uint_32>(image.height);
    img.format = PNG_FORMAT_RGBA;
    png_alloc_size_t size = 0;
    // With a null buffer libpng only reports the size needed; the second call writes.
    if (!png_image_write_to_memory(&img, nullptr, &size, 0, image.rgba.data(), 0, nullptr)) return std::nullopt;
    std::vector<uint8_t> out(size);
    if (!png_image_write_to_memory(&img, out.data(), &size, 0, image.rgba.data(), 0, nullptr)) return std::nullopt;
    out.resize(size);
    return out;
}

bool writePng(const std::string& path, const Image& image) {
    auto bytes = encodePng(image);
    if (!bytes) {
        logf("writePng: cannot encode %dx%d picture for %s", image.width, image.height, path.c_str());
        return false;
    }
    std::string tmp = path + ".tmp";
    {
        std::ofstream f(tmp, std::ios::binary | std::ios::trunc);
        if (!f) {
            logf("writePng: cannot open %s", tmp.c_str());
            return false;
        }
        f.write(reinterpret_cast<const char*>(bytes->data()), static_cast<std::streamsize>(bytes->size()));
        if (!f) {
            logf("writePng: cannot write %s", tmp.c_str());
            std::remove(tmp.c_str());
            return false;
        }
    }
    // The inner block has closed the stream, so buffered bytes go out before the name changes. On
    // POSIX the rename replaces an existing file in one step.
    if (std::rename(tmp.c_str(), path.c_str()) != 0) {
        logf("writePng: cannot rename %s", tmp.c_str());
        std::remove(tmp.c_str());
        return false;
    }
    return true;
}

}  // namespace eng
