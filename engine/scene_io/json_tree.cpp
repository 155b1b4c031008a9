/*
 * Builds a compact JSON tree from parser events and answers lookups on it. Scalars, strings and
 * opened containers are pushed on a pending stack, and closing a container moves its children as
 * one block into the tree. Until parsing ends, values refer to children and text by index, because
 * both buffers can move as they grow; finish then turns the indices into pointers. A callback that
 * returns false stops the parser, and parse hands its message on.
 */
#include "engine/scene_io/json_tree.h"

#include <algorithm>
#include <nlohmann/json.hpp>

namespace engine {

// Gives 0 for a value that is no number, so callers check isNumber first. Whole numbers beyond
// 2^53 may be rounded.
double JsonValue::number() const {
    switch (kind_) {
        case Kind::Integer: return static_cast<double>(i_);
        case Kind::Unsigned: return static_cast<double>(u_);
        case Kind::Float: return d_;
        default: return 0;
    }
}

// Scans in file order, so the first of two equal keys wins. The pointer lives as long as the tree.
const JsonValue* JsonValue::find(std::string_view key) const {
    if (!isObject()) return nullptr;
    for (size_t i = 0; i < count_; ++i)
        if (first_[2 * i].string() == key) return &first_[2 * i + 1];
    return nullptr;
}

// The flag set while building spares ordinary objects the sort. With several repeated keys, the
// result is the first in sorted order, not in file order.
std::string_view JsonValue::duplicateKey() const {
    if (!duplicates_) return {};
    std::vector<std::string_view> keys;
    for (size_t i = 0; i < count_; ++i) keys.push_back(key(i));
    std::sort(keys.begin(), keys.end());
    auto twice = std::adjacent_find(keys.begin(), keys.end());
    return twice == keys.end() ? std::string_view{} : *twice;
}

// Builds the tree from the events of nlohmann's parser, which reads without recursing. The values
// of an open array or object wait on `pending_` and move into the tree, side by side, when it closes.
class JsonTreeBuilder {
public:
    using json = nlohmann::json;

    JsonTreeBuilder(JsonTree& tree, std::string_view text, size_t maxValues) : tree_(tree), text_(text), maxValues_(maxValues) {}

    bool null() { return add(JsonValue::Kind::Null); }
    bool boolean(bool v) {
        JsonValue* at = add(JsonValue::Kind::Bool);
        if (at) at->b_ = v;
        // A null pointer becomes false, which stops the parser once the value limit is passed.
        return at;
    }
    bool number_integer(int64_t v) {
        JsonValue* at = add(JsonValue::Kind::Integer);
        if (at) at->i_ = v;
        return at;
    }
    bool number_unsigned(uint64_t v) {
        JsonValue* at = add(JsonValue::Kind::Unsigned);
        if (at) at->u_ = v;
        return at;
    }
    bool number_float(double v, const std::string&) {
        JsonValue* at = add(JsonValue::Kind::Float);
        if (at) at->d_ = v;
        return at;
    }
    bool string(std::string& s) { return addString(s); }
    // Keys are stored as string values and count towards the limit: {"a": 1} uses three.
    bool key(std::string& s) { return addString(s); }
    bool binary(json::binary_t&) { return false; } // not produced by JSON text

    bool start_object(size_t) { return open(JsonValue::Kind::Object); }
    bool start_array(size_t) { return open(JsonValue::Kind::Array); }
    bool end_object() { return close(); }
    bool end_array() { return close(); }

    bool parse_error(size_t position, const std::string& token, const nlohmann::detail::exception& e) {
        if (e.id == 406) {
            // number overflow: the position is the end of the number
            size_t at = position >= token.size() ? position - token.size() : 0;
            error_ = place(at) + ": bad JSON: number out of range '" + (token.size() > 40 ? token.substr(0, 37) + "..." : token) + "'";
            return false;
        }
        std::string what = e.what();
        // The library's text carries its own position, so everything up to the ": " after "column"
        // is cut and place() supplies the position. If that pattern is absent, the full text is
        // kept.
        size_t c = what.find("column");
        size_t colon = c == std::string::npos ? std::string::npos : what.find(": ", c);
        std::string reason = colon == std::string::npos ? what : what.substr(colon + 2);
        error_ = place(position > 0 ? position - 1 : 0) + ": bad JSON: " + reason;
        return false;
    }

    // Moves the finished root into the tree and turns indices into pointers.
    void finish() {
        // The root goes in last, which is what root() relies on. It must be added before the base
        // address is taken, since adding it can move the array. Run this once only: indices and
        // pointers share a union, so a second pass would read pointers as indices.
        tree_.values_.push_back(pending_.back());
        pending_.clear();
        JsonValue* base = tree_.values_.data();
        const char* strings = tree_.strings_.data();
        for (JsonValue& v : tree_.values_) {
            if (v.kind_ == JsonValue::Kind::String) v.s_ = strings + v.index_;
            else if (v.kind_ == JsonValue::Kind::Array || v.kind_ == JsonValue::Kind::Object) v.first_ = base + v.index_;
        }
    }

    const std::string& error() const { return error_; }

private:
    // The returned pointer is good only until the next value is added, as pending_ may then move.
    JsonValue* add(JsonValue::Kind kind) {
        if (++count_ > maxValues_) {
            error_ = "the file holds more than " + std::to_string(maxValues_) + " JSON values, too many for a scene";
            return nullptr;
        }
        JsonValue& v = pending_.emplace_back();
        v.kind_ = kind;
        return &v;
    }

    bool addString(const std::string& s) {
        JsonValue* at = add(JsonValue::Kind::String);
        if (!at) return false;
        at->index_ = tree_.strings_.size();
        at->count_ = static_cast<uint32_t>(s.size());
        tree_.strings_ += s;
        return true;
    }

    bool open(JsonValue::Kind kind) {
        if (!add(kind)) return false;
        // Taken after the container was pushed, so it is the index of its first child, and the
        // container sits just before it.
        open_.push_back(pending_.size());
        return true;
    }

    // For [1, [2]], the inner list closes first: it gets index 0 and height 1, and the tree holds
    // 2. The outer list then gets index 1 and height 2, and 1 and the inner list are added behind.
    // Children thus lie side by side, and the container itself waits on the stack for its parent.
    bool close() {
        size_t start = open_.back();
        open_.pop_back();
        JsonValue& container = pending_[start - 1];
        size_t n = pending_.size() - start;
        container.index_ = tree_.values_.size();
        int height = 0;
        for (size_t i = start; i < pending_.size(); ++i) height = std::max<int>(height, pending_[i].height_);
        // Clamped because the height is stored in one byte and would otherwise wrap round to a
        // small number.
        container.height_ = static_cast<uint8_t>(std::min(height + 1, 255));
        if (container.kind_ == JsonValue::Kind::Object) {
            container.count_ = static_cast<uint32_t>(n / 2);
            // Has to run before the children leave the stack, as it reads the keys there. Keys and
            // values alternate, hence half of n.
            container.duplicates_ = hasDuplicateKeys(start, n / 2);
        } else {
            container.count_ = static_cast<uint32_t>(n);
        }
        tree_.values_.insert(tree_.values_.end(), pending_.begin() + static_cast<std::ptrdiff_t>(start), pending_.end());
        pending_.resize(start);
        return true;
    }

    std::string_view keyAt(size_t start, size_t i) const {
        const JsonValue& k = pending_[start + 2 * i];
        // The view points into the string buffer and is valid only until another string is added,
        // so keys_ is refilled for each check.
        return {tree_.strings_.data() + k.index_, k.count_};
    }

    bool hasDuplicateKeys(size_t start, size_t members) {
        if (members < 2) return false;
        // Up to 8 members need at most 28 comparisons, done in place. Larger objects are sorted to
        // bring equal keys together.
        if (members <= 8) {
            for (size_t i = 0; i < members; ++i)
                for (size_t j = i + 1; j < members; ++j)
                    if (keyAt(start, i) == keyAt(start, j)) return true;
            return false;
        }
        keys_.clear();
        for (size_t i = 0; i < members; ++i) keys_.push_back(keyAt(start, i));
        std::sort(keys_.begin(), keys_.end());
        return std::adjacent_find(keys_.begin(), keys_.end()) != keys_.end();
    }

    // "line L, column C" of a byte offset into the text.
    std::string place(size_t at) const {
        at = std::min(at, text_.size());
        size_t line = 1 + static_cast<size_t>(std::count(text_.begin(), text_.begin() + static_cast<std::ptrdiff_t>(at), '\n'));
        size_t lineStart = text_.rfind('\n', at == 0 ? 0 : at - 1);
        if (at == 0 || lineStart == std::string_view::npos) lineStart = 0;
        else ++lineStart;
        return "line " + std::to_string(line) + ", column " + std::to_string(at - lineStart + 1);
    }

    JsonTree& tree_;
    std::string_view text_;
    size_t maxValues_;
    size_t count_ = 0;
    std::vector<JsonValue> pending_;
    std::vector<size_t> open_;
    std::vector<std::string_view> keys_;
    std::string error_;
};

std::unique_ptr<JsonTree> JsonTree::parse(std::string_view text, size_t maxValues, std::string& error) {
    auto tree = std::make_unique<JsonTree>();
    // scene files run to 12-20 bytes a value, a third of them in strings: one block of each
    tree->values_.reserve(text.size() / 12 + 1);
    tree->strings_.reserve(text.size() / 3);
    JsonTreeBuilder builder(*tree, text, maxValues);
    bool ok = nlohmann::json::sax_parse(text.begin(), text.end(), &builder);
    if (!ok) {
        error = builder.error().empty() ? "bad JSON" : builder.error();
        return nullptr;
    }
    // Reached only after a full parse, when the root is the one value left on the stack.
    builder.finish();
    return tree;
}

} // namespace engine
