/*
 * Runs the level map from a tap to the next scene. init builds the nodes first and then starts the
 * timers and loops that use them. A tap stores selected_item, plays its feedback and leaves the
 * rest to a delayed open_level, which changes the scene or builds a pop-up. Pop-up buttons work
 * the same way through popup_tag and open_level_training. popup_state tells the back key whether
 * to close a pop-up or to leave for the character selection, and leaving first cancels both
 * delayed openings.
 */
#include "game/app/level_screen.h"

#include <vector>

#include "engine/actions/actions.h"
#include "engine/base/random.h"
#include "engine/director/director.h"
#include "engine/platform/audio.h"
#include "game/app/character_seletion.h"
#include "game/bridge/host_bridge.h"
#include "game/kit/banner_squeeze.h"
#include "game/kit/gx_transition_round_fade.h"
#include "game/kit/particle_setup.h"
#include "game/levels/rescue/ph12_cat_saving.h"
#include "game/levels/rescue/ph12_kite_saving.h"

// Set by init to the newest map's particle layer; code that plays a burst relies on it being set.
ParticleSetup* partical_level = nullptr;
// Counts map visits across all instances, so it must outlive the layer.
int ad = 0;

namespace {

using eng::Vec2;
using level_map::kPictures;
using level_map::kPlaces;

// Above the pop-ups, markers and home button, which all sit at 1000, so bursts are drawn over
// them.
constexpr int kParticleLayerZ = 10000;

constexpr float kBackKeyDelay = 2.0f;
// Measured by a delay action on the backdrop; while it runs, further presses of the back key are
// ignored.
constexpr float kBackKeyLockSeconds = 3.0f;
constexpr float kTouchPauseAfterTap = 1.5f;
// Shorter than kTouchPauseAfterTap, so the place opens at 1.2 s while touches are still off until
// 1.5 s, and a second tap cannot slip in between.
constexpr float kOpenLevelDelay = 1.2f;
constexpr float kBurstDelay = 0.1f;
// A level button of a pop-up opens its level this long after the press,
// a close button closes its pop-up after this.
constexpr float kPopupLevelDelay = 1.0f;
// Just longer than the close button's pulse of 2 x 0.1 = 0.2 s, so the pulse finishes before the
// pop-up vanishes.
constexpr float kPopupCloseDelay = 0.22f;
constexpr float kPopupGrowSeconds = 1.0f;

// Places and pop-up buttons pulse when pressed; close buttons quicker.
constexpr float kPulseScale = 0.85f;
// Down and up take 2 x 0.5 = 1 s, the same as kPopupLevelDelay.
constexpr float kPulseLeg = 0.5f;
constexpr float kClosePulseLeg = 0.1f;

// The front end's press feedback of the home button.
struct ScaleStep {
    float x, y;
};
const ScaleStep kHomePress[] = {{1.1f, 1}, {1, 1.1f}, {1.1f, 1}, {1, 1.1f}, {1, 1}};
// Five steps make 0.5 s, well inside the 1.2 s scene change that starts with the press.
constexpr float kHomePressStep = 0.1f;

constexpr const char* kClickSound = "Other button.mp3";

// Scene changes: by on-screen choice in colour, by the back key without.
constexpr float kButtonLeaveSeconds = 1.2f;
const eng::Color3B kButtonLeaveColour = {150, 250, 94};
constexpr float kBackLeaveSeconds = 1.5f;

// Ends at scale 1 whatever the start, so it suits only nodes that rest at full size.
eng::ActionInterval* mapPulse(float leg) {
    return eng::Sequence::create({eng::ScaleTo::create(leg, kPulseScale), eng::ScaleTo::create(leg, 1, 1)});
}

eng::ActionInterval* homePress() {
    std::vector<eng::FiniteTimeAction*> steps;
    for (const ScaleStep& s : kHomePress) steps.push_back(eng::ScaleTo::create(kHomePressStep, s.x, s.y));
    return eng::Sequence::create(steps);
}

// The box is in the coordinates of the node's parent, so the point must be in this layer's space.
// Visibility is not checked, which lets the hidden hit sprites catch taps. A null node is never
// hit.
bool hits(const eng::Node* node, const Vec2& point) { return node && node->getBoundingBox().containsPoint(point); }

bool isRunningAnAction(const eng::Node* node) { return node && node->numberOfRunningActions() > 0; }

}  // namespace

eng::Scene* level_screen::scene() {
    eng::Scene* scene = eng::Scene::create();
    level_screen* layer = eng::make<level_screen>();
    if (layer->init()) scene->addChild(layer);
    return scene;
}

// If a newer map has already stored its own layer in the global, the parent test leaves that one
// alone.
level_screen::~level_screen() {
    // The particle layer goes with this map; leave no dangling global behind.
    if (partical_level && partical_level->getParent() == this) partical_level = nullptr;
}

// Builds before it schedules: tree_effect and the timed callbacks use the trees, leaves, trucks
// and pictures without checking for null.
bool level_screen::init() {
    if (!eng::Layer::init()) return false;

    partical_level = ParticleSetup::create();
    addChild(partical_level, kParticleLayerZ);

    demoClass::OKUPromotion_ShowHomeScreenPopup(false);
    demoClass::OKUPromotion_ShowMoreButton();

    // The back key stays off until setKeypadEnable runs 2 s later.
    setKeypadEnabled(false);
    setTouchEnabled(true);

    buildPlaces();
    buildTreesAndLeaves();
    home_button = eng::Sprite::create(level_map::kHomeButton.file);
    home_button->setPosition(level_map::kHomeButton.position);
    home_button->setScale(1);
    addChild(home_button, level_map::kHomeButton.z);
    buildTrucks();

    tree_effect();
    eng::Random& random = eng::Random::shared();
    // The interval is drawn once per visit, 1 or 2 s here and 3.2 or 4.2 s for the leaves below.
    schedule(&level_screen::random_house_effect, static_cast<float>(1 + random.rand() % 2));
    schedule(&level_screen::tree_partical_2, 3.2f + static_cast<float>(random.rand() % 2));
    // No interval means every frame; move_trck1 itself returns while a truck is driving.
    schedule(&level_screen::move_trck1);
    schedule(&level_screen::ScaleMyView);
    // Applies the banner squeeze at once, so the map does not wait for the first frame callback to
    // get its size.
    ScaleMyView_Init();
    // A zero delay moves the ad request out of init and into the scheduler's next pass.
    scheduleOnce(&level_screen::full_add_delay, 0);
    scheduleOnce(&level_screen::setKeypadEnable, kBackKeyDelay);
    return true;
}

void level_screen::buildPlaces() {
    backdrop = eng::Sprite::create(level_map::kBackdrop.file);
    backdrop->setPosition(level_map::kBackdrop.position);
    backdrop->setScale(1);
    addChild(backdrop, level_map::kBackdrop.z);

    for (int i = 0; i < kItemCount; ++i) {
        markers[i] = eng::ParticleSystem::create(level_map::kMarkerFile);
        markers[i]->setScale(1);
        addChild(markers[i], level_map::kMarkerZ);
        markers[i]->setPosition(kPlaces[i].marker);
    }
    for (int i = 0; i < kItemCount; ++i) {
        const level_map::Place& place = kPlaces[i];
        item_hit[i] = eng::Sprite::create(level_map::kHitPicture);
        addChild(item_hit[i], level_map::kHitZ);
        // Serves only as a tap area: its scale, rotation and position shape the box that
        // touchesBegan tests.
        item_hit[i]->setVisible(false);
        item_hit[i]->setScale(place.hitScaleX, place.hitScaleY);
        item_hit[i]->setRotation(place.hitRotation);
        item_hit[i]->setPosition(place.hit);
    }
    for (int i = 0; i < kPictureCount; ++i) {
        const level_map::PlacePicture& row = kPictures[i];
        eng::Sprite* picture = eng::Sprite::create(row.file);
        picture->setPosition(row.position);
        picture->setScale(1);
        addChild(picture, row.z);
        if (row.childParticle) {
            eng::ParticleSystem* child = eng::ParticleSystem::create(row.childParticle);
            child->setPosition(row.childAt);
            // As a child, the particle system moves and scales with its picture when that pulses
            // or squashes.
            picture->addChild(child, row.childZ);
        }
        if (row.shake == level_map::ShakeLoop::Machine) machine = picture;
        if (row.shake == level_map::ShakeLoop::Saw) saw = picture;
        startShakeLoop(picture, row.shake);
        // Kept at the row's own index, so kPictures[i] always describes item_pictures[i].
        item_pictures[i] = picture;
    }
}

eng::Sprite* level_screen::mainPicture(int item) const {
    for (int i = 0; i < kPictureCount; ++i) {
        if (kPictures[i].item == item && kPictures[i].main) return item_pictures[i];
    }
    return nullptr;
}

// Returns the layer for the current state, or null when no pop-up is open.
eng::Layer* level_screen::openPopup() const {
    switch (popup_state) {
        case 1:
            return garage_popup;
        case 2:
            return training_popup;
        default:
            return nullptr;
    }
}

eng::MenuItemImage* level_screen::popupButton(int tag) const {
    // Slots beyond the current layout are null, hence the check.
    for (eng::MenuItemImage* item : popup_items) {
        if (item && item->getTag() == tag) return item;
    }
    return nullptr;
}

// --- timed callbacks ------------------------------------------------------------

void level_screen::setKeypadEnable(float) { setKeypadEnabled(true); }

void level_screen::set_touch_true(float) { setTouchEnabled(true); }

void level_screen::full_add_delay(float) {
    // The first map of a run shows no full-screen ad: the count is 0 then, and each later visit
    // finds it above 0.
    if (ad > 0) demoClass::ShowFullScreenAd();
    ++ad;
}

void level_screen::ScaleMyView(float) { followBannerSqueeze(this); }

void level_screen::ScaleMyView_Init() { squeezeForBannerNow(this); }

// Runs 1.2 s after a tap and acts on selected_item as it is at that moment.
void level_screen::open_level(float) {
    demoClass::OKUPromotion_HideMoreButton();
    // Guards the table index below, which is the item number minus one.
    if (selected_item < 1 || selected_item > kItemCount) return;
    const level_map::Place& place = kPlaces[selected_item - 1];
    switch (place.opens) {
        case level_map::Opens::Level:
            changeScene(place.level());
            break;
        case level_map::Opens::KiteOrCat:
            // An even draw between the two levels that share place 10.
            changeScene(eng::Random::shared().rand() % 2 == 1 ? Ph12_Kite_Saving::scene() : Ph12_Cat_Saving::scene());
            break;
        case level_map::Opens::GaragePopup:
            open_rep_wash_layer();
            break;
        case level_map::Opens::TrainingPopup:
            open_traning_layer();
            break;
    }
}

// Settles a pop-up button's press from the pair of selected_item and popup_tag. With item 4, tag
// 6000 changes to the repairing level, while tag 8000 shrinks the garage pop-up and clears
// popup_state.
void level_screen::open_level_training(float) {
    demoClass::OKUPromotion_HideMoreButton();
    const level_map::PopupChoice* choice = level_map::popupChoice(selected_item, popup_tag);
    // A tag that does not belong to the place's pop-up leaves everything as it is.
    if (!choice) return;
    if (choice->level) {
        changeScene(choice->level());
        return;
    }
    closePopup(selected_item == 4 ? garage_popup : training_popup);
    popup_state = 0;
}

void level_screen::changeScene(eng::Scene* next) {
    eng::Director::shared().replaceScene(GxTransitionRoundFade::create(kButtonLeaveSeconds, next, kButtonLeaveColour));
}

// --- pop-ups ---------------------------------------------------------------------

void level_screen::open_rep_wash_layer() {
    garage_popup = buildPopup(level_map::kGaragePopup);
    popup_state = level_map::kGaragePopup.state;
}

void level_screen::open_traning_layer() {
    training_popup = buildPopup(level_map::kTrainingPopup);
    popup_state = level_map::kTrainingPopup.state;
}

// Builds one menu per part, so that touch priority follows the order of the rows. The layer is
// returned already added to the map and growing from nothing; the caller stores it and sets
// popup_state.
eng::Layer* level_screen::buildPopup(const level_map::PopupLayout& layout) {
    eng::Layer* popup = eng::Layer::create();
    popup->setScale(0);
    // The slots are shared by both pop-ups. Without clearing, the five-part garage pop-up would
    // leave the sixth button of an earlier training pop-up findable by popupButton.
    for (eng::MenuItemImage*& item : popup_items) item = nullptr;
    for (eng::Menu*& menu : popup_menus) menu = nullptr;
    // Menus are asked for a touch newest first: the blocker, added first,
    // only gets what the board and the buttons leave.
    for (size_t i = 0; i < layout.count; ++i) {
        const level_map::PopupPart& part = layout.parts[i];
        eng::MenuItemImage* item = nullptr;
        if (part.kind == level_map::PartKind::Blocker) {
            // No callback: the blocker is there to take touches that would otherwise reach the
            // map.
            item = eng::MenuItemImage::create(part.file, part.file);
            item->setScale(level_map::kBlockerScale);
        } else {
            item = eng::MenuItemImage::create(part.file, "", "",
                                              [this](eng::MenuItem* pressed) { button_touched(pressed); });
        }
        item->setTag(part.tag);
        item->setPosition(part.position);
        eng::Menu* menu = eng::Menu::create(item);
        popup->addChild(menu);
        popup_items[i] = item;
        popup_menus[i] = menu;
    }
    addChild(popup, level_map::kPopupZ);
    // The back-out easing overshoots full size slightly before settling at 1.
    popup->runAction(eng::EaseBackOut::create(eng::ScaleTo::create(kPopupGrowSeconds, 1)));
    return popup;
}

// Shrinks the layer to nothing in zero time. It does not touch popup_state, so each caller must
// clear that itself.
void level_screen::closePopup(eng::Layer* popup) {
    if (popup) popup->runAction(eng::EaseBackOut::create(eng::ScaleTo::create(0, 0)));
}

void level_screen::button_touched(eng::MenuItem* item) {
    const int tag = item->getTag();
    // A board answers no press and leaves a choice made just before alone.
    if (!level_map::isLevelTag(tag) && !level_map::isCloseTag(tag)) return;
    // Stored before the running check, so even a press on a button that is still pulsing decides
    // what the pending opening does.
    popup_tag = tag;
    if (isRunningAnAction(item)) return;
    if (level_map::isLevelTag(tag)) {
        partical_level->ResetParticle(false, item->getPosition(), kBurstDelay);
        item->runAction(mapPulse(kPulseLeg));
        // Already pending from another button: it keeps its time and now
        // opens this button's level.
        scheduleOnce(&level_screen::open_level_training, kPopupLevelDelay);
    } else {
        eng::AudioEngine::shared().playEffect(kClickSound);
        item->runAction(mapPulse(kClosePulseLeg));
        scheduleOnce(&level_screen::open_level_training, kPopupCloseDelay);
    }
}

// --- input ----------------------------------------------------------------------

void level_screen::touchesBegan(const eng::TouchSet& touches) {
    if (touches.empty()) return;
    // Only the first touch counts. It is converted to the layer's space because the children's
    // boxes are in that space, also when the banner squeeze has changed the layer.
    touch_point = convertToNodeSpace(touches[0]->location);
    // Tested before the places, so the home button wins where it overlaps one.
    if (hits(home_button, touch_point)) {
        pressHome();
        return;
    }
    // Where two hit boxes overlap, the first place in item order is served
    // and the others are not: one tap, one place, one burst.
    for (int i = 0; i < kItemCount; ++i) {
        if (hits(item_hit[i], touch_point)) {
            // Array slot i belongs to item i + 1.
            tapPlace(i + 1);
            return;
        }
    }
}

void level_screen::touchesMoved(const eng::TouchSet& touches) {
    if (!touches.empty()) touch_point = convertToNodeSpace(touches[0]->location);
}

void level_screen::touchesEnded(const eng::TouchSet& touches) {
    if (!touches.empty()) touch_point = convertToNodeSpace(touches[0]->location);
}

void level_screen::tapPlace(int item) {
    selected_item = item;
    setTouchEnabled(false);
    scheduleOnce(&level_screen::set_touch_true, kTouchPauseAfterTap);
    for (int i = 0; i < kPictureCount; ++i) {
        // Runs on every pulsing picture of the place: both for item 10, but only the wood for item
        // 12, not the saw.
        if (kPictures[i].item == item && kPictures[i].pulses) item_pictures[i]->runAction(mapPulse(kPulseLeg));
    }
    scheduleOnce(&level_screen::open_level, kOpenLevelDelay);
    partical_level->ResetParticle(false, mainPicture(item)->getPosition(), kBurstDelay);
}

void level_screen::pressHome() {
    eng::AudioEngine::shared().playEffect(kClickSound);
    setTouchEnabled(false);
    scheduleOnce(&level_screen::set_touch_true, kTouchPauseAfterTap);
    // The new scene is created inside this call; the press animation then plays on the old map
    // during the transition.
    leaveForCharacterSelection(kButtonLeaveSeconds, true);
    home_button->runAction(homePress());
}

void level_screen::keyBackClicked() {
    if (isRunningAnAction(backdrop)) return;
    // The lock starts before the pop-up is looked at, so it also follows a press that only closes
    // a pop-up: leaving takes a second press at least 3 s later.
    backdrop->runAction(eng::DelayTime::create(kBackKeyLockSeconds));
    if (popup_state == 1 || popup_state == 2) {
        eng::Layer* popup = openPopup();
        // The key does nothing while the pop-up is still growing.
        if (isRunningAnAction(popup)) return;
        popup_state = 0;
        closePopup(popup);
        return;
    }
    // Silences effects still playing on the map before the change of scene.
    eng::AudioEngine::shared().stopAllEffects();
    leaveForCharacterSelection(kBackLeaveSeconds, false);
}

void level_screen::leaveForCharacterSelection(float seconds, bool coloured) {
    // A level or pop-up opening still pending from a tap would make a second
    // scene (with its ad request) in the middle of this change: the way back wins.
    unschedule(&level_screen::open_level);
    unschedule(&level_screen::open_level_training);
    // Made only after the pending openings are cancelled. The home button passes true for the
    // coloured fade, the back key false for the plain one.
    eng::Scene* selection = character_seletion::scene();
    eng::Director::shared().replaceScene(coloured
                                             ? GxTransitionRoundFade::create(seconds, selection, kButtonLeaveColour)
                                             : GxTransitionRoundFade::create(seconds, selection));
}
