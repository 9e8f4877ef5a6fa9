#pragma once
// Skeleton nodes: a character from a skeleton file (see skeleton_data.h) and
// a text atlas (see texture_atlas.h). The node's origin is the skeleton's
// origin, at the character's feet; its content rectangle is the setup-pose box
// times the skeleton scale, so the bounding box and hit tests follow the
// character and children sit relative to the feet. Animations come by name
// from the file and advance on the engine's clock (see skeleton_tracks.h);
// the setup pose is what is drawn.
//
// A missing or broken skeleton file gives a stand-in: a box 300 wide and 500
// high standing on the origin (times the scale), no slots and no animations.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/media/skeleton_data.h"
#include "engine/media/skeleton_tracks.h"
#include "engine/media/texture_atlas.h"
#include "engine/nodes/node.h"
#include "engine/render/renderer.h"

namespace eng {

struct Slot {
    std::string name;
    std::string attachment;  // empty: shows nothing
    float r = 1, g = 1, b = 1, a = 1;
    void setAlpha(float alpha) { a = alpha; }
    void setColor(float red, float green, float blue) {
        r = red;
        g = green;
        b = blue;
    }
};

class SkeletonNode : public Node {
public:
    using CompleteListener = std::function<void(int track, const std::string& name, int loopCount)>;

    SkeletonNode();
    ~SkeletonNode() override;
    // Never null; see the stand-in above.
    static SkeletonNode* create(const std::string& jsonFile, const std::string& atlasFile, float scale = 1);

    // --- animations ------------------------------------------------------------
    // An unknown name is logged and ignored: the track keeps what it had.
    bool setAnimation(int track, const std::string& name, bool loop);
    bool addAnimation(int track, const std::string& name, bool loop, float delay = 0);
    void clearTracks();
    void clearTrack(int track);
    // Empty when the track plays nothing.
    std::string currentAnimation(int track) const;
    const SkeletonTracks::Entry* currentEntry(int track) const { return tracks_.current(track); }
    size_t queuedAnimations(int track) const { return tracks_.queued(track); }
    bool hasAnimation(const std::string& name) const;
    // Seconds; negative for an unknown name.
    float animationDuration(const std::string& name) const;
    std::vector<std::string> animationNames() const;

    void setTimeScale(float s) { timeScale_ = s; }
    float timeScale() const { return timeScale_; }
    float getTimeScale() const { return timeScale_; }
    // Blending between animations is not played; kept so callers can state it.
    void setMix(const std::string& from, const std::string& to, float duration) {}
    void setDefaultMix(float duration) {}
    // Called when an entry finishes a pass (a one-shot its only one).
    void setCompleteListener(CompleteListener listener) { completeListener_ = std::move(listener); }

    // --- slots -----------------------------------------------------------------
    // Null when the skeleton has no slot of that name.
    Slot* findSlot(const std::string& name);
    bool setSlotAlpha(const std::string& name, float alpha);
    const std::vector<Slot>& slots() const { return slots_; }

    // --- shape -----------------------------------------------------------------
    bool isStandIn() const { return !data_; }
    // Whether the atlas and all its pictures were found (the regions are drawn).
    bool drawsRegions() const;
    float skeletonScale() const { return scale_; }
    // The setup-pose box in skeleton units.
    Rect setupPoseBox() const { return box_; }
    Rect localContentRect() const override;

    void update(float dt) override;
    void draw(Renderer& renderer, const Affine& world) override;

private:
    bool knows(const std::string& name, const char* request);

    std::string jsonFile_;
    std::optional<SkeletonData> data_;
    std::optional<TextureAtlas> atlas_;
    std::vector<Slot> slots_;
    float scale_ = 1;
    Rect box_;
    SkeletonTracks tracks_;
    float timeScale_ = 1;
    CompleteListener completeListener_;
    std::vector<QuadVertex> vertices_;  // reused between frames
};

}  // namespace eng
