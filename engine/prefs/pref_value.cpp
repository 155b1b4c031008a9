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

std::string realText(double v) {
    char text[32];
    std::snprintf(text, sizeof text, "%.17g", v);
    return text;
}

} // namespace

std::optional<int64_t> parseWholeNumber(std::string_view text) {
    bool negative = false;
    if (!text.empty() && (text.front() == '-' || text.front() == '+')) {
        negative = text.front() == '-';
        text.remove_prefix(1);
    }
    if (text.empty()) return std::nullopt;
    // accumulated as a negative number, whose range is one wider than the positive one
    int64_t value = 0;
    bool saturated = false;
    for (char c : text) {
        if (c < '0' || c > '9') return std::nullopt;
        int digit = c - '0';
        if (saturated) continue;
        if (value < (INT64_MIN + digit) / 10) {
            saturated = true;
            value = INT64_MIN;
            continue;
        }
        value = value * 10 - digit;
    }
    if (negative) return value;
    return value == INT64_MIN ? INT64_MAX : -value;
}

IntReading readInt(const PrefValue& value, int fallback) {
    switch (value.kind) {
    case PrefValue::Kind::Integer: {
        int v = saturate(value.integer);
        return {v, v == value.integer};
    }
    case PrefValue::Kind::Text:
        if (auto number = parseWholeNumber(value.bytes)) return {saturate(*number), false};
        return {fallback, false};
    case PrefValue::Kind::Real:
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
