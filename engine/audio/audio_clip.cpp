/*
 * Finds how long a sound file plays without decoding it. loadClip checks the twelve-byte RIFF/WAVE
 * signature and, when it matches, lets wavLength walk the chunks to the format and then the sample
 * data; the length is data bytes divided by bytes per second. A readable file without that
 * signature still yields a clip, with length 0.
 */
#include "engine/audio/audio_clip.h"

#include <array>
#include <cstdint>
#include <cstring>
#include <fstream>

namespace engine {

namespace {

// Assembled byte by byte so the result does not depend on the host's byte order.
uint32_t le32(const unsigned char* p) {
    return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}

// Walks the RIFF chunks for the byte rate and the size of the sample data. Returns a fault, or
// empty with `length` set.
std::string wavLength(std::ifstream& in, uint64_t fileSize, double& length) {
    uint32_t byteRate = 0;
    bool haveFormat = false;
    uint64_t pos = 12;
    while (pos + 8 <= fileSize) {
        in.seekg(static_cast<std::streamoff>(pos));
        std::array<unsigned char, 8> head{};
        if (!in.read(reinterpret_cast<char*>(head.data()), head.size())) return "cannot read a chunk header";
        uint64_t size = le32(head.data() + 4);
        uint64_t body = pos + 8;
        if (std::memcmp(head.data(), "fmt ", 4) == 0) {
            if (size < 16 || body + 16 > fileSize) return "its format chunk is too short";
            std::array<unsigned char, 16> fmt{};
            if (!in.read(reinterpret_cast<char*>(fmt.data()), fmt.size())) return "cannot read the format chunk";
            byteRate = le32(fmt.data() + 8);
            // Refused here because the length is later divided by it.
            if (byteRate == 0) return "its byte rate is 0";
            haveFormat = true;
        } else if (std::memcmp(head.data(), "data", 4) == 0) {
            if (!haveFormat) return "the sample data comes before the format chunk";
            // Writers that stream leave the size open; the data then runs to the end of the file.
            uint64_t available = fileSize - body;
            // 88200 bytes at 176400 bytes per second give 0.5 s. A size that reaches beyond the
            // end of the file is cut to what is there.
            length = static_cast<double>(size < available ? size : available) / byteRate;
            return {};
        }
        // Chunks are padded to an even size: one of 5 bytes with its body at 20 is followed by the
        // next header at 26.
        pos = body + size + (size & 1);
    }
    return haveFormat ? "it has no sample data chunk" : "it has no format chunk";
}

} // namespace

std::shared_ptr<AudioClip> loadClip(const std::filesystem::path& path, std::string& error) {
    std::ifstream in(path, std::ios::binary);
    std::error_code ec;
    auto fileSize = std::filesystem::file_size(path, ec);
    if (!in || ec || std::filesystem::is_directory(path)) {
        error = "cannot read sound file " + path.string();
        return nullptr;
    }
    std::array<char, 12> riff{};
    // A file under twelve bytes counts as another format, not as a broken WAV.
    bool isWav = fileSize >= 12 && in.read(riff.data(), riff.size()) && std::memcmp(riff.data(), "RIFF", 4) == 0 &&
                 std::memcmp(riff.data() + 8, "WAVE", 4) == 0;
    double length = 0;
    if (isWav) {
        std::string fault = wavLength(in, fileSize, length);
        if (!fault.empty()) {
            error = "broken WAV file " + path.string() + ": " + fault;
            return nullptr;
        }
    }
    return std::make_shared<AudioClip>(path.string(), length);
}

} // namespace engine
