#pragma once
// Pictures by file name. The cache holds one reference to each texture; a
// texture in use by sprites stays alive with them when the cache drops it.
#include <string>
#include <unordered_map>

#include "engine/media/texture.h"

namespace eng {

class TextureCache {
public:
    static TextureCache& shared();

    // Never null: a missing or broken picture gives a logged stand-in.
    Texture2D* addImage(const std::string& file);
    Texture2D* find(const std::string& file) const;
    // A picture that arrives as bytes (embedded in another file), cached under
    // its key like a file; null when the bytes are not a picture (logged).
    Texture2D* addImageData(const std::string& key, const std::vector<uint8_t>& pngBytes);
    // Drops the textures nothing else holds.
    void removeUnusedTextures();
    void removeAllTextures();
    size_t size() const { return textures_.size(); }

    // Size of a stand-in picture for a file name (the pack's size table, else 64 by 64).
    Size standInSize(const std::string& file);
    // Forgets the size table so that it is read again (after the search path changes).
    void reloadSizeTable();

private:
    std::unordered_map<std::string, Texture2D*> textures_;
    std::unordered_map<std::string, Size> sizeTable_;
    bool sizeTableLoaded_ = false;
};

}  // namespace eng
