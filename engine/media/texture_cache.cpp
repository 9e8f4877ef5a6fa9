#include "engine/media/texture_cache.h"

#include <algorithm>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/media/image.h"
#include "engine/media/stand_in.h"
#include "engine/platform/files.h"
#include "engine/platform/log.h"

namespace eng {

namespace {
constexpr const char* kSizeTable = "stand-in-sizes.json";
}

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

void TextureCache::removeUnusedTextures() {
    for (auto it = textures_.begin(); it != textures_.end();) {
        if (it->second->referenceCount() == 1) {
            it->second->release();
            it = textures_.erase(it);
        } else {
            ++it;
        }
    }
}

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
        sizeTableLoaded_ = true;
        auto text = FileUtils::shared().readText(kSizeTable);
        if (text) {
            nlohmann::json table = nlohmann::json::parse(*text, nullptr, false);
            if (table.is_object()) {
                for (auto& [name, value] : table.items()) {
                    if (value.is_array() && value.size() == 2 && value[0].is_number() && value[1].is_number()) {
                        float w = value[0].get<float>(), h = value[1].get<float>();
                        if (w >= 1 && h >= 1 && w <= 4096 && h <= 4096) sizeTable_[name] = Size(w, h);
                    }
                }
            } else {
                logf("TextureCache: %s is not a JSON object, stand-ins are 64 by 64", kSizeTable);
            }
        }
    }
    auto it = sizeTable_.find(file);
    return it == sizeTable_.end() ? Size(64, 64) : it->second;
}

}  // namespace eng
