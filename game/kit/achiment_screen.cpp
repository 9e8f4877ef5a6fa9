/*
 * Builds two stacked panels at once and lets delays set their order: the medal panel grows during
 * the first second and its stripe turns from 1 to 2.5 s, then the board grows from 2.3 to 3.3 s
 * and sparkles at 4 s. Set-up draws a medal and stores its raised count first, because the board's
 * counts and the sparkle's place depend on that draw. Afterwards the panels run on their own
 * actions, with one timed callback and a per-frame banner check beside them. Shrinking replaces
 * whatever the panels still run.
 */
#include "game/kit/achiment_screen.h"

#include <algorithm>
#include <climits>
#include <cstdio>

#include "engine/actions/actions.h"
#include "engine/base/random.h"
#include "engine/media/label.h"
#include "engine/media/particles.h"
#include "engine/platform/audio.h"
#include "engine/platform/log.h"
#include "engine/platform/settings.h"
#include "game/kit/banner_squeeze.h"

namespace {

const eng::Vec2 kCentre{512, 384};
constexpr float kPanelDrop = 40;

// Medal panel: grows in at once, the stripe turns after it.
constexpr int kMedalPanelZ = 1000000;
constexpr float kMedalPanelGrowSeconds = 1;
constexpr float kMedalPanelScaleX = 1.1f, kMedalPanelScaleY = 1.3f;
constexpr int kCatchAllTag = 1000;
constexpr float kCatchAllScaleY = 1.3f;
constexpr float kStripeWait = 1, kStripeTurnSeconds = 1.5f;
const eng::Vec2 kMedalPosition{510, 390};

// Board: grows in over the medal panel.
constexpr int kBoardZ = 10000000;
// The board starts while the stripe is still turning (1 + 1.5 = 2.5 s) and is full size at 2.3 + 1
// = 3.3 s.
constexpr float kBoardWait = 2.3f, kBoardGrowSeconds = 1;
constexpr float kBoardScaleX = 1, kBoardScaleY = 1.1f;
constexpr int kSparkleZ = 10000;
// Must stay above the 3.3 s at which the board has finished growing, or the sparkle plays on a
// board still moving.
constexpr float kSparkleDelay = 4;
constexpr int kCountLabelZ = 2;
const eng::Vec2 kCountLabelPosition{25, 22};
constexpr float kCountFontSize = 35;

const char* const kCatchAllPicture = "Transaprant_Image.png";
const char* const kStripePicture = "achivent_screen_Stripe.png";
const char* const kMedalPictureFormat = "achivent_screen_Awards (%d).png";
const char* const kShadowPictureFormat = "Awards (%d) Shadow.png";
const char* const kBoardPicture = "Achivement_Ipad-bg.png";
const char* const kBadgePicture = "awardCount.png";
const char* const kCountFont = "debussy";
const char* const kSparkleFile = "toolComplete.plist";
const char* const kSparkleSound = "medals give sparkle.mp3";

// One row per medal: its place on the board (the shadow's too) and its
// badge's place in the medal's own coordinates.
struct BoardPlace {
    eng::Vec2 medal;
    eng::Vec2 badge;
};
// The extra row lets a medal id index the table directly: medal 5 sits at {677, 459}, and its
// shadow and sparkle use the same place.
const BoardPlace kBoard[Achiment_screen::kMedalCount + 1] = {
    {{0, 0}, {0, 0}},  // medals count from 1
    {{467, 640}, {190, 100}}, {{698, 665}, {200, 110}}, {{897, 641}, {185, 110}},
    {{458, 474}, {175, 120}}, {{677, 459}, {200, 120}}, {{902, 480}, {200, 70}},
    {{458, 294}, {190, 100}}, {{694, 295}, {180, 120}}, {{902, 305}, {190, 90}},
};

// A count and not a flag, so that overlapping SetUpFailureForTests objects keep set-up failing
// until the last one is gone.
int failingSetUps = 0;

std::string formatted(const char* format, int value) {
    // snprintf cuts a longer result at 63 characters, so a new format has to stay within that.
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, format, value);
    return buffer;
}

eng::Sprite* addSprite(eng::Node* parent, const std::string& file, eng::Vec2 where, bool visible, int z = 0) {
    eng::Sprite* sprite = eng::Sprite::create(file);
    sprite->setPosition(where);
    sprite->setScale(1);
    sprite->setVisible(visible);
    parent->addChild(sprite, z);
    return sprite;
}

// The panel starts at scale 0 and 40 units lower, so it shows nothing until the caller's grow
// action runs. That action also sets the final scale.
eng::Layer* addPanel(eng::Node* parent, int z) {
    eng::Layer* panel = eng::Layer::create();
    panel->setContentSize({1024, 768});
    parent->addChild(panel, z);
    panel->setScale(0);
    panel->setPositionY(panel->getPositionY() - kPanelDrop);
    return panel;
}

// A stored count that is not a sound count (negative, from a damaged store)
// reads as 0, like one that cannot be read at all.
int readCount(int medal) {
    int count = eng::UserDefaults::shared().getInt(Achiment_screen::counterKey(medal), 0);
    if (count < 0) {
        eng::logf("Achiment_screen: stored count %d of medal %d is not a count, read as 0", count, medal);
        return 0;
    }
    return count;
}

}  // namespace

Achiment_screen::SetUpFailureForTests::SetUpFailureForTests() { ++failingSetUps; }
Achiment_screen::SetUpFailureForTests::~SetUpFailureForTests() { --failingSetUps; }

std::string Achiment_screen::counterKey(int medal) { return formatted(kCounterKeyFormat, medal); }

Achiment_screen* Achiment_screen::create() {
    auto* overlay = eng::make<Achiment_screen>();
    if (!overlay->init()) {
        eng::logLine("Achiment_screen: set-up failed, no medal overlay");
        return nullptr;  // the autorelease pool frees it
    }
    return overlay;
}

Achiment_screen::~Achiment_screen() = default;

bool Achiment_screen::init() {
    // Comes before the draw, so a forced failure leaves the stored counters untouched.
    if (failingSetUps > 0) return false;
    if (!Layer::init()) return false;
    medal_id = 0;
    setTouchEnabled(true);
    // Draws the medal, which buildBoard needs: it reads the counts and uses medal_id to place the
    // sparkle.
    if (!buildMedalPanel()) return false;
    buildBoard();
    scheduleOnce(&Achiment_screen::partical, kSparkleDelay);
    schedule(&Achiment_screen::ScaleMyView);
    // Applies the current squeeze at once and clears the flag, so the scheduled follow-up animates
    // only for a value sent later.
    ScaleMyView_Init();
    return true;
}

bool Achiment_screen::buildMedalPanel() {
    Panel_A = addPanel(this, kMedalPanelZ);
    Panel_A->runAction(
        eng::EaseBackOut::create(eng::ScaleTo::create(kMedalPanelGrowSeconds, kMedalPanelScaleX, kMedalPanelScaleY)));

    // No callback: it is there only to take the touches meant for the level.
    transparent_item = eng::MenuItemImage::create(kCatchAllPicture, kCatchAllPicture);
    transparent_item->setScale(1, kCatchAllScaleY);
    transparent_item->setTag(kCatchAllTag);
    transparent_item->setEnabled(true);
    transparent_menu = eng::Menu::create(transparent_item);
    transparent_menu->setPosition(kCentre);
    Panel_A->addChild(transparent_menu);

    stripe = addSprite(Panel_A, kStripePicture, kCentre, true);
    stripe->runAction(
        eng::Sequence::create({eng::DelayTime::create(kStripeWait), eng::RotateBy::create(kStripeTurnSeconds, 360)}));

    for (int i = 1; i <= kMedalCount; ++i) {
        medal[i] = addSprite(Panel_A, formatted(kMedalPictureFormat, i), kMedalPosition, false);
    }

    // The medal sprites must exist by now, since the draw makes one of them visible.
    check_random();
    // Without a medal there is nothing to show or count.
    return medal_id != 0;
}

void Achiment_screen::buildBoard() {
    Panel_B = addPanel(this, kBoardZ);
    Panel_B->runAction(eng::Sequence::create(
        {eng::DelayTime::create(kBoardWait),
         eng::EaseBackOut::create(eng::ScaleTo::create(kBoardGrowSeconds, kBoardScaleX, kBoardScaleY))}));

    addSprite(Panel_B, kBoardPicture, kCentre, true);
    for (int i = 1; i <= kMedalCount; ++i) {
        shadow[i] = addSprite(Panel_B, formatted(kShadowPictureFormat, i), kBoard[i].medal, true);
        board_medal[i] = addSprite(Panel_B, formatted(kMedalPictureFormat, i), kBoard[i].medal, false);
        // The badge is a child of its medal and moves and scales with it, which is why its place
        // is given in the medal's coordinates.
        badge[i] = addSprite(board_medal[i], kBadgePicture, kBoard[i].badge, false);
        count_label[i] = eng::Label::create("1", kCountFont, kCountFontSize);
        count_label[i]->setPosition(kCountLabelPosition);
        badge[i]->addChild(count_label[i], kCountLabelZ);
    }
    readCounts();

    sparkle = eng::ParticleSystem::create(kSparkleFile);
    sparkle->setPosition(kBoard[medal_id].medal);
    Panel_B->addChild(sparkle, kSparkleZ);
    // Held back until partical restarts it at 4 s.
    sparkle->stopSystem();
}

void Achiment_screen::readCounts() {
    for (int i = 1; i <= kMedalCount; ++i) {
        counts[i] = readCount(i);
        if (counts[i] > 0) board_medal[i]->setVisible(true);
        // A single win shows the medal without a badge. With a count of 3 both appear and the
        // label reads "3"; with 0 only the shadow is left.
        if (counts[i] > 1) {
            badge[i]->setVisible(true);
            count_label[i]->setString(std::to_string(counts[i]));
        }
    }
}

int Achiment_screen::getRandom() {
    // Without this exit the loop below would never end once all nine are drawn.
    if (drawn.size() >= static_cast<size_t>(kMedalCount)) return 0;
    int r;
    do {
        // The remainder gives 0 to 8 and the 1 shifts it to a medal id: 20 % 9 + 1 = 3. An id
        // already in drawn is thrown again.
        r = eng::Random::shared().rand() % kMedalCount + 1;
    } while (std::find(drawn.begin(), drawn.end(), r) != drawn.end());
    drawn.push_back(r);
    return r;
}

void Achiment_screen::check_random() {
    int id = getRandom();
    if (id == 0) return;
    medal[id]->setVisible(true);
    medal_id = id;
    // Counted and flushed before the board reads the counts, so the board
    // already shows this medal.
    int count = readCount(id);
    // A count at the int's limit stays there instead of overflowing.
    if (count < INT_MAX) ++count;
    eng::UserDefaults& store = eng::UserDefaults::shared();
    store.setInt(counterKey(id), count);
    // A failed save is only logged; the medal is still shown and set-up goes on.
    if (!store.flush()) eng::logf("Achiment_screen: count of medal %d not saved", id);
}

void Achiment_screen::partical(float) {
    sparkle->resetSystem();
    eng::AudioEngine::shared().playEffect(kSparkleSound, false);
}

void Achiment_screen::ScaleMyView(float) { followBannerSqueeze(this); }

void Achiment_screen::ScaleMyView_Init() { squeezeForBannerNow(this); }

void Achiment_screen::shrinkPanels() {
    for (eng::Layer* panel : {Panel_A, Panel_B}) {
        if (!panel) continue;
        // A grow still pending would bring the panel back after the shrink.
        panel->stopAllActions();
        // Scales from whatever size the panel has reached, so shrinking may begin in the middle of
        // a grow.
        panel->runAction(eng::EaseBackIn::create(eng::ScaleTo::create(kShrinkSeconds, 0)));
    }
}

void Achiment_screen::touchesBegan(const eng::TouchSet& touches) {
    if (!touches.empty()) touch_point = convertToNodeSpace(touches[0]->location);
}

void Achiment_screen::touchesMoved(const eng::TouchSet& touches) {
    if (!touches.empty()) touch_point = convertToNodeSpace(touches[0]->location);
}

void Achiment_screen::touchesEnded(const eng::TouchSet& touches) {
    if (!touches.empty()) touch_point = convertToNodeSpace(touches[0]->location);
}
