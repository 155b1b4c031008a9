#pragma once

#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/audio/audio_backend.h"

struct Mix_Chunk;

namespace engine {

// Sound through SDL2_mixer for the desktop build. Every play gets a mixer channel of its own, so
// clips overlap; when all channels are busy the oldest non-looping voice gives way. Clips are
// decoded on first play and kept until the backend goes. Only one can be open at a time (the
// mixer is process-wide), and the app must leave SDL's audio subsystem to it.
class SdlMixerBackend : public AudioBackend {
public:
    static constexpr int kChannels = 32;
    // Headroom for overlapping clips: the mixer saturates rather than wraps, but a saturated sum
    // still sounds harsh.
    static constexpr int kMasterVolume = 96;

    // The backend to install in the AudioSystem: the mixer on the first audio driver that opens
    // (the system's choice, else SDL's dummy driver), or the silent backend and one console line
    // when none does.
    static std::unique_ptr<AudioBackend> open();
    // The mixer alone: nullptr and the reason in `error` when no driver opens.
    static std::unique_ptr<SdlMixerBackend> tryOpen(std::string& error);

    ~SdlMixerBackend() override;
    SdlMixerBackend(const SdlMixerBackend&) = delete;
    SdlMixerBackend& operator=(const SdlMixerBackend&) = delete;

    // Returns 0 (and says so once per file on the console) when the clip's file cannot be decoded.
    int play(const AudioClip& clip, float volume, bool loop, bool oneShot, double now) override;
    void stop(int voice) override;
    bool isPlaying(int voice, double now) override;
    void pauseAll(double now) override;
    void resumeAll(double now) override;

    // The SDL audio driver in use ("pulseaudio", "alsa", "dummy", ...).
    const std::string& driver() const { return driver_; }

private:
    explicit SdlMixerBackend(std::string driver);

    Mix_Chunk* chunk(const std::string& path);
    bool start(int voice, Mix_Chunk* chunk, float volume, bool loop);
    int channelOf(int voice) const;

    // A play made while paused waits here, so nothing sounds until resume.
    struct Pending {
        int voice;
        Mix_Chunk* chunk;
        float volume;
        bool loop;
    };

    std::string driver_;
    std::unordered_map<std::string, Mix_Chunk*> chunks_; // nullptr: the file failed to decode
    struct Channel {
        int voice = 0; // the voice it last played
        bool loop = false;
    };
    std::vector<Channel> channels_;
    std::vector<Pending> pending_;
    int nextVoice_ = 1;
    bool paused_ = false;
};

} // namespace engine
