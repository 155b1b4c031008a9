/*
 * Converts parsed JSON values into integers, floats, float lists and colours, refusing what does
 * not fit the target type. Lists are read number by number through the float reader, and a colour
 * written as a list goes through the list reader, so they share its range check. A failing reader
 * fills in the message, and the readers built on it put their own context in front.
 */
#include "engine/scene_io/field_values.h"

#include <cfloat>
#include <cmath>

#include "engine/scene_io/value_text.h"

namespace engine {
namespace {

std::string outOfRange(const JsonValue& v, int64_t lo, int64_t hi) {
    return excerpt(v) + " is out of range (" + std::to_string(lo) + " to " + std::to_string(hi) + ")";
}

int hexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

} // namespace

bool readInteger(const JsonValue& v, int64_t lo, int64_t hi, int64_t& out, std::string& error) {
    if (v.kind() == JsonValue::Kind::Unsigned) {
        // Casting hi to unsigned only works while hi is zero or more. lo is not looked at here, so
        // this branch counts on lo being zero or less.
        if (v.unsignedInteger() > static_cast<uint64_t>(hi)) {
            error = outOfRange(v, lo, hi);
            return false;
        }
        out = static_cast<int64_t>(v.unsignedInteger());
        return true;
    }
    if (v.kind() == JsonValue::Kind::Integer) {
        if (v.integer() < lo || v.integer() > hi) {
            error = outOfRange(v, lo, hi);
            return false;
        }
        out = v.integer();
        return true;
    }
    error = "expected an integer, " + got(v);
    return false;
}

bool readFloat(const JsonValue& v, float& out, std::string& error) {
    if (!v.isNumber()) {
        error = "expected a number, " + got(v);
        return false;
    }
    double d = v.number();
    // Tested as a double, before narrowing: 1e39 is finite here but lies beyond FLT_MAX, so it is
    // refused.
    if (!std::isfinite(d) || std::fabs(d) > FLT_MAX) {
        error = excerpt(v) + " is out of range for a float";
        return false;
    }
    out = static_cast<float>(d);
    return true;
}

bool readFloats(const JsonValue& v, size_t minCount, size_t maxCount, float* out, std::string& error) {
    std::string want = minCount == maxCount ? std::to_string(minCount) : std::to_string(minCount) + " or " + std::to_string(maxCount);
    if (!v.isArray() || v.size() < minCount || v.size() > maxCount) {
        error = "expected a list of " + want + " numbers, " + got(v);
        return false;
    }
    for (size_t i = 0; i < v.size(); ++i)
        if (!readFloat(v[i], out[i], error)) {
            error = "element " + std::to_string(i) + ": " + error;
            return false;
        }
    return true;
}

bool readColor(const JsonValue& v, Color& out, std::string& error) {
    if (v.isString()) {
        std::string_view s = v.string();
        bool ok = (s.size() == 7 || s.size() == 9) && s[0] == '#';
        float c[4] = {1, 1, 1, 1};
        // Both allowed lengths leave whole pairs after the '#', so s[i + 1] stays in range. For
        // "#ff8000", i = 3 reads 8 and 0, giving 128 / 255 in c[1], and alpha keeps its 1.
        for (size_t i = 1; ok && i < s.size(); i += 2) {
            int hi = hexDigit(s[i]), lo = hexDigit(s[i + 1]);
            if (hi < 0 || lo < 0) ok = false;
            else c[(i - 1) / 2] = static_cast<float>(hi * 16 + lo) / 255.0f;
        }
        if (!ok) {
            error = "expected a colour \"#rrggbb\" or \"#rrggbbaa\", got " + excerpt(v);
            return false;
        }
        out = {c[0], c[1], c[2], c[3]};
        return true;
    }
    float c[4] = {1, 1, 1, 1};
    if (!readFloats(v, 3, 4, c, error)) {
        error = "expected a colour [r, g, b, a] or \"#rrggbb[aa]\": " + error;
        return false;
    }
    // Runs before out is assigned, so a component such as 1.5 leaves the caller's colour alone.
    for (float x : c)
        if (x < 0 || x > 1) {
            error = "colour components go from 0 to 1, got " + excerpt(v);
            return false;
        }
    out = {c[0], c[1], c[2], c[3]};
    return true;
}

} // namespace engine
