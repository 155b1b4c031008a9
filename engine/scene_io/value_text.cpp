#include "engine/scene_io/value_text.h"

#include <algorithm>
#include <nlohmann/json.hpp>
#include <vector>

namespace engine {
namespace {

constexpr size_t kShown = 60; // fits a message on one terminal line with its place

void appendScalar(std::string& out, const JsonValue& v) {
    switch (v.kind()) {
        case JsonValue::Kind::Null: out += "null"; break;
        case JsonValue::Kind::Bool: out += v.boolean() ? "true" : "false"; break;
        case JsonValue::Kind::Integer: out += std::to_string(v.integer()); break;
        case JsonValue::Kind::Unsigned: out += std::to_string(v.unsignedInteger()); break;
        case JsonValue::Kind::Float: out += nlohmann::json(v.number()).dump(); break;
        case JsonValue::Kind::String: out += quote(v.string()); break;
        case JsonValue::Kind::Array:
        case JsonValue::Kind::Object: break;
    }
}

} // namespace

std::string quote(std::string_view s) {
    // a string longer than the excerpt is cut first, so a 10 MB string is never copied whole
    std::string head(s.substr(0, kShown + 1));
    std::string q = nlohmann::json(head).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    if (q.size() > kShown) q = q.substr(0, kShown - 3) + "...";
    return q;
}

std::string shownName(std::string_view s) {
    constexpr size_t kLimit = 80; // a name, an id or a field path, not a paragraph
    // every object's messages are prepared whether or not it has a problem: plain names go as they are
    bool plain = s.size() <= kLimit && std::all_of(s.begin(), s.end(), [](char c) { return c >= 0x20 && c < 0x7f; });
    return plain ? std::string(s) : printable(s, kLimit);
}

std::string excerpt(const JsonValue& v) {
    std::string out;
    struct Open {
        const JsonValue* value;
        size_t next;
    };
    std::vector<Open> open; // every level adds a character, so this stays as short as the excerpt
    auto enter = [&](const JsonValue& x) {
        if (x.isArray() || x.isObject()) {
            out += x.isArray() ? '[' : '{';
            open.push_back({&x, 0});
        } else {
            appendScalar(out, x);
        }
    };
    enter(v);
    while (!open.empty() && out.size() <= kShown) {
        const JsonValue& parent = *open.back().value;
        size_t i = open.back().next++;
        if (i == parent.size()) {
            out += parent.isArray() ? ']' : '}';
            open.pop_back();
            continue;
        }
        if (i > 0) out += ',';
        if (parent.isArray()) {
            enter(parent[i]);
        } else {
            out += quote(parent.key(i));
            out += ':';
            enter(parent.value(i));
        }
    }
    if (out.size() > kShown) out = out.substr(0, kShown - 3) + "...";
    return out;
}

const char* kindOf(const JsonValue& v) {
    switch (v.kind()) {
        case JsonValue::Kind::Null: return "null";
        case JsonValue::Kind::Object: return "an object";
        case JsonValue::Kind::Array: return "a list";
        case JsonValue::Kind::String: return "a string";
        case JsonValue::Kind::Bool: return "a bool";
        case JsonValue::Kind::Float: return "a number";
        case JsonValue::Kind::Integer:
        case JsonValue::Kind::Unsigned: return "an integer";
    }
    return "an unknown value";
}

std::string got(const JsonValue& v) { return std::string("got ") + kindOf(v) + " " + excerpt(v); }

} // namespace engine
