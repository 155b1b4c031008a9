/*
 * Tests clip loading, audio sources and the silent backend without a sound device. Small WAV files
 * are built byte by byte, written to a temporary folder and read back through loadClip or the
 * asset library. The fixture tests play clips that have a path and a length but no file, step the
 * runtime, and then read what the silent backend recorded. Voice ends are checked against the
 * runtime's real time, where one step is 1/60 s, so the frame counts in the tests are exact and
 * have to change together with the clip lengths.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "engine/audio/audio_backend.h"
#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_components.h"
#include "engine/audio/audio_source.h"
#include "engine/core/runtime.h"
#include "engine/scene_io/asset_library.h"
#include "tests/engine/prefs/temp_folder.h"

namespace engine {
namespace {

using test::TempFolder;
using test::writeBytes;

std::string le(uint32_t v, int bytes) {
    std::string s;
    for (int i = 0; i < bytes; ++i) s += static_cast<char>((v >> (8 * i)) & 0xff);
    return s;
}

// A PCM WAV file; `extraChunk` goes between the format and the data, as some editors write it.
std::string wav(uint32_t rate, uint16_t channels, uint16_t bits, uint32_t frames, bool extraChunk = false) {
    // Bytes per frame over all channels: 2 channels of 16 bits give 4. The byte rate and the data
    // size derive from it.
    uint32_t blockAlign = channels * bits / 8;
    std::string fmt = "fmt " + le(16, 4) + le(1, 2) + le(channels, 2) + le(rate, 4) + le(rate * blockAlign, 4) +
                      le(blockAlign, 2) + le(bits, 2);
    // The chunk's size says 3 while 4 bytes follow, because RIFF pads odd chunks to an even
    // length; a reader that skips just 3 loses step with the data chunk.
    std::string extra = extraChunk ? "LIST" + le(3, 4) + "abc" + std::string(1, '\0') : "";
    std::string data = "data" + le(frames * blockAlign, 4) + std::string(frames * blockAlign, '\0');
    std::string body = "WAVE" + fmt + extra + data;
    // The RIFF size counts what follows its own field, so "WAVE" is in it and the first 8 bytes
    // are not.
    return "RIFF" + le(static_cast<uint32_t>(body.size()), 4) + body;
}

TEST(AudioClip, LengthComesFromTheWavHeader) {
    // Lengths are frames over rate, such as 2400 / 8000 = 0.3. The Ogg entry loads as well but
    // reports 0, since it has no WAV header to take a length from.
    struct Case {
        const char* name;
        std::string bytes;
        double length;
    } cases[] = {
        {"mono16.wav", wav(44100, 1, 16, 22050), 0.5},
        {"stereo8.wav", wav(8000, 2, 8, 2400), 0.3},
        {"extra_chunk.wav", wav(22050, 2, 16, 22050, true), 1.0},
        {"music.ogg", "OggS" + std::string(60, 'x'), 0.0},
    };
    TempFolder dir;
    for (auto& c : cases) {
        writeBytes(dir.path() / c.name, c.bytes);
        std::string error;
        auto clip = loadClip(dir.path() / c.name, error);
        ASSERT_TRUE(clip) << c.name << ": " << error;
        EXPECT_NEAR(clip->length(), c.length, 1e-9) << c.name;
        EXPECT_EQ(clip->path(), (dir.path() / c.name).string());
    }
}

TEST(AudioClip, BrokenOrMissingFilesAreReportedByName) {
    std::string good = wav(44100, 1, 16, 100);
    // The first file has a data chunk with no format before it, the second declares 16 format
    // bytes but holds 4, and the third stops after the 12-byte RIFF header and the 24-byte format
    // chunk.
    struct Case {
        const char* name;
        std::string bytes;
        const char* fault;
    } cases[] = {
        {"no_format.wav", "RIFF" + le(4 + 8, 4) + "WAVE" + "data" + le(0, 4), "format"},
        {"short_format.wav", "RIFF" + le(4 + 12, 4) + "WAVE" + "fmt " + le(16, 4) + "abcd", "format chunk is too short"},
        {"no_data.wav", good.substr(0, 12 + 24), "no sample data"},
    };
    TempFolder dir;
    for (auto& c : cases) {
        writeBytes(dir.path() / c.name, c.bytes);
        std::string error;
        EXPECT_FALSE(loadClip(dir.path() / c.name, error)) << c.name;
        EXPECT_NE(error.find(c.name), std::string::npos) << error;
        EXPECT_NE(error.find(c.fault), std::string::npos) << error;
    }
    std::string error;
    EXPECT_FALSE(loadClip(dir.path() / "absent.wav", error));
    EXPECT_NE(error.find("absent.wav"), std::string::npos) << error;
}

struct AudioFixture : ::testing::Test {
    Runtime rt;
    // Initialised from rt, so it must stay declared after it.
    Scene& scene = rt.createScene("audio");
    std::shared_ptr<AudioClip> horn = std::make_shared<AudioClip>("sounds/horn.wav", 0.5);
    std::shared_ptr<AudioClip> coin = std::make_shared<AudioClip>("sounds/coin.wav", 0.25);

    AudioSource& source() {
        auto& o = scene.createObject("speaker");
        return o.addComponent<AudioSource>();
    }
    SilentAudioBackend& record() { return *rt.service<AudioSystem>().silent(); }
};

TEST_F(AudioFixture, OneShotsOverlapAndAreRecordedWithTheirTimes) {
    auto& src = source();
    src.volume = 0.8f;
    rt.step(6);
    src.playOneShot(horn);
    rt.step(6);
    // The scale given here multiplies the source's own volume: 0.8 * 0.5 = 0.4.
    src.playOneShot(coin, 0.5f);
    src.playOneShot(horn);

    auto& played = record().played();
    ASSERT_EQ(played.size(), 3u);
    EXPECT_EQ(played[0].clip, "sounds/horn.wav");
    EXPECT_DOUBLE_EQ(played[0].time, 0.1);
    EXPECT_FLOAT_EQ(played[0].volume, 0.8f);
    EXPECT_EQ(played[1].clip, "sounds/coin.wav");
    EXPECT_DOUBLE_EQ(played[1].time, 0.2);
    EXPECT_FLOAT_EQ(played[1].volume, 0.4f);
    EXPECT_TRUE(played[1].oneShot);
    // the second horn does not cut off the first: three voices at once
    EXPECT_EQ(record().activeVoices(rt.time().realtimeSinceStartup()), 3);
    EXPECT_TRUE(src.isPlaying());

    rt.step(24); // t = 0.6: the first horn (0.1 + 0.5) is over, the others are not
    // The coin has ended too, at 0.2 + 0.25 = 0.45, which leaves the second horn.
    EXPECT_EQ(record().activeVoices(rt.time().realtimeSinceStartup()), 1);
    rt.step(6); // t = 0.7: the second horn ends
    EXPECT_FALSE(src.isPlaying());
}

TEST_F(AudioFixture, MissingClipDoesNothing) {
    auto& src = source();
    src.playOneShot(nullptr);
    src.play();
    EXPECT_TRUE(record().played().empty());
    EXPECT_FALSE(src.isPlaying());
}

TEST_F(AudioFixture, PlayRestartsTheMainClipLoopsUntilStoppedAndStopSilencesOneShots) {
    auto& src = source();
    src.clip = horn;
    src.loop = true;
    src.play();
    src.playOneShot(coin);
    rt.runFor(3);
    EXPECT_TRUE(src.isPlaying());
    src.stop();
    EXPECT_FALSE(src.isPlaying());
    EXPECT_EQ(record().activeVoices(rt.time().realtimeSinceStartup()), 0);

    src.loop = false;
    src.play();
    rt.step(15);
    src.play(); // a replay starts the clip over instead of adding a voice
    EXPECT_EQ(record().activeVoices(rt.time().realtimeSinceStartup()), 1);
    // Counted from the replay, 29/60 = 0.483 s is inside the 0.5 s clip and the 30th frame ends
    // it. Counted from the first play, the clip would have ended 15 frames after the replay.
    rt.step(29);
    EXPECT_TRUE(src.isPlaying());
    rt.step(1);
    EXPECT_FALSE(src.isPlaying());
}

TEST_F(AudioFixture, PlayOnAwakeAndDisablingTheObject) {
    auto& o = scene.createObject("music");
    // Deactivated first because a component added to an active object wakes at once, before clip
    // and playOnAwake could be set.
    o.setActive(false);
    auto& src = o.addComponent<AudioSource>();
    src.clip = horn;
    src.loop = true;
    src.playOnAwake = true;
    EXPECT_TRUE(record().played().empty());
    o.setActive(true);
    // Waking happens inside setActive, so the play is recorded without a step.
    ASSERT_EQ(record().played().size(), 1u);
    EXPECT_TRUE(record().played()[0].loop);
    EXPECT_FALSE(record().played()[0].oneShot);
    o.setActive(false);
    EXPECT_FALSE(src.isPlaying());
    src.playOneShot(coin); // an inactive source stays silent
    EXPECT_EQ(record().played().size(), 1u);
}

TEST_F(AudioFixture, TimeScaleDoesNotStopSoundButPausingAllDoes) {
    auto& src = source();
    src.playOneShot(horn);
    rt.time().setTimeScale(0);
    rt.step(12); // 0.2 s
    rt.service<AudioSystem>().pauseAll(rt.time().realtimeSinceStartup());
    // These 5 s must not count towards the clip, which had used 0.2 s of its 0.5 s when the pause
    // began.
    rt.runFor(5);
    EXPECT_TRUE(src.isPlaying());
    rt.service<AudioSystem>().resumeAll(rt.time().realtimeSinceStartup());
    rt.step(17); // 0.2 + 17/60 < 0.5
    EXPECT_TRUE(src.isPlaying());
    rt.step(1);
    EXPECT_FALSE(src.isPlaying());
}

TEST(AudioRegistration, SceneNamesFieldsAndClipLoader) {
    registerAudioComponents();
    const ComponentType* type = ComponentRegistry::instance().find("AudioSource");
    ASSERT_TRUE(type);
    for (const char* f : {"clip", "volume", "loop", "playOnAwake"}) EXPECT_TRUE(type->field(f)) << f;
    EXPECT_EQ(type->field("clip")->type->assetKind, "clip");

    TempFolder dir;
    std::filesystem::create_directories(dir.path() / "sounds");
    writeBytes(dir.path() / "sounds" / "door.wav", wav(16000, 1, 16, 4000));
    std::string error;
    Runtime rt;
    auto& library = rt.service<AssetLibrary>();
    auto asset = library.load("clip", dir.path(), "sounds/door.wav", error);
    auto clip = std::dynamic_pointer_cast<AudioClip>(asset);
    // The cast gives null for a failed load and also for an asset of another type, so this covers
    // both.
    ASSERT_TRUE(clip) << error;
    EXPECT_DOUBLE_EQ(clip->length(), 0.25);
    writeBytes(dir.path() / "sounds" / "bad.wav", "RIFF" + le(4, 4) + "WAVE");
    EXPECT_FALSE(library.load("clip", dir.path(), "sounds/bad.wav", error));
    EXPECT_NE(error.find("bad.wav"), std::string::npos) << error;
}

} // namespace
} // namespace engine
