/*
 * Plays the game's music and effects through SDL2_mixer, and stays silent when no device could be
 * opened. File names go through locate to a path; effects then pass through the chunk cache onto a
 * free mixer channel, while music replaces the single loaded track. A table records which effect
 * id was last started on each channel, and the stop, pause and resume calls for one effect search
 * it afresh. The destructor halts playback and frees all sounds before it closes the mixer and
 * then SDL's audio.
 */
#include "host/desktop/sdl_audio.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/platform/files.h"
#include "engine/platform/log.h"
#include "host/desktop/library_chatter.h"
#include "host/session/session.h"

namespace fb::desktop {

namespace {

constexpr int kFrequency = 44100;
constexpr int kChunkBytes = 1024;
// Enough for a busy scene: levels start a few looped effects beside short ones.
constexpr int kChannels = 32;

// Maps 0 to 1 onto the mixer's 0 to 128, so 0.5 gives 64 and 1.7 is clamped to 128. NaN and
// infinities are caught first and give full volume, because rounding a NaN to an integer has no
// defined result.
int mixerVolume(float volume) {
    if (!std::isfinite(volume)) return MIX_MAX_VOLUME;
    return static_cast<int>(std::lround(std::clamp(volume, 0.0f, 1.0f) * MIX_MAX_VOLUME));
}

}  // namespace

SdlAudio::SdlAudio(std::function<void(const std::string& file)> onStandIn) : onStandIn_(std::move(onStandIn)) {
    LibraryChatter chatter;
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        const std::string why = SDL_GetError();
        chatter.restore();
        eng::logf("audio: no sound (%s); the game runs silent", why.c_str());
        return;
    }
    Mix_Init(MIX_INIT_MP3 | MIX_INIT_OGG);
    if (Mix_OpenAudio(kFrequency, MIX_DEFAULT_FORMAT, 2, kChunkBytes) != 0) {
        // The text is copied before the clean-up calls, which may overwrite SDL's error buffer.
        // What was started so far is undone here, since the destructor does nothing while open_ is
        // false.
        const std::string why = Mix_GetError();
        Mix_Quit();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        chatter.restore();
        eng::logf("audio: no sound device (%s); the game runs silent", why.c_str());
        return;
    }
    chatter.restore();
    Mix_AllocateChannels(kChannels);
    channelEffect_.assign(kChannels, 0);
    open_ = true;
}

SdlAudio::~SdlAudio() {
    if (!open_) return;
    Mix_HaltChannel(-1);
    Mix_HaltMusic();
    if (music_) Mix_FreeMusic(music_);
    for (auto& entry : chunks_) {
        if (entry.second) Mix_FreeChunk(entry.second);
    }
    Mix_CloseAudio();
    Mix_Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void SdlAudio::reportOnce(const std::string& file, const std::string& what) {
    // The set is keyed by the file alone, so a file gets one line whatever the reason.
    // TerminalReport::show matches the wording "audio: FILE not found", so a change here must be
    // made there too.
    if (reported_.insert(file).second) eng::logf("audio: %s %s; it plays nothing", file.c_str(), what.c_str());
}

std::string SdlAudio::locate(const std::string& file) {
    std::string path = eng::FileUtils::shared().fullPathFor(file);
    if (path.empty()) {
        reportOnce(file, "not found");
    } else if (onStandIn_ && !Session::standInPackDir().empty() &&
               path.compare(0, Session::standInPackDir().size(), Session::standInPackDir()) == 0 &&
               standIns_.insert(file).second) {
        onStandIn_(file);
    }
    return path;
}

Mix_Chunk* SdlAudio::chunkFor(const std::string& file) {
    auto known = chunks_.find(file);
    if (known != chunks_.end()) return known->second;
    Mix_Chunk* chunk = nullptr;
    std::string path = locate(file);
    if (!path.empty()) {
        chunk = Mix_LoadWAV(path.c_str());
        if (!chunk) reportOnce(file, std::string("cannot be decoded (") + Mix_GetError() + ")");
    }
    // A failed load is stored as null too, so later plays skip the search and the decoding. The
    // map owns the chunks until the destructor frees them.
    chunks_[file] = chunk;
    return chunk;
}

int SdlAudio::channelOf(unsigned id) const {
    // Mix_Playing also counts a paused channel, which is what lets resumeEffect find it again. If
    // one id is on several channels, the lowest is returned.
    for (size_t channel = 0; channel < channelEffect_.size(); ++channel) {
        // A channel that finished, or went on to another effect, no longer plays this one.
        if (channelEffect_[channel] == id && Mix_Playing(static_cast<int>(channel))) return static_cast<int>(channel);
    }
    return -1;
}

void SdlAudio::playBackgroundMusic(const std::string& file, bool loop) {
    if (!open_) return;
    // The old track goes before the new one is looked up, so a missing file leaves silence.
    Mix_HaltMusic();
    if (music_) {
        Mix_FreeMusic(music_);
        music_ = nullptr;
    }
    std::string path = locate(file);
    if (path.empty()) return;
    // By its contents first: a game's sound files are not always what their names say.
    SDL_RWops* stream = SDL_RWFromFile(path.c_str(), "rb");
    music_ = stream ? Mix_LoadMUS_RW(stream, SDL_TRUE) : nullptr;
    if (!music_) music_ = Mix_LoadMUS(path.c_str());
    if (!music_) {
        reportOnce(file, std::string("cannot be decoded (") + Mix_GetError() + ")");
        return;
    }
    // The music call counts plays, so 1 means once; Mix_PlayChannel counts repeats, so there 0
    // means once.
    if (Mix_PlayMusic(music_, loop ? -1 : 1) != 0)
        eng::logf("audio: %s did not start (%s)", file.c_str(), Mix_GetError());
}

void SdlAudio::stopBackgroundMusic() {
    if (open_) Mix_HaltMusic();
}

void SdlAudio::pauseBackgroundMusic() {
    if (open_) Mix_PauseMusic();
}

void SdlAudio::resumeBackgroundMusic() {
    if (open_) Mix_ResumeMusic();
}

void SdlAudio::setBackgroundMusicVolume(float volume) {
    if (open_) Mix_VolumeMusic(mixerVolume(volume));
}

void SdlAudio::playEffect(unsigned id, const std::string& file, bool loop) {
    if (!open_) return;
    Mix_Chunk* chunk = chunkFor(file);
    if (!chunk) return;
    const int channel = Mix_PlayChannel(-1, chunk, loop ? -1 : 0);
    if (channel < 0) {
        eng::logf("audio: %s not played, every mixer channel is busy", file.c_str());
        return;
    }
    Mix_Volume(channel, effectsVolume_);
    if (static_cast<size_t>(channel) >= channelEffect_.size())
        channelEffect_.resize(static_cast<size_t>(channel) + 1, 0);
    channelEffect_[static_cast<size_t>(channel)] = id;
}

void SdlAudio::stopEffect(unsigned id) {
    if (!open_) return;
    const int channel = channelOf(id);
    if (channel >= 0) Mix_HaltChannel(channel);
}

void SdlAudio::pauseEffect(unsigned id) {
    if (!open_) return;
    const int channel = channelOf(id);
    if (channel >= 0) Mix_Pause(channel);
}

void SdlAudio::resumeEffect(unsigned id) {
    if (!open_) return;
    const int channel = channelOf(id);
    if (channel >= 0) Mix_Resume(channel);
}

void SdlAudio::stopAllEffects() {
    if (open_) Mix_HaltChannel(-1);
}

void SdlAudio::setEffectsVolume(float volume) {
    // Kept even without a device; playEffect applies the stored value to the channel of each new
    // effect.
    effectsVolume_ = mixerVolume(volume);
    if (open_) Mix_Volume(-1, effectsVolume_);
}

}  // namespace fb::desktop
