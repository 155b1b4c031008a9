/*
 * Turns a stored value of one of four kinds into an int with an exactness flag, plain text, or a
 * phrase for a message. Each function switches on the kind and reads only the field belonging to
 * it.
 */
#include "engine/prefs/pref_value.h"

#include "engine/core/printable.h"

#include <climits>
#include <cmath>
#include <cstdio>

namespace engine {
namespace {

int saturate(int64_t v) {
    if (v < INT_MIN) return INT_MIN;
    if (v > INT_MAX) return INT_MAX;
    return static_cast<int>(v);
}

// Seventeen significant digits parse back to the same double, at the price of 0.1 showing as
// 0.10000000000000001.
std::string realText(double v) {
    char text[32];
    std::snprintf(text, sizeof text, "%.17g", v);
    return text;
}

} // namespace

IntReading readInt(const PrefValue& value, int fallback) {
    switch (value.kind) {
    case PrefValue::Kind::Integer: {
        int v = saturate(value.integer);
        // Compared in 64 bits, so a saturated value shows as inexact: 3000000000 gives
        // {2147483647, false}.
        return {v, v == value.integer};
    }
    case PrefValue::Kind::Text: return {fallback, false};
    case PrefValue::Kind::Real:
        // NaN compares false with both ends of the range, so it is caught first; the range checks
        // then keep the cast defined, and 2.9 becomes 2.
        if (std::isnan(value.real)) return {fallback, false};
        if (value.real <= INT_MIN) return {INT_MIN, false};
        if (value.real >= INT_MAX) return {INT_MAX, false};
        return {static_cast<int>(value.real), false};
    case PrefValue::Kind::Blob: return {fallback, false};
    }
    return {fallback, false};
}

std::string valueText(const PrefValue& value) {
    switch (value.kind) {
    case PrefValue::Kind::Integer: return std::to_string(value.integer);
    case PrefValue::Kind::Text: return value.bytes;
    case PrefValue::Kind::Real: return realText(value.real);
    case PrefValue::Kind::Blob: {
        static const char digits[] = "0123456789abcdef";
        std::string text = "x'";
        // Unsigned bytes keep the shifted index within 0 to 15: byte 0x1f adds "1f", and an empty
        // blob gives x''.
        for (unsigned char b : value.bytes) {
            text += digits[b >> 4];
            text += digits[b & 0xf];
        }
        return text + "'";
    }
    }
    return {};
}

std::string describeValue(const PrefValue& value) {
    switch (value.kind) {
    case PrefValue::Kind::Integer: return std::to_string(value.integer);
    case PrefValue::Kind::Text: return "the text \"" + printable(value.bytes) + "\"";
    case PrefValue::Kind::Real: return "the number " + realText(value.real);
    case PrefValue::Kind::Blob: return std::to_string(value.bytes.size()) + " bytes of data";
    }
    return {};
}

} // namespace engine
