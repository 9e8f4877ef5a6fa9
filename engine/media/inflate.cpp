/*
 * Decompresses a gzip or zlib stream in steps of 16 KiB into a growing vector, up to the caller's
 * limit. Every way out of the loop leaves its verdict in status, so a single inflateEnd frees
 * zlib's state and only Z_STREAM_END yields a result.
 */
#include "engine/media/inflate.h"

#include <zlib.h>

#include <limits>

namespace eng {

std::optional<std::vector<uint8_t>> inflateBytes(const std::vector<uint8_t>& compressed, size_t maxOutput) {
    // avail_in is a uInt, so the cast below would cut off a longer input.
    if (compressed.empty() || compressed.size() > std::numeric_limits<uInt>::max()) return std::nullopt;
    z_stream stream{};
    // 15 + 32: the largest window, and let zlib detect a gzip or a zlib header.
    if (inflateInit2(&stream, 15 + 32) != Z_OK) return std::nullopt;
    stream.next_in = const_cast<Bytef*>(compressed.data());
    stream.avail_in = static_cast<uInt>(compressed.size());

    std::vector<uint8_t> out;
    uint8_t chunk[16384];
    int status = Z_OK;
    while (status == Z_OK) {
        stream.next_out = chunk;
        stream.avail_out = sizeof(chunk);
        status = inflate(&stream, Z_NO_FLUSH);
        if (status != Z_OK && status != Z_STREAM_END) break;
        size_t produced = sizeof(chunk) - stream.avail_out;
        // Tested before the append, so out never grows past the limit; exactly maxOutput bytes
        // still pass.
        if (out.size() + produced > maxOutput) {
            status = Z_MEM_ERROR;
            break;
        }
        out.insert(out.end(), chunk, chunk + produced);
        // No progress with input left over means a truncated stream.
        if (status == Z_OK && produced == 0 && stream.avail_in == 0) {
            status = Z_DATA_ERROR;
            break;
        }
    }
    inflateEnd(&stream);
    if (status != Z_STREAM_END) return std::nullopt;
    return out;
}

}  // namespace eng
