#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/file_rotation.h"

namespace engine {

// The game's console: every line goes to standard output, to the log file in the data folder
// once one is open, and to the listeners (tests read lines back through them). Process-wide, not a
// runtime service: standard output is the process's, and the SDK threads write lines with no
// runtime at hand.
class Console {
public:
    using Listener = std::function<void(std::string_view)>;

    static void log(std::string_view line);

    // Opens (appending) the log file; a file that cannot be opened is reported and skipped. The
    // file starts over, the last one kept as "<file>.1", whenever it reaches `limit` bytes.
    static void openLogFile(const std::filesystem::path& file, std::uintmax_t limit = kDataFileLimit);
    static void closeLogFile();

    static int addListener(Listener listener);
    static void removeListener(int id);

    // Standard output can be silenced for tests that drive thousands of frames; the log file and
    // listeners still receive every line.
    static void setEcho(bool echo);
};

// Collects console lines while it lives; the usual way for a test to read what the game said.
class ConsoleCapture {
public:
    ConsoleCapture();
    ~ConsoleCapture();
    ConsoleCapture(const ConsoleCapture&) = delete;
    ConsoleCapture& operator=(const ConsoleCapture&) = delete;

    const std::vector<std::string>& lines() const { return lines_; }
    bool contains(std::string_view line) const;
    int count(std::string_view line) const;
    void clear() { lines_.clear(); }

private:
    std::vector<std::string> lines_;
    int id_ = 0;
};

} // namespace engine
