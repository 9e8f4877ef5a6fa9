/*
 * Turns the JSON text of a skeleton into bones with world transforms, slots, the attachments of
 * one skin, animation lengths and a bounding box. parseSkeletonData works in a fixed order because
 * later parts look up earlier ones by name: slots need the bone indices, attachments need the slot
 * indices, and a measured box needs all three. Bad entries inside the document are skipped or
 * given defaults, so nullopt is left for text that nests too deep or is not a JSON object. After
 * parsing, slotCorners carries an attachment's corners from bone space into skeleton space.
 */
#include "engine/media/skeleton_data.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>

#include <nlohmann/json.hpp>

#include "engine/platform/json_depth.h"
#include "engine/platform/log.h"

namespace eng {

using nlohmann::json;

namespace {

constexpr float kDegToRad = 3.14159265358979323846f / 180.0f;

struct Reader {
    const std::string& source;

    // A missing key gives the fallback silently. A value of another type, null included, gives it
    // with a log line, so one bad field does not stop the load.
    float number(const json& object, const char* key, float fallback) const {
        auto it = object.find(key);
        if (it == object.end()) return fallback;
        if (it->is_number()) return it->get<float>();
        logf("SkeletonNode: %s: \"%s\" is not a number, using %g", source.c_str(), key, static_cast<double>(fallback));
        return fallback;
    }

    std::string text(const json& object, const char* key) const {
        auto it = object.find(key);
        // Null counts as absent here and is not logged, unlike in number().
        if (it == object.end() || it->is_null()) return {};
        if (it->is_string()) return it->get<std::string>();
        logf("SkeletonNode: %s: \"%s\" is not a string, ignored", source.c_str(), key);
        return {};
    }
};

// Translation, then anticlockwise rotation, then scale: how bones and attachments sit in their parent.
Affine localTransform(float x, float y, float rotation, float sx, float sy) {
    // The first pair is where the x axis lands, the second where the y axis lands: rotation 90
    // with scales 2 and 1 gives about {0, 2, -1, 0, x, y}.
    float cs = std::cos(rotation * kDegToRad), sn = std::sin(rotation * kDegToRad);
    return {cs * sx, sn * sx, -sn * sy, cs * sy, x, y};
}

// The largest "time" found anywhere inside an animation.
double largestTime(const json& node) {
    double largest = 0;
    if (node.is_object()) {
        for (auto it = node.begin(); it != node.end(); ++it) {
            // A "time" that is not a number is walked like any other value, and a lone scalar
            // yields 0, so an animation without numeric times gets length 0.
            if (it.key() == "time" && it->is_number()) largest = std::max(largest, it->get<double>());
            else largest = std::max(largest, largestTime(*it));
        }
    } else if (node.is_array()) {
        for (const json& item : node) largest = std::max(largest, largestTime(item));
    }
    return largest;
}

void parseColour(const std::string& hex, SkeletonSlotData& slot) {
    if (hex.size() != 8 && hex.size() != 6) return;
    char* end = nullptr;
    unsigned long v = std::strtoul(hex.c_str(), &end, 16);
    // strtoul stops at the first character it cannot use: "ff80zz" leaves end on a z, and the slot
    // keeps the colour it had.
    if (*end != '\0') return;
    // Six digits get an opaque alpha so that both forms share the shifts below: "ff8000" becomes
    // 0xff8000ff, giving r 1, g 128/255, b 0, a 1.
    if (hex.size() == 6) v = (v << 8) | 0xff;
    slot.r = static_cast<float>((v >> 24) & 0xff) / 255.0f;
    slot.g = static_cast<float>((v >> 16) & 0xff) / 255.0f;
    slot.b = static_cast<float>((v >> 8) & 0xff) / 255.0f;
    slot.a = static_cast<float>(v & 0xff) / 255.0f;
}

// Returns the slot map of the chosen skin for both layouts, or null when there is none. The
// pointer leads into the parsed document, which must outlive it.
const json* pickSkin(const json& skins) {
    if (skins.is_object()) {
        auto it = skins.find("default");
        if (it != skins.end()) return &*it;
        // nlohmann's json keeps object keys sorted, so the first skin here is the first by name,
        // not by place in the file: of "red" and "blue" it is "blue".
        return skins.empty() ? nullptr : &*skins.begin();
    }
    if (skins.is_array()) {
        const json* first = nullptr;
        for (const json& skin : skins) {
            if (!skin.is_object()) continue;
            auto attachments = skin.find("attachments");
            if (attachments == skin.end()) continue;
            // Remembered as the fallback while the search for "default" goes on; skins without
            // "attachments" do not count as first.
            if (!first) first = &*attachments;
            auto name = skin.find("name");
            if (name != skin.end() && *name == "default") return &*attachments;
        }
        return first;
    }
    return nullptr;
}

}  // namespace

Rect standInSkeletonBox() { return Rect(-150, 0, 300, 500); }

// Fills the corners in the same order as TextureAtlas::regionUVs, so index k means the same corner
// in both. A 120 by 240 region at the origin, unturned and unscaled, starts at (-60, -120) and has
// (60, 120) as its third corner.
void RegionAttachment::corners(Vec2 out[4]) const {
    Affine t = localTransform(x, y, rotation, scaleX, scaleY);
    float hw = width / 2, hh = height / 2;
    out[0] = t.apply({-hw, -hh});
    out[1] = t.apply({hw, -hh});
    out[2] = t.apply({hw, hh});
    out[3] = t.apply({-hw, hh});
}

const RegionAttachment* SkeletonData::attachmentFor(size_t slot, const std::string& name) const {
    if (slot >= attachments.size()) return nullptr;
    auto it = attachments[slot].find(name);
    return it == attachments[slot].end() ? nullptr : &it->second;
}

bool SkeletonData::slotCorners(size_t slot, const std::string& attachment, Vec2 out[4]) const {
    const RegionAttachment* region = attachmentFor(slot, attachment);
    if (!region) return false;
    region->corners(out);
    // The lookup above has already bounded the slot, since parsing gives attachments and slots the
    // same length. The bone index is valid too: it is either a found bone or 0, and parsing
    // guarantees at least one bone.
    const Affine& bone = bones[static_cast<size_t>(slots[slot].bone)].world;
    for (int k = 0; k < 4; ++k) out[k] = bone.apply(out[k]);
    return true;
}

std::optional<SkeletonData> parseSkeletonData(const std::string& jsonText, const std::string& sourceName) {
    // The animation walk recurses: refuse a file nested deeper than any skeleton needs.
    if (jsonNestingDepth(jsonText.data(), jsonText.size()) > kMaxJsonDepth) {
        logf("SkeletonNode: %s nests deeper than %zu levels; not loaded", sourceName.c_str(), kMaxJsonDepth);
        return std::nullopt;
    }
    // With exceptions turned off, a syntax error comes back as a discarded value, which the next
    // test catches.
    json doc = json::parse(jsonText, nullptr, false);
    if (doc.is_discarded() || !doc.is_object()) {
        logf("SkeletonNode: %s is not a JSON object", sourceName.c_str());
        return std::nullopt;
    }
    Reader read{sourceName};
    SkeletonData data;

    // Bones; a skeleton always has at least its root.
    std::map<std::string, int> boneIndex;
    if (auto bones = doc.find("bones"); bones != doc.end() && bones->is_array()) {
        for (const json& b : *bones) {
            if (!b.is_object()) continue;
            SkeletonBone bone;
            bone.name = read.text(b, "name");
            std::string parent = read.text(b, "parent");
            if (!parent.empty()) {
                auto it = boneIndex.find(parent);
                if (it == boneIndex.end()) {
                    logf("SkeletonNode: %s: bone '%s' has an unknown parent '%s'", sourceName.c_str(),
                         bone.name.c_str(), parent.c_str());
                } else {
                    // The map holds just the bones read so far, so a parent's index is smaller
                    // than its child's. With an unknown parent the index stays -1 and the bone is
                    // placed as a root.
                    bone.parent = it->second;
                }
            }
            bone.x = read.number(b, "x", 0);
            bone.y = read.number(b, "y", 0);
            bone.rotation = read.number(b, "rotation", 0);
            bone.scaleX = read.number(b, "scaleX", 1);
            bone.scaleY = read.number(b, "scaleY", 1);
            Affine local = localTransform(bone.x, bone.y, bone.rotation, bone.scaleX, bone.scaleY);
            // The parent's world transform is final by now, so one multiplication covers the whole
            // chain of ancestors.
            bone.world = bone.parent >= 0 ? data.bones[static_cast<size_t>(bone.parent)].world * local : local;
            // Must come before the push: the current size is the index the bone is about to get,
            // and the move empties its name. For a repeated name emplace keeps the first bone.
            boneIndex.emplace(bone.name, static_cast<int>(data.bones.size()));
            data.bones.push_back(std::move(bone));
        }
    }
    // Slots with an unknown bone fall back to index 0, so there has to be a bone there.
    if (data.bones.empty()) {
        data.bones.push_back(SkeletonBone{"root", -1, 0, 0, 0, 1, 1, Affine::identity()});
        boneIndex.emplace("root", 0);
    }

    std::map<std::string, size_t> slotIndex;
    if (auto slots = doc.find("slots"); slots != doc.end() && slots->is_array()) {
        for (const json& s : *slots) {
            if (!s.is_object()) continue;
            SkeletonSlotData slot;
            slot.name = read.text(s, "name");
            std::string bone = read.text(s, "bone");
            auto it = boneIndex.find(bone);
            if (it == boneIndex.end()) {
                logf("SkeletonNode: %s: slot '%s' has an unknown bone '%s'", sourceName.c_str(), slot.name.c_str(),
                     bone.c_str());
            } else {
                slot.bone = it->second;
            }
            slot.attachment = read.text(s, "attachment");
            parseColour(read.text(s, "color"), slot);
            // As with bones, the first of several slots with one name owns it, and attachments
            // from the skin go to that slot alone.
            slotIndex.emplace(slot.name, data.slots.size());
            data.slots.push_back(std::move(slot));
        }
    }
    // Sized once the slots are final, so that every index in slotIndex is valid here, even for
    // slots the skin does not mention.
    data.attachments.resize(data.slots.size());

    if (auto skins = doc.find("skins"); skins != doc.end()) {
        if (const json* skin = pickSkin(*skins); skin && skin->is_object()) {
            for (auto slot = skin->begin(); slot != skin->end(); ++slot) {
                auto index = slotIndex.find(slot.key());
                if (index == slotIndex.end() || !slot->is_object()) continue;
                for (auto att = slot->begin(); att != slot->end(); ++att) {
                    if (!att->is_object()) continue;
                    std::string type = read.text(*att, "type");
                    if (!type.empty() && type != "region") continue;
                    RegionAttachment region;
                    // The atlas region is taken from "path", then "name", then the attachment's
                    // own key. The map below is still keyed by the attachment key, because that is
                    // what slots refer to.
                    region.region = read.text(*att, "path");
                    if (region.region.empty()) region.region = read.text(*att, "name");
                    if (region.region.empty()) region.region = att.key();
                    region.x = read.number(*att, "x", 0);
                    region.y = read.number(*att, "y", 0);
                    region.rotation = read.number(*att, "rotation", 0);
                    region.scaleX = read.number(*att, "scaleX", 1);
                    region.scaleY = read.number(*att, "scaleY", 1);
                    region.width = read.number(*att, "width", 0);
                    region.height = read.number(*att, "height", 0);
                    data.attachments[index->second].emplace(att.key(), region);
                }
            }
        }
    }

    if (auto animations = doc.find("animations"); animations != doc.end() && animations->is_object()) {
        for (auto it = animations->begin(); it != animations->end(); ++it) {
            data.animations[it.key()] = static_cast<float>(largestTime(*it));
        }
    }

    // The box: as the file gives it, else around the attachments, else the stand-in's.
    bool haveBox = false;
    if (auto sk = doc.find("skeleton"); sk != doc.end() && sk->is_object()) {
        float w = read.number(*sk, "width", 0), h = read.number(*sk, "height", 0);
        if (w > 0 && h > 0) {
            // A missing x differs from x = 0: a width of 300 without x gives -150, while an x that
            // is present is used as it stands.
            float x = sk->contains("x") ? read.number(*sk, "x", 0) : -w / 2;
            float y = sk->contains("y") ? read.number(*sk, "y", 0) : 0;
            data.box = Rect(x, y, w, h);
            haveBox = true;
        }
    }
    if (!haveBox) {
        // The limits start reversed so that the first corner replaces them all; they are used for
        // the box only if some slot had corners.
        float minX = std::numeric_limits<float>::max(), minY = minX;
        float maxX = std::numeric_limits<float>::lowest(), maxY = maxX;
        for (size_t i = 0; i < data.slots.size(); ++i) {
            Vec2 c[4];
            // Slots that show nothing, or whose attachment was not kept from the skin, add nothing
            // to the box.
            if (data.slots[i].attachment.empty() || !data.slotCorners(i, data.slots[i].attachment, c)) continue;
            for (const Vec2& p : c) {
                minX = std::min(minX, p.x);
                minY = std::min(minY, p.y);
                maxX = std::max(maxX, p.x);
                maxY = std::max(maxY, p.y);
            }
            haveBox = true;
        }
        data.box = haveBox ? Rect(minX, minY, maxX - minX, maxY - minY) : standInSkeletonBox();
    }
    return data;
}

}  // namespace eng
