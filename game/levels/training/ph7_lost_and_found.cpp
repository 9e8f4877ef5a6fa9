/*
 * Builds the storeroom and runs the drag of one tool at a time, from the touch to the hand-over or
 * the way back home. The touch overrides pass a single finger on to TimedGame; a touch that begins
 * moves a small probe sprite under the finger and picks by pixel overlap, and each move tests the
 * held tool against the visitor's cloud. A drop is therefore decided while the finger moves, and a
 * release only sends the tool home. The flags dragging and visitor_waiting tie the steps together:
 * both must be set for a drop, and each way out of a drag clears dragging and shows the buttons
 * again.
 */
#include "game/levels/training/ph7_lost_and_found.h"

#include "engine/actions/actions.h"
#include "engine/base/random.h"
#include "engine/platform/audio.h"
#include "game/bridge/host_bridge.h"
#include "game/kit/gx_actions.h"
#include "game/kit/hint_animation.h"
#include "game/kit/particle_setup.h"
#include "game/kit/setting_panal.h"
#include "game/levels/road/sprite_overlap.h"

using namespace lost;

// --- creation --------------------------------------------------------------------------

bool ph7_lost_and_found::init() {
    // Nothing below may run when the base fails to open; closeTimedGame comes last, once the room
    // and its timers are in place.
    if (!openTimedGame(kTable)) return false;
    visit_count = 0;
    hint = HintAnimation::create();
    addChild(hint, kHintZ);
    demoClass::OKUPromotion_HideMoreButton();
    buildRoom();
    armCountdown();
    scheduleOnce(&ph7_lost_and_found::starttouch, kStartTouchAfter);
    closeTimedGame();
    return true;
}

// Adds the rows of kRoom in list order. The Tools and Panel rows go to their own builders before a
// sprite is made, so their part values never reach the switch.
void ph7_lost_and_found::buildRoom() {
    for (const RoomRow& row : kRoom) {
        if (row.part == RoomPart::Tools) {
            buildTools();
            continue;
        }
        if (row.part == RoomPart::Panel) {
            buildPanel(row);
            continue;
        }
        eng::Sprite* sprite = eng::Sprite::create(row.picture);
        sprite->setPosition(row.at);
        addChild(sprite, row.z);
        switch (row.part) {
            case RoomPart::Plain:
                // The first Plain row becomes the lock node if none is set yet, so the order of
                // the rows matters here.
                if (!lock_node) setLockNode(sprite);
                break;
            case RoomPart::Shutter:
                sprite->setAnchorPoint(kShutterAnchor);
                // This replaces the position taken from the row, so moving the shutter means
                // changing kShutterPlaced.
                sprite->runAction(eng::Place::create(kShutterPlaced));
                break;
            case RoomPart::Popup:
                sprite->setScale(kPopupScale.x, kPopupScale.y);
                break;
            case RoomPart::Box1:
                boxes[1] = sprite;
                break;
            case RoomPart::Box2:
                boxes[2] = sprite;
                break;
            case RoomPart::LidBox:
                boxes[3] = sprite;
                sprite->setTag(kLidTag);
                break;
            case RoomPart::Box4:
                boxes[4] = sprite;
                sprite->setTag(kBox4Tag);
                break;
            default:
                break;
        }
    }

    thinking_cloud = eng::Sprite::create(kCloudPicture);
    thinking_cloud->setPosition(kCloudAt);
    // The cloud starts closed at scale 0. The tool picture is its child, so it grows and shrinks
    // with the cloud.
    thinking_cloud->setScale(0, 0);
    thinking_cloud->setAnchorPoint(kCloudAnchor);
    addChild(thinking_cloud, kCloudZ);
    bubble_tool = eng::Sprite::create(cloudPicture(1));
    bubble_tool->setPosition(kBubbleAt);
    bubble_tool->setVisible(false);
    thinking_cloud->addChild(bubble_tool, kCloudZ);

    // The probe stands in for the fingertip in the pixel tests. It waits at kParked between
    // touches so that it covers nothing.
    touch_probe = eng::Sprite::create(kIconPicture);
    touch_probe->setPosition(kParked, kParked);
    touch_probe->setScale(kProbeScale);
    addChild(touch_probe, kProbeZ);

    // A hidden drawing surface that the pixel overlap tests are given to work on.
    render_texture = eng::RenderTexture::create(1024, 768);
    render_texture->setPosition(512, 384);
    render_texture->setVisible(false);
    addChild(render_texture, 0);
}

void ph7_lost_and_found::buildTools() {
    for (int k = 1; k <= kTools; ++k) {
        home_points[k] = kToolHomes[k - 1].home;
        tools[k] = eng::Sprite::create(roomPicture(k));
        tools[k]->setPosition(home_points[k]);
        addChild(tools[k], 2);
    }
    for (int k = 1; k <= kTools; ++k) reorderChild(tools[k], kToolHomes[k - 1].z);
}

void ph7_lost_and_found::buildPanel(const RoomRow& row) {
    panel = eng::Sprite::create(row.picture);
    panel->setPosition(row.at);
    addChild(panel, row.z);
    // The elastic ease wraps the wait too, so the panel only moves at the very end.
    panel->runAction(eng::EaseElasticIn::create(
        eng::Sequence::create({eng::DelayTime::create(kPanelWait), eng::MoveTo::create(kPanelSeconds, kPanelDown)})));
    // The icons are children of the panel: their places are in panel coordinates and they come
    // down with it. Slot 0 stays null.
    for (int n = 1; n <= kVisits; ++n) {
        icons[n] = eng::Sprite::create(kIconPicture);
        icons[n]->setPosition(kIconPlaces[n - 1]);
        panel->addChild(icons[n], 0);
    }
    addClockAndPause();
}

// Turns touch on, both at the start of the game and after each touchOffForAMoment. The end of a
// touch can be missed while touch is off; without the reset, touchesBegan would then refuse every
// new finger.
void ph7_lost_and_found::starttouch(float) {
    // Touch was off: whatever finger was down then is no longer followed.
    served_finger = -1;
    setTouchEnabled(true);
}

// Brings in the first visitor before the clock starts. The interval is the table's 1.5 seconds,
// not one second.
void ph7_lost_and_found::Start_level() {
    randomecharacter();
    schedule(&TimedGame::clock_counter, table_.clockInterval);
}

// Adds one refusal to those of the base: going back is refused while the back button is still
// running an action. Going forward is not affected.
bool ph7_lost_and_found::navigationRefused(bool isNext) const {
    if (TimedGame::navigationRefused(isNext)) return true;
    return !isNext && back_item && back_item->numberOfRunningActions() > 0;
}

// --- one finger at a time -----------------------------------------------------------------

eng::TouchSet ph7_lost_and_found::servedTouches(const eng::TouchSet& touches) const {
    eng::TouchSet served;
    for (eng::Touch* touch : touches) {
        if (touch && touch->id == served_finger) served.push_back(touch);
    }
    return served;
}

// With finger 0 dragging, a second finger 1 is ignored because served_finger is already 0 or more.
// When several land at once, the first in the set is followed.
void ph7_lost_and_found::touchesBegan(const eng::TouchSet& touches) {
    if (touches.empty() || served_finger >= 0) return;
    served_finger = touches[0]->id;
    TimedGame::touchesBegan(servedTouches(touches));
}

void ph7_lost_and_found::touchesMoved(const eng::TouchSet& touches) {
    if (served_finger < 0) return;
    const eng::TouchSet served = servedTouches(touches);
    if (!served.empty()) TimedGame::touchesMoved(served);
}

void ph7_lost_and_found::touchesEnded(const eng::TouchSet& touches) {
    if (served_finger < 0) return;
    const eng::TouchSet served = servedTouches(touches);
    if (served.empty()) return;
    // Freed before the base handles the release, so the next finger can be followed.
    served_finger = -1;
    TimedGame::touchesEnded(served);
}

// A cancelled touch counts as a release, so a held tool still goes home.
void ph7_lost_and_found::touchesCancelled(const eng::TouchSet& touches) { touchesEnded(touches); }

// --- picking ------------------------------------------------------------------------------

int ph7_lost_and_found::pickUnderProbe() {
    eng::Sprite* lid = boxes[3];
    // The lid blocks the tools only while it carries kLidTag. With kLidUpTag it is passed over,
    // and the tool beneath can be hit.
    if (lid->getTag() == kLidTag && isCollisionBetweenSpriteA(render_texture, touch_probe, lid, true)) return 0;
    // The lowest number wins, not the tool drawn in front: if tools 3 and 5 both have a pixel
    // under the probe, 3 is returned.
    for (int k = 1; k <= kTools; ++k) {
        if (isCollisionBetweenSpriteA(render_texture, touch_probe, tools[k], true)) return k;
    }
    return -1;
}

void ph7_lost_and_found::gameTouchBegan(eng::Vec2 p) {
    touch_probe->setPosition(p);
    if (visitor_waiting) turnToward(p);
    const int hit = pickUnderProbe();
    if (hit == 0) {
        eng::Sprite* lid = boxes[3];
        lid->setTag(kLidUpTag);
        // The tag changes at once, so a second tap cannot start another hop, and this timer puts
        // it back independently of the movement below.
        lid->runAction(eng::Sequence::create({eng::DelayTime::create(kLidUpSeconds), GxTagChange::create(kLidTag)}));
        eng::AudioEngine::shared().playEffect(kTap, false);
        // A jump with no height and no count is a plain glide: 0.5 seconds up, 1 second of three
        // small hops, 0.5 seconds down.
        lid->runAction(
            eng::Sequence::create({eng::JumpTo::create(0.5, kLidUp, 0, 0), eng::JumpTo::create(1, kLidUp, 5, 3),
                                   eng::JumpTo::create(0.5, kLidDown, 0, 0)}));
        return;
    }
    if (hit > 0) pick(hit);
}

void ph7_lost_and_found::pick(int tool) {
    eng::AudioEngine::shared().playEffect(kTap, false);
    picked_tool = tool;
    eng::Sprite* t = tools[tool];
    t->setDisplayImage(handPicture(tool));
    t->setScale(1);
    dragging = true;
    // Must be read before the reorder, as sendToolHome later restores this depth.
    saved_z = t->getZOrder();
    reorderChild(t, kHeldZ);
}

// --- dragging and dropping -------------------------------------------------------------------

bool ph7_lost_and_found::toolOnCloud() const {
    eng::Sprite* tool = tools[picked_tool];
    const eng::Rect box = tool->getBoundingBox();
    if (!box.intersectsRect(thinking_cloud->getBoundingBox()) || !visitor_waiting) return false;
    if (isCollisionBetweenSpriteA(render_texture, tool, thinking_cloud, true)) return true;
    return box.intersectsRect(kDropFallback);
}

// The tool hangs kLift above the finger, so the finger does not cover it. Either drop clears
// dragging, so further moves of the same finger do nothing until a new pick.
void ph7_lost_and_found::gameTouchMoved(eng::Vec2 p) {
    if (!dragging || picked_tool < 1) return;
    if (setting_panel) setting_panel->hideSettingPanal();
    hide_button();
    tools[picked_tool]->setPosition(p.x, p.y + kLift);
    if (!toolOnCloud()) return;
    eng::AudioEngine::shared().playEffect(kPut, false);
    if (picked_tool == wanted_tool) {
        rightDrop();
    } else {
        wrongDrop();
    }
}

void ph7_lost_and_found::touchOffForAMoment() {
    setTouchEnabled(false);
    scheduleOnce(&ph7_lost_and_found::starttouch, kTouchBackAfter);
}

// The old depth comes back only after the flight, so the tool passes in front of the room on its
// way. Both saved_z and the home place are read now, so a later pick does not alter this flight.
void ph7_lost_and_found::sendToolHome() {
    eng::Sprite* tool = tools[picked_tool];
    tool->setDisplayImage(roomPicture(picked_tool));
    tool->runAction(
        eng::Sequence::create({eng::EaseBounceOut::create(eng::MoveTo::create(kHomeSeconds, home_points[picked_tool])),
                               GxZorderChange::create(static_cast<uint32_t>(saved_z))}));
}

// Leaves visitor_waiting and wanted_tool as they are, so the child can try again for the same
// visitor.
void ph7_lost_and_found::wrongDrop() {
    touch_probe->setPosition(kParked, kParked);
    dragging = false;
    sendToolHome();
    wrongAppreciationVocal();
    touchOffForAMoment();
    if (setting_panel) setting_panel->showSettingPanal();
    show_button();
}

// Clearing visitor_waiting closes the cloud to drops, and clearing dragging makes the coming
// release leave the handed-over tool alone. The tool flies for 0.5 seconds, then fades and shrinks
// for another 0.5.
void ph7_lost_and_found::rightDrop() {
    unschedule(&ph7_lost_and_found::characterIdal);
    visitor_waiting = false;
    dragging = false;
    tools[picked_tool]->runAction(eng::Sequence::create(
        {eng::Spawn::create({eng::MoveTo::create(0.5, kHandOver), eng::RotateBy::create(0.5, 360)}),
         eng::Spawn::create(
             {eng::FadeOut::create(0.5), eng::ScaleTo::create(0.5, 0), eng::RotateBy::create(0.5, 360)})}));
    thinking_cloud->runAction(
        eng::Sequence::create({eng::DelayTime::create(kCloudCloseAfter), eng::ScaleTo::create(kCloudCloseSeconds, 0)}));
    // Runs on the layer with the same delay as the cloud, so the pop is heard as the cloud begins
    // to close.
    runAction(eng::Sequence::create(
        {eng::DelayTime::create(kCloudCloseAfter), GxSoundAction::create(kPop, kPopSoundSeconds)}));
    // Keeps the index within the used icon slots, as slot 0 is null.
    if (visit_count >= 1 && visit_count <= kVisits) {
        icons[visit_count]->runAction(eng::Sequence::create(
            {eng::DelayTime::create(0.3), eng::MoveTo::create(0.5, kIconStep1), eng::MoveTo::create(0.3, kIconStep2)}));
    }
    if (partical_layer) partical_layer->ResetParticle(false, kBurstAt, kBurstDelay);
    if (setting_panel) setting_panel->showSettingPanal();
    show_button();
    correctAppreciationVocal();
    if (visit_count == kVisits) gameWon(kBurstAt);
    applause();
}

void ph7_lost_and_found::gameTouchEnded(eng::Vec2) {
    touch_probe->setPosition(kParked, kParked);
    // The idle timer resumes even when no tool was held, for example after a tap on the lid, but
    // not once the visitor has been served.
    if (visitor_waiting) schedule(&ph7_lost_and_found::characterIdal, kIdleEvery);
    if (!dragging) return;
    if (setting_panel) setting_panel->showSettingPanal();
    show_button();
    eng::AudioEngine::shared().playEffect(kPut, false);
    dragging = false;
    sendToolHome();
    touchOffForAMoment();
}

// Unlike a release, this does not call touchOffForAMoment, whose timer would switch touch on again
// after the end.
void ph7_lost_and_found::stopPlay() {
    // A tool held when the game ends goes home as on a release: it can no
    // longer be dropped, and must not stay in the finger's place.
    touch_probe->setPosition(kParked, kParked);
    if (!dragging) return;
    dragging = false;
    sendToolHome();
    if (setting_panel) setting_panel->showSettingPanal();
    show_button();
}

void ph7_lost_and_found::wrongAppreciationVocal() {
    eng::AudioEngine& audio = eng::AudioEngine::shared();
    // Cuts off the clip still held in praise_sound so that two voices do not overlap. The
    // remainder picks the next one: a draw of 7 with three clips gives index 1.
    audio.stopEffect(praise_sound);
    praise_sound = audio.playEffect(kWrong[eng::Random::shared().rand() % kWrong.size()], false);
}
