#pragma once
// Skeleton files: JSON read with nlohmann-json. What the engine reads of them
// (everything else in a file is ignored, so richer files load too):
//
//   {
//     "skeleton": {"x": -150, "y": 0, "width": 300, "height": 500},
//         optional: the setup-pose box in skeleton units, y up, the origin at
//         the feet; without x and y the box is centred over the origin. When
//         it is missing the box is the union of the region attachments.
//     "bones": [{"name": "root"},
//               {"name": "body", "parent": "root", "x": 0, "y": 120,
//                "rotation": 0, "scaleX": 1, "scaleY": 1}],
//         parents before their children; rotation in degrees, anticlockwise.
//     "slots": [{"name": "body", "bone": "body", "attachment": "body",
//                "color": "ffffffff"}],
//         in drawing order; colour as RRGGBBAA hex (optional).
//     "skins": {"default": {"body": {"body": {"name": "body", "x": 0, "y": 0,
//                "width": 120, "height": 240, "rotation": 0,
//                "scaleX": 1, "scaleY": 1}}}},
//         skin -> slot -> attachment name -> attachment. "name" (or "path")
//         is the atlas region, by default the attachment name; the rectangle
//         is centred on (x, y) in the bone's space. Only region attachments
//         ("type" absent or "region") are drawn and measured. The skins may
//         also be a list [{"name": "default", "attachments": {...}}]. The
//         skin "default" is used, else the first.
//     "animations": {"idle": {"bones": {"body": {"rotate": [
//                {"time": 0, "angle": 0}, {"time": 1.5, "angle": 5}]}}}}
//         an animation's duration is the largest "time" anywhere inside it;
//         its timelines are not played (the setup pose is drawn).
//   }
//
// The stand-in asset pack writes its skeletons in this form: one root bone,
// one slot per picture, the box of the character, and an animation for every
// name the game asks for, each with one timeline whose last key sets its length.
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "engine/base/geometry.h"

namespace eng {

struct SkeletonBone {
    std::string name;
    int parent = -1;
    float x = 0, y = 0, rotation = 0, scaleX = 1, scaleY = 1;
    Affine world;  // setup pose, skeleton units
};

struct SkeletonSlotData {
    std::string name;
    int bone = 0;
    std::string attachment;  // empty: nothing shown in the setup pose
    float r = 1, g = 1, b = 1, a = 1;
};

struct RegionAttachment {
    std::string region;  // atlas region name
    float x = 0, y = 0, rotation = 0, scaleX = 1, scaleY = 1, width = 0, height = 0;
    // The rectangle's corners in the bone's space: lower left, lower right, upper right, upper left.
    void corners(Vec2 out[4]) const;
};

struct SkeletonData {
    std::vector<SkeletonBone> bones;
    std::vector<SkeletonSlotData> slots;
    // slot index -> attachment name -> region attachment
    std::vector<std::map<std::string, RegionAttachment>> attachments;
    std::map<std::string, float> animations;  // name -> duration (seconds)
    Rect box;                                 // setup pose, skeleton units

    const RegionAttachment* attachmentFor(size_t slot, const std::string& name) const;
    // The setup-pose corners of a slot's attachment in skeleton units.
    bool slotCorners(size_t slot, const std::string& attachment, Vec2 out[4]) const;
};

// nullopt (logged with `sourceName`) when the text is not a skeleton document.
std::optional<SkeletonData> parseSkeletonData(const std::string& jsonText, const std::string& sourceName);

// The box of a skeleton with no file: 300 wide and 500 high, standing on the origin.
Rect standInSkeletonBox();

}  // namespace eng
