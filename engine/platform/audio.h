#pragma once
// Sound: one background music track and any number of effects. The game talks
// to AudioEngine; AudioEngine reports every call as an event and hands it to
// a swappable back end (silent, recording, or a real mixer in a desktop host).
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace eng {

class AudioBackend {
public:
    virtual ~AudioBackend() = default;
    virtual void playBackgroundMusic(const std::string& file, bool loop) = 0;
    virtual void stopBackgroundMusic() = 0;
    virtual void pauseBackgroundMusic() = 0;
    virtual void resumeBackgroundMusic() = 0;
    virtual void setBackgroundMusicVolume(float volume) = 0;
    // `id` comes from AudioEngine: non-zero and not reused. Back ends must
    // accept stop, pause and resume for ids that ended or were never played.
    virtual void playEffect(unsigned id, const std::string& file, bool loop) = 0;
    virtual void stopEffect(unsigned id) = 0;
    virtual void pauseEffect(unsigned id) = 0;
    virtual void resumeEffect(unsigned id) = 0;
    virtual void stopAllEffects() = 0;
    virtual void setEffectsVolume(float volume) = 0;
};

class SilentAudio : public AudioBackend {
public:
    void playBackgroundMusic(const std::string&, bool) override {}
    void stopBackgroundMusic() override {}
    void pauseBackgroundMusic() override {}
    void resumeBackgroundMusic() override {}
    void setBackgroundMusicVolume(float) override {}
    void playEffect(unsigned, const std::string&, bool) override {}
    void stopEffect(unsigned) override {}
    void pauseEffect(unsigned) override {}
    void resumeEffect(unsigned) override {}
    void stopAllEffects() override {}
    void setEffectsVolume(float) override {}
};

struct AudioCall {
    double time = 0;
    // "music", "music-stop", "music-pause", "music-resume", "music-volume",
    // "effect", "effect-stop", "effect-pause", "effect-resume",
    // "effects-stop-all", "effects-volume"
    std::string op;
    std::string file;
    bool loop = false;
    unsigned id = 0;
    float value = 0;
};

// Keeps every call with the time its time source gave (0 without one).
class RecordingAudio : public AudioBackend {
public:
    using TimeSource = std::function<double()>;

    explicit RecordingAudio(TimeSource time = {}) : time_(std::move(time)) {}
    void setTimeSource(TimeSource time) { time_ = std::move(time); }
    const std::vector<AudioCall>& calls() const { return calls_; }
    std::vector<AudioCall> callsOf(const std::string& op) const;
    void clear() { calls_.clear(); }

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
    void record(AudioCall call);
    TimeSource time_;
    std::vector<AudioCall> calls_;
};

class AudioEngine {
public:
    static AudioEngine& shared();

    // Null means silent. A new back end starts at full volume, so it is told
    // the current volumes when they are lower.
    void setBackend(std::unique_ptr<AudioBackend> backend);
    AudioBackend& backend() { return *backend_; }
    // Effect ids start at 1 again and both volumes return to 1; the back end stays.
    void reset();

    void playBackgroundMusic(const std::string& file, bool loop = false);
    void stopBackgroundMusic();
    void pauseBackgroundMusic();
    void resumeBackgroundMusic();
    // Volumes are clamped to 0..1; a NaN is logged and ignored.
    void setBackgroundMusicVolume(float volume);
    float getBackgroundMusicVolume() const { return musicVolume_; }

    // Returns the new effect's id: non-zero, larger than every earlier one.
    unsigned playEffect(const std::string& file, bool loop = false);
    // Harmless for ids that ended or were never given.
    void stopEffect(unsigned id);
    void pauseEffect(unsigned id);
    void resumeEffect(unsigned id);
    void stopAllEffects();
    void setEffectsVolume(float volume);
    float getEffectsVolume() const { return effectsVolume_; }

private:
    AudioEngine();
    std::unique_ptr<AudioBackend> backend_;
    unsigned lastEffectId_ = 0;
    float musicVolume_ = 1.0f;
    float effectsVolume_ = 1.0f;
};

}  // namespace eng
