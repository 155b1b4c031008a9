#pragma once

#include <memory>
#include <string>
#include <vector>

namespace engine {

class AudioClip;

// Where sound goes: the silent backend in tests and headless runs, a mixer on the desktop.
// Each play gets a voice id; `now` is real time in seconds since the runtime started (sound
// keeps playing when the game's time scale is 0).
class AudioBackend {
public:
    virtual ~AudioBackend() = default;

    virtual int play(const AudioClip& clip, float volume, bool loop, bool oneShot, double now) = 0;
    virtual void stop(int voice) = 0;
    virtual bool isPlaying(int voice, double now) = 0;
    // Focus loss: everything stands still, and carries on from where it was on resume.
    virtual void pauseAll(double now) = 0;
    virtual void resumeAll(double now) = 0;
};

// Plays nothing and records every play, so tests can read what was heard and when. A voice lasts
// its clip's length in real time (paused time not counted); a looping voice lasts until stopped.
class SilentAudioBackend : public AudioBackend {
public:
    struct Played {
        std::string clip; // the clip's path
        double time;      // real time of the play
        float volume;
        bool loop;
        bool oneShot;
    };

    int play(const AudioClip& clip, float volume, bool loop, bool oneShot, double now) override;
    void stop(int voice) override;
    bool isPlaying(int voice, double now) override;
    void pauseAll(double now) override;
    void resumeAll(double now) override;

    const std::vector<Played>& played() const { return played_; }
    void clearRecord() { played_.clear(); }
    bool paused() const { return paused_; }
    int activeVoices(double now);

private:
    struct Voice {
        int id;
        double length;
        bool loop;
        double elapsedBeforePause; // playing time accumulated up to the last pause
        double resumedAt;          // real time the voice last started running
    };
    bool finished(const Voice& v, double now) const;
    void dropFinished(double now);

    std::vector<Played> played_;
    std::vector<Voice> voices_;
    int nextVoice_ = 1;
    bool paused_ = false;
    double pausedAt_ = 0;
};

// The per-runtime audio output (`runtime.service<AudioSystem>()`): silent until the desktop app
// installs a real backend.
class AudioSystem {
public:
    AudioSystem();

    AudioBackend& backend() { return *backend_; }
    void setBackend(std::unique_ptr<AudioBackend> backend);
    // The silent backend when that is the one in use (tests read its record), else nullptr.
    SilentAudioBackend* silent() { return dynamic_cast<SilentAudioBackend*>(backend_.get()); }

    void pauseAll(double now);
    void resumeAll(double now);
    bool paused() const { return paused_; }

    // The player's volumes, 0..1: one for sounds, one for music (sources marked as music). They
    // scale what starts playing from then on.
    float soundVolume = 1;
    float musicVolume = 1;
    float volumeFor(bool music) const { return music ? musicVolume : soundVolume; }

private:
    std::unique_ptr<AudioBackend> backend_;
    bool paused_ = false;
};

} // namespace engine
