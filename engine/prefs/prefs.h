#pragma once

#include <string>
#include <string_view>

namespace engine {

class PrefStore;

// The static preference API game code calls. It forwards to the store handed to use(); until one
// is set (or after use(nullptr)) a store kept in memory answers, so tests need no setup.
class Prefs {
public:
    // Non-owning: the caller keeps the store alive while it is in use.
    static void use(PrefStore* store);
    static PrefStore& current();

    static int getInt(std::string_view key, int fallback = 0);
    static std::string getString(std::string_view key, std::string fallback = "");
    static void setInt(std::string_view key, int value);
    static void setString(std::string_view key, std::string_view value);
    static bool hasKey(std::string_view key);
    static void deleteKey(std::string_view key);
};

} // namespace engine
