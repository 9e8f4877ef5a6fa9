// The dress-up level's wardrobe: the category icons on the left, the wheel of
// thumbnails on the right, and what a tap on them puts on or takes off.
#include "engine/actions/actions.h"
#include "engine/media/texture_cache.h"
#include "engine/platform/audio.h"
#include "game/app/character_globals.h"
#include "game/kit/button_wobble.h"
#include "game/kit/create_sprite.h"
#include "game/kit/particle_setup.h"
#include "game/levels/station/ph1_dressup.h"
#include "game/levels/station/station_actions.h"

using namespace dressup;

namespace {

// Opacity doubles as a state flag: the icon of the open category holds 254 and the others 255, a
// difference too small to see but one iconTap tests for. Fading an icon for looks would break that
// test.
constexpr uint8_t kActiveMark = 254;
constexpr uint8_t kIdleMark = 255;
constexpr eng::Color3B kActiveTint{150, 150, 150};
constexpr eng::Color3B kWhite{255, 255, 255};

eng::Sprite* addSprite(eng::Node* parent, const std::string& file, eng::Vec2 at, int z) {
    eng::Sprite* sprite = eng::Sprite::create(file);
    sprite->setPosition(at);
    sprite->setScale(1);
    parent->addChild(sprite, z);
    return sprite;
}

eng::Layer* slidingPanel(float fromX) {
    eng::Layer* layer = eng::Layer::create();
    layer->setPosition(fromX, 0);
    layer->runAction(eng::MoveTo::create(kPanelSlideSeconds, {0, 0}));
    return layer;
}

}  // namespace

// The wheel has to exist before any thumbnails are built, because they are created on it and read
// its rotation.
void Ph1_dressup::buildWardrobe() {
    left_panel_layer = slidingPanel(-kPanelSlideFrom);
    addChild(left_panel_layer, kLeftPanelZ);
    addSprite(left_panel_layer, kLeftPanelPicture, kLeftPanelPlace, 1);
    for (int c = 0; c < kCategories; ++c) {
        category_icons[c] = addSprite(left_panel_layer, kWardrobe[c].icon, kWardrobe[c].iconPlace, 2);
    }
    category_icons[Caps]->setOpacity(kActiveMark);
    category_icons[Caps]->runAction(eng::TintTo::create(kIconTintSeconds, kActiveTint));

    right_panel_layer = slidingPanel(kPanelSlideFrom);
    addChild(right_panel_layer, kRightPanelZ);
    wheel = addSprite(right_panel_layer, kWheelPicture, kWheelPlace, 1);

    createshirtpanl();
    createpantpanl();
    createshosepanl();
    // Each build makes its own category active, so the caps go last: the active category must end
    // up matching the icon marked above.
    createcappanl();
    scheduleOnce(&Ph1_dressup::panal_rotatate_with_object, 0);
}

void Ph1_dressup::createcappanl() { buildThumbnails(Caps); }
void Ph1_dressup::createshirtpanl() { buildThumbnails(Shirts); }
void Ph1_dressup::createpantpanl() { buildThumbnails(Pants); }
void Ph1_dressup::createshosepanl() { buildThumbnails(Shoes); }

// Items count from 1 but are stored from 0, so item 3 sits in slot 2 and at kRingPlaces[2]. That
// leaves 0 free to mean that nothing is worn.
void Ph1_dressup::buildThumbnails(Category category) {
    for (int n = 1; n <= kItems; ++n) {
        eng::Sprite* thumb =
            createSprite(wheel, thumbnailPicture(category, n), kThumbnailBirthPlace.x, kThumbnailBirthPlace.y, 1);
        // A child turns with its parent, so the opposite angle keeps the picture upright on a
        // turned wheel.
        thumb->setRotation(-wheel->getRotation());
        thumb->setScale(1);
        thumbnails[category][n - 1] = thumb;
    }
    for (int n = 1; n <= kItems; ++n) thumbnails[category][n - 1]->setPosition(kRingPlaces[n - 1]);
    makeActive(category);
}

void Ph1_dressup::makeActive(Category category) { active_category = category; }

// arrowTurn counter-turns just the active category, so the thumbnails of another one may lean by
// the time it is opened. This sets them against the wheel's present angle.
void Ph1_dressup::setThumbnailsUpright(Category category) {
    for (eng::Sprite* thumb : thumbnails[category]) thumb->setRotation(-wheel->getRotation());
}

// The wheel turns by -360 while the shown thumbnails turn by 360 over the same time, so they
// circle without tilting. Taps on icons and thumbnails are refused until actionfinished clears
// wheel_busy.
void Ph1_dressup::panal_rotatate_with_object(float) {
    wheel_busy = 1;
    scheduleOnce(&Ph1_dressup::actionfinished, kSpinSeconds);
    wheel->runAction(eng::RotateBy::create(kSpinSeconds, -360));
    for (int n = 0; n < kItems; ++n) {
        // Everything in this slot is hidden first, then the active category's thumbnail is shown
        // again.
        for (int c = 0; c < kCategories; ++c) thumbnails[c][n]->setVisible(false);
        eng::Sprite* shown = thumbnails[active_category][n];
        shown->setVisible(true);
        shown->runAction(eng::RotateBy::create(kSpinSeconds, 360));
    }
}

void Ph1_dressup::actionfinished(float) { wheel_busy = 0; }

void Ph1_dressup::tinteffectremove() {
    for (eng::Sprite* icon : category_icons) icon->runAction(eng::TintTo::create(kIconTintSeconds, kWhite));
}

// With the wheel at 0 and a turn of 30, the wheel goes to 30 and the active thumbnails to -30,
// which keeps them upright.
void Ph1_dressup::arrowTurn(eng::Sprite* arrow, float degrees) {
    eng::AudioEngine::shared().playEffect(kTap);
    arrow->runAction(ButtonWobble());
    const float angle = wheel->getRotation() + degrees;
    wheel->runAction(eng::RotateTo::create(kArrowTurnSeconds, angle));
    for (eng::Sprite* thumb : thumbnails[active_category]) {
        thumb->runAction(eng::RotateTo::create(kArrowTurnSeconds, -angle));
    }
}

void Ph1_dressup::iconTap() {
    // The icons' boxes are in the panel's coordinates, and the panel may still be sliding in, so
    // the touch goes through world space.
    const eng::Vec2 inPanel = left_panel_layer->convertToNodeSpace(convertToWorldSpace(touch_point));
    for (int c = 0; c < kCategories; ++c) {
        eng::Sprite* icon = category_icons[c];
        if (!icon->getBoundingBox().containsPoint(inPanel) || icon->getOpacity() != kIdleMark || wheel_busy != 0) {
            continue;
        }
        for (eng::Sprite* other : category_icons) other->setOpacity(other == icon ? kActiveMark : kIdleMark);
        eng::AudioEngine::shared().playEffect(kTap);
        makeActive(static_cast<Category>(c));
        // The spin that follows is relative: thumbnails that start it upright also end it upright.
        setThumbnailsUpright(active_category);
        panal_rotatate_with_object(0);
        icon->runAction(station::Bounce(kBounceScale, kBounceUpSeconds, kBounceDownSeconds));
        for (eng::Sprite* other : category_icons) {
            other->runAction(eng::TintTo::create(kIconTintSeconds, other == icon ? kActiveTint : kWhite));
        }
        return;
    }
}

void Ph1_dressup::thumbnailTap() {
    const Category category = active_category;
    for (int n = 1; n <= kItems; ++n) {
        eng::Sprite* thumb = thumbnails[category][n - 1];
        if (!thumb->getBoundingBox().containsPoint(wheel_touch) || wheel_busy != 0) continue;
        thumb->runAction(station::Bounce(kBounceScale, kBounceUpSeconds, kBounceDownSeconds));
        // Tapping the item already worn takes it off. Item numbers start at 1, so the 0 of an
        // empty category never matches.
        if (n == selected_item[category]) {
            takeOff(category);
        } else {
            putOn(category, n);
        }
    }
}

void Ph1_dressup::takeOff(Category category) {
    eng::Sprite* garment = garments[category];
    // With a takenOff picture the garment stays visible and changes its texture; without one it is
    // hidden.
    if (kWardrobe[category].takenOff) {
        garment->setTexture(eng::TextureCache::shared().addImage(kWardrobe[category].takenOff));
    } else {
        garment->setVisible(false);
    }
    eng::AudioEngine::shared().playEffect(kTap);
    selected_item[category] = 0;
}

void Ph1_dressup::putOn(Category category, int item) {
    eng::Sprite* garment = garments[category];
    const std::string worn = wornPicture(category, item, character);
    if (category == Caps) {
        // The cap takes the picture's own size.
        garment->setVisible(true);
        garment->runAction(eng::Animate::create(eng::Animation::createWithFiles({worn}, kCapFrameSeconds)));
    } else {
        // This branch does not make the garment visible again, so a category other than Caps needs
        // a takenOff picture in kWardrobe.
        garment->setTexture(eng::TextureCache::shared().addImage(worn));
    }
    selected_item[category] = item;
    particle_dressup->ResetParticle(false, kWardrobe[category].sparkle, 0);
    worn_once[category] = true;
    HappyNormal2();
    correctAppreciationVocal();
}
