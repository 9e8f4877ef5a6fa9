/*
 * Loads PNG pictures into textures and keeps them by the exact name they were asked for. A request
 * is answered from the map first; otherwise the file is decoded, and if that fails a picture is
 * generated at the size standInSize gives. That size comes from JSON tables, read on first need
 * and kept until reloadSizeTable. Dropping a texture here gives up only the cache's own reference.
 */
#include "engine/media/texture_cache.h"

#include <algorithm>
#include <filesystem>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/media/image.h"
#include "engine/media/stand_in.h"
#include "engine/platform/files.h"
#include "engine/platform/json_depth.h"
#include "engine/platform/log.h"

namespace eng {

namespace {
// Every *.json file in this folder of each asset folder holds picture sizes,
// {"file.png": [width, height], ...}; earlier asset folders win.
constexpr const char* kSizeFolder = "stand-in-sizes";

// Text that is too deep is not parsed but replaced by null, and malformed text parses to a
// discarded value rather than throwing, so both end at the is_object test.
void readSizeTable(const std::string& path, std::unordered_map<std::string, Size>& table) {
    auto bytes = FileUtils::readFileAt(path);
    if (!bytes) return;
    const bool tooDeep = jsonNestingDepth(reinterpret_cast<const char*>(bytes->data()), bytes->size()) > kMaxJsonDepth;
    nlohmann::json parsed =
        tooDeep ? nlohmann::json(nullptr) : nlohmann::json::parse(bytes->begin(), bytes->end(), nullptr, false);
    if (!parsed.is_object()) {
        logf("TextureCache: %s is not a JSON object of picture sizes, skipped", path.c_str());
        return;
    }
    for (auto& [name, value] : parsed.items()) {
        if (value.is_array() && value.size() == 2 && value[0].is_number() && value[1].is_number()) {
            float w = value[0].get<float>(), h = value[1].get<float>();
            // Both sides must lie in 1..4096: [4096, 1] is accepted, [0.5, 10] and [4097, 10] are
            // not. The lower bound keeps the later cast to int from giving 0.
            if (w >= 1 && h >= 1 && w <= 4096 && h <= 4096) {
                // emplace leaves an existing entry alone, which is what lets the table read first
                // win.
                table.emplace(name, Size(w, h));
                continue;
            }
        }
        logf("TextureCache: %s: bad size for %s, skipped", path.c_str(), name.c_str());
    }
}
}  // namespace

TextureCache& TextureCache::shared() {
    static TextureCache cache;
    return cache;
}

Texture2D* TextureCache::find(const std::string& file) const {
    auto it = textures_.find(file);
    return it == textures_.end() ? nullptr : it->second;
}

Texture2D* TextureCache::addImage(const std::string& file) {
    if (Texture2D* t = find(file)) return t;
    Texture2D* texture = nullptr;
    auto bytes = FileUtils::shared().readBytes(file);
    if (bytes) {
        if (auto image = decodePng(*bytes)) {
            texture = new Texture2D(file, image->width, image->height, std::move(image->rgba), false);
        } else {
            logf("TextureCache: %s is not a readable PNG, using a stand-in", file.c_str());
        }
    } else {
        logf("TextureCache: %s not found, using a stand-in", file.c_str());
    }
    if (!texture) {
        Size s = standInSize(file);
        Image image = makeStandInImage(file, static_cast<int>(s.width), static_cast<int>(s.height));
        texture = new Texture2D(file, image.width, image.height, std::move(image.rgba), true);
    }
    textures_[file] = texture;  // the cache keeps the first reference
    return texture;
}

// Shares its keys with addImage, so a known key returns the earlier texture and the bytes are not
// looked at. A failed decode stores nothing.
Texture2D* TextureCache::addImageData(const std::string& key, const std::vector<uint8_t>& pngBytes) {
    if (Texture2D* t = find(key)) return t;
    auto image = decodePng(pngBytes);
    if (!image) return nullptr;
    auto* texture = new Texture2D(key, image->width, image->height, std::move(image->rgba), false);
    textures_[key] = texture;
    return texture;
}

void TextureCache::removeUnusedTextures() {
    for (auto it = textures_.begin(); it != textures_.end();) {
        // A count of 1 is the cache's own reference. erase returns the next entry, so the loop
        // advances only in the other branch.
        if (it->second->referenceCount() == 1) {
            it->second->release();
            it = textures_.erase(it);
        } else {
            ++it;
        }
    }
}

// Textures still held elsewhere live on, but asking for the same name again builds a second
// texture.
void TextureCache::removeAllTextures() {
    for (auto& [name, texture] : textures_) texture->release();
    textures_.clear();
}

void TextureCache::reloadSizeTable() {
    sizeTable_.clear();
    sizeTableLoaded_ = false;
}

Size TextureCache::standInSize(const std::string& file) {
    if (!sizeTableLoaded_) {
        // Set before reading, so that missing folders or bad files are not tried again on each
        // call.
        sizeTableLoaded_ = true;
        for (const std::string& folder : FileUtils::shared().searchPaths()) {
            std::error_code ec;
            std::filesystem::path dir = std::filesystem::path(folder) / kSizeFolder;
            if (!std::filesystem::is_directory(dir, ec)) continue;
            std::vector<std::string> files;
            for (const auto& entry : std::filesystem::directory_iterator(dir, ec)) {
                if (entry.path().extension() == ".json") files.push_back(entry.path().string());
            }
            // Directory order is unspecified; sorting makes the winner of a duplicate name
            // predictable, a.json before b.json.
            std::sort(files.begin(), files.end());
            for (const std::string& f : files) readSizeTable(f, sizeTable_);
        }
    }
    auto it = sizeTable_.find(file);
    return it == sizeTable_.end() ? Size(64, 64) : it->second;
}
}  // namespace eng
