#include "engine/audio/sdl/sdl_mixer_backend.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>

#include "engine/audio/audio_clip.h"
#include "engine/core/console.h"

namespace engine {

namespace {

bool mixerOpen = false;

// Brings up SDL audio and the mixer on whichever driver SDL picks now. Returns the fault, or
// empty; on a fault the audio subsystem is shut again so a retry starts clean.
std::string openMixer() {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return SDL_GetError();
    std::string fault;
    // ALSA without a card lists no output device, and opening it anyway prints ALSA's own errors
    // on stderr: treat it as the failed open it would be.
    std::string driver = SDL_GetCurrentAudioDriver();
    if (driver == "alsa" && SDL_GetNumAudioDevices(0) == 0) {
        fault = "ALSA lists no output device";
    } else if (Mix_OpenAudio(44100, AUDIO_S16SYS, 2, 1024) != 0) {
        fault = Mix_GetError();
    }
    if (!fault.empty()) SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return fault;
}

int mixVolume(float volume) {
    if (!(volume > 0)) return 0;
    return static_cast<int>(std::lround(std::min(volume, 1.0f) * MIX_MAX_VOLUME));
}

} // namespace

std::unique_ptr<AudioBackend> SdlMixerBackend::open() {
    std::string error;
    if (auto mixer = tryOpen(error)) return mixer;
    Console::log("Sound: no audio output (" + error + "), playing silently");
    return std::make_unique<SilentAudioBackend>();
}

std::unique_ptr<SdlMixerBackend> SdlMixerBackend::tryOpen(std::string& error) {
    if (mixerOpen) {
        error = "the sound mixer is already open";
        return nullptr;
    }
    std::string fault = openMixer();
    if (!fault.empty()) {
        // No usable device: the dummy driver still runs the mixer in real time, so voices start
        // and end as they would with sound. A driver named in the environment wins over the hint.
        SDL_SetHint(SDL_HINT_AUDIODRIVER, "dummy");
        std::string dummyFault = openMixer();
        SDL_ResetHint(SDL_HINT_AUDIODRIVER);
        if (!dummyFault.empty()) {
            error = dummyFault == fault ? fault : fault + "; dummy driver: " + dummyFault;
            return nullptr;
        }
    }
    return std::unique_ptr<SdlMixerBackend>(new SdlMixerBackend(SDL_GetCurrentAudioDriver()));
}

SdlMixerBackend::SdlMixerBackend(std::string driver) : driver_(std::move(driver)) {
    mixerOpen = true;
    Mix_AllocateChannels(kChannels);
    Mix_MasterVolume(kMasterVolume);
    channels_.assign(kChannels, {});
}

SdlMixerBackend::~SdlMixerBackend() {
    Mix_HaltChannel(-1);
    for (auto& [path, loaded] : chunks_) {
        if (loaded) Mix_FreeChunk(loaded);
    }
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    mixerOpen = false;
}

Mix_Chunk* SdlMixerBackend::chunk(const std::string& path) {
    auto found = chunks_.find(path);
    if (found != chunks_.end()) return found->second;
    Mix_Chunk* loaded = nullptr;
    if (SDL_RWops* file = SDL_RWFromFile(path.c_str(), "rb")) {
        loaded = Mix_LoadWAV_RW(file, 1);
        if (!loaded) Console::log("Sound: cannot play " + path + ": " + Mix_GetError());
    } else {
        Console::log("Sound: cannot play " + path + ": cannot open the file");
    }
    chunks_.emplace(path, loaded);
    return loaded;
}

bool SdlMixerBackend::start(int voice, Mix_Chunk* loaded, float volume, bool loop) {
    int channel = -1;
    for (int i = 0; i < kChannels && channel < 0; ++i) {
        if (!Mix_Playing(i)) channel = i;
    }
    if (channel < 0) {
        // All busy: the oldest plain play gives way (voice ids grow with every play).
        for (int i = 0; i < kChannels; ++i) {
            if (!channels_[i].loop && (channel < 0 || channels_[i].voice < channels_[channel].voice)) channel = i;
        }
    }
    if (channel < 0) return false; // every channel holds a loop
    Mix_Volume(channel, mixVolume(volume));
    if (Mix_PlayChannel(channel, loaded, loop ? -1 : 0) < 0) {
        channels_[channel] = {};
        return false;
    }
    channels_[channel] = {voice, loop};
    return true;
}

int SdlMixerBackend::channelOf(int voice) const {
    auto found = std::find_if(channels_.begin(), channels_.end(), [voice](const Channel& c) { return c.voice == voice; });
    return found == channels_.end() ? -1 : static_cast<int>(found - channels_.begin());
}

int SdlMixerBackend::play(const AudioClip& clip, float volume, bool loop, bool, double) {
    Mix_Chunk* loaded = chunk(clip.path());
    if (!loaded) return 0;
    int voice = nextVoice_++;
    if (paused_) {
        pending_.push_back({voice, loaded, volume, loop});
        return voice;
    }
    return start(voice, loaded, volume, loop) ? voice : 0;
}

void SdlMixerBackend::stop(int voice) {
    if (voice == 0) return;
    std::erase_if(pending_, [voice](const Pending& p) { return p.voice == voice; });
    int channel = channelOf(voice);
    if (channel < 0) return;
    Mix_HaltChannel(channel);
    channels_[channel] = {};
}

bool SdlMixerBackend::isPlaying(int voice, double) {
    if (voice == 0) return false;
    if (std::any_of(pending_.begin(), pending_.end(), [voice](const Pending& p) { return p.voice == voice; }))
        return true;
    int channel = channelOf(voice);
    return channel >= 0 && Mix_Playing(channel) != 0;
}

void SdlMixerBackend::pauseAll(double) {
    if (paused_) return;
    paused_ = true;
    // The mixer marks a paused channel with the tick count, so a pause in SDL's first millisecond
    // would not hold.
    while (SDL_GetTicks64() == 0) SDL_Delay(1);
    Mix_Pause(-1);
}

void SdlMixerBackend::resumeAll(double) {
    if (!paused_) return;
    paused_ = false;
    Mix_Resume(-1);
    for (const auto& p : pending_) start(p.voice, p.chunk, p.volume, p.loop);
    pending_.clear();
}

} // namespace engine
