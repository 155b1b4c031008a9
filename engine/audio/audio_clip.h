#pragma once

#include <filesystem>
#include <memory>
#include <string>

#include "engine/core/reflect.h"

namespace engine {

// A sound file the game refers to by path. Only the length is known headless; the desktop
// backend decodes the file itself when it first plays it.
class AudioClip : public Asset {
public:
    static constexpr const char* kind = "clip";

    AudioClip(std::string path, double length) : Asset(std::move(path)), length_(length) {}

    // Seconds, read from the header of a WAV file; 0 for other formats.
    double length() const { return length_; }

private:
    double length_;
};

// Reads a clip from disk. A missing or unreadable file, or a WAV file with a broken header, gives
// nullptr and a message naming the file and the fault in `error`.
std::shared_ptr<AudioClip> loadClip(const std::filesystem::path& path, std::string& error);

} // namespace engine
