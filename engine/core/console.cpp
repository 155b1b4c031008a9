/*
 * Fans each logged line out to standard output, the log file if one is open, and the registered
 * listeners. A single process-wide state, guarded by one mutex, holds the file, its byte count and
 * the listeners. Logging a line can rotate the file, and opening a log file first moves a full one
 * aside. ConsoleCapture is an ordinary listener that unregisters itself when destroyed.
 */
#include "engine/core/console.h"

#include "engine/core/file_rotation.h"

#include <cstdio>
#include <fstream>
#include <iostream>
#include <map>
#include <mutex>
#include <system_error>

namespace engine {
namespace {

struct ConsoleState {
    std::mutex mutex;
    std::ofstream file;
    std::filesystem::path path;
    std::uintmax_t limit = kDataFileLimit;
    std::uintmax_t written = 0; // bytes in the file, counted so no line asks the file system
    std::map<int, Console::Listener> listeners;
    int nextId = 1;
    bool echo = true;
};

ConsoleState& state() {
    static ConsoleState s;
    return s;
}

} // namespace

void Console::log(std::string_view line) {
    auto& s = state();
    std::vector<Listener> listeners;
    {
        std::lock_guard lock(s.mutex);
        if (s.echo) {
            std::fwrite(line.data(), 1, line.size(), stdout);
            std::fputc('\n', stdout);
            std::fflush(stdout);
        }
        if (s.file.is_open()) {
            s.file << line << '\n';
            s.file.flush();
            s.written += line.size() + 1;
            // Checked after the write, so the line that reaches the limit stays whole in the old
            // file: with a limit of 10, two five-letter lines count 6 and then 12, and the second
            // one triggers the move.
            if (s.written >= s.limit) {
                s.file.close();
                rotateFile(s.path, s.limit);
                s.file.clear();
                s.file.open(s.path, std::ios::app);
                // Reset even when the move failed, so the next attempt comes after another `limit`
                // bytes and not on every line.
                s.written = 0;
            }
        }
        for (auto& [id, l] : s.listeners) listeners.push_back(l);
    }
    // Called on copies with the mutex released, so a listener can itself log, or add and remove
    // listeners, without deadlock.
    for (auto& l : listeners) l(line);
}

void Console::openLogFile(const std::filesystem::path& file, std::uintmax_t limit) {
    auto& s = state();
    std::lock_guard lock(s.mutex);
    s.file.close();
    s.file.clear();
    rotateFile(file, limit);
    s.file.open(file, std::ios::app);
    if (!s.file.is_open()) std::cerr << "cannot open log file " << file.string() << '\n';
    std::error_code ec;
    // Measured after any rotation, so appending to a file of 300 bytes starts the count at 300.
    auto size = std::filesystem::file_size(file, ec);
    s.path = file;
    s.limit = limit;
    s.written = ec ? 0 : size;
}

void Console::closeLogFile() {
    auto& s = state();
    std::lock_guard lock(s.mutex);
    s.file.close();
}

int Console::addListener(Listener listener) {
    auto& s = state();
    std::lock_guard lock(s.mutex);
    int id = s.nextId++;
    s.listeners.emplace(id, std::move(listener));
    return id;
}

void Console::removeListener(int id) {
    auto& s = state();
    std::lock_guard lock(s.mutex);
    s.listeners.erase(id);
}

void Console::setEcho(bool echo) {
    auto& s = state();
    std::lock_guard lock(s.mutex);
    s.echo = echo;
}

ConsoleCapture::ConsoleCapture() {
    id_ = Console::addListener([this](std::string_view line) { lines_.emplace_back(line); });
}

ConsoleCapture::~ConsoleCapture() { Console::removeListener(id_); }

bool ConsoleCapture::contains(std::string_view line) const { return count(line) > 0; }

int ConsoleCapture::count(std::string_view line) const {
    int n = 0;
    for (auto& l : lines_) n += (l == line);
    return n;
}

} // namespace engine
