#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace engine {

// The persistent key/value preference store: one SQLite file, each key holding either an integer
// or a string. Every write is committed before the call returns, so a crash of the process loses
// nothing that was acknowledged. Failures never throw: they are reported on the console and the
// store carries on (in memory if the file cannot be used at all). Main thread only.
class PrefStore {
public:
    // Opens or creates the store file. A file that cannot be read is moved aside and a fresh one
    // started; if no file can be created the store lives in memory for this run. Never null.
    static std::unique_ptr<PrefStore> open(const std::filesystem::path& file);
    static std::unique_ptr<PrefStore> inMemory();

    ~PrefStore();
    PrefStore(const PrefStore&) = delete;
    PrefStore& operator=(const PrefStore&) = delete;

    // A missing key, or one holding the other kind of value, reads the fallback.
    int getInt(std::string_view key, int fallback = 0) const;
    std::string getString(std::string_view key, std::string fallback = "") const;

    // Setting one kind of value replaces a value of the other kind under the same key.
    void setInt(std::string_view key, int value);
    void setString(std::string_view key, std::string_view value);

    bool hasKey(std::string_view key) const;
    void deleteKey(std::string_view key);

    // Every entry sorted by key; integers as decimal text.
    std::vector<std::pair<std::string, std::string>> entries() const;

    // The file behind the store; empty when it lives in memory only.
    const std::filesystem::path& file() const;
    bool persistent() const { return !file().empty(); }

private:
    struct Impl;
    explicit PrefStore(std::unique_ptr<Impl> impl);

    std::unique_ptr<Impl> impl_;
};

} // namespace engine
