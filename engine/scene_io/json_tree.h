#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// One value of a parsed JSON text. Values live in their JsonTree and are read through references;
// nothing here recurses, so a value nested any depth is safe to hold and to look at.
class JsonValue {
public:
    enum class Kind : uint8_t { Null, Bool, Integer, Unsigned, Float, String, Array, Object };

    Kind kind() const { return kind_; }
    bool isNull() const { return kind_ == Kind::Null; }
    bool isBool() const { return kind_ == Kind::Bool; }
    bool isString() const { return kind_ == Kind::String; }
    bool isArray() const { return kind_ == Kind::Array; }
    bool isObject() const { return kind_ == Kind::Object; }
    // Whole numbers come as Unsigned when not negative, as Integer when negative.
    bool isInteger() const { return kind_ == Kind::Integer || kind_ == Kind::Unsigned; }
    bool isNumber() const { return isInteger() || kind_ == Kind::Float; }

    bool boolean() const { return b_; }
    int64_t integer() const { return i_; }
    uint64_t unsignedInteger() const { return u_; }
    // Any number, as a double.
    double number() const;
    std::string_view string() const { return {s_, count_}; }

    // Elements of an array, members of an object.
    size_t size() const { return isArray() || isObject() ? count_ : 0; }
    // Elements of an array (an object's members go through key() and value()).
    const JsonValue& operator[](size_t i) const { return first_[i]; }
    const JsonValue* begin() const { return isArray() ? first_ : nullptr; }
    const JsonValue* end() const { return isArray() ? first_ + count_ : nullptr; }

    // Members of an object, in the order the file writes them.
    std::string_view key(size_t i) const { return first_[2 * i].string(); }
    const JsonValue& value(size_t i) const { return first_[2 * i + 1]; }
    const JsonValue* find(std::string_view key) const;
    bool contains(std::string_view key) const { return find(key) != nullptr; }
    // A key the object writes more than once (the file then says two things at once), or empty.
    std::string_view duplicateKey() const;

    // Levels of arrays and objects: 0 for a plain value, 1 for [1, 2], 2 for [[1]]; stops at 255.
    int height() const { return height_; }

private:
    friend class JsonTreeBuilder;
    Kind kind_ = Kind::Null;
    uint8_t height_ = 0;
    bool duplicates_ = false;
    uint32_t count_ = 0; // string length, array elements, object members
    union {
        bool b_;
        int64_t i_;
        uint64_t u_;
        double d_;
        const char* s_;
        const JsonValue* first_; // arrays: the elements; objects: key, value, key, value...
        size_t index_;           // while building
    };
};

// A whole JSON text in two blocks: every value in one array, every string in one buffer, so a file
// costs a small multiple of its size and is freed at once.
class JsonTree {
public:
    // The parsed text, or nullptr with `error` set ("line 3, column 5: bad JSON: ...") when it is not
    // JSON or holds more than `maxValues` values.
    static std::unique_ptr<JsonTree> parse(std::string_view text, size_t maxValues, std::string& error);

    const JsonValue& root() const { return values_.back(); }

private:
    friend class JsonTreeBuilder;
    std::vector<JsonValue> values_;
    std::string strings_;
};

} // namespace engine
