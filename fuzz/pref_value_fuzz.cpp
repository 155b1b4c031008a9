// Values another program may leave in the preference store, read the ways the game reads them.
// Input: "KEY=VALUE" as --dump-prefs prints it; the value is also taken as an integer, a real
// number and a blob from its first bytes.
#include <cstdint>
#include <cstring>
#include <sstream>
#include <string>
#include <string_view>

#include "engine/core/console.h"
#include "engine/core/printable.h"
#include "engine/prefs/data_folder.h"
#include "engine/prefs/pref_store.h"
#include "engine/prefs/pref_value.h"

namespace {

// A broken promise of the code under test: libFuzzer keeps the input that did it.
void require(bool holds) {
    if (!holds) __builtin_trap();
}

bool printableLine(std::string_view text) {
    for (unsigned char c : text)
        if (c < 0x20 || c == 0x7f) return false;
    return true;
}

void checkReading(const engine::PrefValue& value) {
    engine::IntReading r = engine::readInt(value, 7);
    if (value.kind == engine::PrefValue::Kind::Integer) {
        require(r.exact == (value.integer == r.value));
        require(r.exact || r.value == INT32_MIN || r.value == INT32_MAX);
    } else {
        require(!r.exact);
    }
    if (value.kind == engine::PrefValue::Kind::Text || value.kind == engine::PrefValue::Kind::Blob) require(r.value == 7);
    require(printableLine(engine::describeValue(value)));
    require(engine::describeValue(value).size() <= 2 * 4 * engine::kPrintableLimit);
    engine::valueText(value);
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    engine::Console::setEcho(false);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string_view input(reinterpret_cast<const char*>(data), size);
    size_t equals = input.find('=');
    std::string_view key = input.substr(0, equals);
    std::string_view text = equals == std::string_view::npos ? std::string_view() : input.substr(equals + 1);

    char first[8] = {};
    if (!text.empty()) std::memcpy(first, text.data(), std::min(text.size(), sizeof first));
    int64_t integer = 0;
    double real = 0;
    std::memcpy(&integer, first, sizeof integer);
    std::memcpy(&real, first, sizeof real);
    using Kind = engine::PrefValue::Kind;
    for (const engine::PrefValue& value : {engine::PrefValue::ofText(text), engine::PrefValue{Kind::Blob, 0, 0, std::string(text)},
                                           engine::PrefValue::ofInt(integer), engine::PrefValue{Kind::Real, 0, real, {}}})
        checkReading(value);

    require(printableLine(engine::printable(input)));

    // The same through a store: what is written reads back, and the dump stays one line an entry.
    static auto store = engine::PrefStore::inMemory();
    store->setString(key, text);
    require(store->getString(key, "?") == text || !store->hasKey(key));
    require(store->getInt(key, 3) == 3);
    store->setInt("n", static_cast<int>(integer));
    require(store->getInt("n") == static_cast<int>(integer));
    std::ostringstream dump;
    engine::dumpPrefs(*store, dump);
    size_t lines = 0;
    for (char c : dump.str()) lines += c == '\n';
    require(lines == store->entries().size());
    store->deleteKey(key);
    return 0;
}
