/*
 * Runs the SDL_mixer backend against the real library and checks it from two sides: through the
 * voices that play returns and through SDL_mixer's own channel counts and volumes. The fixture
 * writes two tones, opens the mixer and hooks in a callback that counts mixed bytes, which
 * mixUntil and mixFor use as their clock. The mixer is shared by the whole process, so one backend
 * must be gone before the next is opened. The tests pass 0 wherever the backend asks for a time,
 * so a voice's end has to come from the sound mixed.
 */
#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_mixer.h>

#include <atomic>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "engine/audio/audio_backend.h"
#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/audio/sdl/sdl_mixer_backend.h"
#include "engine/core/console.h"
#include "engine/core/runtime.h"
#include "tests/engine/prefs/temp_folder.h"

namespace engine {
namespace {

using test::TempFolder;

std::string le(uint32_t v, int bytes) {
    std::string s;
    for (int i = 0; i < bytes; ++i) s += static_cast<char>((v >> (8 * i)) & 0xff);
    return s;
}

// A quiet 16-bit mono tone of `seconds`.
std::string toneWav(double seconds) {
    constexpr uint32_t rate = 22050;
    auto frames = static_cast<uint32_t>(seconds * rate);
    std::string data;
    for (uint32_t i = 0; i < frames; ++i) {
        auto s = static_cast<int16_t>(3000 * std::sin(2 * M_PI * 440 * i / rate));
        data += le(static_cast<uint16_t>(s), 2);
    }
    std::string body = "WAVE" + ("fmt " + le(16, 4) + le(1, 2) + le(1, 2) + le(rate, 4) + le(rate * 2, 4) +
                                 le(2, 2) + le(16, 2)) +
                       "data" + le(static_cast<uint32_t>(data.size()), 4) + data;
    return "RIFF" + le(static_cast<uint32_t>(body.size()), 4) + body;
}

// Bytes of sound the mixer has produced, counted on its own thread after each buffer: the tests
// measure time in sound mixed, so a slow or busy machine only makes them take longer.
std::atomic<int64_t> g_mixedBytes{0};

void countMixed(void*, Uint8*, int bytes) { g_mixedBytes += bytes; }

// Total sound mixed so far, in seconds: at 44100 Hz, stereo and 16 bits, 176400 bytes make one.
// The mixer must be open, as Mix_QuerySpec otherwise leaves the zeros in place and the divisor is
// 0. The count is not reset between tests, so it is the difference between two readings that has a
// meaning.
double mixedSeconds() {
    int frequency = 0, channels = 0;
    Uint16 format = 0;
    Mix_QuerySpec(&frequency, &format, &channels);
    return static_cast<double>(g_mixedBytes.load()) / (frequency * channels * (SDL_AUDIO_BITSIZE(format) / 8));
}

// One buffer of the mixer (1024 frames at 44.1 kHz): a voice ends within a buffer of its clip's end.
constexpr double kBuffer = 1024.0 / 44100.0;

// Waits until `done` holds, or until the mixer has produced `seconds` more sound; false then.
bool mixUntil(const std::function<bool()>& done, double seconds) {
    const double end = mixedSeconds() + seconds;
    while (!done()) {
        // Asked once more, because the condition may have come true between the check above and
        // the reading of the clock.
        if (mixedSeconds() > end) return done();
        // Gives the mixer thread time to run. The wait is measured in sound alone, so without
        // countMixed hooked in the clock would stand still and a condition that does not come true
        // would be waited for without end.
        SDL_Delay(1);
    }
    return true;
}

// Waits until the mixer has produced `seconds` more sound.
void mixFor(double seconds) { mixUntil([] { return false; }, seconds); }

// The dummy driver mixes with no device, as on the build machines.
struct MixerTest : ::testing::Test {
    void SetUp() override {
        // Has to be set before the mixer opens, as SDL reads it when its audio starts.
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        test::writeBytes(dir.path() / "short.wav", toneWav(0.1));
        test::writeBytes(dir.path() / "long.wav", toneWav(2.0));
        std::string error;
        mixer = SdlMixerBackend::tryOpen(error);
        ASSERT_TRUE(mixer) << error;
        Mix_SetPostMix(countMixed, nullptr);
    }
    // TearDown runs before the fixture's own members are destroyed, so a mixer still held here
    // loses its callback before it closes.
    void TearDown() override { Mix_SetPostMix(nullptr, nullptr); }

    // The length is the caller's word: constructing a clip reads no file, which lets tests name
    // absent or broken ones and see how play deals with them.
    std::shared_ptr<AudioClip> clip(const std::string& name, double length) {
        return std::make_shared<AudioClip>((dir.path() / name).string(), length);
    }

    TempFolder dir;
    std::unique_ptr<SdlMixerBackend> mixer;
};

TEST_F(MixerTest, OpensWithChannelsToSpareAndHeadroom) {
    EXPECT_EQ(mixer->driver(), "dummy");
    EXPECT_EQ(Mix_AllocateChannels(-1), SdlMixerBackend::kChannels);
    int master = Mix_MasterVolume(-1);
    EXPECT_GT(master, MIX_MAX_VOLUME / 2);
    EXPECT_LT(master, MIX_MAX_VOLUME);

    std::string error;
    EXPECT_FALSE(SdlMixerBackend::tryOpen(error)) << "the mixer is process-wide";
    EXPECT_NE(error.find("already open"), std::string::npos) << error;
}

TEST_F(MixerTest, OneShotsOverlapAndEndWithTheirClip) {
    auto shortClip = clip("short.wav", 0.1);
    auto longClip = clip("long.wav", 2.0);
    std::vector<int> voices = {mixer->play(*shortClip, 1, false, true, 0), mixer->play(*shortClip, 1, false, true, 0),
                               mixer->play(*longClip, 1, false, true, 0)};
    EXPECT_EQ(Mix_Playing(-1), 3);
    for (int v : voices) EXPECT_TRUE(mixer->isPlaying(v, 0)) << v;
    EXPECT_NE(voices[0], voices[1]);

    const double started = mixedSeconds();
    ASSERT_TRUE(mixUntil([&] { return !mixer->isPlaying(voices[0], 0) && !mixer->isPlaying(voices[1], 0); }, 0.1 + 2 * kBuffer))
        << "the short clips play on past their end";
    // At 44.1 kHz a buffer is 0.023 s, so the accepted span is about 0.054 to 0.146 s. The slack
    // at the lower end is there because buffers may be mixed between the plays and the reading of
    // started.
    EXPECT_GE(mixedSeconds() - started, 0.1 - 2 * kBuffer) << "the short clips were cut short";
    EXPECT_TRUE(mixer->isPlaying(voices[2], 0));
    mixer->stop(voices[2]);
    EXPECT_FALSE(mixer->isPlaying(voices[2], 0));
    EXPECT_EQ(Mix_Playing(-1), 0);
}

TEST_F(MixerTest, LoopsPlayUntilStopped) {
    auto shortClip = clip("short.wav", 0.1);
    int loop = mixer->play(*shortClip, 1, true, false, 0);
    int once = mixer->play(*shortClip, 1, false, false, 0);
    ASSERT_TRUE(mixUntil([&] { return !mixer->isPlaying(once, 0); }, 0.1 + 2 * kBuffer));
    // Brings the loop to about 0.25 s, into its third round of the 0.1 s clip.
    mixFor(0.15);
    EXPECT_TRUE(mixer->isPlaying(loop, 0)) << "the loop came round past its clip's end";
    mixer->stop(loop);
    EXPECT_FALSE(mixer->isPlaying(loop, 0));
    EXPECT_EQ(Mix_Playing(-1), 0);
}

TEST_F(MixerTest, EachVoiceGetsItsVolumeClampedToTheMixersRange) {
    // NaN needs its own care: ordering comparisons with it are false, so std::clamp would hand it
    // back unchanged. Silence is expected for it.
    struct Case {
        float volume;
        int mixVolume;
    } cases[] = {{1, MIX_MAX_VOLUME},  {0.5f, MIX_MAX_VOLUME / 2}, {0, 0},
                 {2, MIX_MAX_VOLUME},  {-1, 0},                    {std::numeric_limits<float>::quiet_NaN(), 0}};
    auto longClip = clip("long.wav", 2.0);
    for (const auto& c : cases) {
        int voice = mixer->play(*longClip, c.volume, false, true, 0);
        int heard = 0;
        // The voice number is not used to find the channel, so all channels are searched; heard
        // makes sure that the volume check ran for exactly one.
        for (int channel = 0; channel < SdlMixerBackend::kChannels; ++channel) {
            if (!Mix_Playing(channel)) continue;
            ++heard;
            EXPECT_EQ(Mix_Volume(channel, -1), c.mixVolume) << "volume " << c.volume;
        }
        EXPECT_EQ(heard, 1);
        mixer->stop(voice);
    }
}

TEST_F(MixerTest, WhenChannelsRunOutTheOldestOneShotGivesWayButNoLoop) {
    auto longClip = clip("long.wav", 2.0);
    int loop = mixer->play(*longClip, 1, true, false, 0);
    std::vector<int> shots;
    for (int i = 0; i < SdlMixerBackend::kChannels + 8; ++i) shots.push_back(mixer->play(*longClip, 1, false, true, 0));
    EXPECT_EQ(Mix_Playing(-1), SdlMixerBackend::kChannels);
    EXPECT_TRUE(mixer->isPlaying(loop, 0));
    // One channel holds the loop: the newest kChannels - 1 shots are the ones still heard.
    size_t firstHeard = shots.size() - (SdlMixerBackend::kChannels - 1);
    // With kChannels + 8 shots, firstHeard is 9 whatever kChannels is: shots 0 to 8 gave way.
    // Their voices must read as ended although newer sounds now use the channels, so a voice
    // cannot be just a channel number.
    for (size_t i = 0; i < shots.size(); ++i) {
        EXPECT_NE(shots[i], 0);
        EXPECT_EQ(mixer->isPlaying(shots[i], 0), i >= firstHeard) << "shot " << i;
    }
}

TEST_F(MixerTest, PauseHoldsEveryVoiceAndPlaysMadeMeanwhileWaitForResume) {
    auto shortClip = clip("short.wav", 0.1);
    int before = mixer->play(*shortClip, 1, false, true, 0);
    mixer->pauseAll(0);
    EXPECT_EQ(Mix_Paused(-1), 1);
    int during = mixer->play(*shortClip, 1, false, true, 0);
    int cancelled = mixer->play(*shortClip, 1, false, true, 0);
    // Mix_Playing counts paused channels too, so the 1 is the voice from before the pause. The two
    // later plays wait without a playing channel, yet isPlaying reports a waiting voice as playing
    // until it is stopped.
    EXPECT_EQ(Mix_Playing(-1), 1) << "nothing new may sound while paused";
    mixer->stop(cancelled);
    // The callback also counts the silence mixed while channels are paused, so this wait does end,
    // and it outlasts the 0.1 s clips.
    mixFor(0.25);
    EXPECT_TRUE(mixer->isPlaying(before, 0));
    EXPECT_TRUE(mixer->isPlaying(during, 0));
    EXPECT_FALSE(mixer->isPlaying(cancelled, 0));

    mixer->resumeAll(0);
    EXPECT_EQ(Mix_Paused(-1), 0);
    EXPECT_EQ(Mix_Playing(-1), 2);
    EXPECT_TRUE(mixUntil([&] { return !mixer->isPlaying(before, 0) && !mixer->isPlaying(during, 0); }, 0.1 + 2 * kBuffer))
        << "resumed voices end with their clips";
}

TEST_F(MixerTest, FilesThatCannotBeDecodedAreReportedOnceAndStaySilent) {
    test::writeBytes(dir.path() / "garbage.wav", std::string(200, 'x'));
    // Keeps 36 bytes: the RIFF header and the format chunk remain, while the data chunk's 8-byte
    // header and the samples are gone.
    test::writeBytes(dir.path() / "header_only.wav", toneWav(0.1).substr(0, 44 - 8));
    for (const char* name : {"absent.wav", "garbage.wav", "header_only.wav"}) {
        ConsoleCapture console;
        auto broken = clip(name, 0.1);
        EXPECT_EQ(mixer->play(*broken, 1, false, true, 0), 0) << name;
        EXPECT_EQ(mixer->play(*broken, 1, true, false, 0), 0) << name;
        // The capture is new for each file and there were two plays, so the second has to fail
        // without another line. 0 is the voice number of a play that failed.
        ASSERT_EQ(console.lines().size(), 1u) << name;
        EXPECT_NE(console.lines()[0].find(name), std::string::npos) << console.lines()[0];
        EXPECT_FALSE(mixer->isPlaying(0, 0));
        EXPECT_EQ(Mix_Playing(-1), 0);
    }
    auto good = clip("short.wav", 0.1);
    EXPECT_TRUE(mixer->isPlaying(mixer->play(*good, 1, false, true, 0), 0));
}

TEST_F(MixerTest, EveryGameClipDecodes) {
    ConsoleCapture console;
    auto sounds = std::filesystem::path(COACHLINE_SOURCE_DIR) / "assets" / "sounds";
    for (const auto& entry : std::filesystem::directory_iterator(sounds)) {
        AudioClip gameClip(entry.path().string(), 0);
        int voice = mixer->play(gameClip, 1, false, true, 0);
        EXPECT_NE(voice, 0) << entry.path();
        mixer->stop(voice);
    }
    EXPECT_TRUE(console.lines().empty()) << console.lines().front();
}

TEST_F(MixerTest, AudioSourcesPlayThroughTheInstalledMixer) {
    auto horn = clip("long.wav", 2.0);
    auto ding = clip("short.wav", 0.1);
    Runtime rt;
    // Ownership goes to the audio system, so mixer must not be used below; the checks ask
    // SDL_mixer itself instead.
    rt.service<AudioSystem>().setBackend(std::move(mixer));
    auto& scene = rt.createScene("test");
    auto& source = scene.createObject("speaker").addComponent<AudioSource>();
    source.playOneShot(horn);
    source.playOneShot(ding);
    EXPECT_EQ(Mix_Playing(-1), 2);
    EXPECT_TRUE(source.isPlaying());
    rt.service<AudioSystem>().pauseAll(0);
    EXPECT_EQ(Mix_Paused(-1), 2);
    rt.service<AudioSystem>().resumeAll(0);
    source.stop();
    EXPECT_FALSE(source.isPlaying());
    EXPECT_EQ(Mix_Playing(-1), 0);
}

// No fixture: these choose the driver themselves.
TEST(MixerOpen, WithNoDriverAtAllTheSilentBackendTakesOverWithOneLine) {
    setenv("SDL_AUDIODRIVER", "no_such_driver", 1);
    {
        ConsoleCapture console;
        auto backend = SdlMixerBackend::open();
        EXPECT_TRUE(dynamic_cast<SilentAudioBackend*>(backend.get()));
        ASSERT_EQ(console.lines().size(), 1u);
        EXPECT_NE(console.lines()[0].find("no_such_driver"), std::string::npos) << console.lines()[0];
    }
    // The failed attempt leaves nothing half open behind.
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    ConsoleCapture console;
    auto backend = SdlMixerBackend::open();
    EXPECT_TRUE(dynamic_cast<SdlMixerBackend*>(backend.get()));
    EXPECT_TRUE(console.lines().empty());
}

// SDL's own choice: a real device where there is one, else the dummy driver, quietly.
TEST(MixerOpen, TheSystemDriverOrTheDummyOneOpensWithoutComplaint) {
    // Other tests set this for the whole process, so it has to be cleared and not just left alone.
    unsetenv("SDL_AUDIODRIVER");
    ConsoleCapture console;
    std::string error;
    auto mixer = SdlMixerBackend::tryOpen(error);
    ASSERT_TRUE(mixer) << error;
    EXPECT_FALSE(mixer->driver().empty());
    EXPECT_TRUE(console.lines().empty());
}

} // namespace
} // namespace engine
