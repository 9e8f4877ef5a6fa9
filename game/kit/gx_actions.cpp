/*
 * Gives sequences three custom actions that do their work at the moment they start rather than
 * over time. The sound action plays its file on start, keeps the id the audio engine returned and
 * uses it to cut the effect on stop, with a flag marking a run in progress. The z-order and tag
 * changes write one stored number to the target on start and add nothing on stop.
 */
#include "game/kit/gx_actions.h"

#include <cmath>

#include "engine/nodes/node.h"
#include "engine/platform/audio.h"
#include "engine/platform/log.h"

// --- sound ---------------------------------------------------------------------

GxSoundAction* GxSoundAction::create(const std::string& file, float duration) {
    auto* action = new GxSoundAction();
    // init() runs before autorelease(), so on failure the object still belongs to this function
    // and is deleted directly.
    if (!action->init(file, duration)) {
        delete action;
        return nullptr;
    }
    action->autorelease();
    return action;
}

bool GxSoundAction::init(const std::string& file, float duration) {
    // The sign test alone is not enough: NaN < 0 is false, and plus infinity is not negative
    // either, so both need isfinite.
    if (!std::isfinite(duration) || duration < 0) {
        // A broken duration must not leave a voice playing for ever.
        eng::logf("GxSoundAction: duration %f for %s taken as 0", static_cast<double>(duration), file.c_str());
        duration = 0;
    }
    setDuration(duration);
    fileName_ = file;
    return true;
}

void GxSoundAction::startWithTarget(eng::Node* target) {
    eng::ActionInterval::startWithTarget(target);
    effectId_ = eng::AudioEngine::shared().playEffect(fileName_, false);
    playing_ = true;
}

void GxSoundAction::stop() {
    eng::ActionInterval::stop();
    // Only the effect this run started; a second stop finds nothing to cut.
    if (!playing_) return;
    playing_ = false;
    eng::AudioEngine::shared().stopEffect(effectId_);
}

// Playing backwards gives the same sound again: a fresh action with the same file and length,
// whose id is 0 until it starts.
GxSoundAction* GxSoundAction::reverse() const { return create(fileName_, static_cast<float>(duration_)); }

GxSoundAction* GxSoundAction::clone() const { return create(fileName_, static_cast<float>(duration_)); }

// --- z-order ---------------------------------------------------------------------

GxZorderChange* GxZorderChange::create(uint32_t zOrder) {
    auto* action = new GxZorderChange();
    if (!action->init(zOrder)) {
        delete action;
        return nullptr;
    }
    action->autorelease();
    return action;
}

bool GxZorderChange::init(const uint32_t& zOrder) {
    zOrder_ = zOrder;
    return true;
}

// The cast keeps the bits, so a stored 4294967295 reaches the node as -1.
void GxZorderChange::startWithTarget(eng::Node* target) {
    eng::ActionInterval::startWithTarget(target);
    // Negative z-orders come in as their unsigned pattern and go back unchanged.
    if (target) target->setZOrder(static_cast<int32_t>(zOrder_));
}

GxZorderChange* GxZorderChange::clone() const { return create(zOrder_); }

// --- tag -------------------------------------------------------------------------

GxTagChange* GxTagChange::create(uint32_t tag) {
    auto* action = new GxTagChange();
    if (!action->init(tag)) {
        delete action;
        return nullptr;
    }
    action->autorelease();
    return action;
}

bool GxTagChange::init(const uint32_t& tag) {
    tag_ = tag;
    return true;
}

// Signed tags travel like signed z-orders: 4294967294 sets tag -2.
void GxTagChange::startWithTarget(eng::Node* target) {
    eng::ActionInterval::startWithTarget(target);
    if (target) target->setTag(static_cast<int32_t>(tag_));
}

GxTagChange* GxTagChange::clone() const { return create(tag_); }
