// The decorating level's stickers: placing, picking, the two-finger start,
// the crosses that delete them and the delete button.
#include <cmath>

#include "engine/actions/actions.h"
#include "engine/platform/audio.h"
#include "engine/platform/log.h"
#include "game/levels/station/ph4_paint_view.h"
#include "game/levels/station/station_actions.h"

using namespace paint;

// Tag 0 stands for no sticker held; real tags start at 1. The parent check drops a sticker that
// has left the level, while one parked by its cross is still found.
eng::Sprite* ph4_paint_view::stickerWithTag(int tag) const {
    if (tag == 0) return nullptr;
    auto it = stickers_.find(tag);
    if (it == stickers_.end() || it->second->getParent() != this) return nullptr;
    return it->second;
}

// Adds a sticker with its hidden cross, ends a running delete mode and brings in the delete
// button.
void ph4_paint_view::placeSticker(int n) {
    is_sticker_move = true;
    stickers_placed = true;
    eng::Sprite* sticker = eng::Sprite::create(format1(kStickerFormat, n));
    sticker->setPosition(kStickerPlace);
    sticker->setScale(1);
    sticker->setRotation(0);
    const int tag = sticker_tag_counter;
    // The z order follows the tag, so a newer sticker lies above the older ones: the first gets
    // tag 1 and z 2, the second tag 3 and z 4.
    addChild(sticker, tag + 1, tag);
    stickers_[tag] = sticker;
    // Tags are never handed out twice, even after all stickers are removed, so an old tag cannot
    // point to a new sticker.
    sticker_tag_counter += 2;
    ++sticker_count;
    schedule(&ph4_paint_view::scheduleRemove);

    const eng::Size size = sticker->getContentSize();
    // As a child of the sticker, the cross moves, turns and scales along with it.
    eng::Sprite* cross = eng::Sprite::create(kCross);
    cross->setPosition(size.width - kCrossFromRight, size.height - kCrossFromTop);
    cross->setScale(kCrossScale);
    cross->setVisible(false);
    sticker->addChild(cross, kCrossZ, kCrossTag);

    // The new cross is hidden, so the others are hidden too and all stickers agree again.
    if (delete_mode == 2) {
        delete_mode = 1;
        HideCloseButton();
    }
    // Grows the button from scale 0 for the first sticker or after a clearing; at scale 1 already,
    // it ends where it was.
    delete_button->runAction(eng::Sequence::create({
        eng::DelayTime::create(kDeleteButtonDelay),
        eng::EaseBackOut::create(eng::ScaleTo::create(kDeleteButtonGrow, 1)),
    }));
}

void ph4_paint_view::removeAllStickers() {
    eng::AudioEngine& audio = eng::AudioEngine::shared();
    audio.playEffect(kPopUpTap);
    audio.playEffect(kTap);
    for (auto& [tag, sticker] : stickers_) {
        if (sticker->getParent() == this) removeChild(sticker);
    }
    // Emptied after the loop, since erasing inside it would break the iteration, and because the
    // map must not keep pointers to removed sprites.
    stickers_.clear();
    sticker_count = 0;
    // Back to 0 so that the next placeSticker can let the button grow again.
    delete_button->setScale(0);
    // The sticker a finger held is gone with the others.
    releaseHold();
}

void ph4_paint_view::ShowCloseButton() {
    for (auto& [tag, sticker] : stickers_) {
        if (eng::Node* cross = sticker->getChildByTag(kCrossTag)) cross->setVisible(true);
    }
}

void ph4_paint_view::HideCloseButton() {
    for (auto& [tag, sticker] : stickers_) {
        if (eng::Node* cross = sticker->getChildByTag(kCrossTag)) cross->setVisible(false);
    }
}

void ph4_paint_view::changeDeleteBtn(float) { delete_mode = 2; }

// Keeps the delete button in step with sticker_count, which drops when a cross is tapped and is
// zeroed by a clearing.
void ph4_paint_view::scheduleRemove(float) {
    if (sticker_count > 0) {
        delete_button->setVisible(true);
        return;
    }
    delete_button->setVisible(false);
    delete_button->runAction(eng::Sequence::create({
        eng::DelayTime::create(0),
        eng::EaseBackOut::create(eng::ScaleTo::create(kDeleteButtonShrink, 0)),
    }));
}

// Deletes at most one sticker per touch. It must run before deleteMode, which hides the crosses,
// as a hidden cross is not accepted here.
bool ph4_paint_view::crossDeletion() {
    const eng::Vec2 world = convertToWorldSpace(touch_point);
    for (auto& [tag, sticker] : stickers_) {
        if (tag > sticker_tag_counter || sticker->getParent() != this) continue;
        eng::Node* cross = sticker->getChildByTag(kCrossTag);
        if (!cross || !cross->isVisible()) continue;
        // The cross's box is in its sticker's space, so converting the touch there also works for
        // a turned or resized sticker.
        if (!cross->getBoundingBox().containsPoint(sticker->convertToNodeSpace(world))) continue;
        eng::AudioEngine::shared().playEffect(kOtherButton);
        if (sticker_count > 0) --sticker_count;
        // The sticker is moved away, not removed, so its map entry and its parent stay as they
        // were.
        sticker->setPosition(kStickerParked);
        // Otherwise a finger still down would go on holding the parked sticker.
        if (tag == selected_sticker) releaseHold();
        return true;
    }
    return false;
}

void ph4_paint_view::twoFingerStart(eng::Vec2 aWorld, eng::Vec2 bWorld) {
    eng::Sprite* sticker = heldSticker();
    if (!sticker) return;
    gesture_mode = 2;
    // In the layer's own space, like touch_point: a squeezed banner layer keeps
    // the sticker between the fingers.
    const eng::Vec2 a = inLayer(aWorld), b = inLayer(bWorld);
    // The sticker jumps to the midpoint of the fingers and takes the angle of the line between
    // them. Fingers at (0, 0) and (100, 100) put it at (50, 50) with a rotation of about -45
    // degrees.
    sticker->setPosition((a + b) * 0.5f);
    sticker->setRotation(-(std::atan2(b.y - a.y, b.x - a.x) * 180 / 3.14f));
}

bool ph4_paint_view::pickSticker(int finger) {
    // Walks from the highest tag down, so where stickers overlap the one placed last is picked.
    for (auto it = stickers_.rbegin(); it != stickers_.rend(); ++it) {
        const int tag = it->first;
        eng::Sprite* sticker = it->second;
        if (tag > sticker_tag_counter || sticker->getParent() != this) continue;
        if (!sticker->getBoundingBox().containsPoint(touch_point)) continue;
        selected_sticker = tag;
        holding_finger_ = finger;
        // Stored in world space, unlike touch_point, which is in the level's space.
        holding_point_ = convertToWorldSpace(touch_point);
        return true;
    }
    return false;
}

void ph4_paint_view::deleteMode() {
    // Each call first leaves delete mode. A tap elsewhere therefore ends it, while a tap on the
    // button goes on to show the crosses again.
    if (delete_mode == 2) {
        delete_mode = 1;
        HideCloseButton();
    }
    const bool onButton = delete_button->getBoundingBox().containsPoint(touch_point) && !palette_open;
    if (onButton && delete_button->isVisible() && delete_mode == 1) {
        ShowCloseButton();
        delete_mode = 2;
        scheduleOnce(&ph4_paint_view::changeDeleteBtn, kDeleteModeAfter);
    }
    if (onButton) {
        bool anySticker = false;
        for (auto& [tag, sticker] : stickers_) anySticker = anySticker || sticker->getParent() == this;
        if (anySticker) delete_button->setVisible(true);
        // A scale below 1 turns the bounce into a dip: down to 0.9 in 0.2 s and back in 0.1 s.
        delete_button->runAction(station::Bounce(0.9f, 0.2f, 0.1f));
        eng::AudioEngine::shared().playEffect(kOtherButton);
    }
}
