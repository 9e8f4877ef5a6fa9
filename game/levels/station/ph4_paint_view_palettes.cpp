// The decorating level's four palettes: built parked above the screen, slid
// down by their category button, and what a choice in each does to the truck.
#include "engine/actions/actions.h"
#include "engine/media/particles.h"
#include "engine/media/texture_cache.h"
#include "engine/platform/audio.h"
#include "game/kit/gx_actions.h"
#include "game/kit/particle_setup.h"
#include "game/kit/setting_panal.h"
#include "game/levels/station/ph4_paint_view.h"
#include "game/levels/station/station_actions.h"

using namespace paint;

namespace {
// Only the texture and sticker rows have 11 thumbnails, so for colours and tyres this number is
// never reached.
constexpr int kClearingThumbnail = 11;
// The delay starts together with the 1 s slide, so the voice begins about 0.4 s after the palette
// has come down.
constexpr float kColourVoiceDelay = 1.4f, kColourVoiceSeconds = 1.75f;
}  // namespace

void ph4_paint_view::fun_car_color() { buildPalette(Colour); }
void ph4_paint_view::fun_car_sticker() { buildPalette(Sticker); }
void ph4_paint_view::fun_car_texture() { buildPalette(Texture); }
void ph4_paint_view::fun_car_tyre() { buildPalette(Tyre); }

// Call it once for each category: the thumbnails are appended, so a second call would leave the
// old ones in front, and taps would be tested against them.
void ph4_paint_view::buildPalette(PaintCategory c) {
    const PaletteRow& row = kPalettes[c];
    eng::Layer* layer = eng::Layer::create();
    layer->setPosition(row.layerStart);
    addChild(layer, row.layerZ);
    palette_layer[c] = layer;

    // The sprites are children of the palette layer, so their boxes are in its space and a touch
    // has to be converted before it is tested.
    auto add = [layer](const std::string& file, eng::Vec2 at) {
        eng::Sprite* sprite = eng::Sprite::create(file);
        sprite->setPosition(at);
        sprite->setScale(1);
        layer->addChild(sprite);
        return sprite;
    };
    add(kPalettePanel, kPalettePanelPlace);
    palette_close[c] = add(kPaletteClose, kPaletteClosePlace);
    // Pushed in number order, which lets the tap code turn index i back into thumbnail i + 1.
    for (int n = 1; n <= row.count; ++n) palette_thumbs[c].push_back(add(thumbnailPicture(c, n), row.places[n - 1]));
}

bool ph4_paint_view::categoryButtons() {
    // State 1 means that no palette is open. openPalette sets 2 and closePalette sets 1 again, so
    // a second palette cannot be opened over the first.
    if (category_state != 1) return false;
    for (PaintCategory c : kBuildOrder) {
        if (category_enabled[c] && category_buttons[c]->getBoundingBox().containsPoint(touch_point)) {
            openPalette(c);
            return true;
        }
    }
    return false;
}

// Puts the level into its palette state and starts the slide. closePalette undoes the same flags,
// so a flag added here needs its counterpart there.
void ph4_paint_view::openPalette(PaintCategory c) {
    palette_marker[c] = 1;
    palette_open = true;
    category_state = 2;
    is_sticker_move = false;
    setting_panel->hideSettingPanal();
    hide_button();
    eng::AudioEngine::shared().playEffect(kTap);
    // Touches stay off while the palette moves, as its thumbnails are not yet at their final
    // places; touch_true is called when the slide ends.
    setTouchEnabled(false);
    // Leaves just the opened category enabled. openPaletteTaps asks for this flag as well as the
    // marker.
    for (int other = 0; other < kCategories; ++other) category_enabled[other] = other == c;
    if (c == Colour && colour_voice_pending) {
        // Cleared at the first opening, so the voice is not repeated when the colours are opened
        // again.
        colour_voice_pending = false;
        runAction(eng::Sequence::create(
            {eng::DelayTime::create(kColourVoiceDelay), GxSoundAction::create(kColourVoice, kColourVoiceSeconds)}));
    }
    palette_layer[c]->runAction(eng::Sequence::create({
        eng::MoveTo::create(kPaletteSlideSeconds, {0, 0}),
        eng::CallFunc::create([this] { touch_true(); }),
    }));
    dim_overlay->setVisible(true);
}

// Handles a tap inside the open palette. It returns true only for the clearing thumbnail; a choice
// or the close button is acted on but still returns false.
bool ph4_paint_view::openPaletteTaps() {
    for (PaintCategory c : kPaletteOrder) {
        // Only the open palette answers: a parked one would at its thumbnails' places.
        if (palette_marker[c] != 1 || !category_enabled[c]) continue;
        // touch_point is in the level's space, so it goes through world space into the space of
        // the layer, which keeps the test right wherever the layer stands.
        const eng::Vec2 p = palette_layer[c]->convertToNodeSpace(convertToWorldSpace(touch_point));
        for (size_t i = 0; i < palette_thumbs[c].size(); ++i) {
            eng::Sprite* thumb = palette_thumbs[c][i];
            if (!thumb->getBoundingBox().containsPoint(p)) continue;
            const int n = static_cast<int>(i) + 1;
            if (n == kClearingThumbnail) {
                setTouchEnabled(false);
                if (c == Texture) {
                    eng::AudioEngine::shared().playEffect(kPopUpTap);
                    bounceThenClose(thumb, c);
                    // The overlay keeps its last picture and is just hidden; the next texture
                    // choice shows it again. Clearing does not mark the category as used.
                    texture_overlay->setVisible(false);
                } else if (stickers_placed) {
                    removeAllStickers();
                    bounceThenClose(thumb, c);
                } else {
                    // With no sticker placed yet there is nothing to clear, so the palette closes
                    // without a bounce. The zero delay leaves the closing to the action instead of
                    // doing it inside the touch handling.
                    runAction(eng::Sequence::create(
                        {eng::DelayTime::create(0), eng::CallFunc::create([this, c] { closePalette(c); })}));
                }
                return true;
            }
            choose(c, n);
        }
        if (palette_close[c]->getBoundingBox().containsPoint(p)) {
            eng::AudioEngine::shared().playEffect(kOtherButton);
            setTouchEnabled(false);
            bounceThenClose(palette_close[c], c);
        }
    }
    return false;
}

// Callers switch touches off first, otherwise a second tap during the 0.4 s bounce would queue
// another close. The bounce ends at scale 1, the scale that buildPalette gave the sprite.
void ph4_paint_view::bounceThenClose(eng::Sprite* tapped, PaintCategory c) {
    tapped->runAction(eng::Sequence::create({
        station::Bounce(kChoiceBounce, kChoiceBounceHalf, kChoiceBounceHalf),
        eng::CallFunc::create([this, c] { closePalette(c); }),
    }));
}

// n is a thumbnail number from 1 to 10; the clearing thumbnail is dealt with before this is
// called. The truck changes at once, while the burst, the sound and the praise wait until the
// palette is leaving.
void ph4_paint_view::choose(PaintCategory c, int n) {
    // categories_used counts different categories, not choices: two colours and one tyre make 2.
    if (!category_used[c]) {
        category_used[c] = true;
        ++categories_used;
    }
    eng::AudioEngine::shared().playEffect(kPopUpTap);
    setTouchEnabled(false);
    bounceThenClose(palette_thumbs[c][n - 1], c);

    eng::Vec2 burst;
    eng::TextureCache& textures = eng::TextureCache::shared();
    switch (c) {
        case Colour:
            body_colour->setTexture(textures.addImage(format1(kBodyColourFormat, n)));
            burst = kBodyColour.place;
            break;
        case Texture:
            // The overlay may have been hidden by the clearing thumbnail.
            texture_overlay->setVisible(true);
            texture_overlay->setOpacity(kTextureOpacity);
            texture_overlay->setTexture(textures.addImage(format1(kTextureFormat, n)));
            burst = kTextureOverlay.place;
            break;
        case Sticker:
            placeSticker(n);
            burst = kStickerPlace;
            break;
        case Tyre:
            left_tyre->setTexture(textures.addImage(format1(kLeftTyreFormat, n)));
            right_tyre->setTexture(textures.addImage(format1(kRightTyreFormat, n)));
            burst = kLeftTyre.place;
            // The shared burst below serves the left tyre, so the right one gets a particle system
            // of its own.
            scheduleOnce(&ph4_paint_view::partical_left_side, kTyreSecondBurst);
            break;
    }
    partical_layer->ResetParticle1(false, burst, kBurstDelay);
    runAction(eng::Sequence::create({eng::DelayTime::create(kChoiceSoundDelay),
                                     GxSoundAction::create(kPalettes[c].choiceSound, kChoiceSoundSeconds)}));
    scheduleOnce(&ph4_paint_view::praiseLater, kPraiseDelay);
}

// Despite its name, this bursts at the right tyre.
void ph4_paint_view::partical_left_side(float) {
    // An earlier burst stays in the level.
    right_tyre_burst = eng::ParticleSystem::create(kBurstFile);
    // Without a particle system the burst is left out and the choice still stands.
    if (!right_tyre_burst) return;
    right_tyre_burst->setPosition(kRightTyre.place);
    right_tyre_burst->setScale(1);
    addChild(right_tyre_burst);
    right_tyre_burst->resetSystem();
}

// Releases the palette state before the slide starts, but does not switch touches off itself. It
// relies on the tap handlers having done so, and touch_true follows once the layer is parked.
void ph4_paint_view::closePalette(PaintCategory c) {
    is_sticker_move = true;
    category_enabled.fill(true);
    palette_open = false;
    category_state = 1;
    palette_marker[c] = 0;
    dim_overlay->setVisible(false);
    palette_layer[c]->runAction(eng::Sequence::create({
        eng::MoveTo::create(kPaletteSlideSeconds, kPaletteParked),
        eng::CallFunc::create([this] { touch_true(); }),
    }));
    setting_panel->showSettingPanal();
    show_button();
}

void ph4_paint_view::color_layer_moveupside() { closePalette(Colour); }
void ph4_paint_view::texture_layer_moveupside() { closePalette(Texture); }
void ph4_paint_view::sticker_layer_moveupside() { closePalette(Sticker); }
void ph4_paint_view::tyre_layer_moveupside() { closePalette(Tyre); }
