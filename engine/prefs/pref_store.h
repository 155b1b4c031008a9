#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace engine {

// The persistent key/value preference store: one SQLite file, each key holding either an integer
// or a string. Every write is committed before the call returns, so a crash of the process loses
// nothing that was acknowledged; the one exception is a file another program holds locked, when
// writes are kept in memory (reads see them) and saved in order once the lock goes, so that a
// write never stalls a frame. Reads come from a copy taken at open and never touch the file.
// Failures never throw: they are reported on the console and the store carries on (in memory
// if the file cannot be used at all). Main thread only.
class PrefStore {
public:
    using Entries = std::vector<std::pair<std::string, std::string>>;

    // Opens or creates the store file. A file that cannot be read is moved aside and a fresh one
    // started; if no file can be created the store lives in memory for this run. Never null.
    static std::unique_ptr<PrefStore> open(const std::filesystem::path& file);
    static std::unique_ptr<PrefStore> inMemory();

    // Every entry of an existing store file, read without changing it (for --dump-prefs):
    // nothing, with the reason in `error`, when the file cannot be read (locked, damaged, not a
    // store). An empty or new store gives no entries.
    static std::optional<Entries> readEntries(const std::filesystem::path& file, std::string& error);

    ~PrefStore();
    PrefStore(const PrefStore&) = delete;
    PrefStore& operator=(const PrefStore&) = delete;

    // A missing key reads the fallback. A value of another form reads as what it can mean,
    // with one console line naming the key, the value found and the value read: an integer
    // beyond 32 bits or a real number as the nearest integer of the range; a value of the other
    // kind (even a text of digits) as the fallback. The stored value is left as it is.
    int getInt(std::string_view key, int fallback = 0) const;
    std::string getString(std::string_view key, std::string fallback = "") const;
    // The stored value as text (integers in decimal), whatever its kind; nothing when missing.
    std::optional<std::string> valueText(std::string_view key) const;

    // Setting one kind of value replaces a value of the other kind under the same key.
    void setInt(std::string_view key, int value);
    void setString(std::string_view key, std::string_view value);

    bool hasKey(std::string_view key) const;
    void deleteKey(std::string_view key);

    // Saves the changes kept while the file was locked, if the lock has gone; cheap to call every
    // frame (it tries a few times a second at most).
    void saveKeptChanges();
    // How many changes wait in memory for the file to be free.
    size_t keptChanges() const;

    // Every entry sorted by key; integers as decimal text.
    Entries entries() const;

    // The file behind the store; empty when it lives in memory only.
    const std::filesystem::path& file() const;
    bool persistent() const { return !file().empty(); }

private:
    struct Impl;
    explicit PrefStore(std::unique_ptr<Impl> impl);

    std::unique_ptr<Impl> impl_;
};

} // namespace engine
