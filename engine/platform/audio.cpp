/*
 * Passes the game's sound calls to a replaceable back end and numbers the effects. Play, stop and
 * volume calls are first emitted as events and then forwarded; pause and resume go straight to the
 * back end. AudioEngine remembers the volumes itself, so they outlive a change of back end.
 * RecordingAudio is a back end that turns each call into an AudioCall and keeps it in a list.
 */
#include "engine/platform/audio.h"

#include <algorithm>
#include <cmath>
#include <iterator>

#include "engine/platform/events.h"
#include "engine/platform/json_float.h"
#include "engine/platform/log.h"

namespace eng {

namespace {

// Writes to `out` only on success, so callers can pass their volume member directly: 1.5 is stored
// as 1, while a NaN leaves the old volume in place and returns false.
bool clampedVolume(float volume, const char* which, float& out) {
    if (std::isnan(volume)) {
        logf("audio: %s volume is not a number, ignored", which);
        return false;
    }
    out = std::clamp(volume, 0.0f, 1.0f);
    return true;
}

}  // namespace

// Recording back end

void RecordingAudio::record(AudioCall call) {
    // Overwrites the 0 that the callers put in the time field.
    call.time = time_ ? time_() : 0.0;
    calls_.push_back(std::move(call));
}

// Returns copies in the order of the calls, so the result stays usable after clear().
std::vector<AudioCall> RecordingAudio::callsOf(const std::string& op) const {
    std::vector<AudioCall> out;
    std::copy_if(calls_.begin(), calls_.end(), std::back_inserter(out), [&](const AudioCall& c) { return c.op == op; });
    return out;
}

void RecordingAudio::playBackgroundMusic(const std::string& file, bool loop) { record({0, "music", file, loop, 0, 0}); }

void RecordingAudio::stopBackgroundMusic() { record({0, "music-stop", {}, false, 0, 0}); }
void RecordingAudio::pauseBackgroundMusic() { record({0, "music-pause", {}, false, 0, 0}); }
void RecordingAudio::resumeBackgroundMusic() { record({0, "music-resume", {}, false, 0, 0}); }
void RecordingAudio::setBackgroundMusicVolume(float volume) { record({0, "music-volume", {}, false, 0, volume}); }
void RecordingAudio::playEffect(unsigned id, const std::string& file, bool loop) {
    record({0, "effect", file, loop, id, 0});
}
void RecordingAudio::stopEffect(unsigned id) { record({0, "effect-stop", {}, false, id, 0}); }
void RecordingAudio::pauseEffect(unsigned id) { record({0, "effect-pause", {}, false, id, 0}); }
void RecordingAudio::resumeEffect(unsigned id) { record({0, "effect-resume", {}, false, id, 0}); }
void RecordingAudio::stopAllEffects() { record({0, "effects-stop-all", {}, false, 0, 0}); }
void RecordingAudio::setEffectsVolume(float volume) { record({0, "effects-volume", {}, false, 0, volume}); }

// The engine facade

AudioEngine& AudioEngine::shared() {
    static AudioEngine instance;
    return instance;
}

// Starting with a silent back end means backend_ is never null, which the forwarding methods rely
// on.
AudioEngine::AudioEngine() : backend_(std::make_unique<SilentAudio>()) {}

void AudioEngine::setBackend(std::unique_ptr<AudioBackend> backend) {
    backend_ = backend ? std::move(backend) : std::make_unique<SilentAudio>();
    // No event is emitted here, as the game's volume has not changed. With music at 0.5 the new
    // back end gets one volume call; at 1 it gets none.
    if (musicVolume_ != 1.0f) backend_->setBackgroundMusicVolume(musicVolume_);
    if (effectsVolume_ != 1.0f) backend_->setEffectsVolume(effectsVolume_);
}

// Touches only the engine's own numbers and makes no call to the back end.
void AudioEngine::reset() {
    lastEffectId_ = 0;
    musicVolume_ = 1.0f;
    effectsVolume_ = 1.0f;
}

void AudioEngine::playBackgroundMusic(const std::string& file, bool loop) {
    emitEvent("music", {{"file", file}, {"loop", loop}});
    backend_->playBackgroundMusic(file, loop);
}

void AudioEngine::stopBackgroundMusic() {
    emitEvent("music-stop");
    backend_->stopBackgroundMusic();
}

void AudioEngine::pauseBackgroundMusic() { backend_->pauseBackgroundMusic(); }
void AudioEngine::resumeBackgroundMusic() { backend_->resumeBackgroundMusic(); }

void AudioEngine::setBackgroundMusicVolume(float volume) {
    // A rejected volume causes neither an event nor a back end call. From here on the clamped
    // member is used, not the argument.
    if (!clampedVolume(volume, "music", musicVolume_)) return;
    emitEvent("music-volume", {{"value", floatForJson(musicVolume_)}});
    backend_->setBackgroundMusicVolume(musicVolume_);
}

unsigned AudioEngine::playEffect(const std::string& file, bool loop) {
    // Counting is unsigned, so after the largest value the counter wraps to 0 and is moved on to
    // 1.
    if (++lastEffectId_ == 0) lastEffectId_ = 1;  // 0 means "no effect" to callers
    emitEvent("effect", {{"file", file}, {"loop", loop}, {"id", lastEffectId_}});
    // The event, the back end and the caller get the same id, so a later stop or pause can be
    // matched to this effect.
    backend_->playEffect(lastEffectId_, file, loop);
    return lastEffectId_;
}

void AudioEngine::stopEffect(unsigned id) {
    emitEvent("effect-stop", {{"id", id}});
    backend_->stopEffect(id);
}

void AudioEngine::pauseEffect(unsigned id) { backend_->pauseEffect(id); }
void AudioEngine::resumeEffect(unsigned id) { backend_->resumeEffect(id); }

void AudioEngine::stopAllEffects() {
    emitEvent("effects-stop-all");
    backend_->stopAllEffects();
}

void AudioEngine::setEffectsVolume(float volume) {
    if (!clampedVolume(volume, "effects", effectsVolume_)) return;
    emitEvent("effects-volume", {{"value", floatForJson(effectsVolume_)}});
    backend_->setEffectsVolume(effectsVolume_);
}

}  // namespace eng
