/*
 * Loads a skeleton and its atlas into a node, plays its animations as timed track entries and
 * draws its slots in the setup pose. The create method settles the box, the slots and the atlas;
 * after that, update only moves the tracks and reports finished passes, while draw reads the slots
 * and never the tracks. When the skeleton cannot be used, data_ stays empty and the animation
 * methods turn requests down; without a complete atlas too, a plain box is drawn.
 */
#include "engine/media/skeleton.h"

#include <algorithm>
#include <cmath>

#include "engine/director/director.h"
#include "engine/platform/files.h"
#include "engine/platform/log.h"

namespace eng {

namespace {

// Slot colours can be set to any float, so they are clamped here before the cast, which would
// otherwise wrap.
uint8_t toByte(float v) { return static_cast<uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); }

// A point of the parallelogram c[0..3] (lower left, lower right, upper right, upper left) at (u, v) in 0..1.
Vec2 within(const Vec2 c[4], float u, float v) { return c[0] + (c[1] - c[0]) * u + (c[3] - c[0]) * v; }

// A colour the stand-in box draws in, so that it shows on any background.
constexpr Color3B kStandInBox{150, 190, 230};

}  // namespace

SkeletonNode::SkeletonNode() = default;
SkeletonNode::~SkeletonNode() = default;

SkeletonNode* SkeletonNode::create(const std::string& jsonFile, const std::string& atlasFile, float scale) {
    auto* node = make<SkeletonNode>();
    node->jsonFile_ = jsonFile;
    node->scale_ = scale;
    FileUtils& files = FileUtils::shared();
    if (auto text = files.readText(jsonFile)) {
        node->data_ = parseSkeletonData(*text, jsonFile);
        if (!node->data_) logf("SkeletonNode: using a stand-in skeleton for %s", jsonFile.c_str());
    } else {
        logf("SkeletonNode: %s not found, using a stand-in skeleton", jsonFile.c_str());
    }
    if (node->data_) {
        node->box_ = node->data_->box;
        // Slots are copied in the order of the data and must keep it: draw uses one index for both
        // lists. The copies hold the changeable colour and attachment, while the parsed data stays
        // as read.
        for (const SkeletonSlotData& s : node->data_->slots)
            node->slots_.push_back({s.name, s.attachment, s.r, s.g, s.b, s.a});
        if (auto text = files.readText(atlasFile)) {
            node->atlas_ = TextureAtlas::parse(*text, atlasFile);
        } else {
            logf("SkeletonNode: atlas %s not found, %s is drawn as its box", atlasFile.c_str(), jsonFile.c_str());
        }
    } else {
        node->box_ = standInSkeletonBox();
    }
    Rect r = node->localContentRect();
    node->setContentSize(r.size);
    node->scheduleUpdate();
    return node;
}

Rect SkeletonNode::localContentRect() const {
    float x0 = box_.minX() * scale_, x1 = box_.maxX() * scale_;
    float y0 = box_.minY() * scale_, y1 = box_.maxY() * scale_;
    // A negative scale swaps the edges, so they are sorted again. A box from -50 to 100 at scale
    // -1 gives edges 50 and -100, hence a left edge of -100 and a width of 150.
    return Rect(std::min(x0, x1), std::min(y0, y1), std::fabs(x1 - x0), std::fabs(y1 - y0));
}

// --- animations ----------------------------------------------------------------

bool SkeletonNode::knows(const std::string& name, const char* request) {
    if (!data_) {
        logf("SkeletonNode: %s is a stand-in without animations; %s '%s' ignored", jsonFile_.c_str(), request,
             name.c_str());
        return false;
    }
    if (!data_->animations.count(name)) {
        logf("SkeletonNode: %s has no animation '%s'; %s ignored", jsonFile_.c_str(), name.c_str(), request);
        return false;
    }
    return true;
}

bool SkeletonNode::setAnimation(int track, const std::string& name, bool loop) {
    if (!knows(name, "setAnimation")) return false;
    // The map's value is the animation's duration, which is all the track is given about it. The
    // frame number comes from the same counter that update passes to advance.
    tracks_.set(track, name, data_->animations.at(name), loop, Director::shared().frameCount());
    return true;
}

bool SkeletonNode::addAnimation(int track, const std::string& name, bool loop, float delay) {
    if (!knows(name, "addAnimation")) return false;
    tracks_.add(track, name, data_->animations.at(name), loop, delay, Director::shared().frameCount());
    return true;
}

void SkeletonNode::clearTracks() { tracks_.clear(); }
void SkeletonNode::clearTrack(int track) { tracks_.clear(track); }

std::string SkeletonNode::currentAnimation(int track) const {
    const SkeletonTracks::Entry* e = tracks_.current(track);
    return e ? e->name : std::string();
}

bool SkeletonNode::hasAnimation(const std::string& name) const { return data_ && data_->animations.count(name) > 0; }

float SkeletonNode::animationDuration(const std::string& name) const {
    if (!data_) return -1;
    auto it = data_->animations.find(name);
    return it == data_->animations.end() ? -1.0f : it->second;
}

std::vector<std::string> SkeletonNode::animationNames() const {
    std::vector<std::string> names;
    if (data_) {
        for (const auto& [name, duration] : data_->animations) names.push_back(name);
    }
    return names;
}

void SkeletonNode::update(float dt) {
    // A negative time scale holds the animations still instead of running them backwards.
    double step = std::max(0.0, static_cast<double>(dt) * timeScale_);
    std::vector<SkeletonTracks::Completion> done = tracks_.advance(step, Director::shared().frameCount());
    if (!completeListener_ || done.empty()) return;
    RefPtr<SkeletonNode> keep(this);  // a listener may remove the node
    // Calls go through a copy, since a listener may set another listener and so destroy the
    // function that is running. The completions are a local list too, so a listener can start or
    // clear animations during the loop.
    CompleteListener listener = completeListener_;
    for (const auto& c : done) listener(c.track, c.name, c.loopCount);
}

// --- slots -----------------------------------------------------------------------

Slot* SkeletonNode::findSlot(const std::string& name) {
    // With duplicate names the first slot wins. The pointer leads into slots_, so changes made
    // through it show in the next draw.
    for (Slot& s : slots_) {
        if (s.name == name) return &s;
    }
    return nullptr;
}

bool SkeletonNode::setSlotAlpha(const std::string& name, float alpha) {
    Slot* s = findSlot(name);
    if (s) s->setAlpha(alpha);
    return s != nullptr;
}

// --- drawing ---------------------------------------------------------------------

bool SkeletonNode::drawsRegions() const { return data_ && atlas_ && atlas_->complete(); }

void SkeletonNode::draw(Renderer& renderer, const Affine& world) {
    if (!drawsRegions()) {
        renderer.drawColorRect(world, localContentRect(),
                               Color4B{static_cast<uint8_t>(kStandInBox.r * color_.r / 255),
                                       static_cast<uint8_t>(kStandInBox.g * color_.g / 255),
                                       static_cast<uint8_t>(kStandInBox.b * color_.b / 255), opacity_});
        return;
    }
    // The skeleton scale applies first and the node's transform second, because slot corners are
    // in unscaled skeleton units.
    Affine toWorld = world * Affine{scale_, 0, 0, scale_, 0, 0};
    vertices_.clear();
    Texture2D* batchTexture = nullptr;
    // Draws the quads gathered so far with the texture they were gathered for, so it must run
    // before batchTexture changes. With nothing gathered, as at the first slot, it draws nothing.
    auto flush = [&]() {
        if (!vertices_.empty())
            renderer.drawQuads(batchTexture, vertices_.data(), vertices_.size() / 4, BlendMode::Alpha);
        vertices_.clear();
    };
    // Slots are drawn in list order so that later ones cover earlier ones; sorting by texture
    // would break that. Textures A, A, B, A therefore take three draw calls.
    for (size_t i = 0; i < slots_.size(); ++i) {
        const Slot& slot = slots_[i];
        if (slot.attachment.empty() || slot.a <= 0) continue;
        const RegionAttachment* attachment = data_->attachmentFor(i, slot.attachment);
        const AtlasRegion* region = attachment ? atlas_->find(attachment->region) : nullptr;
        Vec2 corners[4];
        // The original sizes are divisors below, so a region without them is skipped, as is a slot
        // whose attachment, region or corners cannot be found.
        if (!region || region->origWidth <= 0 || region->origHeight <= 0 ||
            !data_->slotCorners(i, slot.attachment, corners)) {
            continue;
        }
        Texture2D* texture = atlas_->pages()[region->page].texture.get();
        if (texture != batchTexture) {
            flush();
            batchTexture = texture;
        }
        // The packed picture may be trimmed: it covers only part of the attachment's rectangle.
        float u0 = region->offsetX / region->origWidth, u1 = (region->offsetX + region->width) / region->origWidth;
        float v0 = region->offsetY / region->origHeight, v1 = (region->offsetY + region->height) / region->origHeight;
        const Vec2 placed[4] = {within(corners, u0, v0), within(corners, u1, v0), within(corners, u1, v1),
                                within(corners, u0, v1)};
        Vec2 uvs[4];
        atlas_->regionUVs(*region, uvs);
        Color4B colour{toByte(slot.r * color_.r / 255.0f), toByte(slot.g * color_.g / 255.0f),
                       toByte(slot.b * color_.b / 255.0f), toByte(slot.a * opacity_ / 255.0f)};
        // Positions and texture coordinates are paired by index, so both arrays must list their
        // corners in the same order.
        for (int k = 0; k < 4; ++k) vertices_.push_back({toWorld.apply(placed[k]), uvs[k], colour});
    }
    // The loop flushes only on a change of texture, so the last batch is still waiting here.
    flush();
}

}  // namespace eng
