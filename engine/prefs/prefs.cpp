/*
 * Forwards static preference calls to the store registered as a service of the current runtime.
 * The key calls go through current() and of(), so the store is looked up afresh every time and a
 * call made under another runtime reaches that runtime's store.
 */
#include "engine/prefs/prefs.h"

#include "engine/core/assert.h"
#include "engine/core/runtime.h"
#include "engine/prefs/pref_store.h"

namespace engine {

void Prefs::use(Runtime& runtime, std::unique_ptr<PrefStore> store) {
    ENGINE_ASSERT(store, "Prefs::use needs a store (PrefStore::open never returns null)");
    runtime.setService(std::shared_ptr<PrefStore>(std::move(store)));
}

PrefStore& Prefs::of(Runtime& runtime) {
    if (auto* store = runtime.findService<PrefStore>()) return *store;
    // Registered before it is returned, so later calls find this same store and a value set by one
    // call is read by the next.
    std::shared_ptr<PrefStore> memory = PrefStore::inMemory();
    runtime.setService(memory);
    return *memory;
}

PrefStore& Prefs::current() { return of(Runtime::current()); }

int Prefs::getInt(std::string_view key, int fallback) { return current().getInt(key, fallback); }

std::string Prefs::getString(std::string_view key, std::string fallback) {
    return current().getString(key, std::move(fallback));
}

std::optional<std::string> Prefs::valueText(std::string_view key) { return current().valueText(key); }

void Prefs::setInt(std::string_view key, int value) { current().setInt(key, value); }

void Prefs::setString(std::string_view key, std::string_view value) { current().setString(key, value); }

bool Prefs::hasKey(std::string_view key) { return current().hasKey(key); }

void Prefs::deleteKey(std::string_view key) { current().deleteKey(key); }

} // namespace engine
