#pragma once
// Sound for the desktop host: the engine's audio calls played through
// SDL2_mixer. Music is streamed (one track at a time); effects are decoded
// once and kept, each play on a mixer channel of its own. Files are found
// along the engine's asset search path. A file that is missing or cannot be
// decoded plays nothing and is logged once; without a sound device the whole
// back end is silent, with one log line.
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "engine/platform/audio.h"

struct Mix_Chunk;
typedef struct _Mix_Music Mix_Music;

namespace fb::desktop {

class SdlAudio : public eng::AudioBackend {
public:
    // `onStandIn` hears each file that is played from the build's stand-in pack (once a file).
    explicit SdlAudio(std::function<void(const std::string& file)> onStandIn = {});
    ~SdlAudio() override;
    SdlAudio(const SdlAudio&) = delete;
    SdlAudio& operator=(const SdlAudio&) = delete;

    bool hasDevice() const { return open_; }

    void playBackgroundMusic(const std::string& file, bool loop) override;
    void stopBackgroundMusic() override;
    void pauseBackgroundMusic() override;
    void resumeBackgroundMusic() override;
    void setBackgroundMusicVolume(float volume) override;
    void playEffect(unsigned id, const std::string& file, bool loop) override;
    void stopEffect(unsigned id) override;
    void pauseEffect(unsigned id) override;
    void resumeEffect(unsigned id) override;
    void stopAllEffects() override;
    void setEffectsVolume(float volume) override;

private:
    // The file's full path, or empty (logged the first time).
    std::string locate(const std::string& file);
    // Null when the effect cannot be played (logged the first time).
    Mix_Chunk* chunkFor(const std::string& file);
    // The channel playing effect `id`, or -1 once it ended or was never played.
    int channelOf(unsigned id) const;
    void reportOnce(const std::string& file, const std::string& what);

    bool open_ = false;
    Mix_Music* music_ = nullptr;
    std::map<std::string, Mix_Chunk*> chunks_;  // null entries: files that cannot be played
    std::vector<unsigned> channelEffect_;       // the effect last started on each channel
    std::set<std::string> reported_;
    std::function<void(const std::string&)> onStandIn_;
    std::set<std::string> standIns_;
    int effectsVolume_ = 128;  // the mixer's scale, 0 to 128
};

}  // namespace fb::desktop
