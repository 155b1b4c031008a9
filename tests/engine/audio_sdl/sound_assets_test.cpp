/*
 * Checks the sound files in the game's assets/sounds folder with a WAV reader of its own. readWav
 * walks the chunks and returns either a fault or the rate and samples. The first test feeds that
 * reader hand-built files, good and bad, to pin down its verdicts; the other two look at the real
 * folder, for the expected names and for each clip's level, edges and length.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <set>
#include <string>

#include "tests/engine/prefs/temp_folder.h"

namespace engine {
namespace {

const std::filesystem::path kSounds = std::filesystem::path(COACHLINE_SOURCE_DIR) / "assets" / "sounds";

// Reads a little-endian number. The caller must know that at + bytes lies inside s, since nothing
// is checked here.
uint32_t le(const std::string& s, size_t at, int bytes) {
    uint32_t v = 0;
    // The cast to unsigned char stops a byte such as 0xff from being sign-extended and setting the
    // higher bytes as well.
    for (int i = 0; i < bytes; ++i) v |= uint32_t(static_cast<unsigned char>(s[at + i])) << (8 * i);
    return v;
}

// What the game needs of its clips: 16-bit mono PCM with its sample data.
struct Wav {
    std::string fault; // empty when the file is usable
    uint32_t rate = 0;
    std::vector<int16_t> samples;
};

Wav readWav(const std::filesystem::path& file) {
    std::string bytes = test::readBytes(file);
    Wav wav;
    if (bytes.size() < 12 || bytes.compare(0, 4, "RIFF") != 0 || bytes.compare(8, 4, "WAVE") != 0) {
        wav.fault = "not a RIFF WAVE file";
        return wav;
    }
    bool haveFormat = false;
    // A whole chunk header must fit, so that the id and size can be read; a shorter tail ends the
    // walk. Each pass moves on by 8 bytes or more, so empty chunks cannot hold it up.
    for (size_t pos = 12; pos + 8 <= bytes.size();) {
        std::string id = bytes.substr(pos, 4);
        size_t size = le(bytes, pos + 4, 4);
        size_t body = pos + 8;
        if (body + size > bytes.size()) {
            wav.fault = "chunk " + id + " runs past the end of the file";
            return wav;
        }
        if (id == "fmt ") {
            // The fields below reach up to byte 16 of the body, so this has to come before they
            // are read.
            if (size < 16) {
                wav.fault = "format chunk too short";
                return wav;
            }
            uint32_t format = le(bytes, body, 2), channels = le(bytes, body + 2, 2), bits = le(bytes, body + 14, 2);
            wav.rate = le(bytes, body + 4, 4);
            uint32_t byteRate = le(bytes, body + 8, 4), blockAlign = le(bytes, body + 12, 2);
            if (format != 1 || channels != 1 || bits != 16) {
                wav.fault = "not 16-bit mono PCM";
                return wav;
            }
            // A frame of 16-bit mono is 2 bytes, so 22050 Hz needs a byte rate of 44100.
            if (blockAlign != 2 || byteRate != wav.rate * 2) {
                wav.fault = "byte rate or block size disagree with the format";
                return wav;
            }
            haveFormat = true;
        } else if (id == "data") {
            if (!haveFormat) {
                wav.fault = "sample data before the format chunk";
                return wav;
            }
            if (size == 0 || size % 2 != 0) {
                wav.fault = "empty or odd-sized sample data";
                return wav;
            }
            wav.samples.resize(size / 2);
            // An even size fills the samples exactly. The bytes are copied as they are, which
            // needs a little-endian host.
            std::memcpy(wav.samples.data(), bytes.data() + body, size);
            return wav;
        }
        // Odd chunks are followed by a pad byte outside their size: a 3-byte body moves pos by 8 +
        // 3 + 1 = 12.
        pos = body + size + (size & 1);
    }
    wav.fault = haveFormat ? "no sample data" : "no format chunk";
    return wav;
}

// The reader is what the asset checks stand on: it has to refuse what the game cannot use.
TEST(SoundAssetReader, RefusesFilesTheGameCannotUse) {
    auto header = [](uint16_t format, uint16_t channels, uint32_t rate, uint16_t bits) {
        auto n = [](uint32_t v, int bytes) {
            std::string s;
            for (int i = 0; i < bytes; ++i) s += static_cast<char>((v >> (8 * i)) & 0xff);
            return s;
        };
        uint16_t align = channels * bits / 8;
        return "fmt " + n(16, 4) + n(format, 2) + n(channels, 2) + n(rate, 4) + n(rate * align, 4) + n(align, 2) +
               n(bits, 2);
    };
    auto file = [](const std::string& chunks) {
        std::string body = "WAVE" + chunks;
        std::string size(4, '\0');
        for (int i = 0; i < 4; ++i) size[i] = static_cast<char>((body.size() >> (8 * i)) & 0xff);
        return "RIFF" + size + body;
    };
    std::string fourSamples = std::string("data") + '\x08' + std::string(3, '\0') + std::string(8, '\x01');
    // The good file is 12 + 24 + 8 + 8 = 52 bytes, so cutting it at 50 leaves the data chunk two
    // bytes short. The last entry is 44 bytes long, so it fails on its tag and not on its length.
    struct Case {
        const char* name;
        std::string bytes;
        const char* fault;
    } cases[] = {
        {"good", file(header(1, 1, 22050, 16) + fourSamples), ""},
        {"stereo", file(header(1, 2, 22050, 16) + fourSamples), "16-bit mono"},
        {"8-bit", file(header(1, 1, 22050, 8) + fourSamples), "16-bit mono"},
        {"float", file(header(3, 1, 22050, 16) + fourSamples), "16-bit mono"},
        {"empty data", file(header(1, 1, 22050, 16) + "data" + std::string(4, '\0')), "empty"},
        {"truncated", file(header(1, 1, 22050, 16) + fourSamples).substr(0, 50), "past the end"},
        {"no format", file(fourSamples), "before the format"},
        {"not wav", "OggS" + std::string(40, 'x'), "RIFF"},
    };
    test::TempFolder dir;
    for (const auto& c : cases) {
        test::writeBytes(dir.path() / "clip.wav", c.bytes);
        Wav wav = readWav(dir.path() / "clip.wav");
        // A case without an expected fault must be accepted. It needs its own branch, because a
        // search for an empty string succeeds in any text.
        if (std::string(c.fault).empty()) {
            EXPECT_EQ(wav.fault, "") << c.name;
            EXPECT_EQ(wav.samples.size(), 4u) << c.name;
        } else {
            EXPECT_NE(wav.fault.find(c.fault), std::string::npos) << c.name << ": " << wav.fault;
        }
    }
}

TEST(SoundAssets, EveryClipTheGameNamesIsThere) {
    const char* names[] = {"click.wav",        "enginstart.wav",       "three.wav",       "two.wav",
                           "one.wav",          "start.wav",            "bushorn.wav",     "goodJob.wav",
                           "trafficViolation.wav", "trafichorn.wav",   "checkpoints.wav", "announcemeent.wav",
                           "busreverse.wav"};
    for (const char* name : names) EXPECT_TRUE(std::filesystem::is_regular_file(kSounds / name)) << name;
}

// Every clip is usable, audible, clear of full scale (room left for overlaps), starts and ends
// near zero (no click at the edges), and short: only the announcement chime may ring past 1 s.
TEST(SoundAssets, EveryClipIsCleanShortPcm) {
    // Counted so that a folder without clips fails instead of passing with nothing checked.
    int checked = 0;
    for (const auto& entry : std::filesystem::directory_iterator(kSounds)) {
        if (entry.path().extension() != ".wav") continue;
        std::string name = entry.path().filename().string();
        SCOPED_TRACE(name);
        ++checked;
        Wav wav = readWav(entry.path());
        // Stops the test on a fault: front() and back() below need samples, and readWav promises
        // those just when fault is empty.
        ASSERT_EQ(wav.fault, "");
        EXPECT_TRUE(wav.rate == 22050 || wav.rate == 44100) << wav.rate;
        int peak = 0;
        for (int16_t s : wav.samples) peak = std::max(peak, std::abs(int(s)));
        // In whole sample values the peak may run from 3277 to 26213, and the first and last
        // sample may reach 655 either way.
        EXPECT_LE(peak, 0.8 * 32767) << "too close to full scale";
        EXPECT_GE(peak, 0.1 * 32767) << "too quiet to hear";
        EXPECT_LE(std::abs(int(wav.samples.front())), 0.02 * 32767);
        EXPECT_LE(std::abs(int(wav.samples.back())), 0.02 * 32767);
        double seconds = static_cast<double>(wav.samples.size()) / wav.rate;
        EXPECT_GE(seconds, 0.03);
        EXPECT_LE(seconds, name == "announcemeent.wav" ? 1.5 : 1.0);
    }
    EXPECT_GT(checked, 0) << "no clips in " << kSounds;
}

} // namespace
} // namespace engine
