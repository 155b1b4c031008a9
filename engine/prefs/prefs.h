#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

class PrefStore;
class Runtime;

// The preference store of a run is a service of its runtime; these static calls, the ones game
// code makes, work on the current runtime's store. Until a store is handed over a store kept in
// memory answers, so a fresh runtime is a fresh install and tests need no setup.
class Prefs {
public:
    // The runtime keeps the store for the rest of its life and closes it after its scenes, so
    // what they write while they are torn down still lands in the file.
    static void use(Runtime& runtime, std::unique_ptr<PrefStore> store);
    static PrefStore& of(Runtime& runtime);
    static PrefStore& current();

    static int getInt(std::string_view key, int fallback = 0);
    static std::string getString(std::string_view key, std::string fallback = "");
    static std::optional<std::string> valueText(std::string_view key);
    static void setInt(std::string_view key, int value);
    static void setString(std::string_view key, std::string_view value);
    static bool hasKey(std::string_view key);
    static void deleteKey(std::string_view key);
};

} // namespace engine
