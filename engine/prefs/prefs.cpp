#include "engine/prefs/prefs.h"

#include "engine/prefs/pref_store.h"

#include <memory>

namespace engine {
namespace {

PrefStore* active = nullptr;

PrefStore& memoryStore() {
    static std::unique_ptr<PrefStore> store = PrefStore::inMemory();
    return *store;
}

} // namespace

void Prefs::use(PrefStore* store) { active = store; }

PrefStore& Prefs::current() { return active ? *active : memoryStore(); }

int Prefs::getInt(std::string_view key, int fallback) { return current().getInt(key, fallback); }

std::string Prefs::getString(std::string_view key, std::string fallback) {
    return current().getString(key, std::move(fallback));
}

void Prefs::setInt(std::string_view key, int value) { current().setInt(key, value); }

void Prefs::setString(std::string_view key, std::string_view value) { current().setString(key, value); }

bool Prefs::hasKey(std::string_view key) { return current().hasKey(key); }

void Prefs::deleteKey(std::string_view key) { current().deleteKey(key); }

} // namespace engine
