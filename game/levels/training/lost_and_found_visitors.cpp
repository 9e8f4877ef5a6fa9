// The visitors of the lost-and-found game: arrival at the counter, the
// thinking cloud with a tool drawn without repeats, idling and turning toward
// the child's touches, the applause after the right tool and the walk out.
#include <algorithm>
#include <cstdio>
#include <string>

#include "engine/actions/actions.h"
#include "engine/base/random.h"
#include "engine/platform/audio.h"
#include "game/kit/gx_actions.h"
#include "game/levels/training/ph7_lost_and_found.h"

using namespace lost;

namespace {

std::string numbered(const char* format, int n) {
    char name[96];
    std::snprintf(name, sizeof name, format, n);
    return name;
}

// The key carries the character number, so character 2 gets "character2goingback".
std::string goingBackKey(int character) { return numbered("character%dgoingback", character); }

}  // namespace

// Starts one visit and so keeps the game going. The walk in ends in thinkingbubblecome, applause
// later schedules characterGoingBack, and the last step of that walk calls this again. The count
// is raised when the cloud appears, not here, so after kVisits clouds the call returns at once and
// nobody new comes in.
void ph7_lost_and_found::randomecharacter() {
    if (visit_count > kVisits - 1) return;
    // The remainder is 0 to 3, so a draw of 6 gives character 3. Nothing keeps the same character
    // from coming twice running.
    const int c = eng::Random::shared().rand() % 4 + 1;
    visitor_character = c;
    const CharacterMoves& moves = kCharacters[c - 1];

    eng::SkeletonNode* front = eng::SkeletonNode::create(numbered(kFrontJson, c), numbered(kFrontAtlas, c), 1);
    front->setPosition(kDoor);
    front->setScale(kArriveScale);
    addChild(front, kDoorZ);
    front->setAnimation(1, moves.walkIn, true);
    // The back view walks the same path in the same times as the front view, but hidden. It is
    // therefore already in place when characterGoingBack swaps the two.
    eng::SkeletonNode* back = eng::SkeletonNode::create(numbered(kBackJson, c), numbered(kBackAtlas, c), 1);
    back->setPosition(kDoor);
    back->setScale(kArriveScale);
    addChild(back, kInsideZ);
    back->setVisible(false);
    back->setAnimation(1, kBackWalk, true);
    front_view[c] = front;
    back_view[c] = back;

    // The z change comes at the turn, between the two legs, so the visitor passes from the door's
    // depth to the inside depth there. Standing still comes before the cloud, because
    // thinkingbubblecome starts the idle timer and idling should begin from the standing pose.
    front->runAction(eng::Sequence::create({
        eng::MoveTo::create(kToTurnSeconds, kTurn),
        eng::Show::create(),
        GxZorderChange::create(kInsideZ),
        eng::MoveTo::create(kToCounterSeconds, kCounter),
        eng::CallFunc::create([this, c] { characterStop(c); }),
        eng::CallFunc::create([this] { thinkingbubblecome(); }),
    }));
    front->runAction(eng::ScaleTo::create(kArriveScaleSeconds, kFrontStandScale));
    back->runAction(eng::Sequence::create({eng::MoveTo::create(kToTurnSeconds, kTurn), eng::Hide::create(),
                                           eng::MoveTo::create(kToCounterSeconds, kCounter)}));
    back->runAction(eng::ScaleTo::create(kArriveScaleSeconds, kBackArriveScale));
}

void ph7_lost_and_found::characterStop(int c) {
    front_view[c]->clearTracks();
    back_view[c]->clearTracks();
    front_view[c]->setAnimation(1, kCharacters[c - 1].stand, true);
}

// Draws until a number from 1 to kTools turns up that is not yet in drawn_tools, then records it.
// At least one number must still be undrawn when this is called, or the loop has no way to end.
int ph7_lost_and_found::getRandom() {
    for (;;) {
        last_draw = eng::Random::shared().rand() % kTools + 1;
        if (std::find(drawn_tools.begin(), drawn_tools.end(), last_draw) == drawn_tools.end()) break;
    }
    drawn_tools.push_back(last_draw);
    return last_draw;
}

void ph7_lost_and_found::thinkingbubblecome() {
    schedule(&ph7_lost_and_found::characterIdal, kIdleEvery);
    wanted_tool = getRandom();
    // The tool stays hidden while the cloud grows from scale 0. It is shown after 0.2 s, the
    // moment the cloud reaches full size.
    bubble_tool->setVisible(false);
    thinking_cloud->setScale(0);
    visitor_waiting = true;
    visit_count += 1;
    bubble_tool->setDisplayImage(cloudPicture(wanted_tool));
    eng::AudioEngine::shared().playEffect(kThinking, false);
    thinking_cloud->runAction(
        eng::Sequence::create({eng::DelayTime::create(0), eng::EaseSineOut::create(eng::ScaleTo::create(0.2, 1))}));
    bubble_tool->runAction(eng::Sequence::create({eng::DelayTime::create(0.2), eng::Show::create()}));
}

void ph7_lost_and_found::characterIdal(float) {
    const int c = visitor_character;
    if (c < 1 || c > 4) return;
    const CharacterMoves& moves = kCharacters[c - 1];
    // Character 4 has no variation: it keeps standing.
    if (!*moves.afterVariation) return;
    // Clearing first drops whatever loop is running. The queued turn then starts at once, and
    // afterVariation follows when the turn has played through.
    front_view[c]->clearTracks();
    back_view[c]->clearTracks();
    const char* const turns[] = {moves.left, moves.right, moves.down};
    front_view[c]->addAnimation(1, turns[eng::Random::shared().rand() % 3], false, 0);
    front_view[c]->addAnimation(1, moves.afterVariation, false, 0);
}

// Takes over from the idle timer, which is stopped first so that a random variation cannot cut
// into the turn.
void ph7_lost_and_found::turnToward(eng::Vec2 p) {
    unschedule(&ph7_lost_and_found::characterIdal);
    const int c = visitor_character;
    if (c < 1 || c > 4) return;
    const CharacterMoves& moves = kCharacters[c - 1];
    eng::SkeletonNode* front = front_view[c];
    if (p.y >= kTurnY) {
        front->clearTracks();
        front->addAnimation(1, p.x <= kTurnX ? moves.left : moves.right, false, 0);
    }
    // A touch exactly at kTurnY passes both tests. This one runs second and clears the track
    // again, so the visitor looks down.
    if (p.y <= kTurnY) {
        front->clearTracks();
        front->addAnimation(1, moves.down, false, 0);
    }
}

void ph7_lost_and_found::applause() {
    const int c = visitor_character;
    if (c < 1 || c > 4) return;
    const CharacterMoves& moves = kCharacters[c - 1];
    front_view[c]->clearTracks();
    front_view[c]->addAnimation(1, moves.clap, false, 0);
    std::vector<eng::FiniteTimeAction*> claps = {
        GxSoundAction::create(kClap, kClapSeconds), GxSoundAction::create(kClap, kClapSeconds),
        GxSoundAction::create(kClap, kClapSeconds), eng::DelayTime::create(kClapGap),
        GxSoundAction::create(kClap, kClapSeconds)};
    // The extra wait lengthens the sequence of sounds but does not hold back the departure, which
    // runs on its own timer below.
    if (moves.clapsEndWithWait) claps.push_back(eng::DelayTime::create(kClapGap));
    runAction(eng::Sequence::create(claps));
    // The departure is timed from now by kGoingBackAfter and does not wait for the claps, so a
    // change to the clap times may need a change there too.
    scheduleOnce(
        goingBackKey(c), [this, c](float) { characterGoingBack(c); }, kGoingBackAfter);
}

void ph7_lost_and_found::characterGoingBack(int c) {
    eng::SkeletonNode* front = front_view[c];
    eng::SkeletonNode* back = back_view[c];
    front->clearTracks();
    back->clearTracks();
    back->setAnimation(1, kBackWalk, true);
    // The front view is hidden but still walks to the door, because its sequence carries the call
    // that brings the next visitor once the door is reached.
    std::vector<eng::FiniteTimeAction*> out = {eng::Hide::create(), eng::MoveTo::create(kToCounterSeconds, kTurn),
                                               GxZorderChange::create(kDoorZ)};
    if (c == 1) out.push_back(eng::Hide::create());
    out.push_back(eng::MoveTo::create(kToTurnSeconds, kDoor));
    out.push_back(eng::CallFunc::create([this] { randomecharacter(); }));
    front->runAction(eng::Sequence::create(out));
    // Mirrors the arrival: the back view appears at the counter, goes to the door's depth at the
    // turn and walks the second leg from there.
    back->runAction(eng::Sequence::create(
        {eng::Show::create(), eng::MoveTo::create(kToCounterSeconds, kTurn), GxZorderChange::create(kDoorZ),
         eng::CallFunc::create([this, c] { characterStop(c); }), eng::MoveTo::create(kToTurnSeconds, kDoor)}));
    back->runAction(eng::ScaleTo::create(kToCounterSeconds, kBackLeaveScale));
}
